// The fare-side flight detail's actions: the tool bar (booking telephone,
// airline, share), the card taps (airports, aircraft, previous flight)
// and the way back to the fare search.

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Models/TicketInfoForInternationalModel.h"
#include "ZelCore/Models/TicketInfoModel.h"
#include "app/flightstatus/FlightDetailShared.h"
#include "app/flightstatus/FlightDetailViewController.h"
#include "app/flightstatus/ShowAirModelViewController.h"
#include "app/sharing/ShareManager.h"
#include "app/shell/FunctionProxy.h"
#include "app/ticket/TicketCalls.h"
#include "app/ticket/TicketDetailInfoDataSource.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/uifoundation/uiutil/UIImageUtil.h"
#include "ns/UserDefaults.h"
#include "ui/NavigationController.h"

using flight_detail::str;
using flight_detail::trimmed;

namespace flight_detail_actions {
// Packs an API number and its key into the two-entry dictionary that send takes as its first
// argument.
ns::Value api(long number, const char* key) { return ns::Value::dictionary({{"API", number}, {"APIKey", key}}); }
// No delegate is passed, so closing this notice does not come back to
// alertViewClickedButtonAtIndex, which reads an alert's message as a telephone number.
void noAircraft(const std::string& message = FlightDetailViewController::kNoAircraftText) {
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, message, {}, std::string("确定"));
}
void noPhone() { CustomAlertView::getInstance()->show(FlightDetailViewController::kNoPhoneText); }
}  // namespace flight_detail_actions

namespace fda = flight_detail_actions;

// The index arrives as a boxed value and picks the action by position; a position other than 0, 1
// or 2 does nothing.
void FlightDetailViewController::toolBarClicked(const ns::Value& index) {
    switch (index.intValue()) {
    case 0: return contactTelephone();
    case 1: return getIntoAirlineList();
    case 2: return onSendButtonClicked();
    default: return;
    }
}

// A domestic ticket has one number and goes straight to a confirming alert. A route first gathers
// its numbers in telArray_, then shows the notice for none, the same alert for one, or a sheet for
// several. Nothing is dialled here: the alert and sheet callbacks do that after the user's choice.
void FlightDetailViewController::contactTelephone() {
    auto me = self<FlightDetailViewController>();
    if (!isInternational_) {
        const std::string number = trimmed(str(ticketInfo_["ptel"]));
        if (number.empty()) return fda::noPhone();
        // The message must be the bare number, because alertViewClickedButtonAtIndex dials
        // whatever the message holds. The airline's name therefore goes in the title.
        UIAlertViewUtil::showAlertViewWithTitle(str(ticketInfo_["paircorp"]), number, me, std::string("取消"), {"确定"});
        return;
    }
    // The list outlives this call, since the sheet callback reads it later. Without the clearing,
    // a second tap would add the agent's entry again.
    telArray_.clear();
    for (const auto& leg : legs().asArray()) {
        const std::string number = trimmed(str(leg["tel"]));
        if (number.empty() || leg["airLineShortName"].isNil()) continue;
        const std::string airline = str(leg["airLineShortName"]);
        // One entry per airline, in leg order; a later leg's number wins.
        bool known = false;
        // Legs of airlines A, B and A with numbers 1, 2 and 3 end as two entries: A with 3, then B
        // with 2.
        for (auto& entry : telArray_)
            if (str(entry["airCorp"]) == airline) {
                entry.set("tel", number);
                known = true;
            }
        if (!known) telArray_.push_back(ns::Value::dictionary({{"tel", number}, {"airCorp", airline}}));
    }
    // The agent's number comes after the airlines and is not compared with them, so it keeps its
    // own entry even when an airline has the same number.
    if (!trimmed(delegateTel_).empty())
        telArray_.push_back(ns::Value::dictionary({{"tel", trimmed(delegateTel_)}, {"airCorp", "代理商"}}));
    if (telArray_.empty()) return fda::noPhone();
    if (telArray_.size() == 1) {
        UIAlertViewUtil::showAlertViewWithTitle(str(telArray_[0]["airCorp"]), str(telArray_[0]["tel"]), me,
                                                std::string("取消"), {"确定"});
        return;
    }
    // Titles are built in the order of telArray_, which lets the sheet callback turn a row back
    // into an entry by position alone.
    std::vector<std::string> titles;
    for (const auto& entry : telArray_) titles.push_back(str(entry["airCorp"]) + "    " + str(entry["tel"]));
    auto sheet = ui::ActionSheet::createWithTitle("拨打电话", me, "取消", std::nullopt, titles);
    // The callback ignores a sheet without this tag.
    sheet->setTag(kTelSheetTag);
    sheet->showInView(view().get());
}

// Serves both one-number alerts of contactTelephone. Index 1 is the confirming button, after the
// cancel button at 0.
void FlightDetailViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    // A number the server wrote with anything but digits and dial marks is not dialled.
    if (index == 1 && !ticket::dial(alert.message())) fda::noPhone();
}

void FlightDetailViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) {
    if (sheet.tag() != kTelSheetTag || index == sheet.cancelButtonIndex()) return;
    // Turns the button index into a position in telArray_: if the first other button has index 1,
    // a tap on index 3 gives k = 2.
    const long k = index - sheet.firstOtherButtonIndex();
    // The range is checked while k is still signed; after the cast below, a negative k would be a
    // huge position.
    if (k < 0 || k >= static_cast<long>(telArray_.size())) return;
    if (!ticket::dial(str(telArray_[static_cast<std::size_t>(k)]["tel"]))) fda::noPhone();
}

// A ticket without an airline code sends no request and shows no notice.
void FlightDetailViewController::getIntoAirlineList() {
    // A route keeps no airline choice.
    if (isInternational_) return;
    const std::string code = str(ticketInfo_["paircorpperfix"]);
    if (code.empty()) return;
    send(fda::api(125, "API_AIRLINE_GETDETAIL"), ns::Value::dictionary({{"rcode", code}}), 2);
}

// On success the whole data dictionary goes to the airline screen under "airlineList", with its
// "pname" as the title. Without a navigation controller the screen is built but not shown.
void FlightDetailViewController::getAirlineDtailSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::string(), r.message("暂无该航空公司信息"), {}, std::string("好的"));
        return;
    }
    const ns::Value& data = r.success();
    const std::string title = str(data["pname"]);
    auto screen = flightsearch::makeScreen("AirlineDetailsViewController",
                                           ns::Value::dictionary({{"airlineList", data}}), title);
    screen->setTitle(title);
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

// Finds the flight number and aircraft type behind the tapped row, then asks for the seat picture.
// On a route the button's tag tells the leg: airLineView sets it to kAircraftTagBase plus the
// leg's index, so base + 1 reads legs()[1].
void FlightDetailViewController::searchAircraft(ui::Button& sender) {
    std::string number, type;
    if (isInternational_) {
        // A smaller tag would give a negative leg index.
        if (sender.tag() < kAircraftTagBase) return;
        const ns::Value& leg = legs()[sender.tag() - kAircraftTagBase];
        number = str(leg["flightNo"]);
        type = str(leg["aircraft"]);
    } else {
        number = str(ticketInfo_["pflynum"]);
        type = str(ticketInfo_["pflytype"]);
    }
    // "A320(ceo)" is asked for as A320; a type that begins with "(" is none.
    if (auto bracket = type.find('('); bracket != std::string::npos) type.erase(bracket);
    // The airline is taken from the first two characters of the flight number, "CA1234" giving
    // "CA", so a shorter number cannot be used.
    if (number.size() < 2 || type.empty()) return fda::noAircraft();
    send(ticket::seatImageApi(), ns::Value::dictionary({{"type", type}, {"airline", number.substr(0, 2)}}), 2);
}

// A failed reply and a successful one with empty html both end in the no-aircraft notice, so the
// web screen is not opened without a page.
void FlightDetailViewController::airTypeSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    const std::string html = str(r.success()["html"]);
    if (!r.succeeded() || html.empty()) return fda::noAircraft(r.message(FlightDetailViewController::kNoAircraftText));
    auto screen = ShowAirModelViewController::create();
    screen->htmlStr = html;
    screen->setHidesBottomBarWhenPushed(true);
    // The title keeps the full type, including a bracketed part that searchAircraft cut from its
    // request. A route gets no title here, as the reply is not matched to the leg that was tapped.
    if (!isInternational_) screen->setTitle(str(ticketInfo_["pflytype"]));
    if (auto nav = navigationController()) nav->pushViewController(screen, true);
}

// Asks by the ticket's own flight number, date and airport pair. These are the domestic record's
// keys, and the button that leads here is placed only by nationalCard.
void FlightDetailViewController::requestPreFlightStutas() {
    send(flightsearch::byNumberApi(),
         ns::Value::dictionary({{"flightNo", flightsearch::upper(str(ticketInfo_["pflynum"]))},
                                {"deptFlightDate", flight_detail::withoutDateMarks(str(ticketInfo_["pflydate"]))},
                                {"deptAirportCode", str(ticketInfo_["pbegcode"])},
                                {"destAirportCode", str(ticketInfo_["pendcode"])}}),
         2);
}

void FlightDetailViewController::flightStatusByCodeSucceed(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded()) {
        UIAlertViewUtil::showAlertViewWithTitle("航班动态", r.message("未查询到该航班"), {}, std::string("确定"));
        return;
    }
    const ns::Value& list = r.success()["flightStatusList"];
    // An empty or malformed list ends without a notice, unlike a failed reply. With several
    // flights in the list, the first one is shown.
    if (!list.isArray() || list.count() == 0 || !list[0].isDictionary()) return;
    flightsearch::pushStatusPage(navigationController(), FlightStatusInfoModel::createWithData(list[0]));
}

namespace flight_detail_actions {
// The airport travels through the user default, not through the call: show gets only a number. The
// code must therefore be stored before show is called.
void openAirport(const std::string& code) {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    // An unchanged code skips both the write and the synchronize.
    if (!(defaults->objectForKey("historyAirport") == ns::Value(code))) {
        defaults->setObject(ns::Value(code), "historyAirport");
        defaults->synchronize();
    }
    FunctionProxy::show(1026);
}
}  // namespace flight_detail_actions

void FlightDetailViewController::getIntoBeginAirpot(ui::Button& sender) {
    if (!isInternational_) return fda::openAirport(str(ticketInfo_["pbegcode"]));
    // Checked only after the domestic branch, because the domestic card's buttons carry the
    // default tag 0. On a route, kDeptTagBase + 2 means the departure airport of legs()[2].
    if (sender.tag() < kDeptTagBase) return;
    fda::openAirport(str(legs()[sender.tag() - kDeptTagBase]["departureAirport"]));
}

void FlightDetailViewController::getIntoEndAirpot(ui::Button& sender) {
    if (!isInternational_) return fda::openAirport(str(ticketInfo_["pendcode"]));
    // Arrival buttons count from their own base, so the same leg index has a different tag than on
    // its departure button.
    if (sender.tag() < kArrTagBase) return;
    fda::openAirport(str(legs()[sender.tag() - kArrTagBase]["arrivalAirport"]));
}

// Goes back only if the search form is the second screen of the stack, right above the root; with
// another screen there, nothing happens.
void FlightDetailViewController::searchTicket() {
    auto nav = navigationController();
    if (!nav) return;
    const auto& stack = nav->viewControllers();
    const ns::Class* form = ns::Class::named("SearchTicketViewController");
    if (stack.size() >= 2 && form && stack[1]->isKindOfClass(*form)) nav->popToViewController(stack[1], true);
}

void FlightDetailViewController::onSendButtonClicked() {
    // The picture is taken first, so it shows the screen as it was before the share choices
    // appear.
    screenImg_ = UIImageUtil::currentScreenImage();
    // The fare detail's share texts, from the same record keys.
    std::shared_ptr<BaseModel> record;
    // The share title comes from lead: the first leg of a route, or the ticket itself for a
    // domestic flight. The content and share data come from the whole record.
    std::shared_ptr<TicketInfoModel> lead;
    if (isInternational_) {
        auto route = TicketInfoForInternationalModel::createWithData(ticketInfo_);
        // Calling front() on an empty list would be undefined, hence the test.
        if (!route->legInfos().empty()) lead = route->legInfos().front();
        record = route;
    } else {
        lead = TicketInfoModel::createWithData(ticketInfo_);
        record = lead;
    }
    ShareManager::shareImage(screenImg_, "", TicketDetailInfoDataSource::getWeixinTitle(lead),
                             TicketDetailInfoDataSource::getWeiChatContent(record),
                             TicketDetailInfoDataSource::getShareData(record), self<FlightDetailViewController>(), false,
                             {"新浪微博分享", "QQ空间", "微信分享", "微信朋友圈分享"});
}
