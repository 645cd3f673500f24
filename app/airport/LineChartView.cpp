/*
 * Builds an hourly trend chart: a scroll view holds the hour labels and one drawing view, while
 * the legend sits outside it and stays put. The chart kind given at creation picks DrawTwoLineView
 * or DrawLineView; the other pointer stays null, and later calls test those pointers rather than
 * the kind. New data goes through resetPointArray, which hands the lists on, asks for a redraw and
 * moves the scroll offset. Initialisation has to come first, since resetPointArray uses
 * contentView_ without a check.
 */
#include "app/airport/LineChartView.h"

#include <algorithm>

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(LineChartView)

namespace line_chart_detail {

// Layout numbers are written unscaled; w scales them across and h down, so mixing the two up
// distorts the layout wherever the factors differ.
double w(double v) { return v * ZelScreenMetrics::scaleX(); }
double h(double v) { return v * ZelScreenMetrics::scaleY(); }

// The legend's row at the chart's top; the series are drawn below it, so
// that it covers none of their values.
double legendBottom() { return h(4) + h(16) + 2; }

// A swatch of a series' colour.
ui::ImageViewPtr legendSwatch(double x, const char* colour) {
    auto swatch = ui::ImageView::createWithImage(nullptr);
    swatch->setFrame({x, h(10), w(14), h(4)});
    swatch->setBackgroundColor(qorinColor::hexColor(colour));
    return swatch;
}

std::shared_ptr<ui::Label> legendLabel(double x) {
    auto label = ui::Label::createWithFrame({x, h(4), w(44), h(16)});
    label->setTextColor(qorinColor::hexColor("#999999"));
    label->setFont(ui::Font::boldSystemFontOfSize(ZelScreenMetrics::fontSize320(10)));
    label->setBackgroundColor(ui::Color::clearColor());
    return label;
}

}  // namespace line_chart_detail

double LineChartView::step() { return line_chart_detail::w(60); }

std::shared_ptr<LineChartView> LineChartView::createWithFrame(const cg::Rect& frame, const ns::Value& points,
                                                              const std::optional<ns::Value>& reserve,
                                                              std::int32_t chatType) {
    auto v = std::make_shared<LineChartView>();
    v->initWithFrame(frame, points, reserve, chatType);
    return v;
}

void LineChartView::initWithFrame(const cg::Rect& frame, const ns::Value& points,
                                  const std::optional<ns::Value>& reserve, std::int32_t chatType) {
    using namespace line_chart_detail;
    ui::View::initWithFrame(frame);
    type_ = chatType;
    // Anything but an array is replaced by an empty one, so a chart without data still gets its
    // hour labels.
    pointArray_ = points.isArray() ? points : ns::Value::emptyArray();
    reserveArray_ = reserve;
    bottomLabelColor_ = qorinColor::hexColor(type_ == kTemperature ? "#585e63" : "#999999");
    const double width = frame.size.width, height = frame.size.height, s = step();
    const double n = double(pointArray_.count());
    // The lowest h(25) is kept clear of the series for the hour labels, which start at height -
    // h(22).
    const double drawHeight = double(float(height - h(25)));
    contentView_ = ui::ScrollView::createWithFrame(bounds());
    contentView_->setShowsHorizontalScrollIndicator(false);
    // One step a point plus w(20), but not narrower than the chart. At scale 1, 25 points give 60
    // * 25 + 20 = 1520, just the right edge of the "24:00" label (60 * 24 + 40 + 40).
    const double contentWidth = std::max(width, s * n + w(20));
    contentView_->setContentSize({contentWidth, height});
    addSubview(contentView_);
    for (int i = 0; i <= 24; ++i) {
        // A label w(40) wide starting at s * i + w(40) has its centre at s * (i + 1): at scale 1
        // "0:00" is centred on 60 and "1:00" on 120.
        auto hour = ui::Label::createWithFrame({s * i + w(40), height - h(22), w(40), h(18)});
        hour->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(12)));
        hour->setTextColor(bottomLabelColor_);
        hour->setBackgroundColor(ui::Color::clearColor());
        hour->setTextAlignment(ui::TextAlignment::Center);
        hour->setText(std::to_string(i) + ":00");
        contentView_->addSubview(hour);
    }
    const cg::Rect drawFrame{0, 0, contentWidth, std::max(0.0, drawHeight)};
    if (type_ == kTwoSeries) {
        // What moves the drawing down is also taken off its height, so its lower edge stays at
        // drawHeight, clear of the hour labels.
        const double top = legendBottom();
        drawTwoLineView_ = DrawTwoLineView::createWithFrame(
            {0, top, contentWidth, std::max(0.0, drawHeight - top)}, pointArray_, reserveArray_, type_);
        drawTwoLineView_->setBackgroundColor(ui::Color::clearColor());
        contentView_->addSubview(drawTwoLineView_);
        // Right-aligned within the chart, in the colours the series are drawn in.
        const double item = w(14) + w(4) + w(44);
        // At scale 1 an item takes 14 + 4 + 44 = 62, so in a chart 320 wide the blue one runs from
        // 190 to 252 and the green one from 258 to 320, 6 apart.
        blueLine_ = legendSwatch(width - 2 * item - w(6), DrawTwoLineView::kActualColour);
        addSubview(blueLine_);
        blueLabel_ = legendLabel(blueLine_->frame().maxX() + w(4));
        addSubview(blueLabel_);
        greenLine_ = legendSwatch(width - item, DrawTwoLineView::kPlannedColour);
        addSubview(greenLine_);
        greenLabel_ = legendLabel(greenLine_->frame().maxX() + w(4));
        addSubview(greenLabel_);
        // The legend labels have no text until this call; arrivals are the starting wording.
        setAirportType(false);
    } else {
        drawLineView_ = DrawLineView::createWithFrame(drawFrame, pointArray_, reserveArray_, type_);
        drawLineView_->setBackgroundColor(ui::Color::clearColor());
        contentView_->addSubview(drawLineView_);
    }
    contentView_->setContentOffset({s * n, 0});
}

void LineChartView::resetPointArray(const ns::Value& points, const std::optional<ns::Value>& reserve) {
    pointArray_ = points.isArray() ? points : ns::Value::emptyArray();
    // Without a reserve list the stored one is kept, while the drawing view below is passed the
    // argument as it came.
    if (reserve) reserveArray_ = reserve;
    if (drawTwoLineView_) {
        drawTwoLineView_->resetPointArray(pointArray_, reserve);
        drawTwoLineView_->setNeedsDisplay();
    } else if (drawLineView_) {
        drawLineView_->resetPointArray(pointArray_, reserve);
        drawLineView_->setNeedsDisplay();
    }
    const double width = bounds().size.width;
    // Aims to bring the end of the data to the middle: 10 points at a step of 60 in a chart 320
    // wide give 600 - 160 = 440.
    const double target = double(float(step() * double(pointArray_.count()) - width / 2));
    const double most = contentView_->contentSize().width - width;
    // A target of zero or less leaves the offset alone; one past the last full screen is cut to
    // most. With 1520 of content and a width of 320, 25 points aim at 1340 and get 1200.
    if (target > 0 && target < most)
        contentView_->setContentOffset({target, 0});
    else if (target > most)
        contentView_->setContentOffset({most, 0});
}

void LineChartView::setAirportType(bool departures) {
    aiportType_ = departures;
    // Only two-series charts have these labels; for the other kinds the flag is just stored.
    if (blueLabel_) blueLabel_->setText(departures ? "实际出港" : "实际进港");
    if (greenLabel_) greenLabel_->setText(departures ? "计划出港" : "计划进港");
}
