#pragma once
// A pop-over over the whole screen: a rounded panel with a small arrow on its
// top edge, shown on the key window with a fade and closed by a tap anywhere
// (a tap on the panel too, where no control takes it). Main thread.

#include <memory>

#include "ca/ShapeLayer.h"
#include "ui/Control.h"
#include "ui/GestureRecognizer.h"
#include "ui/ImageView.h"
#include "ui/View.h"

class PopView : public ui::View, public ui::GestureRecognizerDelegate {
    ZEL_VIEW(PopView, ui::View)
public:
    // The panel's frame; the pop-over itself covers the screen.
    void initWithFrame(const cg::Rect& frame) override;

    const ui::ViewPtr& contentView() const { return contentView_; }
    void setContentView(ui::ViewPtr view) { contentView_ = std::move(view); }
    // The arrow's left foot, relative to the panel's origin; the arrow stands
    // above that point.
    void setArrowPosition(cg::Point point);
    const std::shared_ptr<ca::ShapeLayer>& arrowLayer() const { return arrowLayer_; }

    // Onto the key window, at the front, fading in from alpha 0 over 0.3 s.
    void showPopView();
    // Fades out over 0.3 s, then leaves the window.
    void hidePopView();

    // The panel's controls keep their own taps, as on the platform.
    std::optional<bool> gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& g, const ui::Touch& touch) override;

private:
    ui::ViewPtr contentView_;
    std::shared_ptr<ca::ShapeLayer> arrowLayer_;
};

class PopViewControl;

class PopViewControlDelegate {
public:
    virtual ~PopViewControlDelegate() = default;
    virtual ui::ViewPtr viewForPopover(PopViewControl& control) = 0;
    virtual cg::Rect rectForViewShow(PopViewControl& control) = 0;
    virtual cg::Rect rectForViewHide(PopViewControl& control) = 0;
    virtual cg::Rect rectForHandleHideViewEvent(PopViewControl& control) = 0;
};

// A drawer whose content and frames come from its delegate; a touch on its
// handle opens or closes it over 0.3 s. While closed, touches outside the
// content pass through to what lies below.
class PopViewControl : public ui::Control {
    ZEL_OBJECT(PopViewControl, ui::Control)
public:
    static std::shared_ptr<PopViewControl> createWithFrame(const cg::Rect& frame, bool isShow);
    using ui::Control::initWithFrame;
    virtual void initWithFrame(const cg::Rect& frame, bool isShow);

    // Held weakly; takes the delegate's content at once.
    void setDelegate(const std::shared_ptr<PopViewControlDelegate>& delegate);
    std::shared_ptr<PopViewControlDelegate> delegate() const { return delegate_.lock(); }
    void setNeedReloadView();

    bool isShow() const { return isShow_; }
    // The current state does nothing.
    void setIsShow(bool show);
    void updateVisibleStatue();

    const std::shared_ptr<ui::ImageView>& drawerArrow() const { return drawerArrow_; }
    void setDrawerArrow(std::shared_ptr<ui::ImageView> arrow);
    const ui::ViewPtr& contentView() const { return contentView_; }
    const ui::ControlPtr& toggleControl() const { return toggle_; }

    ui::ViewPtr hitTest(cg::Point point, const ui::EventPtr& event) override;

private:
    void placeForState();
    void updateArrow();

    bool isShow_ = false;
    ui::ViewPtr contentView_;
    ui::ControlPtr toggle_;
    std::weak_ptr<PopViewControlDelegate> delegate_;
    std::shared_ptr<ui::ImageView> drawerArrow_;
};
