/*
 * Draws a row of side-by-side segments, each showing a title or an image, and turns touches on
 * them into a selection. Segment widths are worked out from the current bounds whenever they are
 * needed, and drawing and hit testing share the same rectangles, so the area touched matches the
 * area seen. Tracking keeps a temporary highlighted index apart from the selected index, which a
 * touch changes only on release. Setters on a control store state and request a redraw;
 * value-changed events come from finished touches, not from setters.
 */
#include "ui/SegmentedControl.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "ui/AttributedString.h"
#include "ui/BezierPath.h"
#include "ui/GraphicsContext.h"
#include "ui/StringDrawing.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(SegmentedControl, "UISegmentedControl", [](auto& c) {
    c.property("selectedSegmentIndex", &SegmentedControl::selectedSegmentIndex,
               &SegmentedControl::setSelectedSegmentIndex);
    c.property("momentary", &SegmentedControl::isMomentary, &SegmentedControl::setMomentary);
})

namespace segmented_detail {

constexpr double kCornerRadius = 4;
constexpr double kContentPadding = 8;
constexpr double kTitleFontSize = 13;

// Built on first call and shared by all controls. It starts default-constructed, which is why
// drawRect tests it before calling it.
SegmentedControl::BackgroundDrawer& backgroundDrawer() {
    static SegmentedControl::BackgroundDrawer drawer;
    return drawer;
}

}  // namespace segmented_detail

// Each control picks up the new drawer at its next drawRect; nothing here asks controls already on
// screen to repaint.
void SegmentedControl::setBackgroundDrawer(BackgroundDrawer drawer) {
    segmented_detail::backgroundDrawer() = std::move(drawer);
}

void SegmentedControl::initWithFrame(const cg::Rect& frame) {
    Super::initWithFrame(frame);
    // Rounded corners and unselected segments leave pixels unpainted, so the view must not claim
    // to be opaque.
    setOpaque(false);
    // A size change has to repaint, since stretching the old picture would distort corners,
    // dividers and text.
    setContentMode(ViewContentMode::Redraw);
}

// Starts from a zero frame because the fitting size is known only once the segments exist; the
// origin stays at zero. The 0 given to each segment as its width means "size automatically".
void SegmentedControl::initWithItems(std::vector<Item> items) {
    initWithFrame(cg::RectZero);
    for (auto& item : items) segments_.push_back({std::move(item), 0, true});
    cg::Rect f = frame();
    f.size = sizeThatFits({0, 0});
    setFrame(f);
    setNeedsDisplay();
}

// ---- Segments ---------------------------------------------------------------

void SegmentedControl::insertSegmentWithTitle(std::string title, std::size_t segment, bool) {
    // An index past the end appends instead of failing.
    segment = std::min(segment, segments_.size());
    segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(segment),
                     Segment{Item(std::move(title)), 0, true});
    // Keeps the same segment selected after the shift: with 2 selected, inserting at 1 makes it 3,
    // while inserting at 3 leaves it at 2.
    if (selected_ >= static_cast<long>(segment)) ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::insertSegmentWithImage(ImagePtr image, std::size_t segment, bool) {
    segment = std::min(segment, segments_.size());
    segments_.insert(segments_.begin() + static_cast<std::ptrdiff_t>(segment),
                     Segment{Item(std::move(image)), 0, true});
    if (selected_ >= static_cast<long>(segment)) ++selected_;
    setNeedsDisplay();
}

void SegmentedControl::removeSegmentAtIndex(std::size_t segment, bool) {
    if (segment >= segments_.size()) return;
    segments_.erase(segments_.begin() + static_cast<std::ptrdiff_t>(segment));
    // Removing the selected segment clears the selection instead of passing it to a neighbour. A
    // selection further right moves down by one to follow its segment.
    if (selected_ == static_cast<long>(segment))
        selected_ = SegmentedControlNoSegment;
    else if (selected_ > static_cast<long>(segment))
        --selected_;
    setNeedsDisplay();
}

void SegmentedControl::removeAllSegments() {
    segments_.clear();
    selected_ = SegmentedControlNoSegment;
    setNeedsDisplay();
}

void SegmentedControl::setTitle(std::optional<std::string> title, std::size_t segment) {
    if (segment >= segments_.size()) return;
    segments_[segment].item.title = std::move(title);
    // A segment shows a title or an image, not both, so a real title drops the image. Clearing the
    // title with nullopt leaves the image as it is.
    if (segments_[segment].item.title) segments_[segment].item.image = nullptr;
    setNeedsDisplay();
}

std::optional<std::string> SegmentedControl::titleForSegmentAtIndex(std::size_t segment) const {
    if (segment >= segments_.size()) return std::nullopt;
    return segments_[segment].item.title;
}

void SegmentedControl::setImage(ImagePtr image, std::size_t segment) {
    if (segment >= segments_.size()) return;
    segments_[segment].item.image = std::move(image);
    // Mirror of setTitle: a non-null image drops the title, a null one leaves it.
    if (segments_[segment].item.image) segments_[segment].item.title.reset();
    setNeedsDisplay();
}

ImagePtr SegmentedControl::imageForSegmentAtIndex(std::size_t segment) const {
    return segment < segments_.size() ? segments_[segment].item.image : nullptr;
}

void SegmentedControl::setWidth(double width, std::size_t segment) {
    if (segment >= segments_.size()) return;
    // Negative widths become 0, which segmentWidths reads as automatic.
    segments_[segment].width = std::max(0.0, width);
    setNeedsDisplay();
}

double SegmentedControl::widthForSegmentAtIndex(std::size_t segment) const {
    return segment < segments_.size() ? segments_[segment].width : 0;
}

// Disabling stops touches from choosing the segment, but an existing selection stays and
// setSelectedSegmentIndex can still select it.
void SegmentedControl::setEnabled(bool enabled, std::size_t segment) {
    if (segment >= segments_.size()) return;
    segments_[segment].enabled = enabled;
    setNeedsDisplay();
}

bool SegmentedControl::isEnabledForSegmentAtIndex(std::size_t segment) const {
    return segment < segments_.size() && segments_[segment].enabled;
}

void SegmentedControl::setSelectedSegmentIndex(long index) {
    // Any out-of-range index, negative ones included, means "nothing selected".
    if (index < 0 || index >= static_cast<long>(segments_.size())) index = SegmentedControlNoSegment;
    if (selected_ == index) return;
    selected_ = index;
    setNeedsDisplay();
}

void SegmentedControl::setApportionsSegmentWidthsByContent(bool on) {
    apportions_ = on;
    setNeedsDisplay();
}

// Passing nullopt removes the entry for that state, so titles in it fall back to the normal
// attributes.
void SegmentedControl::setTitleTextAttributes(std::optional<TextAttributes> attributes, ControlState state) {
    if (attributes)
        titleAttributes_[state] = std::move(*attributes);
    else
        titleAttributes_.erase(state);
    setNeedsDisplay();
}

std::optional<TextAttributes> SegmentedControl::titleTextAttributesForState(ControlState state) const {
    if (auto it = titleAttributes_.find(state); it != titleAttributes_.end()) return it->second;
    return std::nullopt;
}

// Layers the default font, the normal attributes, then the entry for the state. The lookup matches
// the whole bit combination: for selected plus highlighted, an entry stored under selected alone
// is not used.
TextAttributes SegmentedControl::attributesFor(ControlState state) const {
    TextAttributes a;
    a.font = Font::systemFontOfSize(segmented_detail::kTitleFontSize);
    if (auto it = titleAttributes_.find(ControlStateNormal); it != titleAttributes_.end()) a.merge(it->second);
    if (state != ControlStateNormal)
        if (auto it = titleAttributes_.find(state); it != titleAttributes_.end()) a.merge(it->second);
    return a;
}

// ---- Geometry ---------------------------------------------------------------

double SegmentedControl::contentWidth(const Segment& s) const {
    // Titles are measured with the normal attributes whatever the current state, so widths don't
    // shift when the selection moves.
    double w = 0;
    if (s.item.title)
        w = measureText(AttributedString(*s.item.title, attributesFor(ControlStateNormal)), 0, 0, 1).size.width;
    else if (s.item.image)
        w = s.item.image->size().width;
    // The tiny subtraction stops floating-point noise from adding a point: 40.0000001 gives 40,
    // while 40.3 gives 41. With padding on both sides these become 56 and 57.
    return std::ceil(w - 1e-6) + 2 * segmented_detail::kContentPadding;
}

// Explicit widths are honoured first and the rest is shared among automatic segments. With a total
// of 300, one segment fixed at 100 and two automatic ones with content widths 60 and 40,
// apportioning gives 120 and 80; otherwise each gets 100.
std::vector<double> SegmentedControl::segmentWidths(double total) const {
    const std::size_t n = segments_.size();
    std::vector<double> widths(n, 0);
    if (n == 0) return widths;
    double fixed = 0;
    double content = 0;
    std::size_t free = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (segments_[i].width > 0) {
            fixed += segments_[i].width;
        } else {
            ++free;
            content += contentWidth(segments_[i]);
        }
    }
    // If the fixed widths already exceed the total, automatic segments get zero width and the
    // fixed ones run past the bounds. The division by free below is reached only for an automatic
    // segment, so free is at least 1 there.
    const double room = std::max(0.0, total - fixed);
    for (std::size_t i = 0; i < n; ++i) {
        if (segments_[i].width > 0)
            widths[i] = segments_[i].width;
        else if (apportions_ && content > 0)
            widths[i] = room * contentWidth(segments_[i]) / content;
        else
            widths[i] = room / static_cast<double>(free);
    }
    return widths;
}

// Sums the widths to the left of the segment, recomputing all widths on each call. An index past
// the end yields an empty rectangle.
cg::Rect SegmentedControl::rectForSegmentAtIndex(std::size_t segment) const {
    const cg::Rect b = bounds();
    const auto widths = segmentWidths(b.size.width);
    if (segment >= widths.size()) return cg::RectZero;
    double x = b.origin.x;
    for (std::size_t i = 0; i < segment; ++i) x += widths[i];
    return cg::Rect(x, b.origin.y, widths[segment], b.size.height);
}

long SegmentedControl::segmentAtPoint(cg::Point point) const {
    if (!bounds().contains(point)) return -1;
    // Scans from the left, so the first matching rectangle wins.
    for (std::size_t i = 0; i < segments_.size(); ++i)
        if (rectForSegmentAtIndex(i).contains(point)) return static_cast<long>(i);
    return -1;
}

// Ignores the proposed size. In equal-width mode every segment needs the room of the widest:
// widths 56, 80 and 64 ask for 240, while apportioning by content asks for their sum, 200.
cg::Size SegmentedControl::sizeThatFits(cg::Size) const {
    double widest = 0, sum = 0;
    for (const auto& s : segments_) {
        const double w = s.width > 0 ? s.width : contentWidth(s);
        widest = std::max(widest, w);
        sum += w;
    }
    const double w = apportions_ ? sum : widest * static_cast<double>(segments_.size());
    return {std::ceil(w), kDefaultHeight};
}

// ---- Drawing ----------------------------------------------------------------

void SegmentedControl::drawRect(const cg::Rect& rect) {
    cg::Context* ctx = GraphicsGetCurrentContext();
    if (!ctx) return;
    // Runs before the empty check and outside the rounded clip, so a control without segments
    // still gets its custom background, and the drawer may paint the corners.
    if (auto& drawer = segmented_detail::backgroundDrawer()) drawer(*this, rect);
    const cg::Rect b = bounds();
    if (segments_.empty() || b.isEmpty()) return;
    const Color tint = isEnabled() ? tintColor() : Color::colorWithWhite(0.7);
    // Half a point of inset keeps the one-point outline, which is centred on its path, inside the
    // bounds.
    const cg::Rect outline = b.insetBy(0.5, 0.5);
    auto shape = BezierPath::bezierPathWithRoundedRect(outline, segmented_detail::kCornerRadius);

    ctx->saveGState();
    // Confines the square segment fills to the rounded shape; without it the end segments would
    // paint over the corners.
    shape.addClip();
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const cg::Rect r = rectForSegmentAtIndex(i);
        // Momentary controls don't show a selection, even though endTrackingWithTouch still
        // records one.
        const bool selected = !momentary_ && selected_ == static_cast<long>(i);
        const bool pressed = highlightedSegment_ == static_cast<long>(i);
        if (selected) {
            ctx->setFillColor(tint);
            ctx->fillRect(r);
        }
        if (pressed) {
            ctx->setFillColor(tint.colorWithAlphaComponent(selected ? 0.3 : 0.15));
            ctx->fillRect(r);
        }
    }
    // The clip has to go before the outline is stroked, or the outer half of the line would be cut
    // off.
    ctx->restoreGState();

    ctx->setStrokeColor(tint);
    shape.lineWidth = 1;
    shape.stroke();
    std::vector<cg::Point> dividers;
    for (std::size_t i = 1; i < segments_.size(); ++i) {
        // Centres the line in a whole column: a boundary at 100.4 gives x = 100.5, covering 100 to
        // 101. The loop starts at 1 because the outline already marks the left edge.
        const double x = std::round(rectForSegmentAtIndex(i).minX()) + 0.5;
        dividers.push_back({x, b.minY()});
        dividers.push_back({x, b.maxY()});
    }
    if (!dividers.empty()) {
        ctx->setLineWidth(1);
        ctx->strokeLineSegments(dividers);
    }

    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const Segment& s = segments_[i];
        const cg::Rect r = rectForSegmentAtIndex(i);
        const bool selected = !momentary_ && selected_ == static_cast<long>(i);
        // States combine as bits, and either a disabled segment or a disabled control sets the
        // disabled bit.
        ControlState st = ControlStateNormal;
        if (selected) st |= ControlStateSelected;
        if (highlightedSegment_ == static_cast<long>(i)) st |= ControlStateHighlighted;
        if (!s.enabled || !isEnabled()) st |= ControlStateDisabled;
        const double alpha = (st & ControlStateDisabled) ? 0.4 : 1;
        if (s.item.title) {
            TextAttributes a = attributesFor(st);
            // A colour set for exactly this state wins. Otherwise a selected title turns white to
            // stand out from the tint fill, even if the normal attributes carry a colour; an
            // unselected one keeps the normal colour, or takes the tint if there is none.
            if (!titleTextAttributesForState(st) || !titleTextAttributesForState(st)->foregroundColor) {
                if (!a.foregroundColor || selected) a.foregroundColor = selected ? Color::whiteColor() : tint;
            }
            // Multiplies instead of replacing, so a translucent colour stays translucent: 0.5 on a
            // disabled segment becomes 0.2.
            a.foregroundColor = a.foregroundColor->colorWithAlphaComponent(a.foregroundColor->alpha() * alpha);
            const AttributedString text(*s.item.title, a);
            const TextBox box = measureText(text, std::max(0.0, r.size.width - 4), 0, 1);
            const double x = r.midX() - box.size.width / 2;
            const double y = r.midY() - box.size.height / 2;
            drawText(*ctx, text, cg::Rect(x, y, box.size.width + 1, box.size.height + 1), 1);
        } else if (s.item.image) {
            // Images keep their natural size, centred; one larger than its segment spills over, as
            // no clip is active here.
            const cg::Size is = s.item.image->size();
            s.item.image->drawInRect(cg::Rect(r.midX() - is.width / 2, r.midY() - is.height / 2, is.width, is.height),
                                     cg::BlendMode::Normal, alpha);
        }
    }
}

// The tint is read while drawing, so a repaint is enough.
void SegmentedControl::tintColorDidChange() { setNeedsDisplay(); }

std::string SegmentedControl::visibleText() const {
    std::string out;
    for (const auto& s : segments_) {
        if (!s.item.title) continue;
        if (!out.empty()) out += ' ';
        out += *s.item.title;
    }
    return out;
}

// ---- Tracking ---------------------------------------------------------------

bool SegmentedControl::beginTrackingWithTouch(const TouchPtr& touch, const EventPtr&) {
    // Starts tracking only on an enabled segment; a touch elsewhere is refused with no highlight.
    const long seg = segmentAtPoint(touch->locationInView(this));
    if (seg < 0 || !segments_[static_cast<std::size_t>(seg)].enabled) {
        highlightedSegment_ = -1;
        return false;
    }
    highlightedSegment_ = seg;
    setNeedsDisplay();
    return true;
}

bool SegmentedControl::continueTrackingWithTouch(const TouchPtr& touch, const EventPtr&) {
    long seg = segmentAtPoint(touch->locationInView(this));
    // Sliding off, or onto a disabled segment, drops the highlight but tracking goes on, so
    // sliding back restores it.
    if (seg >= 0 && !segments_[static_cast<std::size_t>(seg)].enabled) seg = -1;
    if (seg != highlightedSegment_) {
        highlightedSegment_ = seg;
        setNeedsDisplay();
    }
    return true;
}

// The segment under the finger at release counts, not the one first pressed.
void SegmentedControl::endTrackingWithTouch(const TouchPtr& touch, const EventPtr& event) {
    long seg = segmentAtPoint(touch->locationInView(this));
    if (seg >= 0 && !segments_[static_cast<std::size_t>(seg)].enabled) seg = -1;
    // Cleared ahead of the early returns, so no way out leaves a segment looking pressed.
    highlightedSegment_ = -1;
    setNeedsDisplay();
    if (seg < 0) return;
    // Releasing on the segment already selected sends nothing, but a momentary control reports
    // every tap on an enabled segment. The index is stored before the event goes out so that
    // handlers can read the new choice.
    if (seg == selected_ && !momentary_) return;
    selected_ = seg;
    sendActionsForControlEvents(ControlEventValueChanged, event);
}

void SegmentedControl::cancelTrackingWithEvent(const EventPtr&) {
    highlightedSegment_ = -1;
    setNeedsDisplay();
}

}  // namespace ui
