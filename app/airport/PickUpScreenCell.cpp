/*
 * Lays out one flight row in fixed columns and fills it from a server row. initWithStyle builds
 * the views once; fillFlightData then sets logo, texts and colours again for each flight, because
 * the table hands the same cell to different rows. Nothing of the previous flight may survive a
 * fill, so both outcomes of a choice set a value.
 */
#include "app/airport/PickUpScreenCell.h"

#include "app/airport/AirportCalls.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(PickUpScreenCell)

namespace board_cell_detail {
// The height of 31 equals the unscaled row height the controller returns, so the text centres
// vertically in the row.
ui::LabelPtr label(double x, double width, ui::TextAlignment alignment = ui::TextAlignment::Left) {
    auto l = ui::Label::createWithFrame(AdaptiveRectMake(x, 0, width, 31));
    l->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(12)));
    l->setTextColor(ui::Color::whiteColor());
    l->setBackgroundColor(ui::Color::clearColor());
    l->setTextAlignment(alignment);
    l->setNumberOfLines(1);
    return l;
}
}  // namespace board_cell_detail

void PickUpScreenCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    using board_cell_detail::label;
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    logoImageView_ = TTTableImageItem::createWithFrame(AdaptiveRectMake(2, 8, 14, 14));
    lblFlightNo_ = label(21, 48);
    // The other airport in a 50-point box that clips it.
    auto box = ui::View::createWithFrame(AdaptiveRectMake(69, 0, 50, 31));
    box->setClipsToBounds(true);
    lblStartCity_ = label(0, 50, ui::TextAlignment::Center);
    // An airport's full name (six characters) shrinks to fit rather than losing its end.
    lblStartCity_->setAdjustsFontSizeToFitWidth(true);
    // Six full-width characters at 12 points need about 72 points; 50 / 72 is about 0.69, above
    // this floor, so they still fit.
    lblStartCity_->setMinimumScaleFactor(0.6);
    box->addSubview(lblStartCity_);
    // The time labels are 50 wide but start 36.5 apart, so neighbours overlap by 13.5; their clear
    // backgrounds keep one from covering the next.
    lblPlanStartTime_ = label(124, 50);
    lblRealStartTime_ = label(160.5, 50);
    lblPlanArriveTime_ = label(197, 50);
    lblRealArriveTime_ = label(233.5, 50);
    lblStatus_ = label(280, 40);
    for (const ui::ViewPtr& v : {ui::ViewPtr(logoImageView_), ui::ViewPtr(lblFlightNo_), box,
                                 ui::ViewPtr(lblPlanStartTime_), ui::ViewPtr(lblRealStartTime_),
                                 ui::ViewPtr(lblPlanArriveTime_), ui::ViewPtr(lblRealArriveTime_),
                                 ui::ViewPtr(lblStatus_)})
        contentView()->addSubview(v);
}

// Compares whole words: delayed, cancelled, diverted and returned are red, a warning is orange,
// and other text, even empty, is white.
ui::Color PickUpScreenCell::statusColor(const std::string& status) {
    if (status == "延误" || status == "取消" || status == "备降" || status == "返航") return ui::Color::redColor();
    if (status == "预警") return qorinColor::hexColor("#ff7200");
    return qorinColor::hexColor("#ffffff");
}

void PickUpScreenCell::fillFlightData(const ns::Value& row, bool aiportType) {
    using airport::text;
    const std::string flyNo = text(row["flyNo"]);
    auto fallback = ui::Image::imageNamed("morenairline.png");
    if (!row["flyNo"].isAbsent()) {
        // The logo is looked up by the first two characters: "CA1234" gives "CA". A shorter number
        // gives what it has, since substr from 0 cannot throw.
        const std::string code = flyNo.substr(0, 2);
        const auto url = LocalDataManager::flightIconUrlqueryByCode(code);
        if (url && !url->empty()) {
            logoImageView_->loadURL(*url, fallback);
        } else {
            auto logo = qorinUIViewController::getFlightIncWithName(code);
            logoImageView_->setImage(logo ? logo : fallback);
        }
    } else {
        logoImageView_->setImage(fallback);
    }
    lblFlightNo_->setText(flyNo);
    lblStartCity_->setText(text(row["city"]));
    // The first pair of times belongs to the board's own airport: ptd and atd for departures, pta
    // and ata for arrivals. The label names therefore fit departures only, and the order must
    // match the titles in the controller's table header.
    lblPlanStartTime_->setText(text(row[aiportType ? "ptd" : "pta"]));
    lblRealStartTime_->setText(text(row[aiportType ? "atd" : "ata"]));
    lblPlanArriveTime_->setText(text(row[aiportType ? "pta" : "ptd"]));
    lblRealArriveTime_->setText(text(row[aiportType ? "ata" : "atd"]));
    const std::string status = text(row["status"]);
    lblStatus_->setText(status);
    lblStatus_->setTextColor(statusColor(status));
    const auto followed = SubFlightStatusHelper().queryByFlightNo(flyNo);
    const ui::Color color = followed && !followed->empty() ? qorinColor::hexColor("ffc800") : qorinColor::hexColor("#ffffff");
    // The status label is left out, so its warning colour survives on a followed flight.
    for (const auto& l : {lblFlightNo_, lblStartCity_, lblPlanStartTime_, lblRealStartTime_, lblPlanArriveTime_,
                          lblRealArriveTime_})
        l->setTextColor(color);
}
