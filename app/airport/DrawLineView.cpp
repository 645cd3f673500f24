/*
 * Draws one list of hourly values as a filled curve and lays buttons and text labels over its
 * points. The list, kind and selected index live in the DrawSeriesView base, and drawRect reads
 * them, paints the area and then calls placeDots. Both steps take x from LineChartView::step() and
 * y from heightOf, so dots stay on the curve. A tap reaches showHeight, which swaps dot images and
 * moves the selection without a redraw.
 */
#include "app/airport/DrawLineView.h"

#include "app/airport/AirportChartValues.h"
#include "app/airport/LineChartView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"
#include "ui/Label.h"

ZEL_DEFINE_CLASS(DrawLineView)

namespace draw_line_detail {

void setDotImage(ui::Button& dot, bool big) {
    auto image = ui::Image::imageNamed(big ? "linechartviewdot_deepgreen_big" : "linechartviewdot_deepgreen_small");
    dot.setImage(image, ui::ControlStateNormal);
    dot.setImage(image, ui::ControlStateHighlighted);
    // The inset is written for the small image too, so a dot that shrinks again doesn't keep the
    // 3-point offset of the large one.
    dot.setImageEdgeInsets(big ? ui::EdgeInsets{3, 0, 0, 0} : ui::EdgeInsets{});
}

const char* unitOf(std::int32_t type) {
    switch (type) {
        case LineChartView::kTemperature:
            return "℃";
        case LineChartView::kVisibility:
            return "m";
        default:
            return "";
    }
}

}  // namespace draw_line_detail

std::shared_ptr<DrawLineView> DrawLineView::createWithFrame(const cg::Rect& frame, const ns::Value& points,
                                                            const std::optional<ns::Value>& reserve,
                                                            std::int32_t chatType) {
    return make<DrawLineView>(frame, points, reserve, chatType);
}

// Bounds are taken from the whole list on each call, so the scale follows the list and the view's
// height. With a height of 120, hi 30 and lo 10, the value 20 gives 100 / 20 * 10 = 50.
double DrawLineView::heightOf(const ns::Value& value) const {
    const double hi = ChartMaxValue(pointArray_), lo = ChartMinValueOrZero(pointArray_);
    // All values equal: every point lies on the bottom edge.
    if (hi == lo) return 0;
    // A view of 20 points or less gets no room instead of a negative one, which would turn the
    // curve upside down.
    const double room = std::max(0.0, bounds().size.height - 20);
    return room / (hi - lo) * (ChartValue(value) - lo);
}

void DrawLineView::drawRect(const cg::Rect&) {
    const std::size_t n = pointArray_.count();
    if (n == 0) return;
    const double d = bounds().size.height, s = LineChartView::step();
    if (cg::Context* ctx = ui::GraphicsGetCurrentContext()) {
        ctx->clearRect(bounds());
        ctx->setLineWidth(1.5);
        ctx->setMiterLimit(5);
        ctx->setFillColor(qorinColor::hexColor("#66C868", 0.8f));
        ctx->setStrokeColor(qorinColor::hexColor("#66C868"));
        ctx->beginPath();
        ctx->moveToPoint(0, d);
        // Point 0 stands one step in, so the outline first climbs from the bottom left corner. The
        // line after the loop drops from the last point back to the bottom edge to bound the fill.
        for (std::size_t i = 0; i < n; ++i) ctx->addLineToPoint(s * double(i + 1), d - heightOf(pointArray_[i]));
        ctx->addLineToPoint(s * double(n), d);
        ctx->drawPath(cg::PathDrawingMode::FillStroke);
    }
    // Stands outside the context check, so dots and labels are placed even when there is nothing
    // to paint into.
    placeDots();
}

void DrawLineView::placeDots() {
    using namespace draw_line_detail;
    const std::size_t n = pointArray_.count();
    const double d = bounds().size.height, s = LineChartView::step();
    // The view holds the dot and the dot holds its action, so a strong pointer captured there
    // would keep the view alive forever.
    std::weak_ptr<DrawLineView> weak = self<DrawLineView>();
    for (std::size_t i = 0; i < n; ++i) {
        const double x = s * double(i + 1), y = d - heightOf(pointArray_[i]);
        auto dot = std::dynamic_pointer_cast<ui::Button>(viewWithTag(kDotTag + long(i)));
        if (!dot) {
            dot = ui::Button::buttonWithType(ui::ButtonType::Custom);
            dot->setFrame({0, 0, 15, 17});
            dot->setTag(kDotTag + long(i));
            // The image is chosen only when the dot is created, so a later redraw keeps the
            // selection made by a tap.
            setDotImage(*dot, i + 1 == n);
            dot->addTarget(
                [weak](ui::Control& c) {
                    auto me = weak.lock();
                    if (auto* b = dynamic_cast<ui::Button*>(&c); me && b) me->showHeight(*b);
                },
                ui::ControlEventTouchUpInside);
            addSubview(dot);
        }
        dot->setCenter({x, y});
        auto label = std::dynamic_pointer_cast<ui::Label>(viewWithTag(kValueTag + long(i)));
        if (!label) {
            label = ui::Label::createWithFrame({0, 0, 48, 20});
            label->setTag(kValueTag + long(i));
            label->setFont(ui::Font::systemFontOfSize(10));
            label->setTextColor(qorinColor::hexColor("#66C868"));
            label->setBackgroundColor(ui::Color::clearColor());
            label->setTextAlignment(ui::TextAlignment::Center);
            addSubview(label);
        }
        label->setCenter({x, y - 15});
        label->setText(std::to_string(pointArray_[i].intValue()) + unitOf(type_));
    }
}

void DrawLineView::showHeight(ui::Button& dot) {
    const long index = dot.tag() - kDotTag;
    if (index == selectedButtonIndex_) return;
    // The old dot is looked up before the index changes, as its tag is built from it: index 5 is
    // tag 1005. If no button has that tag, the step is skipped.
    if (auto old = std::dynamic_pointer_cast<ui::Button>(viewWithTag(kDotTag + selectedButtonIndex_)))
        draw_line_detail::setDotImage(*old, false);
    draw_line_detail::setDotImage(dot, true);
    selectedButtonIndex_ = index;
}
