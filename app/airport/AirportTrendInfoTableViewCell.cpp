/*
 * Holds the views of one trend row and places them in separate steps. Creation makes six labels
 * and the base line with empty frames; setOriginY then gives the labels their frames, and
 * setLineChartView puts the chart in and moves the base line to it. Until both have run, the
 * labels or the line have no size.
 */
#include "app/airport/AirportTrendInfoTableViewCell.h"

#include "app/airport/AirportCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ca/Layer.h"

ZEL_DEFINE_CLASS(AirportTrendInfoTableViewCell)

namespace trend_cell_detail {

double w(double v) { return v * ZelScreenMetrics::scaleX(); }
double h(double v) { return v * ZelScreenMetrics::scaleY(); }

std::shared_ptr<ui::Label> label(const char* colour, double size, bool right) {
    auto l = airport::makeLabel(cg::RectZero, size, colour);
    if (right) l->setTextAlignment(ui::TextAlignment::Right);
    return l;
}

}  // namespace trend_cell_detail

void AirportTrendInfoTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    using namespace trend_cell_detail;
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    topTitleLabel_ = label("#7a7f83", 10, false);
    topValueLabel_ = label("#454545", 17, true);
    topUnitLabel_ = label("#7a7f83", 10, true);
    bottomTitleLabel_ = label("#7a7f83", 10, false);
    bottomValueLabel_ = label("#454545", 17, true);
    bottomUnitLabel_ = label("#7a7f83", 10, true);
    for (const auto& l :
         {topTitleLabel_, topValueLabel_, topUnitLabel_, bottomTitleLabel_, bottomValueLabel_, bottomUnitLabel_})
        addSubview(l);
    // The fill is clear, so the 1-point border is what draws the line once it has a frame.
    lineView_ = ui::View::createWithFrame(cg::RectZero);
    lineView_->setBackgroundColor(ui::Color::clearColor());
    lineView_->layer()->setBorderWidth(1);
    lineView_->layer()->setBorderColor(qorinColor::hexColor("#7a7f83"));
    addSubview(lineView_);
}

// Each frame is derived from one set before it, so the order of the statements matters. Unscaled
// with y 19: the title spans 19 to 33, the value 35 to 53 and its unit starts at 41; the bottom
// title starts at 64 and its value at 78.
void AirportTrendInfoTableViewCell::setOriginY(double y) {
    using namespace trend_cell_detail;
    const double screen = ZelScreenMetrics::screenWidth();
    topTitleLabel_->setFrame({w(240), y, w(80), h(14)});
    topValueLabel_->setFrame({screen - w(97), topTitleLabel_->frame().maxY() + h(2), w(60), h(18)});
    topUnitLabel_->setFrame({screen - w(32), topValueLabel_->frame().minY() + h(6), w(12), h(11)});
    bottomTitleLabel_->setFrame({w(240), topValueLabel_->frame().maxY() + h(11), w(80), h(14)});
    bottomValueLabel_->setFrame({topValueLabel_->frame().minX(), bottomTitleLabel_->frame().maxY(), w(60), h(18)});
    bottomUnitLabel_->setFrame({topUnitLabel_->frame().minX(), bottomValueLabel_->frame().minY() + h(6), w(12), h(11)});
}

void AirportTrendInfoTableViewCell::setLineChartView(const std::shared_ptr<LineChartView>& chart) {
    if (lineChartView_) lineChartView_->removeFromSuperview();
    lineChartView_ = chart;
    // A null chart only empties the slot; the base line stays where it was.
    if (!chart) return;
    addSubview(chart);
    lineView_->setFrame({0, chart->frame().maxY() - trend_cell_detail::h(25), ZelScreenMetrics::screenWidth(), 1});
}
