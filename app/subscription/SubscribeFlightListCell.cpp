/*
 * Shows one flight as a card with two follow buttons. generateFlightDataWithObject turns flight
 * models into dictionary records, and fillFlightData keeps such a record in cellItem and writes it
 * into the views. cellItem is the shared state: the follow button's look and both click handlers
 * read it. Positions are set in layoutSubviews alone, which fits them to the current texts and to
 * isAreaTypeCell, so a change of either needs a new layout pass.
 */
#include "app/subscription/SubscribeFlightListCell.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/storage/LocalDataManager.h"
#include "app/subscription/SubscriptionCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/ZelAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/Font.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(SubscribeFlightListCell)

using flightsearch::str;

namespace subscribe_flight_cell {
ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(size)); }
ui::LabelPtr label(double size, const char* color) {
    return UIUtils::getLabel({}, font(size), qorinColor::hexColor(color), ui::TextAlignment::Left, "");
}
// Missing and null fields are left out instead of stored, so that a test such as exists() on
// "pflycode" in fillFlightData tells whether there is a value.
ns::Value recordOf(const FlightStatusInfoModel& m) {
    ns::Value r = ns::Value::emptyDictionary();
    auto put = [&r](const char* key, const ns::Value& v) {
        if (v.exists() && !v.isNull()) r.set(key, v);
    };
    put("pflycode", m.flightNo());
    put("pname", m.airlineCode());
    put("pplantime1", m.std());
    put("pplantime2", m.sta());
    put("pcity1", m.deptCity());
    put("pcity2", m.destCity());
    put("pairport1", m.deptCityCode());
    put("pairport2", m.destCityCode());
    // The terminals are stored under two pairs of keys; fillFlightData reads the pdeptterminal and
    // pdestterminal pair.
    put("pterminal1", m.deptTerminal());
    put("pterminal2", m.destTerminal());
    put("pdeptterminal", m.deptTerminal());
    put("pdestterminal", m.destTerminal());
    put("pstatus", m.flightStatus());
    put("flydate", m.deptFlightDate());
    // Written without the check above, so a record has a subId even when it is 0, which isFollowed
    // takes as not followed.
    r.set("subId", ns::Value(static_cast<long long>(m.subId())));
    return r;
}
}  // namespace subscribe_flight_cell

using subscription::d;

bool SubscribeFlightListCell::isFollowed(const ns::Value& record) {
    return subscription::subIdValue(record["subId"]) != 0;
}

// Compares the whole text, so a status with anything added to one of these words gets the grey of
// the last line, as does an empty or unlisted one.
std::string SubscribeFlightListCell::statusColorHex(const std::string& s) {
    if (s == "计划" || s == "起飞") return "#76bc55";
    if (s == "预警") return "#f88b15";
    if (s == "延误" || s == "备降" || s == "返航") return "#e63d16";
    return "#b4b7bb";
}

void SubscribeFlightListCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ZelTableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    using subscribe_flight_cell::label;
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(qorinColor::hexColor("ededed"));
    bgView = ui::View::create();
    bgView->setBackgroundColor(ui::Color::whiteColor());
    contentView()->addSubview(bgView);
    imgView = TTTableImageItem::create();
    imgView->setBackgroundColor(ui::Color::clearColor());
    airCompanyName = label(16, "5e5e5e");
    flightNo = label(16, "5e5e5e");
    dateLabel = label(12, "737373");
    startCity = label(11.5, "858585");
    endCity = label(11.5, "858585");
    startTime = label(20, "5e5e5e");
    endTime = label(20, "5e5e5e");
    secdDayIcon = ui::ImageView::create();
    secdDayIcon->setImage(ui::Image::imageNamed("subscribe_list_second_day"));
    // The second-day mark starts hidden; layoutSubviews decides at each pass whether it shows.
    secdDayIcon->setHidden(true);
    secdDayLabel = label(11, "f9622f");
    secdDayLabel->setText("次日");
    secdDayLabel->setHidden(true);
    statusLabel = label(13, "b4b7bb");
    statusLabel->setTextAlignment(ui::TextAlignment::Center);
    statusLabel->layer()->setBorderWidth(0.5);
    statusLabel->layer()->setCornerRadius(2);
    auto me = self<SubscribeFlightListCell>();
    // Makes both bottom buttons alike. The insets push the icon to the left and the title to the
    // right, which opens a gap between them.
    auto button = [&](void (SubscribeFlightListCell::*action)()) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->titleLabel()->setFont(subscribe_flight_cell::font(15));
        b->setTitleColor(qorinColor::hexColor("53ab3a"), ui::ControlStateNormal);
        b->setImageEdgeInsets({0, -15, 0, 0});
        b->setTitleEdgeInsets({0, 20, 0, 0});
        zelAddAction(*b, zelAction(me, action));
        return b;
    };
    subscribeBtn = button(&SubscribeFlightListCell::didClickSubscribeBtn);
    subscriForOther = button(&SubscribeFlightListCell::didClickSubscribeForOther);
    subscriForOther->setTitle(std::string("为他人订阅"), ui::ControlStateNormal);
    subscriForOther->setImage(ui::Image::imageNamed("subscribe_list_attention_forother"), ui::ControlStateNormal);
    hSeperateLine = ui::View::create();
    vSeperateLine = ui::View::create();
    hSeperateLine->setBackgroundColor(qorinColor::hexColor("ededed"));
    vSeperateLine->setBackgroundColor(qorinColor::hexColor("ededed"));
    // The element type is spelled out because the list mixes image, label, button and plain view
    // pointers, from which no common type could be deduced. The separators come last and so lie
    // above the buttons they divide.
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{
             imgView, airCompanyName, flightNo, dateLabel, startCity, endCity, startTime, endTime, secdDayIcon,
             secdDayLabel, statusLabel, subscribeBtn, subscriForOther, hSeperateLine, vSeperateLine})
        bgView->addSubview(v);
}

// Accepts one model or an array of them. A single model gives one record without "issecondday";
// input of another kind gives an empty array.
ns::Array SubscribeFlightListCell::generateFlightDataWithObject(const ns::Value& object) {
    ns::Array out;
    if (auto one = object.isObject() ? object.objectAs<FlightStatusInfoModel>() : nullptr) {
        out.push_back(subscribe_flight_cell::recordOf(*one));
        return out;
    }
    if (!object.isArray()) return out;
    std::string firstDate;
    bool first = true;
    for (const auto& v : object.asArray()) {
        auto m = v.isObject() ? v.objectAs<FlightStatusInfoModel>() : nullptr;
        if (!m) continue;
        const std::string date = str(m->deptFlightDate());
        // The date of the first usable model is the reference, and entries that are not models are
        // skipped before it. Dates A, A, B give false, false, true. The separate flag is needed
        // because that first date may itself be empty.
        if (first) firstDate = date, first = false;
        ns::Value r = subscribe_flight_cell::recordOf(*m);
        r.set("issecondday", date != firstDate);
        out.push_back(r);
    }
    return out;
}

void SubscribeFlightListCell::fillFlightData(const ns::Value& record) {
    // Anything but a dictionary becomes an empty one, so the lookups below still work on a
    // dictionary.
    cellItem = record.isDictionary() ? record : ns::Value::emptyDictionary();
    if (cellItem["pflycode"].exists()) {
        const std::string number = str(cellItem["pflycode"]);
        // The first two characters of the flight number are taken as the airline code: "CA1234"
        // gives "CA". min covers shorter numbers.
        const std::string code = number.substr(0, std::min<std::size_t>(2, number.size()));
        const auto url = LocalDataManager::flightIconUrlqueryByCode(code);
        // Three sources in turn: the stored icon address, loaded with the default picture as
        // placeholder; the bundled icon for the code; and last the default picture itself.
        if (url && !url->empty()) {
            imgView->loadURL(*url, ui::Image::imageNamed("morenairline.png"));
        } else {
            auto icon = UIUtils::getFlightIncWithName(code);
            imgView->setImage(icon ? icon : ui::Image::imageNamed("morenairline.png"));
        }
    }
    isSecondDay = cellItem["issecondday"].boolValue();
    auto airline = LocalDataManager::getAirlineByCodeOrName(str(cellItem["pname"]));
    airCompanyName->setText(airline && airline->name ? *airline->name : std::string());
    flightNo->setText(str(cellItem["pflycode"]));
    startTime->setText(str(cellItem["pplantime1"]));
    endTime->setText(str(cellItem["pplantime2"]));
    dateLabel->setText(str(cellItem["flydate"]));
    const std::string depTerm = str(cellItem["pdeptterminal"]), arrTerm = str(cellItem["pdestterminal"]);
    // One known terminal is enough to take this branch. Both cities then get a space and their
    // terminal, which may be empty for one of them.
    if (!depTerm.empty() || !arrTerm.empty()) {
        startCity->setText(str(cellItem["pcity1"]) + " " + depTerm);
        endCity->setText(str(cellItem["pcity2"]) + " " + arrTerm);
    } else {
        startCity->setText(str(cellItem["pcity1"]));
        endCity->setText(str(cellItem["pcity2"]));
    }
    updateSubscribeStatus();
    const std::string status = str(cellItem["pstatus"]);
    statusLabel->setText(status);
    const auto colour = qorinColor::hexColor(statusColorHex(status));
    statusLabel->setTextColor(colour);
    statusLabel->layer()->setBorderColor(colour);
    // The new texts have other widths, and the positions of the labels depend on them.
    setNeedsLayout();
}

void SubscribeFlightListCell::updateSubscribeStatus() {
    // The state comes from cellItem alone, so after following or unfollowing its subId has to be
    // changed before this is called. Title and image are set for both states, since a reused cell
    // may show the other.
    const bool followed = isFollowed(cellItem);
    subscribeBtn->setTitle(std::string(followed ? "已关注" : "关注航班"), ui::ControlStateNormal);
    subscribeBtn->setImage(
        ui::Image::imageNamed(followed ? "subscribe_list_attention_added" : "subscribe_list_attention_cancled"),
        ui::ControlStateNormal);
}

void SubscribeFlightListCell::didClickSubscribeBtn() {
    // The cell does not change its own state on a click; it reports the record, whether it is
    // followed now, and itself, and leaves the rest to the delegate.
    if (auto d = delegate.lock()) d->didclickSubcibeBtnWithItem(cellItem, isFollowed(cellItem), *this);
}

void SubscribeFlightListCell::didClickSubscribeForOther() {
    if (auto d = delegate.lock()) d->didclickSubcibeForOtherBtnWithItem(cellItem, *this);
}

void SubscribeFlightListCell::layoutSubviews() {
    ZelTableViewCell::layoutSubviews();
    setBackgroundColor(ui::Color::clearColor());
    const double w = ZelScreenMetrics::screenWidth();
    // The card without the area layout is taller because it has a date line as well. It starts
    // d(7) down, which leaves a strip of the background between cards.
    const double cardH = d(isAreaTypeCell ? 135 : 153);
    bgView->setFrame({0, d(7), w, cardH});
    imgView->setFrame({d(15), d(12), d(20), d(20)});
    // Fits the label to its text, then sets its left edge and centres it on midY: a height of 20
    // around 22 gives y = 12. The font has to be set before, as the size follows from it.
    auto sized = [](ui::Label& l, double x, double midY) {
        l.sizeToFit();
        const auto f = l.frame();
        l.setFrame({x, midY - f.size.height / 2, f.size.width, f.size.height});
    };
    // The middle of the top line; the icon shares it, since 12 + 20 / 2 = 22.
    const double lineMid = d(22);
    sized(*airCompanyName, d(42), lineMid);
    // Each item starts where the one before it ends, so the airline name, the number and the mark
    // have to be placed in this order.
    sized(*flightNo, airCompanyName->frame().origin.x + airCompanyName->frame().size.width + d(6), lineMid);
    const double afterNo = flightNo->frame().origin.x + flightNo->frame().size.width + d(6);
    const bool markShown = !isAreaTypeCell && isSecondDay;
    secdDayIcon->setHidden(!markShown);
    secdDayLabel->setHidden(!markShown);
    if (markShown) {
        secdDayIcon->setFrame({afterNo, lineMid - d(7), d(14), d(14)});
        sized(*secdDayLabel, afterNo + d(16), lineMid);
    }
    statusLabel->sizeToFit();
    // The extra 12 pads the text inside its border, and x is counted back from the right so that
    // the tag ends d(15) before the screen edge whatever its width.
    const double tagW = statusLabel->frame().size.width + d(12);
    statusLabel->setFrame({w - d(15) - tagW, lineMid - d(11), tagW, d(22)});
    // The area layout puts the time (58) above the city (82). The other one shows the date at 44
    // and then the city (72) above the time (98). Fonts are set here rather than in initWithStyle
    // because they depend on isAreaTypeCell.
    if (isAreaTypeCell) {
        dateLabel->setHidden(true);
        startTime->setFont(subscribe_flight_cell::font(20));
        endTime->setFont(subscribe_flight_cell::font(20));
        startCity->setFont(subscribe_flight_cell::font(11.5));
        endCity->setFont(subscribe_flight_cell::font(11.5));
        startCity->setTextColor(qorinColor::hexColor("858585"));
        endCity->setTextColor(qorinColor::hexColor("858585"));
        sized(*startTime, d(42), d(58));
        sized(*startCity, d(42), d(82));
    } else {
        sized(*dateLabel, d(42), d(44));
        startTime->setFont(subscribe_flight_cell::font(17));
        endTime->setFont(subscribe_flight_cell::font(17));
        startCity->setFont(subscribe_flight_cell::font(18));
        endCity->setFont(subscribe_flight_cell::font(17));
        startCity->setTextColor(qorinColor::hexColor("5e5e5e"));
        endCity->setTextColor(qorinColor::hexColor("5e5e5e"));
        sized(*startCity, d(42), d(72));
        sized(*startTime, d(42), d(98));
    }
    // Takes its vertical middle from the departure label, which therefore has to be placed first.
    // The right edge lies d(42) from the screen edge, mirroring the left column: with a width of
    // 375, a scale of 1 and a text 50 wide, x = 375 - 42 - 50 = 283.
    auto rightAligned = [w](ui::Label& l, const ui::Label& like) {
        l.sizeToFit();
        const auto f = l.frame();
        const double midY = like.frame().origin.y + like.frame().size.height / 2;
        l.setFrame({w - d(42) - f.size.width, midY - f.size.height / 2, f.size.width, f.size.height});
    };
    rightAligned(*endTime, *startTime);
    rightAligned(*endCity, *startCity);
    // The buttons fill the lowest 40 of the card, so at a scale of 1 the strip starts at 95 for a
    // height of 135 and at 113 for 153.
    const double strip = cardH - d(40);
    hSeperateLine->setFrame({0, strip, w, 0.5});
    subscribeBtn->setFrame({0, strip, w / 2, d(40)});
    subscriForOther->setFrame({w / 2, strip, w / 2, d(40)});
    // Starts 5 below the strip's top and is 30 long, which leaves 5 free at the lower end too.
    vSeperateLine->setFrame({w / 2, strip + d(5), 0.5, d(30)});
}
