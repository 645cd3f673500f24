/*
 * Lets the user drag a thumb along a track to choose a value between a minimum and a maximum. One
 * set of geometry methods places the optional end images, the track between them and the thumb on
 * the track; drawing and tracking both rely on it, and a reverse mapping turns a thumb position
 * back into a value. Setters and drags keep the value inside the range and request a repaint. Only
 * tracking sends value-changed events, either on each change or once at the end, depending on the
 * continuous flag.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "ui/BezierPath.h"
#include "ui/GraphicsContext.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(Slider, "UISlider", [](auto& c) {
    // The cast picks the one-argument overload; the bare name would be ambiguous.
    c.property("value", &Slider::value, static_cast<void (Slider::*)(float)>(&Slider::setValue));
    c.property("minimumValue", &Slider::minimumValue, &Slider::setMinimumValue);
    c.property("maximumValue", &Slider::maximumValue, &Slider::setMaximumValue);
})

namespace slider_detail {

constexpr double kImageSpacing = 5;
// Room around the thumb that still grabs it.
constexpr double kGrabMargin = 10;

inline Color maximumTrackColor() { return Color::colorWithRed(183 / 255.0, 183 / 255.0, 183 / 255.0); }

template <class M>
ImagePtr lookup(const M& images, ControlState state) {
    // Falls back from the exact state to the normal one, then to null, which tells callers to draw
    // the built-in look.
    if (auto it = images.find(state); it != images.end()) return it->second;
    if (auto it = images.find(ControlStateNormal); it != images.end()) return it->second;
    return nullptr;
}

template <class M>
void store(M& images, ControlState state, ImagePtr image) {
    // A null image removes the entry instead of being stored, so lookup can fall back to the
    // normal image.
    if (image)
        images[state] = std::move(image);
    else
        images.erase(state);
}

}  // namespace slider_detail

void Slider::initWithFrame(const cg::Rect& frame) {
    Super::initWithFrame(frame);
    setOpaque(false);
    setContentMode(ViewContentMode::Redraw);
}

// std::clamp requires minimum_ <= maximum_; the two range setters keep that true.
float Slider::clamp(float v) const { return std::clamp(v, minimum_, maximum_); }

// The unnamed flag has no effect here: the value changes at once. Setting the current value again
// requests no repaint.
void Slider::setValue(float value, bool) {
    const float v = clamp(value);
    if (v == value_) return;
    value_ = v;
    setNeedsDisplay();
}

void Slider::setMinimumValue(float v) {
    minimum_ = v;
    // Drags the maximum along before clamping: raising the minimum of a 0 to 1 range to 5 gives
    // the range 5 to 5 and a value of 5.
    if (maximum_ < v) maximum_ = v;
    value_ = clamp(value_);
    setNeedsDisplay();
}

void Slider::setMaximumValue(float v) {
    maximum_ = v;
    // The mirror case: a new maximum below the minimum pulls the minimum down with it, and must do
    // so before the value is clamped.
    if (minimum_ > v) minimum_ = v;
    value_ = clamp(value_);
    setNeedsDisplay();
}

void Slider::setMinimumValueImage(ImagePtr image) {
    minimumValueImage_ = std::move(image);
    setNeedsDisplay();
}

void Slider::setMaximumValueImage(ImagePtr image) {
    maximumValueImage_ = std::move(image);
    setNeedsDisplay();
}

// Passing nullopt returns to the view's tint colour, looked up at draw time.
void Slider::setMinimumTrackTintColor(std::optional<Color> c) {
    minimumTrackTint_ = std::move(c);
    setNeedsDisplay();
}

void Slider::setMaximumTrackTintColor(std::optional<Color> c) {
    maximumTrackTint_ = std::move(c);
    setNeedsDisplay();
}

void Slider::setThumbTintColor(std::optional<Color> c) {
    thumbTint_ = std::move(c);
    setNeedsDisplay();
}

// Besides the look, the image sets the thumb's size, and with it the travel used to convert
// between positions and values.
void Slider::setThumbImage(ImagePtr image, ControlState state) {
    slider_detail::store(thumbImages_, state, std::move(image));
    setNeedsDisplay();
}

ImagePtr Slider::thumbImageForState(ControlState state) const { return slider_detail::lookup(thumbImages_, state); }

void Slider::setMinimumTrackImage(ImagePtr image, ControlState state) {
    slider_detail::store(minimumTrackImages_, state, std::move(image));
    setNeedsDisplay();
}

ImagePtr Slider::minimumTrackImageForState(ControlState state) const {
    return slider_detail::lookup(minimumTrackImages_, state);
}

void Slider::setMaximumTrackImage(ImagePtr image, ControlState state) {
    slider_detail::store(maximumTrackImages_, state, std::move(image));
    setNeedsDisplay();
}

ImagePtr Slider::maximumTrackImageForState(ControlState state) const {
    return slider_detail::lookup(maximumTrackImages_, state);
}

void Slider::tintColorDidChange() { setNeedsDisplay(); }

// ---- Geometry ---------------------------------------------------------------

cg::Size Slider::thumbSize() const {
    if (ImagePtr t = currentThumbImage()) return t->size();
    return {kThumbSize, kThumbSize};
}

cg::Rect Slider::minimumValueImageRectForBounds(const cg::Rect& bounds) const {
    // Without an image this is a zero-size rectangle at the left edge, centred vertically.
    if (!minimumValueImage_) return cg::Rect(bounds.minX(), bounds.midY(), 0, 0);
    const cg::Size s = minimumValueImage_->size();
    return cg::Rect(bounds.minX(), bounds.midY() - s.height / 2, s.width, s.height);
}

cg::Rect Slider::maximumValueImageRectForBounds(const cg::Rect& bounds) const {
    if (!maximumValueImage_) return cg::Rect(bounds.maxX(), bounds.midY(), 0, 0);
    const cg::Size s = maximumValueImage_->size();
    return cg::Rect(bounds.maxX() - s.width, bounds.midY() - s.height / 2, s.width, s.height);
}

// Takes the space left between the end images. In bounds 200 wide with two images 20 wide, the
// track runs from 25 to 175. A tall track image makes it thicker, but it never gets thinner than
// kTrackHeight.
cg::Rect Slider::trackRectForBounds(const cg::Rect& bounds) const {
    double left = bounds.minX(), right = bounds.maxX();
    if (minimumValueImage_) left = minimumValueImageRectForBounds(bounds).maxX() + slider_detail::kImageSpacing;
    if (maximumValueImage_) right = maximumValueImageRectForBounds(bounds).minX() - slider_detail::kImageSpacing;
    double h = kTrackHeight;
    if (ImagePtr i = currentMinimumTrackImage()) h = std::max(h, i->size().height);
    if (ImagePtr i = currentMaximumTrackImage()) h = std::max(h, i->size().height);
    return cg::Rect(left, bounds.midY() - h / 2, std::max(0.0, right - left), h);
}

// The left edge moves over the track width less the thumb width, so the thumb stays within the
// track. For a range of 0 to 10, a track from 0 to 130 and a 30-wide thumb, travel is 100 and the
// value 2.5 puts x at 25 and the centre at 40.
cg::Rect Slider::thumbRectForBounds(const cg::Rect&, const cg::Rect& track, float value) const {
    const cg::Size t = thumbSize();
    const double span = maximum_ - minimum_;
    // An empty range would divide by zero, so the thumb rests at the left end instead.
    const double fraction = span > 0 ? std::clamp((double(value) - minimum_) / span, 0.0, 1.0) : 0;
    const double travel = std::max(0.0, track.size.width - t.width);
    // The last term matters only when the thumb is wider than the track, and centres it: 30 on a
    // track of 20 starts 5 to the left.
    const double x = track.minX() + fraction * travel - std::max(0.0, t.width - track.size.width) / 2;
    return cg::Rect(x, track.midY() - t.height / 2, t.width, t.height);
}

// Inverse of thumbRectForBounds, so both must change together. In the example there, a centre at
// 40 gives (40 - 15) / 100 = 0.25 and the value 2.5.
float Slider::valueForThumbCenter(double x) const {
    const cg::Rect track = trackRectForBounds(bounds());
    const cg::Size t = thumbSize();
    const double travel = track.size.width - t.width;
    // With no room to move, a position says nothing about the value, so the current one is kept.
    if (travel <= 0) return value_;
    const double fraction = std::clamp((x - t.width / 2 - track.minX()) / travel, 0.0, 1.0);
    // Clamped once more because narrowing to float can round just past a limit.
    return clamp(static_cast<float>(minimum_ + fraction * (double(maximum_) - minimum_)));
}

cg::Size Slider::sizeThatFits(cg::Size) const { return {bounds().size.width, kDefaultHeight}; }

// ---- Drawing ----------------------------------------------------------------

void Slider::drawRect(const cg::Rect&) {
    cg::Context* ctx = GraphicsGetCurrentContext();
    if (!ctx) return;
    const cg::Rect b = bounds();
    const double alpha = isEnabled() ? 1 : 0.5;
    if (minimumValueImage_)
        minimumValueImage_->drawInRect(minimumValueImageRectForBounds(b), cg::BlendMode::Normal, alpha);
    if (maximumValueImage_)
        maximumValueImage_->drawInRect(maximumValueImageRectForBounds(b), cg::BlendMode::Normal, alpha);

    const cg::Rect track = trackRectForBounds(b);
    const cg::Rect thumb = thumbRectForBounds(b, track, value_);
    // Keeps the widths of both parts from going negative wherever the thumb's centre falls.
    const double split = std::clamp(thumb.midX(), track.minX(), track.maxX());
    const cg::Rect minPart(track.minX(), track.minY(), split - track.minX(), track.size.height);
    const cg::Rect maxPart(split, track.minY(), track.maxX() - split, track.size.height);
    ctx->saveGState();
    // Applies to the track and thumb until the final restore. The end images above were drawn
    // before it and so get the alpha as an argument.
    ctx->setAlpha(alpha);
    // Each track image stretches over the whole track, cut at the thumb.
    if (ImagePtr i = currentMaximumTrackImage()) {
        // The nested save confines the clip to this image; otherwise the minimum part and the
        // thumb would be cut off too.
        ctx->saveGState();
        ctx->clipToRect(maxPart);
        i->drawInRect(track);
        ctx->restoreGState();
    } else {
        ctx->setFillColor(maximumTrackTint_ ? *maximumTrackTint_ : slider_detail::maximumTrackColor());
        BezierPath::bezierPathWithRoundedRect(maxPart, track.size.height / 2).fill();
    }
    if (ImagePtr i = currentMinimumTrackImage()) {
        ctx->saveGState();
        ctx->clipToRect(minPart);
        i->drawInRect(track);
        ctx->restoreGState();
    } else {
        ctx->setFillColor(minimumTrackTint_ ? *minimumTrackTint_ : tintColor());
        BezierPath::bezierPathWithRoundedRect(minPart, track.size.height / 2).fill();
    }
    if (ImagePtr i = currentThumbImage()) {
        i->drawInRect(thumb);
    } else {
        // Painted back to front: a faint shadow shifted down, the face, then a hairline rim inset
        // by half its width to stay inside the thumb.
        ctx->setFillColor(Color::colorWithWhite(0, 0.12));
        ctx->fillEllipseInRect(thumb.offsetBy(0, 1.5));
        ctx->setFillColor(thumbTint_ ? *thumbTint_ : Color::whiteColor());
        ctx->fillEllipseInRect(thumb);
        ctx->setStrokeColor(Color::colorWithWhite(0, 0.1));
        ctx->setLineWidth(0.5);
        ctx->strokeEllipseInRect(thumb.insetBy(0.25, 0.25));
    }
    ctx->restoreGState();
}

// ---- Tracking ---------------------------------------------------------------

bool Slider::beginTrackingWithTouch(const TouchPtr& touch, const EventPtr&) {
    const cg::Point p = touch->locationInView(this);
    const cg::Rect b = bounds();
    const cg::Rect thumb = thumbRectForBounds(b, trackRectForBounds(b), value_);
    // The negative inset enlarges the target: a 30-point thumb can be grabbed within a 50-point
    // square. Touches elsewhere on the track are refused instead of making the thumb jump.
    if (!thumb.insetBy(-slider_detail::kGrabMargin, -slider_detail::kGrabMargin).contains(p)) return false;
    // Remembers where the thumb was held so it doesn't jump to the finger. With the centre at 40
    // and the finger at 35 the offset is 5, and moving to 45 puts the centre at 50.
    grabOffset_ = thumb.midX() - p.x;
    changedWhileTracking_ = false;
    return true;
}

bool Slider::continueTrackingWithTouch(const TouchPtr& touch, const EventPtr& event) {
    const float v = valueForThumbCenter(touch->locationInView(this).x + grabOffset_);
    // The value is written directly because valueForThumbCenter has already clamped it. Without
    // continuous updates the change is only noted, for endTrackingWithTouch to report.
    if (v != value_) {
        value_ = v;
        setNeedsDisplay();
        if (continuous_)
            sendActionsForControlEvents(ControlEventValueChanged, event);
        else
            changedWhileTracking_ = true;
    }
    return true;
}

void Slider::endTrackingWithTouch(const TouchPtr& touch, const EventPtr& event) {
    const float v = valueForThumbCenter(touch->locationInView(this).x + grabOffset_);
    if (v != value_) {
        value_ = v;
        setNeedsDisplay();
        if (continuous_)
            sendActionsForControlEvents(ControlEventValueChanged, event);
        else
            changedWhileTracking_ = true;
    }
    // Sends the single deferred event. The flag survives later moves, so dragging away and back to
    // the starting value still reports.
    if (!continuous_ && changedWhileTracking_) sendActionsForControlEvents(ControlEventValueChanged, event);
    changedWhileTracking_ = false;
}

}  // namespace ui
