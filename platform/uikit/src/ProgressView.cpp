#include "ui/ProgressView.h"

#include <algorithm>

namespace ui {

ZEL_DEFINE_CLASS_NAMED(ProgressView, "UIProgressView", [](auto& c) {
    c.property("progress", &ProgressView::progress,
               static_cast<void (ProgressView::*)(float)>(&ProgressView::setProgress));
})

namespace progress_detail {
constexpr double kAnimationDuration = 0.25;
inline Color defaultProgressColor() { return Color::colorWithRed(0, 122 / 255.0, 1); }
inline Color defaultTrackColor() { return Color::colorWithRed(183 / 255.0, 183 / 255.0, 183 / 255.0); }
inline cg::Rect barHeight(cg::Rect r) {
    r.size.height = ProgressView::kBarHeight;
    return r;
}
}  // namespace progress_detail

void ProgressView::initWithFrame(const cg::Rect& frame) {
    Super::initWithFrame(progress_detail::barHeight(frame));
    setOpaque(false);
    track_ = ImageView::createWithFrame(bounds());
    fill_ = ImageView::createWithFrame(fillFrame());
    track_->setContentMode(ViewContentMode::ScaleToFill);
    fill_->setContentMode(ViewContentMode::ScaleToFill);
    addSubview(track_);
    addSubview(fill_);
    updateLook();
}

void ProgressView::setFrame(const cg::Rect& frame) { Super::setFrame(progress_detail::barHeight(frame)); }

void ProgressView::setBounds(const cg::Rect& bounds) { Super::setBounds(progress_detail::barHeight(bounds)); }

void ProgressView::setProgressViewStyle(ProgressViewStyle style) {
    style_ = style;
    updateLook();
}

cg::Rect ProgressView::fillFrame() const {
    const cg::Rect b = bounds();
    return cg::Rect(0, 0, b.size.width * progress_, b.size.height);
}

void ProgressView::setProgress(float progress, bool animated) {
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    if (!fill_) return;
    if (animated) {
        std::weak_ptr<ProgressView> weak = self<ProgressView>();
        View::animateWithDuration(progress_detail::kAnimationDuration, [weak] {
            if (auto v = weak.lock()) v->fill_->setFrame(v->fillFrame());
        });
    } else {
        fill_->setFrame(fillFrame());
    }
}

void ProgressView::setProgressTintColor(std::optional<Color> c) {
    progressTint_ = std::move(c);
    updateLook();
}

void ProgressView::setTrackTintColor(std::optional<Color> c) {
    trackTint_ = std::move(c);
    updateLook();
}

void ProgressView::setProgressImage(ImagePtr image) {
    progressImage_ = std::move(image);
    updateLook();
}

void ProgressView::setTrackImage(ImagePtr image) {
    trackImage_ = std::move(image);
    updateLook();
}

void ProgressView::updateLook() {
    if (!track_) return;
    track_->setImage(trackImage_);
    std::optional<Color> track;
    if (!trackImage_)
        track = trackTint_
                    ? *trackTint_
                    : (style_ == ProgressViewStyle::Bar ? Color::clearColor() : progress_detail::defaultTrackColor());
    track_->setBackgroundColor(track);
    fill_->setImage(progressImage_);
    fill_->setBackgroundColor(
        progressImage_
            ? std::nullopt
            : std::optional<Color>(progressTint_ ? *progressTint_ : progress_detail::defaultProgressColor()));
}

cg::Size ProgressView::sizeThatFits(cg::Size) const { return {bounds().size.width, kBarHeight}; }

void ProgressView::layoutSubviews() {
    Super::layoutSubviews();
    track_->setFrame(bounds());
    fill_->setFrame(fillFrame());
}

}  // namespace ui
