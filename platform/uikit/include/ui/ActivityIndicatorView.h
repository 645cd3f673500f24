#pragma once
// UIActivityIndicatorView: the spinning wheel of twelve spokes. It turns
// through a ca keyframe animation of its spokes layer (twelve steps a
// second, for ever) while animating; hidesWhenStopped hides it otherwise.

#include <cstdint>
#include <memory>
#include <optional>

#include "ca/Layer.h"
#include "ui/Color.h"
#include "ui/View.h"

namespace ui {

// UIActivityIndicatorViewStyle, UIKit's values.
enum class ActivityIndicatorViewStyle : std::uint8_t { WhiteLarge = 0, White = 1, Gray = 2 };

class ActivityIndicatorView : public View {
    ZEL_VIEW(ActivityIndicatorView, View)
public:
    // The animation's key on the spokes layer.
    static constexpr const char* kSpinAnimationKey = "spin";

    // initWithActivityIndicatorStyle: the style's size (37 points large, 20 otherwise).
    template <class Self_ = ActivityIndicatorView>
    static std::shared_ptr<Self_> createWithActivityIndicatorStyle(ActivityIndicatorViewStyle style) {
        auto v = std::make_shared<Self_>();
        v->style_ = style;
        v->initWithFrame(cg::Rect(0, 0, sideFor(style), sideFor(style)));
        return v;
    }

    // White style; hidden until it animates.
    void initWithFrame(const cg::Rect& frame) override;

    ActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
    void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style);
    // The spokes' colour; nullopt: the style's (white or grey).
    Color color() const;
    void setColor(std::optional<Color> color);
    // On by default.
    bool hidesWhenStopped() const { return hidesWhenStopped_; }
    void setHidesWhenStopped(bool on);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // The layer that turns.
    const ca::LayerPtr& spokesLayer() const { return spokes_; }

    cg::Size sizeThatFits(cg::Size size) const override;
    void layoutSubviews() override;
    void didMoveToWindow() override;

    static double sideFor(ActivityIndicatorViewStyle style) {
        return style == ActivityIndicatorViewStyle::WhiteLarge ? 37 : 20;
    }

private:
    void addSpin();

    ActivityIndicatorViewStyle style_ = ActivityIndicatorViewStyle::White;
    std::optional<Color> color_;
    bool hidesWhenStopped_ = true;
    bool animating_ = false;
    ca::LayerPtr spokes_;
};

using ActivityIndicatorViewPtr = std::shared_ptr<ActivityIndicatorView>;

}  // namespace ui
