/*
 * Plots the values of an array as a filled and outlined curve with a button on each value and one
 * movable bubble. step sets the vertical scale from the largest value, and pointAt turns an index
 * into a position that the curve and the buttons share. drawRect draws the curve and then calls
 * placePoints, which makes or moves the buttons. A tap on a button goes to showHeight, which uses
 * the button's tag as index into pointsArray_.
 */
#include "app/airport/WeatherChartView.h"

#include <algorithm>
#include <cmath>

#include "app/airport/AirportChartValues.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ui/GraphicsContext.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(WeatherChartView)

namespace weather_chart_detail {

std::string metres(const ns::Value& v) { return std::to_string(v.intValue()) + "米"; }

}  // namespace weather_chart_detail

std::shared_ptr<WeatherChartView> WeatherChartView::createWithFrame(const cg::Rect& frame, const ns::Value& data) {
    auto v = std::make_shared<WeatherChartView>();
    v->initWithFrame(frame, data);
    return v;
}

void WeatherChartView::initWithFrame(const cg::Rect& frame, const ns::Value& data) {
    ui::View::initWithFrame(frame);
    // Anything but an array becomes an empty one, so the code that follows can count and loop
    // without further checks.
    pointsArray_ = data.isArray() ? data : ns::Value::emptyArray();
    setBackgroundColor(ui::Color::clearColor());
    curveImageView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("weather_wind speed_bg.png"));
    heightLabel_ = ui::Label::createWithFrame({4, 3, 50, 14});
    heightLabel_->setFont(ui::Font::systemFontOfSize(12));
    heightLabel_->setTextColor(qorinColor::hexColor("#ffffff"));
    heightLabel_->setBackgroundColor(ui::Color::clearColor());
    // The bubble starts over the last point, see placePoints, so the label starts with the last
    // value.
    if (pointsArray_.count() > 0)
        heightLabel_->setText(weather_chart_detail::metres(pointsArray_[pointsArray_.count() - 1]));
    // The label is a child of the bubble image and moves along with it.
    curveImageView_->addSubview(heightLabel_);
    addSubview(curveImageView_);
}

float WeatherChartView::step() const {
    // A step of 0 would put every point at infinity.
    return std::max(1.0f, std::trunc(float(ChartMaxValue(pointsArray_) / 5.3)));
}

cg::Point WeatherChartView::pointAt(std::size_t i) const {
    const double height = bounds().size.height;
    const float x = float(i) * 33.55f + 40.0f;
    // The y axis runs downwards, so a climb is negative and a value of 0 lies on the bottom edge.
    // With a step of 11 a value of 60 rises 60 / 11 * 21.5, about 117 points.
    const float rise = ChartValue(pointsArray_[i]) / step() * -21.5f;
    return {double(x), height + double(rise)};
}

void WeatherChartView::drawRect(const cg::Rect&) {
    const std::size_t n = pointsArray_.count();
    const double height = bounds().size.height;
    if (cg::Context* ctx = ui::GraphicsGetCurrentContext()) {
        ctx->clearRect(bounds());
        ctx->setLineWidth(2);
        ctx->setMiterLimit(5);
        // Falls back to plain green if no colour can be made from the string.
        ctx->setFillColor(qorinColor::colorWithAlphaString("#70b02f", 0.5f).value_or(ui::Color::greenColor()));
        ctx->setStrokeColor(ui::Color::greenColor());
        ctx->beginPath();
        ctx->moveToPoint(4, height);
        for (std::size_t i = 0; i < n; ++i) ctx->addLineToPoint(pointAt(i).x, pointAt(i).y);
        // Drops straight down from the last point to the bottom edge, so the filled area ends
        // below it.
        if (n > 0) ctx->addLineToPoint(pointAt(n - 1).x, height);
        ctx->fillPath();
        // Stroked open: the bottom edge closes for the fill only.
        ctx->moveToPoint(4, height);
        for (std::size_t i = 0; i < n; ++i) ctx->addLineToPoint(pointAt(i).x, pointAt(i).y);
        if (n > 0) ctx->addLineToPoint(pointAt(n - 1).x, height);
        ctx->strokePath();
    }
    // Stands outside the context check, so the buttons are placed even when there is nothing to
    // draw on.
    placePoints();
}

// Runs on every draw, so it looks for an existing button by tag first; otherwise each redraw would
// stack another set on top.
void WeatherChartView::placePoints() {
    const std::size_t n = pointsArray_.count();
    std::weak_ptr<WeatherChartView> weak = self<WeatherChartView>();
    for (std::size_t i = 0; i < n; ++i) {
        // Tag 0 is the view's own: point 0 is found among the point buttons by its place in the list.
        ui::ButtonPtr point;
        for (const auto& v : subviews())
            if (auto b = std::dynamic_pointer_cast<ui::Button>(v); b && b->tag() == long(i)) point = b;
        if (!point) {
            point = ui::Button::buttonWithType(ui::ButtonType::Custom);
            point->setFrame({0, 0, 35, 35});
            point->setTag(long(i));
            point->setImage(ui::Image::imageNamed("weather_point.png"), ui::ControlStateNormal);
            point->addTarget(
                [weak](ui::Control& c) {
                    auto me = weak.lock();
                    if (auto* b = dynamic_cast<ui::Button*>(&c); me && b) me->showHeight(*b);
                },
                ui::ControlEventTouchUpInside);
            addSubview(point);
        }
        point->setCenter(pointAt(i));
    }
    // Taking 24.5, half the bubble's width of 49, centres it on the last point. With no values it
    // is centred on x = 0.
    const double lastX = n > 0 ? pointAt(n - 1).x : 0;
    curveImageView_->setFrame({lastX - 24.5, 9, 49, 139});
    // Buttons added above would otherwise lie over the bubble.
    bringSubviewToFront(curveImageView_.get());
}

void WeatherChartView::showHeight(ui::Button& point) {
    const long i = point.tag();
    if (i < 0 || std::size_t(i) >= pointsArray_.count()) return;
    // Gives the same place as pointAt less half the bubble: 40 - 24.5 = 15.5. For index 2 that is
    // 15.5 + 67.1 = 82.6. A change to the spacing or the start in pointAt has to be made here too.
    const double x = 15.5 + double(float(i) * 33.55f);
    // The animation holds the bubble itself and needs no pointer to this view.
    auto bubble = curveImageView_;
    ui::View::animateWithDuration(0.3, [bubble, x] { bubble->setFrame({x, 9, 49, 139}); });
    heightLabel_->setText(weather_chart_detail::metres(pointsArray_[std::size_t(i)]));
}
