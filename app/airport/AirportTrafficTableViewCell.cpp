/*
 * Builds the fixed views of a traffic row once, when the cell is created: a gauge on the left and
 * five labels stacked to its right. Each label takes its top from the bottom edge of the one
 * above, so moving the first one moves the whole column. Only the time label gets its text here;
 * the others wait for a caller to fill them through the accessors.
 */
#include "app/airport/AirportTrafficTableViewCell.h"

#include "app/airport/AirportCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelUIStyles.h"

ZEL_DEFINE_CLASS(AirportTrafficTableViewCell)

void AirportTrafficTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    using airport::makeLabel;
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    contentView()->setBackgroundColor(ZelUIStyles::controllerBackgroundColor());
    // On screens taller than 480 points the unscaled start is 35, otherwise 20. With 35 the gauge
    // is given y 40 and the time label 30 times the vertical scale.
    const double t = ZelScreenMetrics::screenHeight() > 480 ? 35 : 20;
    rateLabel_ = RateLabel::createWithFrame(AdaptiveRectMake(30, t + 5, 70, 70));
    rateLabel_->setBackgroundColor(ui::Color::clearColor());
    rateLabel_->textLabel()->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(12)));
    rateLabel_->textLabel()->setTextColor(ui::Color::whiteColor());
    rateLabel_->setCenterColor(qorinColor::hexColor("#4ca920"));
    rateLabel_->setRingWith(4);
    contentView()->addSubview(rateLabel_);
    const double sx = ZelScreenMetrics::scaleX(), sy = ZelScreenMetrics::scaleY();
    const double x = rateLabel_->frame().maxX() + 19 * sx;
    timeLabel_ = makeLabel({x, (t - 5) * sy, 180 * sx, 22 * sy}, 12, "#7a7f83");
    timeLabel_->setText("未来一小时");
    statusLabel_ = makeLabel({x, timeLabel_->frame().maxY(), 180 * sx, 23 * sy}, 19, "#454545");
    valueUpLabel_ = makeLabel({x, statusLabel_->frame().maxY() + 4 * sy, 180 * sx, 16 * sy}, 12, "#7a7f83");
    valueMiddleLabel_ = makeLabel({x, valueUpLabel_->frame().maxY(), 180 * sx, 16 * sy}, 12, "#7a7f83");
    valueDownLabel_ = makeLabel({x, valueMiddleLabel_->frame().maxY(), 180 * sx, 16 * sy}, 12, "#7a7f83");
    for (const auto& l : {timeLabel_, statusLabel_, valueUpLabel_, valueMiddleLabel_, valueDownLabel_})
        contentView()->addSubview(l);
}
