/*
 * Shows six further facts of one flight over a picture, with a short table of actions below.
 * viewDidLoad copies the facts out of the flight record into labels, so the record is expected to
 * be set before the view loads; without one the headings stand over empty values. A tapped row
 * sends a request with this controller as the receiver, and serviceDidFinishLoad hands the reply
 * to the handler for its service number. Each handler then either shows an alert or pushes the
 * next screen.
 */
#include "app/flightstatus/FlightStatusMoreViewController.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/flightstatus/FlightStatusLayout.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(FlightStatusMoreViewController, [](auto& c) {
    using S = FlightStatusMoreViewController;
    c.property("flightStatus", &S::flightStatus, &S::setFlightStatus);
})

using namespace flightstatus;

namespace flight_more_page {
constexpr const char* kNoSeatMap = "很抱歉，该机型数据暂未提供！";
void noSeatMap(const std::string& message = kNoSeatMap) {
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, message, {}, std::string("确定"));
}
// Removes every occurrence of c, not just the first: "08:30" without ':' is "0830".
std::string without(std::string s, char c) {
    std::erase(s, c);
    return s;
}
// The airline code: the flight number's first two characters.
std::string airline(const std::string& flightNo) { return flightNo.substr(0, 2); }
// Does nothing when the controller is not in a navigation stack, for instance when a reply arrives
// after the page was taken off it. The bottom bar flag is set before the push because it is read
// when the push happens.
void push(ui::NavigationController* nav, const std::string& className, const ns::Value& inputs,
          const std::string& title, bool hidesBottomBar = false) {
    if (!nav) return;
    auto screen = flightsearch::makeScreen(className, inputs, title);
    screen->setTitle(title);
    if (hidesBottomBar) screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(screen, true);
}
}  // namespace flight_more_page

namespace fmp = flight_more_page;

void FlightStatusMoreViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("更多");
    const double W = screenW();
    auto picture = ui::ImageView::create();
    picture->setFrame({0, 0, W, ts(157)});
    picture->setImage(ui::Image::imageNamed("new_flightstatus_morebg"));
    view()->addSubview(picture);

    const auto& f = flightStatus_;
    struct Fact {
        const char* heading;
        std::string value;
        ui::LabelPtr* label;
    };
    // One entry per grid cell, first index the row, second the column. The third member is the
    // address of the label field that receives the value label built in the loop below, so the
    // table and the loop must agree on the 2 by 3 shape.
    const Fact facts[2][3] = {
        {{"机型", f ? text(f->planeType()) : "", &planeTypeLabel},
         {"机龄", f ? text(f->planeAge()) : "", &planeAgeLabel},
         {"餐食", f ? text(f->meal()) : "", &footLabel}},
        {{"承运方", f ? text(f->hostAirline()) : "", &airlineLabel},
         {"航班里程", f ? text(f->distanceDesc()) : "", &distanceLabel},
         {"飞行时长", f ? text(f->flyTimeDesc()) : "", &timeLabel}},
    };
    // The columns share the room right of the picture's plane, the widest
    // first, so that an aircraft type such as 空客A330-300 shows whole.
    const double widths[3] = {90, 70, 80};
    // Each value sits 18 below its heading and is 20 high, so the rows cover 31 to 69 and 84 to
    // 122 in design units, inside the picture's height of 157.
    const double headingY[2] = {31, 84};
    for (int r = 0; r < 2; ++r) {
        // Both rows start again at 80, which leaves the left of the picture free. With widths 90,
        // 70 and 80 the columns begin at 80, 170 and 240 and end at 320, the full design width;
        // widening one means narrowing another.
        double x = ws(80);
        for (int c = 0; c < 3; ++c) {
            const double w = ws(widths[c]);
            auto heading = makeLabel({x, ts(headingY[r]), w, ts(18)}, wsFont(12), "#989796", ui::TextAlignment::Center,
                                     facts[r][c].heading);
            auto value = makeLabel({x, ts(headingY[r]) + ts(18), w, ts(20)}, wsFont(13), "#484848",
                                   ui::TextAlignment::Center, facts[r][c].value);
            // Anything longer still shrinks a little rather than being cut.
            value->setAdjustsFontSizeToFitWidth(true);
            // The 13-point design size can thus drop to about 9.75 before the text is cut.
            value->setMinimumScaleFactor(0.75);
            *facts[r][c].label = value;
            view()->addSubview(heading);
            view()->addSubview(value);
            x += w;  // the next column starts where this one ends
        }
    }

    auto me = self<FlightStatusMoreViewController>();
    moreTableView = ui::TableView::create();
    // The table begins where the picture ends, and its height of 147 is exactly three rows of 49.
    // A further row or another row height needs this number changed too.
    moreTableView->initWithFrame({0, ts(157), W, ts(147)}, ui::TableViewStyle::Plain);
    moreTableView->setBackgroundColor(ui::Color::whiteColor());
    moreTableView->setDataSource(me);
    moreTableView->setDelegate(me);
    view()->addSubview(moreTableView);
}

ui::TableViewCellPtr FlightStatusMoreViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                  const ui::IndexPath& ip) {
    static constexpr const char* kIdentifier = "MoreTableViewCellIdentifier";
    auto cell = table.dequeueReusableCellWithIdentifier(kIdentifier);
    // Subviews are added only to a new cell; adding them to a reused one would stack a second
    // title and arrow on the first.
    if (!cell) {
        cell = ui::TableViewCell::create();
        cell->initWithStyle(ui::TableViewCellStyle::Default, kIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto title = makeLabel({ws(32), 0, ws(150), ts(49)}, wsFont(16), "#484848");
        // The tag is how the title is found again in a reused cell, so it must equal the one
        // looked up below.
        title->setTag(8989);
        cell->contentView()->addSubview(title);
        auto arrow = ui::ImageView::create();
        arrow->setFrame({screenW() - ws(20), ts(17), ws(8), ts(16)});
        arrow->setBackgroundColor(ui::Color::clearColor());
        arrow->setImage(ui::Image::imageNamed("new_flightstatus_arrow"));
        cell->contentView()->addSubview(arrow);
    }
    // The order is tied to the row numbers tested in tableViewDidSelectRowAtIndexPath; change both
    // together.
    static const char* const titles[3] = {"座位图", "备选航班", "航空公司电话"};
    // Set for new and reused cells alike, since a reused cell still holds the title of the row it
    // showed before. A row outside 0 to 2 gets an empty title instead of reading past the array.
    if (auto title = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(8989)))
        title->setText(ip.row >= 0 && ip.row < 3 ? titles[ip.row] : "");
    return cell;
}

std::optional<double> FlightStatusMoreViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath&) {
    return ts(49);
}

void FlightStatusMoreViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.row == 0) openPlaneType();
    if (ip.row == 1) neighborFlight();
    // The code is cut from the flight number, so "AB1234" asks for "AB"; without a record it is
    // empty.
    if (ip.row == 2) requestAirline(fmp::airline(flightStatus_ ? text(flightStatus_->flightNo()) : ""));
}

void FlightStatusMoreViewController::openPlaneType() {
    const std::string flightNo = flightStatus_ ? text(flightStatus_->flightNo()) : "";
    const std::string type = flightStatus_ ? text(flightStatus_->planeType()) : "";
    // The request needs both the airline, taken from the flight number, and the aircraft type. If
    // either is missing, the user gets the same alert as for a seat map the server does not have,
    // and nothing is sent.
    if (flightNo.empty() || type.empty()) return fmp::noSeatMap();
    flightsearch::invoke(ns::Value::dictionary({{"API", 128}, {"APIKey", "API_AIRLINE_SEATIMAGE"}}),
                         ns::Value::dictionary({{"type", type}, {"airline", fmp::airline(flightNo)}}),
                         self<FlightStatusMoreViewController>(), 2);
}

void FlightStatusMoreViewController::neighborFlight() {
    ns::Value params = ns::Value::emptyDictionary();
    if (const auto& f = flightStatus_) {
        // Absent fields stay out; an empty text is sent empty.
        auto put = [&](const char* key, const ns::Value& v, char strip) {
            // A strip of 0 means the text goes out unchanged; any other character is removed from
            // it first.
            if (!v.isNil() && !v.isNull()) params.set(key, strip ? fmp::without(v.stringValue(), strip) : v.stringValue());
        };
        put("rflightno", f->flightNo(), 0);
        put("rbeg3code", f->deptCityCode(), 0);
        put("rend3code", f->destCityCode(), 0);
        // The date is sent without its hyphens and the time without its colon, so a departure at
        // 08:30 goes out as "0830".
        put("rflightdate", f->deptFlightDate(), '-');
        put("rptd", f->std(), ':');
    }
    flightsearch::invoke(ns::Value::dictionary({{"API", 75}, {"APIKey", "API_FLIGHTSTATUS_NEIGHBORFLIGHT"}}), params,
                         self<FlightStatusMoreViewController>(), 2);
}

void FlightStatusMoreViewController::requestAirline(const std::string& code) {
    flightsearch::invoke(ns::Value::dictionary({{"API", 125}, {"APIKey", "API_AIRLINE_GETDETAIL"}}),
                         ns::Value::dictionary({{"rcode", code}}), self<FlightStatusMoreViewController>(), 2);
}

void FlightStatusMoreViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // Done before the switch, so the loading view is dismissed for every finished service,
    // including a number that no case handles, and before a handler shows an alert or pushes a
    // screen.
    LoadingView::getInstance()->hiddenLoading(service);
    // The cases are the "API" numbers sent by openPlaneType, requestAirline and neighborFlight; a
    // new request needs its number here or its reply is dropped.
    switch (service->serviceType()) {
        case 128:
            airTypeSuccess(service->data());
            break;
        case 125:
            getAirlineDtailSuccess(service->data());
            break;
        case 75:
            getNeighborFlightSuccess(service->data());
            break;
        default:
            break;
    }
}

void FlightStatusMoreViewController::airTypeSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    const std::string html = text(r.success()["html"]);
    // A successful reply without any html counts as no seat map too, so the next screen never
    // opens on an empty page. The fixed text is used when the server gives no message.
    if (!r.succeeded() || html.empty()) return fmp::noSeatMap(r.message(fmp::kNoSeatMap));
    fmp::push(navigationController(), "ShowAirModelViewController", ns::Value::dictionary({{"htmlStr", html}}),
              flightStatus_ ? text(flightStatus_->planeType()) : "", true);
}

void FlightStatusMoreViewController::getAirlineDtailSuccess(const ns::Value& reply) {
    // A refused reply has no airline to show.
    const ServerReply r(reply);
    if (!r.succeeded()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::string(), r.message("暂无该航空公司信息"), {}, std::string("好的"));
        return;
    }
    const ns::Value& data = r.success();
    // The whole success data is passed on as it came, while the title comes from the flight
    // record, not from the reply.
    fmp::push(navigationController(), "AirlineDetailsViewController", ns::Value::dictionary({{"airlineList", data}}),
              flightStatus_ ? text(flightStatus_->hostAirline()) : "");
}

void FlightStatusMoreViewController::getNeighborFlightSuccess(const ns::Value& reply) {
    constexpr const char* kNoNeighbour = "很抱歉，没有为您找到符合条件的航班信息！";
    const ServerReply r(reply);
    // failedWithAlert has already told the user, so returning is enough; another alert here would
    // be a second one for the same failure.
    if (failedWithAlert(r, kNoNeighbour)) return;
    const ns::Value& list = r.success()["parray"];
    // The type is tested first so that asArray is only called on a real array. A missing list and
    // an empty one both end in the alert, and the next screen opens with at least one flight in
    // the reply.
    if (!list.isArray() || list.asArray().empty()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::string(), kNoNeighbour, {}, std::string("好的"));
        return;
    }
    // The list goes through withListsCut with kMostNeighbourFlights as its limit instead of being
    // handed over as received.
    fmp::push(navigationController(), "NeighborFlightController",
              ns::Value::dictionary({{"ticketInfo", reply_values::withListsCut(list, kMostNeighbourFlights)}}),
              "备选航班");
}
