/*
 * Builds two table cells in code: the route list's one-line flight row and the stop-over cell
 * whose labels are filled from outside. FlightListCell lays out its logo and seven labels once in
 * initWithStyle, and fillFlightData then overwrites their contents each time the cell is given a
 * row. Colours are set on every fill too, because a reused cell still carries those of the flight
 * it showed before.
 */
#include "app/flightsearch/FlightListCell.h"

#include "ZelCore/Categories/NSString+private.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/Font.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(FlightListCell)
ZEL_DEFINE_CLASS(FlightReturnTableViewCell)

void FlightListCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    logoImageView = TTTableImageItem::create();
    logoImageView->setFrame(AdaptiveRectMake(6, 8, 14, 14));
    addSubview(logoImageView);
    // Every column starts empty and white, 31 high like the row itself; fillFlightData supplies
    // text and colour later.
    auto label = [this](double x, double w) {
        auto l = getDataLabel(AdaptiveRectMake(x, 0, w, 31), "");
        addSubview(l);
        return l;
    };
    // These x positions (25, 80, 120, 160, 190, 230, 270) are repeated by the column titles in
    // FlightListViewController's section header. Move a column in both places, or the titles no
    // longer stand over their values.
    lblFlightNo = label(25, 60);
    lblPlanStartTime = label(80, 50);
    lblRealStartTime = label(120, 50);
    lblStartTerm = label(160, 50);
    lblPlanArriveTime = label(190, 50);
    lblRealArriveTime = label(230, 50);
    lblStatus = label(270, 50);
}

ui::LabelPtr FlightListCell::getDataLabel(const cg::Rect& rect, const std::string& text) {
    return UIUtils::getLabel(rect, ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(12)),
                             ui::Color::whiteColor(), ui::TextAlignment::Left, text);
}

// Matches the whole status string, so a status with extra text around one of these words falls
// through to white.
ui::Color FlightListCell::statusColor(const std::string& s) {
    if (s == "延误" || s == "取消" || s == "备降" || s == "返航") return ui::Color::redColor();
    if (s == "预警") return qorinColor::hexColor("#ff7200");
    return qorinColor::hexColor("#ffffff");
}

void FlightListCell::fillFlightData(const ns::Value& row) {
    const std::string flightNo = row["pflycode"].stringValue();
    if (!flightNo.empty()) {
        // The first two characters pick the airline: "CA1234" looks up "CA". A stored icon address
        // is preferred, then a bundled image for the code, then the default picture.
        const std::string code = flightNo.substr(0, 2);
        auto url = LocalDataManager::flightIconUrlqueryByCode(code);
        if (url && !url->empty()) {
            logoImageView->loadURL(*url, ui::Image::imageNamed("morenairline.png"));
        } else {
            auto own = UIUtils::getFlightIncWithName(code);
            logoImageView->setImage(own ? own : ui::Image::imageNamed("morenairline.png"));
        }
    }
    lblFlightNo->setText(flightNo);
    lblPlanStartTime->setText(row["pplantime1"].stringValue());
    lblRealStartTime->setText(row["prealtime1"].stringValue());
    lblStartTerm->setText(row["pterminal1"].stringValue());
    lblPlanArriveTime->setText(row["pplantime2"].stringValue());
    lblRealArriveTime->setText(row["prealtime2"].stringValue());
    lblStatus->setText(row["pstatus"].stringValue());
    lblStatus->setTextColor(statusColor(row["pstatus"].stringValue()));
    // The status label is left out of this loop, so it keeps its own colour even on a followed
    // flight.
    const auto rest = isSub ? qorinColor::hexColor("ffc800") : qorinColor::hexColor("#ffffff");
    for (const auto& l :
         {lblFlightNo, lblPlanStartTime, lblRealStartTime, lblStartTerm, lblPlanArriveTime, lblRealArriveTime})
        l->setTextColor(rest);
}

void FlightReturnTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    auto font = [](double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)); };
    auto make = [&](const cg::Rect& r, double size, const char* colour, ui::TextAlignment align) {
        auto l = UIUtils::getLabel(r, font(size), qorinColor::hexColor(colour), align, "");
        contentView()->addSubview(l);
        return l;
    };
    realArriveTitleLabel = make(AdaptiveRectMake(20, 17, 80, 15), 15, "#999999", ui::TextAlignment::Left);
    realArriveLabel = make(AdaptiveRectMake(20, 37, 110, 30), 21, "#71be0d", ui::TextAlignment::Left);
    realLaunchTitleLabel = make(AdaptiveRectMake(120, 17, 65, 15), 15, "#999999", ui::TextAlignment::Center);
    // This frame is already scaled to the screen, so its x and width are reused as they are; only
    // the new y and height still go through AdaptiveRectMake.
    const auto t = realLaunchTitleLabel->frame();
    const auto y = AdaptiveRectMake(0, 37, 0, 30);
    realLaunchLabel =
        make({t.origin.x, y.origin.y, t.size.width, y.size.height}, 21, "#484848", ui::TextAlignment::Center);
    lineView = ui::View::create();
    const auto line = AdaptiveRectMake(20, 1, 40, 1);
    // The width takes off twice the scaled left inset (40 against 20), which leaves equal margins
    // on both sides. The thickness stays at 1 point on every screen.
    lineView->setFrame({line.origin.x, 1, ZelScreenMetrics::screenWidth() - line.size.width, 1});
    lineView->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    contentView()->addSubview(lineView);
}
