/*
 * Shows one flight in a header, lists the persons it is subscribed for, and adds or cancels
 * persons through the server. Adding runs from the drawer to subscibe, which writes the person
 * into the shared subFlightStatus and sends request 66; subscribeSuccess then stores that same
 * object and appends a row. Cancelling runs from the swipe through cancelSubscribe and request 68
 * to cancelSubscribeSuccess, with curIndexPath and subId carrying the choice across the wait. In
 * both directions the server answers first, the device's storage follows, and subItems and the
 * table change last. The flight must be set before the view loads, as the header is filled only
 * once.
 */
#include "app/subscription/SubscribeUserViewController.h"

#include <cstdio>

#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/FlightFollowHelper.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/flightsearch/SearchHistory.h"
#include "app/storage/AirLine.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/SubFlightStatus.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "app/subscription/SubscribeInputViewController.h"
#include "app/subscription/SubscriptionCalls.h"
#include "app/uifoundation/BaseViewDataSource.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelGestureAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Log.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(SubscribeUserViewController, [](auto& c) {
    using S = SubscribeUserViewController;
    // Exposes the flight under a name, with the two ns::Value accessors doing the conversion to
    // and from the typed pointer.
    c.property("subFlightStatus", &S::subFlightStatusValue, &S::setSubFlightStatusValue).input();
})

namespace friend_subscription {

ns::Array history() { return searchHistory::read(kHistoryFile); }

ns::Array rememberPair(const std::string& name, const std::string& mobile) {
    return searchHistory::appendNewest(kHistoryFile, ns::Value::dictionary({{"txtName", name}, {"txtMobile", mobile}}));
}

ns::Value subscribeApi() { return flightsearch::subscribeApi(); }  // 66

// Lengths of the 320-point design, scaled on tall screens only.
double s(double v) { return ZelScreenMetrics::screenHeight() >= 667 ? v * ZelScreenMetrics::screenWidth() / 320 : v; }
std::string text(const std::optional<std::string>& v) { return v.value_or(""); }
// A missing terminal and an empty one look the same to the user: both become "--".
std::string terminal(const std::optional<std::string>& v) { return v && !v->empty() ? *v : "--"; }

}  // namespace friend_subscription

namespace fs = friend_subscription;

ns::Value SubscribeUserViewController::subFlightStatusValue() const { return ns::Value(subFlightStatus); }
void SubscribeUserViewController::setSubFlightStatusValue(ns::Value v) {
    // A value that is no object clears the flight instead of keeping the earlier one.
    subFlightStatus = v.isObject() ? v.objectAs<SubFlightStatus>() : nullptr;
}

void SubscribeUserViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("为好友订阅");
    auto me = self<SubscribeUserViewController>();
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &SubscribeUserViewController::back)));
    rightItem = qorinBarButton::defaultBarButtonItem("添加", zelAction(me, &SubscribeUserViewController::addClick));
    navigationItem()->setRightBarButtonItem(rightItem);
    historyArray = fs::history();
    // The persons are loaded before the table gets its data source, because the row count it asks
    // for is subItems.size().
    loadSubItems();

    const auto client = ZelExtend::clientRect(*this);
    const double w = ZelScreenMetrics::screenWidth();
    // Without a flight an empty one stands in for the labels only. subFlightStatus itself stays
    // null, which is what makes subscibe and subscribeSuccess return early.
    const auto shown = subFlightStatus ? subFlightStatus : SubFlightStatus::create();
    const SubFlightStatus& f = *shown;
    auto header = ui::View::create();
    header->setFrame({0, client.origin.y + fs::s(10), w, fs::s(117)});
    header->setBackgroundColor(ui::Color::whiteColor());
    auto logo = ui::ImageView::create();
    logo->setFrame({fs::s(15), fs::s(12), fs::s(25), fs::s(25)});
    auto image = UIUtils::getFlightIncWithName(f.flightNo);
    // An airline without a picture of its own gets the general one.
    logo->setImage(image ? image : ui::Image::imageNamed("morenairline.png"));
    header->addSubview(logo);
    auto font = [](double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)); };
    flightNoLabel = UIUtils::getLabel({fs::s(48), fs::s(10), fs::s(100), fs::s(29)},
                                      ui::Font::boldSystemFontOfSize(ZelScreenMetrics::fontSize320(22)),
                                      qorinColor::hexColor("#454545"), ui::TextAlignment::Left, fs::text(f.flightNo));
    // Has to come before the frame is read below: the airline name starts at the right edge of the
    // fitted number, not of the 100-point box the label was made with.
    flightNoLabel->sizeToFit();
    header->addSubview(flightNoLabel);
    auto airline = LocalDataManager::getAirlineByCodeOrName(fs::text(f.airline));
    const auto nf = flightNoLabel->frame();
    // The name stops short of the date at the right.
    const double nameLeft = nf.origin.x + nf.size.width + fs::s(8);
    // With unscaled lengths and w = 320, a number 80 wide ends at 48 + 80 = 128, so the name
    // starts at 136 and gets 320 - 120 - 136 = 64. It ends at 200, five short of the date's left
    // edge at 205.
    airlineLabel = UIUtils::getLabel({nameLeft, fs::s(10), w - fs::s(120) - nameLeft, fs::s(29)}, font(18),
                                     qorinColor::hexColor("#7a7f83"), ui::TextAlignment::Left,
                                     airline ? airline->name.value_or("") : "");
    // The width left depends on the flight number, so a long name shrinks instead of being cut
    // off.
    airlineLabel->setAdjustsFontSizeToFitWidth(true);
    header->addSubview(airlineLabel);
    dateLabel = UIUtils::getLabel({w - fs::s(115), fs::s(10), fs::s(100), fs::s(29)}, font(14),
                                  qorinColor::hexColor("#7a7f83"), ui::TextAlignment::Right, fs::text(f.flightDate));
    header->addSubview(dateLabel);
    // Builds one line of time, airport name and terminal, adds it to the header and returns the
    // label. A time of 08:30 and a terminal T2 give "08:30", two spaces, the name, a space and
    // "T2"; an unknown airport code leaves the name empty.
    auto line = [&](const std::optional<std::string>& time, const std::optional<std::string>& code,
                    const std::optional<std::string>& term, double y) {
        const std::string t = fs::text(time) + "  " +
                              LocalDataManager::getAirportNameByCode(fs::text(code)).value_or("") + " " +
                              fs::terminal(term);
        auto l = UIUtils::getLabel({fs::s(15), y, w - fs::s(30), fs::s(22)}, font(15), qorinColor::hexColor("#454545"),
                                   ui::TextAlignment::Left, t);
        header->addSubview(l);
        return l;
    };
    depLabel = line(f.depTime, f.depCity, f.depTerm, fs::s(50));
    arrLabel = line(f.arrTime, f.arrCity, f.arrTerm, fs::s(82));
    view()->addSubview(header);

    // The same three lengths that place the header, plus a gap of 10: unscaled, the table starts
    // 10 + 117 + 10 = 137 below the client area's top and takes the height that remains. Change
    // the header's height in both places.
    const double top = client.origin.y + fs::s(10) + fs::s(117) + fs::s(10);
    tableView = ui::TableView::create();
    tableView->initWithFrame({0, top, w, client.origin.y + client.size.height - top}, ui::TableViewStyle::Plain);
    tableView->setSeparatorColor(qorinColor::hexColor("#eeeeef"));
    tableView->setDataSource(me);
    tableView->setDelegate(me);
    view()->addSubview(tableView);

    // Added after the header and the table so that it lies over them. The controller is its
    // delegate, which is how the typed person reaches subscibe.
    drawer = SubscibeDrawerView::createWithFrame({0, 0, w, fs::s(189)}, me);
    drawer->zoom(false);
    view()->addSubview(drawer);
    hideKeyboard = HideKeyboardGestureRecognizer::createWithTarget(
        zelGestureAction(me, &SubscribeUserViewController::hideKeyboardGestureRecognized));
    // Off until a text field of the drawer begins editing, and off again once the gesture has
    // closed the keyboard.
    hideKeyboard->setEnabled(false);
    view()->addGestureRecognizer(hideKeyboard);
}

void SubscribeUserViewController::back() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void SubscribeUserViewController::loadSubItems() { subItems = subscription::personsOf(subFlightStatus.get()); }

// One handler both opens and closes the drawer. It hands its own action on again, together with
// the button and the grey cover, which are members because they must last from one tap to the
// next.
void SubscribeUserViewController::addClick() {
    subscription::toggleDrawer(*this, *drawer, rightItem,
                               zelAction(self<SubscribeUserViewController>(), &SubscribeUserViewController::addClick),
                               coverGrayView);
}

void SubscribeUserViewController::textFieldDidBeginEdit() { hideKeyboard->setEnabled(true); }

void SubscribeUserViewController::hideKeyboardGestureRecognized() {
    view()->endEditing(true);
    hideKeyboard->setEnabled(false);
}

// The drawer is a view and can't present a controller, so it asks for that through its delegate.
void SubscribeUserViewController::pushABPeoplePickerController(
    const std::shared_ptr<ab::PeoplePickerNavigationController>& picker) {
    presentViewController(picker, true);
}

void SubscribeUserViewController::subscibe(const std::string& name, const std::string& mobile) {
    // A person that fails the check, or a screen without a flight, ends here with nothing sent and
    // nothing added to the history.
    if (!SubscribeInputViewController::checkPerson(name, mobile) || !subFlightStatus) return;
    auto& f = *subFlightStatus;
    // Written before the reply is known, because subscribeSuccess gets only the reply and takes
    // the person to store from this object.
    f.name = name;
    f.mobile = mobile;
    // Must match the "rrecvrole" sent below, so that the stored row says the same as the server's.
    f.recvrole = "0";
    ns::Value params = ns::Value::dictionary({{"rairline", fs::text(f.airline)},
                                              {"rflightno", fs::text(f.flightNo)},
                                              {"rflightdate", fs::text(f.flightDate)},
                                              {"rfromcity", fs::text(f.depCity)},
                                              {"rtocity", fs::text(f.arrCity)}});
    // A time that is missing or empty is left out of the request altogether, whereas the fields
    // above are sent as empty strings when missing.
    if (f.depTime && !f.depTime->empty()) params.set("rdeptime", *f.depTime);
    if (f.arrTime && !f.arrTime->empty()) params.set("rarrtime", *f.arrTime);
    params.set("rname", name);
    params.set("rmobile", mobile);
    // The subscription type and the entrance are not set here; they go out as they came with the
    // flight.
    params.set("rsubtype", fs::text(f.subType));
    params.set("rentrance", fs::text(f.entrance));
    params.set("rrecvrole", "0");
    // The controller passes itself as receiver, so the answer arrives in serviceDidFinishLoad with
    // service type 66.
    flightsearch::invoke(fs::subscribeApi(), params, self<SubscribeUserViewController>(), 2);
    // Kept when sent, whatever the reply.
    historyArray = fs::rememberPair(drawer->txtName->text(), drawer->txtMobile->text());
}

// Passes the reply through several gates, each with its own alert: the reply as a whole, the
// result code in it, the new id and the device's storage. A row appears only when all of them let
// it through.
void SubscribeUserViewController::subscribeSuccess(const ns::Value& reply) {
    if (!subFlightStatus) return;
    const ServerReply r(reply);
    if (!r.succeeded()) return flightsearch::alert("航班动态", r.message(subscription::kSaveFailed), "确定");
    using Result = FlightFollowHelper::Result;
    // A reply without a readable code is treated as code 0.
    auto result = FlightFollowHelper::resultOfCode(reply_values::code(r.success()["result"]).value_or(0));
    const long long id = subscription::subIdValue(r.success()["psubid"]);
    // A follow reported without an id counts as failed: cancelSubscribe identifies a subscription
    // by its id alone, so such a row could not be cancelled later.
    if (result == Result::Followed && id == 0) result = Result::Failed;
    if (result != Result::Followed)
        return flightsearch::alert("航班动态", FlightFollowHelper::messageFor(result), "确定");
    // Stored before it is shown, so the list doesn't offer a person that loadSubItems would not
    // find the next time.
    if (!subscription::storeForOther(*subFlightStatus, id))
        return flightsearch::alert("航班动态", subscription::kSaveFailed, "确定");
    // The list grows before the table is told, since the table's row count comes from it. With two
    // persons already there the size becomes 3 and the inserted row is 2.
    subItems.push_back(subscription::itemOf(*subFlightStatus));
    tableView->insertRowsAtIndexPaths({ui::IndexPath{0, static_cast<long>(subItems.size()) - 1}},
                                      ui::TableViewRowAnimation::Fade);
}

ui::TableViewCellPtr SubscribeUserViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                 const ui::IndexPath& ip) {
    auto cell = ui::TableViewCell::createWithStyle<SubItemCell>(ui::TableViewCellStyle::Default, "");
    const auto row = static_cast<std::size_t>(ip.row);
    // A row beyond the list yields a cell with empty labels instead of a read past the end.
    if (row < subItems.size()) cell->initUI(*subItems[row]);
    return cell;
}

std::optional<double> SubscribeUserViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                    const ui::IndexPath&) {
    return fs::s(57);
}

void SubscribeUserViewController::tableViewCommitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle style,
                                                              const ui::IndexPath& ip) {
    if (style != ui::TableViewCellEditingStyle::Delete || ip.row >= static_cast<long>(subItems.size())) return;
    // The position and the id are both kept: the id goes to the server and to storage, the
    // position finds the row once the reply is in.
    curIndexPath = ip;
    subId = subItems[static_cast<std::size_t>(ip.row)]->subId;
    cancelSubscribe();
}

void SubscribeUserViewController::cancelSubscribe() {
    flightsearch::invoke(flightsearch::cancelSubscribeApi(), ns::Value::dictionary({{"rsubId", std::to_string(subId)}}),
                         self<SubscribeUserViewController>(), 2);
}

void SubscribeUserViewController::cancelSubscribeSuccess(const ns::Value& reply) {
    // The server's "result" says whether the subscription went.
    if (!curIndexPath || !FlightFollowHelper::cancelSucceeded(reply)) return;
    // The row stays on screen if the device's copy could not be deleted, which keeps the list and
    // the storage alike.
    if (!SubFlightStatusHelper().deleteBySubId(subId)) return;
    const auto row = static_cast<std::size_t>(curIndexPath->row);
    // The list may have changed while the request was under way, so the remembered row goes only
    // if it still holds this id. For row 1 and id 42, subItems[1] must still have 42; otherwise
    // neither the list nor the table is touched.
    if (row < subItems.size() && subItems[row]->subId == subId) {
        subItems.erase(subItems.begin() + static_cast<std::ptrdiff_t>(row));
        tableView->deleteRowsAtIndexPaths({*curIndexPath}, ui::TableViewRowAnimation::Fade);
    }
    // Forgets the swipe, so another reply without a new swipe is ignored by the check at the top.
    curIndexPath.reset();
}

void SubscribeUserViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void SubscribeUserViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // Done before the reply is handled, since the handlers may raise an alert. It applies to each
    // service type, also those not handled below.
    BaseViewDataSource::hideLoadingForService(service);
    if (service->serviceType() == 66)
        subscribeSuccess(service->data());
    else if (service->serviceType() == 68)
        cancelSubscribeSuccess(service->data());
}

void SubscribeUserViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                              const ns::ErrorPtr&) {
    // A failed request changes neither the list nor the storage. A swipe position that was kept is
    // overwritten by the next swipe.
    BaseViewDataSource::hideLoadingForService(service);
    if (service->serviceType() == 66)
        ns::logDebug("%s", "subscribe failture\n");
    else if (service->serviceType() == 68)
        ns::logDebug("%s", "cancel flight failure\n");
}

void SubscribeUserViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    BaseViewDataSource::hideLoadingForService(service);
}
