#pragma once
// UIProgressView: a thin bar (2 points high, whatever the frame asks) whose
// filled part shows a progress from 0 to 1. The fill is a subview, so an
// animated change slides it with a view animation.

#include <cstdint>
#include <memory>
#include <optional>

#include "ui/Color.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/View.h"

namespace ui {

// UIProgressViewStyle, UIKit's values.
enum class ProgressViewStyle : std::uint8_t { Default = 0, Bar = 1 };

class ProgressView : public View {
    ZEL_VIEW(ProgressView, View)
public:
    static constexpr double kBarHeight = 2;

    // initWithProgressViewStyle: a 2-point-high bar with the zero width.
    template <class Self_ = ProgressView>
    static std::shared_ptr<Self_> createWithProgressViewStyle(ProgressViewStyle style) {
        auto v = std::make_shared<Self_>();
        v->style_ = style;
        v->initWithFrame(cg::RectZero);
        return v;
    }

    void initWithFrame(const cg::Rect& frame) override;
    // The height stays 2 points; the rest is kept.
    void setFrame(const cg::Rect& frame) override;
    void setBounds(const cg::Rect& bounds) override;

    ProgressViewStyle progressViewStyle() const { return style_; }
    void setProgressViewStyle(ProgressViewStyle style);

    // Clamped to 0..1.
    float progress() const { return progress_; }
    void setProgress(float progress) { setProgress(progress, false); }
    virtual void setProgress(float progress, bool animated);

    // nullopt: the system blue / a light grey (clear for the bar style).
    std::optional<Color> progressTintColor() const { return progressTint_; }
    void setProgressTintColor(std::optional<Color> c);
    std::optional<Color> trackTintColor() const { return trackTint_; }
    void setTrackTintColor(std::optional<Color> c);
    // Drawn instead of the colours (resizable images stretch).
    const ImagePtr& progressImage() const { return progressImage_; }
    void setProgressImage(ImagePtr image);
    const ImagePtr& trackImage() const { return trackImage_; }
    void setTrackImage(ImagePtr image);

    cg::Size sizeThatFits(cg::Size size) const override;
    void layoutSubviews() override;

private:
    void updateLook();
    cg::Rect fillFrame() const;

    ProgressViewStyle style_ = ProgressViewStyle::Default;
    float progress_ = 0;
    std::optional<Color> progressTint_, trackTint_;
    ImagePtr progressImage_, trackImage_;
    ImageViewPtr track_, fill_;
};

using ProgressViewPtr = std::shared_ptr<ProgressView>;

}  // namespace ui
