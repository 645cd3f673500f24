/*
 * Draws actual and planned hourly values as two overlapping areas on a common scale, with a pair
 * of dots and four labels for each actual hour. drawRect paints the areas and then calls
 * placeDots, which creates missing subviews and moves existing ones, found by tag. The tag also
 * carries the hour and the series, and showHeight works both out from it to change the selected
 * pair. The length of the actual list decides how many hours get dots; with no actual values
 * nothing is drawn.
 */
#include "app/airport/DrawTwoLineView.h"

#include <algorithm>

#include "app/airport/AirportChartValues.h"
#include "app/airport/LineChartView.h"
#include "app/uifoundation/CustomButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/Label.h"

ZEL_DEFINE_CLASS(DrawTwoLineView)

namespace draw_two_line_detail {

void setImages(ui::Button& dot, const char* normal, const char* highlighted, bool inset) {
    dot.setImage(ui::Image::imageNamed(normal), ui::ControlStateNormal);
    dot.setImage(ui::Image::imageNamed(highlighted), ui::ControlStateHighlighted);
    dot.setImageEdgeInsets(inset ? ui::EdgeInsets{3, 0, 0, 0} : ui::EdgeInsets{});
}

void setSelected(ui::View* dot, bool selected) {
    auto* b = dynamic_cast<ui::Button*>(dot);
    // A failed lookup arrives here as null and fails the cast, so callers can pass the result of
    // viewWithTag unchecked.
    if (!b) return;
    const char* name = selected ? "linechartviewdot_lightgreen_big" : "linechartviewdot_lightgreen_small";
    setImages(*b, name, name, selected);
}

// Colours the planned labels only. The planned area is painted with kPlannedColour, so a change to
// one doesn't reach the other.
ui::Color plannedColour() { return ui::Color::colorWithRed(100 / 255.0, 167 / 255.0, 63 / 255.0, 1); }

}  // namespace draw_two_line_detail

std::shared_ptr<DrawTwoLineView> DrawTwoLineView::createWithFrame(const cg::Rect& frame, const ns::Value& points,
                                                                  const std::optional<ns::Value>& reserve,
                                                                  std::int32_t chatType) {
    return make<DrawTwoLineView>(frame, points, reserve, chatType);
}

ns::Value DrawTwoLineView::plannedValue(std::size_t i) const {
    if (reserveArray_.isArray() && i < reserveArray_.count()) return reserveArray_[i];
    return ns::Value(0);
}

double DrawTwoLineView::heightOf(const ns::Value& value) const {
    // Both lists are joined before the bounds are taken, so equal values get equal heights in
    // either series.
    ns::Value both = pointArray_;
    if (reserveArray_.isArray())
        for (const auto& v : reserveArray_.asArray()) both.append(v);
    const double hi = ChartMaxValue(both), lo = ChartMinValueOrZero(both);
    if (hi == lo) return 0;
    // Heights are measured up from the bottom edge, so the 38 points stay free above the largest
    // value. With a height of 138, hi 50 and lo 0, the value 20 gives 100 / 50 * 20 = 40.
    const double room = std::max(0.0, bounds().size.height - 17 - 21);
    return room / (hi - lo) * (ChartValue(value) - lo);
}

void DrawTwoLineView::drawRect(const cg::Rect&) {
    const std::size_t n = pointArray_.count();
    if (n == 0) return;
    const double d = bounds().size.height, s = LineChartView::step();
    if (cg::Context* ctx = ui::GraphicsGetCurrentContext()) {
        ctx->setLineWidth(1.5);
        ctx->setMiterLimit(5);
        // Runs to the length of the list it is given. Two planned values at a step of 40 make an
        // area that ends at x = 80, even where the actual list goes on.
        auto area = [&](const ns::Value& list, const char* colour, float alpha) {
            ctx->setFillColor(qorinColor::hexColor(colour, alpha));
            ctx->setStrokeColor(qorinColor::hexColor(colour));
            ctx->beginPath();
            ctx->moveToPoint(0, d);
            for (std::size_t i = 0; i < list.count(); ++i)
                ctx->addLineToPoint(s * double(i + 1), d - heightOf(list[i]));
            ctx->addLineToPoint(s * double(list.count()), d);
            ctx->drawPath(cg::PathDrawingMode::FillStroke);
        };
        area(pointArray_, kActualColour, 0.8f);
        // Painted second and at a low alpha, so the actual area still shows through it.
        if (reserveArray_.isArray() && reserveArray_.count() > 0) area(reserveArray_, kPlannedColour, 0.2f);
    }
    placeDots();
}

void DrawTwoLineView::placeDots() {
    using namespace draw_two_line_detail;
    const std::size_t n = pointArray_.count();
    const double d = bounds().size.height, s = LineChartView::step();
    std::weak_ptr<DrawTwoLineView> weak = self<DrawTwoLineView>();
    auto tapped = [weak](ui::Control& c) {
        auto me = weak.lock();
        if (auto* b = dynamic_cast<ui::Button*>(&c); me && b) me->showHeight(*b);
    };
    // Images and the tap action are set at creation only; a dot found by tag comes back as it is,
    // with the image its last selection gave it. The lambda captures locals by reference and must
    // not outlive this call, while the tap action is copied into the dot and holds just a weak
    // pointer.
    auto dotAt = [&](long tag, const char* normal, const char* highlighted, bool inset) {
        auto dot = std::dynamic_pointer_cast<CustomButton>(viewWithTag(tag));
        if (dot) return dot;
        dot = CustomButton::createWithFrame({0, 0, 30, 30});
        dot->setTag(tag);
        setImages(*dot, normal, highlighted, inset);
        dot->addTarget(tapped, ui::ControlEventTouchUpInside);
        addSubview(dot);
        return dot;
    };
    // Works as find-or-create, which is why the loop can call it twice in a row for one tag: the
    // second call gets the label the first one added.
    auto labelAt = [&](long tag, const ui::Color& colour) {
        auto label = std::dynamic_pointer_cast<ui::Label>(viewWithTag(tag));
        if (label) return label;
        label = ui::Label::createWithFrame({0, 0, 40, 20});
        label->setTag(tag);
        label->setFont(ui::Font::systemFontOfSize(9));
        label->setTextColor(colour);
        label->setBackgroundColor(ui::Color::clearColor());
        label->setTextAlignment(ui::TextAlignment::Left);
        addSubview(label);
        return label;
    };
    const ui::Color planned = plannedColour(), actual = qorinColor::hexColor(kActualColour);
    for (std::size_t i = 0; i < n; ++i) {
        const long k = long(i);
        const bool last = i + 1 == n;
        const double x = s * double(i + 1);
        const ns::Value plan = plannedValue(i);
        // The higher of the two points carries the labels for both, so the text clears both dots.
        // With d = 138, a = 40 and b = 60, the numbers are centred at y = 63 and the words at y =
        // 53.
        const double a = heightOf(plan), b = heightOf(pointArray_[i]), c = std::max(a, b);
        auto actualDot =
            last ? dotAt(kActualDotTag + k, "linechartviewdot_deepgreen_big", "linechartviewdot_deepgreen_big", true)
                 : dotAt(kActualDotTag + k, "linechartviewdot_deepgreen_small", "linechartviewdot_deepgreen_small",
                         false);
        actualDot->setCenter({x, d - b});
        // Each dot is also given the centre of its partner in the same hour. Both centres are
        // renewed on every pass, so they follow a change of scale.
        actualDot->setOtherCenter({x, d - a});
        auto plannedDot =
            last ? dotAt(kPlannedDotTag + k, "linechartviewdot_lightgreen_big", "linechartviewdot_lightgreen_big", true)
                 : dotAt(kPlannedDotTag + k, "linechartviewdot_lightgreen_small",
                         "linechartviewdot_lightgreen_small.png", false);
        plannedDot->setCenter({x, d - a});
        plannedDot->setOtherCenter({x, d - b});
        labelAt(kPlannedValueTag + k, planned)->setText(std::to_string(plan.intValue()));
        labelAt(kPlannedValueTag + k, planned)->setCenter({x, d - c - 15});
        labelAt(kActualValueTag + k, actual)->setText(std::to_string(pointArray_[i].intValue()));
        // The actual column stands 24 points right of the planned one. The text is left-aligned in
        // 40-point labels, so the columns start at x - 20 and x + 4.
        labelAt(kActualValueTag + k, actual)->setCenter({x + 24, d - c - 15});
        labelAt(kPlannedWordTag + k, planned)->setText("计划");
        labelAt(kPlannedWordTag + k, planned)->setCenter({x, d - c - 25});
        labelAt(kActualWordTag + k, actual)->setText("实际");
        labelAt(kActualWordTag + k, actual)->setCenter({x + 24, d - c - 25});
    }
}

void DrawTwoLineView::showHeight(ui::Button& dot) {
    using namespace draw_two_line_detail;
    const long tag = dot.tag();
    // Tag 2005 is the planned dot of hour 5 and tag 1005 the actual one. The split at 2000 holds
    // for up to 1000 hours; beyond that the actual tags would run into the planned range.
    const long hour = tag >= kPlannedDotTag ? tag - kPlannedDotTag : tag - kActualDotTag;
    if (hour == selectedButtonIndex_) return;
    const long other = tag >= kPlannedDotTag ? kActualDotTag + hour : kPlannedDotTag + hour;
    setSelected(&dot, true);
    setSelected(viewWithTag(other).get(), true);
    // The previous pair is found through the old index, so the index may change only after these
    // two calls.
    setSelected(viewWithTag(kActualDotTag + selectedButtonIndex_).get(), false);
    setSelected(viewWithTag(kPlannedDotTag + selectedButtonIndex_).get(), false);
    selectedButtonIndex_ = hour;
}
