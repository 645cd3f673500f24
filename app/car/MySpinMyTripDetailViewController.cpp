/*
 * Builds the detail screen from the trip in userDic_, then overwrites parts of it with the live
 * flight status. viewDidLoad lays out the views and ends by starting a refresh;
 * requestFlightDetail asks for the status, and the service methods take the end of the call. A
 * usable reply reaches searchByCodeSuccess, which spreads the first entry of its list over the
 * labels through setDepFlightInfo and setArrFlightInfo. userDic_ must be set before the view
 * loads, because the title, cities and first times are read from it only then.
 */
#include "app/car/MySpinMyTripDetailViewController.h"

#include <cstdio>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Network/RequestEntrySupport.h"
#include "app/car/MySpinCalls.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIButton+qorinButton.h"
#include "app/uifoundation/ZelAction.h"
#include "ns/Calendar.h"
#include "ns/DateFormatter.h"
#include "ns/Log.h"
#include "ns/String.h"
#include "ui/Font.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(MySpinMyTripDetailViewController)

namespace myspin_trip_detail_detail {

using myspincar::hex;
using myspincar::label;
using myspincar::str;

const char* const kText = "#b9bab3";
const char* const kGreen = "#5ba438";

// Tests for a missing value, not for an empty text: an empty gate or belt text is shown as it is,
// and only a missing one becomes "--".
bool has(const ns::Value& v) { return !v.isNil(); }

// The kind of time and the time: actual, else estimated, else planned.
std::pair<std::string, std::string> timeKind(const ns::Value& entry, const char* actual, const char* estimated,
                                             const char* planned, const char* word) {
    // str makes a missing value "", so absent and empty times are passed over alike. With no
    // "prealtime1" and "ptd" at "08:40", the departure gives "预计起飞" and "08:40".
    if (!str(entry[actual]).empty()) return {std::string("实际") + word, str(entry[actual])};
    if (!str(entry[estimated]).empty()) return {std::string("预计") + word, str(entry[estimated])};
    // The planned time is not checked: with all three empty the kind still reads "计划" and the time
    // is "".
    return {std::string("计划") + word, str(entry[planned])};
}

// The date with its time zone unless the flag is -1.
std::string withZone(const std::string& date, const ns::Value& entry, const char* zone) {
    // A missing flag counts as wanting the zone; only a flag that is there and equals -1 leaves
    // the date bare.
    if (entry["timeZoneFlag"].exists() && entry["timeZoneFlag"].intValue() == -1) return date;
    return FlightStatusInfoModel::dateWithZone(date, str(entry[zone]));
}

std::string monthDay(const ns::Value& v) {
    // Turns a date that does not parse into "", so the callers can go on with a plain string.
    return MySpinMyTripDetailViewController::getDateStringWith(str(v)).value_or("");
}

// Compares the whole word, so any other status, an empty one included, is shown in red.
bool statusIsGood(const std::string& status) { return status == "计划" || status == "起飞" || status == "到达"; }

}  // namespace myspin_trip_detail_detail

std::optional<std::string> MySpinMyTripDetailViewController::getDateStringWith(const std::string& date) {
    const ns::DateFormatter in("yyyy-MM-dd");
    // Parsing instead of cutting the text means that "2024-03-09" gives "03-09" while a text that
    // is no date gives none.
    auto d = in.dateFromString(date);
    if (!d) return std::nullopt;
    return ns::DateFormatter("MM-dd").stringFromDate(*d);
}

void MySpinMyTripDetailViewController::viewDidLoad() {
    using namespace myspin_trip_detail_detail;
    MySpinBaseViewController::viewDidLoad();
    // The layout is in fractions of the screen. With 800 by 480 the title bar H is 60 high, and
    // the panel below starts at x 114 and y 80, about 571 wide and 380 high.
    const double Sw = sw(), Sh = sh(), H = Sh / 8;
    view()->setBackgroundColor(hex("#252b37"));
    titleLabel_ = label({0, 0, Sw, H}, H / 2, ui::Color::whiteColor(), ui::TextAlignment::Center,
                        str(userDic_["pflyname"]) + " " + str(userDic_["pflynum"]));
    titleLabel_->setBackgroundColor(hex("#18191d"));
    view()->addSubview(titleLabel_);
    auto me = self<MySpinMyTripDetailViewController>();
    refreshButton_ = qorinButton::buttonWithTitle(std::string("刷新"), std::nullopt,
                                                  zelAction(me, &MySpinBaseViewController::startRefreshData),
                                                  ui::ControlEventTouchUpInside);
    refreshButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    refreshButton_->setFrame({Sw * 580 / 674, 0, Sw * 80 / 674, H});
    // Added after the title label, which spans the full width, so the button lies above it.
    view()->addSubview(refreshButton_);

    contentView_ = ui::View::createWithFrame({Sw / 7, Sh / 6, 5 * Sw / 7, 19 * Sh / 24});
    myspincar::framePanel(*contentView_);
    view()->addSubview(contentView_);
    const double cw = contentView_->frame().size.width;

    backButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // Stands in the margin left of the panel: with a width of 800 the panel starts at 114 and the
    // button is about 61 wide.
    backButton_->setFrame({0, H, cw * 53 / 495, Sh - H});
    backButton_->setImage(ui::Image::imageNamed("MS_backbutton"), ui::ControlStateNormal);
    zelAddAction(*backButton_, zelAction(me, &MySpinMyTripDetailViewController::goBack));
    view()->addSubview(backButton_);

    // Both columns measure contentView_ and add their rows to it, so the panel has to exist by
    // now.
    initDesFlightInfoUI();
    initArrFlightInfoUI();

    const double circle = Sw * 135 / 674;
    flightStatusLabel_ = label({Sw * 180 / 674, Sh * 43 / 426, circle, circle}, Sh * 39 / 426, hex(kGreen),
                               ui::TextAlignment::Center);
    flightStatusLabel_->layer()->setBorderWidth(2);
    flightStatusLabel_->layer()->setBorderColor(hex(kGreen));
    // Half the side as radius turns the square label into a circle. Both sides come from the
    // screen's width, so it stays round on any screen shape.
    flightStatusLabel_->layer()->setCornerRadius(circle / 2);
    contentView_->addSubview(flightStatusLabel_);
    flightStatusDetailLabel_ =
        label({0, Sh * 207 / 426, cw, Sh * 22 / 426}, Sh * 20 / 426, hex(kGreen), ui::TextAlignment::Center);
    contentView_->addSubview(flightStatusDetailLabel_);
    auto separator = ui::View::createWithFrame({Sw * 53 / 674, Sh * 252 / 426, Sw * 390 / 674, 1});
    separator->setBackgroundColor(hex("#3a3d50"));
    contentView_->addSubview(separator);
    const cg::Rect s = separator->frame();
    preFlightStatusLabel_ = label({s.origin.x, s.origin.y, s.size.width, Sh * 73 / 426}, Sh * 20 / 426,
                                  ui::Color::whiteColor(), ui::TextAlignment::Left);
    // 0 lifts the limit on lines, so a long text about the previous flight wraps within the label.
    preFlightStatusLabel_->setNumberOfLines(0);
    preFlightStatusLabel_->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
    contentView_->addSubview(preFlightStatusLabel_);

    // Comes last because the reply writes to the labels made above.
    startRefreshData();
}

// Both columns share these six rows; the flag picks the keys, the alignment and the fields that
// receive the labels. A reply later replaces the date, kind, time and value, while the city and
// the caption stay as built here.
void MySpinMyTripDetailViewController::buildColumn(double x, bool departure) {
    using namespace myspin_trip_detail_detail;
    const double Sw = sw(), Sh = sh(), ch = contentView_->frame().size.height, w = Sw * 129 / 674;
    const auto side = departure ? ui::TextAlignment::Left : ui::TextAlignment::Right;
    const ui::Color text = hex(kText), white = ui::Color::whiteColor();
    auto add = [&](double y, double h, double font, const ui::Color& color, ui::TextAlignment a,
                   const std::string& value) {
        auto l = label({x, y, w, h}, font, color, a, value);
        contentView_->addSubview(l);
        return l;
    };
    // The date row is placed by the panel's height, the lower rows by the screen's. With a screen
    // height of 426 the date starts near 42, the city covers about 64 to 94, and the kind starts
    // at 107.
    const double dateY = ch * 43 / 346, dateH = Sh * 22 / 426;
    auto date = add(dateY, dateH, Sh * 15 / 426, text, side, departure ? "" : "03-09");
    const char* airport = departure ? "pbegaddress" : "pendaddress";
    const char* terminal = departure ? "pflybegterm" : "pflyendterm";
    // A code without a known name gives "--", and the terminal is still appended to it.
    std::string city = LocalDataManager::getCityNameByCode(str(userDic_[airport])).value_or("--");
    // "--" is the trips' word for no terminal, as in the list.
    std::string term = str(userDic_[terminal]);
    if (term == "--") term.clear();
    auto cityLabel = add(dateY + dateH, Sh * 30 / 426, Sh * 21 / 426, text, side, city + term);
    const double kindY = Sh * 107 / 426, kindH = Sh * 25 / 426;
    auto kind = add(kindY, kindH, Sh * 20 / 426, text, side, departure ? "预计起飞" : "预计到达");
    auto time = add(kindY + kindH, Sh * 40 / 426, Sh * 34 / 426, white, side,
                    str(userDic_[departure ? "pflybegtime" : "pflyendtime"]));
    const double captionY = Sh * 185 / 426, captionH = Sh * 25 / 426;
    add(captionY, captionH, Sh * 16 / 426, text, side, departure ? "登机口" : "行李转盘");
    auto value = add(captionY + captionH, Sh * 22 / 426, Sh * 20 / 426, white, ui::TextAlignment::Left, "--");
    // setDepFlightInfo and setArrFlightInfo reach the rows only through these fields, so each side
    // has to be built before a reply is shown.
    if (departure) {
        depDateLabel_ = date;
        depCityLabel_ = cityLabel;
        depStatusLabel_ = kind;
        depTimeLabel_ = time;
        gateLabel_ = value;
    } else {
        arrDateLabel_ = date;
        arrCityLabel_ = cityLabel;
        arrStatusLabel_ = kind;
        arrTimeLabel_ = time;
        baggageLabel_ = value;
    }
}

void MySpinMyTripDetailViewController::initDesFlightInfoUI() {
    buildColumn(contentView_->frame().size.width * 53 / 495, true);
}

// With a screen width of 674 the columns, each 129 wide, cover about 52 to 181 and 315 to 444 of
// the panel, which leaves the middle from 180 to 315 to the status circle.
void MySpinMyTripDetailViewController::initArrFlightInfoUI() { buildColumn(sw() * 315 / 674, false); }

void MySpinMyTripDetailViewController::requestFlightDetail() {
    using myspincar::str;
    // The trip is read anew for each request, so a refresh asks for whatever userDic_ holds at
    // that moment.
    myspincar::askFlightStatus(str(userDic_["pflynum"]), str(userDic_["pflydate"]), str(userDic_["pbegaddress"]),
                               str(userDic_["pendaddress"]), self<MySpinMyTripDetailViewController>());
}

void MySpinMyTripDetailViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    if (service && service->serviceType() == kFlightStatusApi) searchByCodeSuccess(service->data());
}

void MySpinMyTripDetailViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                                   const ns::ErrorPtr& error) {
    if (!service || service->serviceType() != kFlightStatusApi) return;
    ns::logDebug("searchflightbycode failure\n");
    myspincar::showFailureAlert(myspincar::failureText(*service, error), self<MySpinMyTripDetailViewController>());
}

void MySpinMyTripDetailViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    // Unlike a failure, a cancelled call is not checked for its service type. The alert comes up
    // even without a service or a server message, and its text is then empty.
    myspincar::showFailureAlert(
        service ? request_entry::errorBlockMessage(service->data()).value_or("") : std::string(),
        self<MySpinMyTripDetailViewController>());
}

void MySpinMyTripDetailViewController::searchByCodeSuccess(const ns::Value& reply) {
    using namespace myspin_trip_detail_detail;
    const ServerReply r(reply);
    // A refusal is dealt with before anything else is read; the busy text stands in where the
    // server gave no message.
    if (!r.succeeded()) {
        myspincar::showFailureAlert(r.message(myspincar::kServerBusyText), self<MySpinMyTripDetailViewController>());
        return;
    }
    const ns::Value& data = r.success();
    // Another type leaves the labels as they are, without an alert.
    if (str(data["ptype"]) != "1") return;
    const ns::Value& list = data["pflystatus"];
    // A list without an entry changes nothing.
    if (!list.isArray() || list.asArray().empty()) return;
    const ns::Value& entry = list.asArray().front();
    // This one label stands for all of them: viewDidLoad makes them together, so it is null only
    // while the view has not been built.
    if (!flightStatusLabel_) return;

    const std::string previous = str(entry["preflightstatus"]);
    preFlightStatusLabel_->setText(previous.empty() ? std::string("暂无前序航班") : previous);
    const std::string status = str(entry["pstatus"]);
    flightStatusLabel_->setText(status);
    // The same colour goes to the word, its ring and the line below, so the three agree; the
    // columns keep their own colours.
    const ui::Color color = statusIsGood(status) ? hex(kGreen) : ui::Color::redColor();
    flightStatusLabel_->setTextColor(color);
    flightStatusLabel_->layer()->setBorderColor(color);
    flightStatusDetailLabel_->setTextColor(color);
    setDepFlightInfo(entry);
    setArrFlightInfo(entry);
    // The check-in status is taken whenever it is there, even if empty; only a missing one gives
    // way to "offTimeDesc".
    flightStatusDetailLabel_->setText(has(entry["ckiStatus"]) ? str(entry["ckiStatus"]) : str(entry["offTimeDesc"]));
}

void MySpinMyTripDetailViewController::setDepFlightInfo(const ns::Value& entry) {
    using namespace myspin_trip_detail_detail;
    depDateLabel_->setText(withZone(monthDay(entry["pdate1"]), entry, "deptTimeZone"));
    // The order of the keys is the order of preference: actual, estimated, planned.
    const auto [kind, time] = timeKind(entry, "prealtime1", "ptd", "pplantime1", "起飞");
    depStatusLabel_->setText(kind);
    depTimeLabel_->setText(time);
    gateLabel_->setText(has(entry["pgate1"]) ? str(entry["pgate1"]) : std::string("--"));
}

void MySpinMyTripDetailViewController::setArrFlightInfo(const ns::Value& entry) {
    using namespace myspin_trip_detail_detail;
    const auto [kind, time] = timeKind(entry, "prealtime2", "pta", "pplantime2", "到达");
    arrStatusLabel_->setText(kind);
    arrTimeLabel_->setText(time);

    const long long days = entry["dateDif"].intValue();
    // The arrival's own date is preferred, and the departure's fills in when it is missing.
    const ns::Value& onDate = has(entry["pdate2"]) ? entry["pdate2"] : entry["pdate1"];
    std::string date = monthDay(onDate);
    // With "pdate1" at "2024-03-09" and a difference of 1 the label reads "03-10". Below 1, or
    // without a planned arrival time, the date found above stands.
    if (days >= 1 && !str(entry["pplantime2"]).empty()) {
        // The departure day plus the difference; without a departure day
        // the arrival day stands.
        if (auto start = ns::DateFormatter("yyyy-MM-dd").dateFromString(str(entry["pdate1"]))) {
            ns::DateComponents step;
            step.day = static_cast<int>(days);
            // The calendar does the adding, so month ends carry over: "2024-02-28" and 2 days give
            // "03-01".
            date = ns::DateFormatter("MM-dd").stringFromDate(
                ns::Calendar::currentCalendar().dateByAddingComponents(step, *start));
        }
    }
    arrDateLabel_->setText(withZone(date, entry, "destTimeZone"));
    baggageLabel_->setText(has(entry["baggageTurn"]) ? str(entry["baggageTurn"]) : std::string("--"));
}

void MySpinMyTripDetailViewController::goBack(ui::Control&) {
    // Does nothing when the screen is not in a navigation stack.
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
