/*
 * Draws an order card from a background picture and six labels that are created once and then only
 * refilled. The plain setters replace one text each, while setRecordFlagAndExtrainfo() also picks
 * the status colour and moves the status line to make room for the extra line. fillFromRecord()
 * runs the setters from one server record. The labels exist only after initWithFrame(), so no
 * setter may be called before it.
 */
#include "app/points/BetExchangeInfoView.h"

#include "app/points/PointsViews.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(BetExchangeInfoView)

namespace exchange_info_detail {
// The card scales as a whole by W / 320; only the extra line's top follows
// the vertical rule.
cg::Rect S(double x, double y, double w, double h) {
    // One factor for both axes keeps the proportions: at a width of 375 it is 375 / 320 =
    // 1.171875, and a left edge of 35.5 becomes about 41.6.
    const double k = ZelScreenMetrics::scaleX();
    return {x * k, y * k, w * k, h * k};
}
}  // namespace exchange_info_detail

void BetExchangeInfoView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    using exchange_info_detail::S;
    setBackgroundColor(ui::Color::clearColor());
    background_ = ui::ImageView::createWithFrame({0, 0, frame.size.width, frame.size.height});
    background_->setImage(ui::Image::imageNamed("bet_info_bg"));
    background_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    addSubview(background_);
    dateLabel_ = pointsViews::label(S(35.5, 15, 257, 20), 12.7, "#b2b4b7");
    // Starts at 118 on the same line as the date, whose frame begins at 35.5, so a date has 82.5
    // design units before it reaches the number.
    orderNumberLabel_ = pointsViews::label(S(118, 15, 165, 20), 12.7, "#b2b4b7");
    titleLabel_ = pointsViews::label(S(35.5, 45, 257, 30), 17, "#454545");
    statusCaption_ = pointsViews::label(S(35.5, 82.5, 27, 21), 12.1, "#7a7f83", "状态");
    statusLabel_ = pointsViews::label(S(62.5, 74, 231.5, 35), 16.4, "#388c0f");
    extraLabel_ = pointsViews::label(S(35.5, 93, 231.5, 13), 12.1, "#7a7f83");
    extraLabel_->setHidden(true);
    // Added after the background so that the texts lie on top of it.
    for (const auto& l : {dateLabel_, orderNumberLabel_, titleLabel_, statusCaption_, statusLabel_, extraLabel_})
        addSubview(l);
}

void BetExchangeInfoView::setTitle(const std::string& title) { titleLabel_->setText(title); }
void BetExchangeInfoView::setDate(const std::string& date) { dateLabel_->setText(date); }
void BetExchangeInfoView::setStatus(const std::string& status) { statusLabel_->setText(status); }

// Text and number are both accepted because stringValue() turns either into text. Another kind
// clears the label, so a reused card does not keep the number of an earlier order.
void BetExchangeInfoView::setOrderNumber(const ns::Value& number) {
    if (!number.isString() && !number.isNumber()) {
        orderNumberLabel_->setText("");
        return;
    }
    orderNumberLabel_->setText("订单编号:" + number.stringValue());
}

// First restores the frames and hides the extra line, then applies the flag. Without that reset a
// card that last showed an extra line would keep its raised status line for the next order.
void BetExchangeInfoView::setRecordFlagAndExtrainfo(std::int32_t flag, const std::optional<std::string>& extrainfo) {
    using exchange_info_detail::S;
    extraLabel_->setHidden(true);
    statusLabel_->setFrame(S(62.5, 74, 231.5, 35));
    statusCaption_->setFrame(S(35.5, 82.5, 27, 21));
    switch (flag) {
        case 2:
            statusLabel_->setTextColor(qorinColor::hexColor("#fb7126"));
            break;
        case 1:
            statusLabel_->setTextColor(qorinColor::hexColor("#388c0f"));
            // Only flag 1 shows the extra line; for the other flags the text passed in is ignored.
            // An empty but present string still counts and raises the status line.
            if (extrainfo) {
                cg::Rect extra = S(35.5, 93, 231.5, 13);
                // The line's top is mapped separately with Y, while its left edge and size keep
                // the card's common factor.
                extra.origin.y = pointsViews::Y(93);
                extraLabel_->setFrame(extra);
                extraLabel_->setText(*extrainfo);
                extraLabel_->setHidden(false);
                // Status and caption both move up by 9.5, 74 to 64.5 and 82.5 to 73, so they stay
                // aligned with each other above the extra line.
                statusLabel_->setFrame(S(62.5, 64.5, 231.5, 35));
                statusCaption_->setFrame(S(35.5, 73, 27, 21));
            }
            break;
        case 0:
            statusLabel_->setTextColor(ui::Color::redColor());
            break;
        default:
            break;
    }
}

void BetExchangeInfoView::fillFromRecord(const ns::Value& record) {
    setTitle(pointsViews::text(record["presentTitle"]));
    setDate(pointsViews::text(record["time"]));
    setStatus(pointsViews::text(record["status"]));
    const ns::Value& extra = record["extrainfo"];
    // Stays empty unless the record holds text or a number, which keeps "no extra line" apart from
    // an empty one.
    std::optional<std::string> info;
    if (extra.isString() || extra.isNumber()) info = extra.stringValue();
    setRecordFlagAndExtrainfo(static_cast<std::int32_t>(pointsViews::integer(record["recordFlag"])), info);
    setOrderNumber(record["stasticorderid"]);
}
