#include "app/subscription/SubscriptionCalls.h"

#include <cstdlib>

#include "app/flightsearch/FlightSearchCalls.h"
#include "app/login/JourneyLoginInViewController.h"
#include "app/journey/Activity.h"
#include "app/storage/ActivityHelper.h"
#include "app/storage/SubFlightStatus.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "app/subscription/SubscribeInputViewController.h"
#include "app/subscription/SubscribeListViewController.h"
#include "app/subscription/SubscribeUserViewController.h"
#include "app/subscription/SubscribeViewController.h"
#include "app/uifoundation/CustomUINavigationController.h"
#include "app/uifoundation/PullDownDrawerView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIUtils.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Date.h"
#include "ns/DateFormatter.h"
#include "ns/KeyedArchiver.h"

namespace subscription {

ns::Value subscribeListApi() {
    return ns::Value::dictionary({{"API", 70}, {"APIKey", "API_FLIGHTSTATUS_SUBSCRIBELIST"}});
}
ns::Value cancelSubscribeAndAttentionApi() {
    return ns::Value::dictionary({{"API", 69}, {"APIKey", "API_FLIGHTSTATUS_CANCELSUBSCRIBEANDATTENTION"}});
}

ns::Array subIdsOfEntry(const ns::Value& entry, bool forOthers) {
    ns::Array ids;
    if (!entry.isDictionary()) return ids;
    if (!forOthers) {
        if (entry["subId"].exists() && !entry["subId"].isNull()) ids.push_back(flightsearch::str(entry["subId"]));
        return ids;
    }
    if (entry["subIds"].isArray())
        for (const auto& id : entry["subIds"].asArray()) ids.push_back(flightsearch::str(id));
    return ids;
}

bool isAmongTrips(const std::string& flightNo, const std::string& date, const std::string& dep,
                  const std::string& arr) {
    using flightsearch::str;
    auto trips = ActivityHelper().queryAll();
    if (!trips) return false;
    for (const auto& trip : *trips) {
        auto t = ns::KeyedUnarchiver::unarchiveObjectWithData(trip->contData);
        if (t && str((*t)["pbegaddress"]) == dep && str((*t)["pendaddress"]) == arr && str((*t)["pflydate"]) == date &&
            str((*t)["pflynum"]) == flightNo)
            return true;
    }
    return false;
}

bool storeForOther(SubFlightStatus& f, long long subId) {
    f.subId = subId;
    f.createTime = ns::DateFormatter("yyyy-MM-dd hh:mm:ss").stringFromDate(ns::Date::now());
    SubFlightStatusHelper helper;
    if (!helper.insert(f)) return false;
    helper.updateFlightStatus(f.flightStatus.value_or(""), f.flightNo.value_or(""), f.flightDate.value_or(""),
                              f.depCity.value_or(""), f.arrCity.value_or(""));
    return true;
}

std::shared_ptr<SubscribeItem> itemOf(const SubFlightStatus& row) {
    auto item = SubscribeItem::create();
    item->subId = row.subId;
    item->entrance = row.entrance;
    item->subType = row.subType;
    item->mobile = row.mobile;
    item->name = row.name;
    item->recvrole = row.recvrole;
    return item;
}

std::vector<std::shared_ptr<SubscribeItem>> personsOf(const SubFlightStatus* flight) {
    std::vector<std::shared_ptr<SubscribeItem>> items;
    if (!flight) return items;
    auto rows = SubFlightStatusHelper().queryByFlightNo(flight->flightNo.value_or(""), flight->flightDate.value_or(""),
                                                        flight->depCity.value_or(""), flight->arrCity.value_or(""), 0);
    for (const auto& r : rows.value_or(SubFlightStatusHelper::FlightList{})) items.push_back(itemOf(*r));
    return items;
}

std::shared_ptr<ui::ViewController> screenForOthers(const std::shared_ptr<SubFlightStatus>& record) {
    auto persons = SubscribeViewController::create();
    persons->setSubFlightStatus(record);
    persons->refreshList();
    if (!persons->subItems.empty()) {
        auto friends = SubscribeUserViewController::create();
        friends->setSubFlightStatus(record);
        return friends;
    }
    auto input = SubscribeInputViewController::create();
    input->setSubFlightStatus(record);
    return input;
}

void presentLogin(ui::ViewController& screen, const std::weak_ptr<LoginDelegate>& delegate) {
    auto login = JourneyLoginInViewController::createWithFullScreen(true, 0);
    login->setDelegate(delegate);
    login->setAuthDelegate(WXAuthLoginDelegate::ofApplication());
    screen.presentViewController(UIUtils::createNavigationControllerWithViewController(login, "", nullptr, 1001), true);
}

void popToSubscribeList(ui::NavigationController* nav) {
    if (!nav) return;
    for (const auto& vc : nav->viewControllers())
        if (std::dynamic_pointer_cast<SubscribeListViewController>(vc)) {
            nav->popToViewController(vc, true);
            return;
        }
}

void toggleDrawer(ui::ViewController& screen, PullDownDrawerView& drawer,
                  const std::shared_ptr<ui::BarButtonItem>& openItem, ZelAction action,
                  std::shared_ptr<ui::View>& cover) {
    drawer.pullMessageList();
    const auto& item = screen.navigationItem();
    if (item->rightBarButtonItem() == openItem) {
        item->setRightBarButtonItem(qorinBarButton::defaultBarButtonItem("收起", std::move(action)));
        if (!cover) {
            cover = ui::View::createWithFrame(screen.view()->bounds());
            cover->setBackgroundColor(ui::Color::blackColor().colorWithAlphaComponent(0.5));
        }
        cover->setAlpha(0);
        screen.view()->insertSubviewBelowSubview(cover, &drawer);
        auto shown = cover;
        ui::View::animateWithDuration(0.5, [shown] { shown->setAlpha(1); });
        return;
    }
    item->setRightBarButtonItem(openItem);
    if (cover && cover->superview()) {
        auto gone = cover;
        ui::View::animateWithDuration(0.5, [gone] { gone->setAlpha(0); }, [gone](bool) { gone->removeFromSuperview(); });
    }
    cover.reset();
}

double d(double v) { return ZelScreenMetrics::length375(v); }

long long subIdValue(const ns::Value& id) {
    if (id.isString()) return std::strtoll(id.stringValue().c_str(), nullptr, 10);
    return id.longLongValue();
}

}  // namespace subscription
