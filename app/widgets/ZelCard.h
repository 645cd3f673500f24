#pragma once
// A card the user can tap, swipe to the left to remove and, when its
// container allows it, drag up and down. The container hears of each
// gesture through ZelCardViewDelegate and decides what follows. Main thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "ui/GestureRecognizer.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/View.h"

class ZelCard;

// Every operation is optional.
class ZelCardViewDelegate {
public:
    virtual ~ZelCardViewDelegate() = default;
    virtual void didTapOnCard(ZelCard& card) { (void)card; }
    // A vertical drag ended or was cancelled.
    virtual void didDropCardWithVelocity(ZelCard& card, cg::Point velocity) { (void)card, (void)velocity; }
    // The card slid away and left its superview.
    virtual void didRemoveFromSuperview(ZelCard& card) { (void)card; }
    // While yes, no swipe to remove begins; nullopt: not answered.
    virtual std::optional<bool> isCardPoped() { return std::nullopt; }
};

class ZelCard : public ui::View, public ui::GestureRecognizerDelegate {
    ZEL_VIEW(ZelCard, ui::View)
public:
    enum Direction : int { Left = 0, None = 1, Right = 2 };

    void initWithFrame(const cg::Rect& frame) override;

    // 0xRRGGBB as an opaque colour.
    static ui::Color colorWithRGBHex(std::uint32_t hex);
    // A container says whether the card shows stacked; the base card ignores it.
    virtual void enableShadow(bool stacked) { (void)stacked; }

    // The steps of the swipe.
    void moveWithDuration(double duration, int direction);
    void bounceWithDistance(double distance);
    // The card's x over its width, within -1 and 1.
    static double percentageWithOffset(double offset, double width);
    // 0.35 s slowly down to 0.2 s at a speed of a card's width a second or more.
    double animationDurationWithVelocity(double velocityX) const;
    static int directionWithPercentage(double percentage);
    void updateAlpha();

    float orignX() const { return orignX_; }
    ui::View* shadowView() const { return shadowView_; }
    std::shared_ptr<ZelCardViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZelCardViewDelegate> d) { delegate_ = std::move(d); }
    bool panGestureEnabled() const { return panGestureEnabled_; }
    void setPanGestureEnabled(bool on) { panGestureEnabled_ = on; }
    const std::shared_ptr<ui::TapGestureRecognizer>& tapGestureRecognizer() const { return tap_; }
    const std::shared_ptr<ui::PanGestureRecognizer>& panGestureRecognizer() const { return pan_; }
    const std::shared_ptr<ui::PanGestureRecognizer>& panDelGestureRecognizer() const { return panDel_; }

    // ui::GestureRecognizerDelegate.
    std::optional<bool> gestureRecognizerShouldBegin(ui::GestureRecognizer& g) override;
    std::optional<bool> gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& g, const ui::Touch& touch) override;

private:
    void tapped();
    void dragged(ui::PanGestureRecognizer& g);
    void swiped(ui::PanGestureRecognizer& g);
    void moveToX(double x);

    float orignX_ = 0;
    ui::View* shadowView_ = nullptr;
    std::weak_ptr<ZelCardViewDelegate> delegate_;
    bool panGestureEnabled_ = false;
    std::shared_ptr<ui::TapGestureRecognizer> tap_;
    std::shared_ptr<ui::PanGestureRecognizer> pan_, panDel_;
};

using ZelCardPtr = std::shared_ptr<ZelCard>;
