/*
 * Turns the two replies into a screen for the caller to push, or null when there is nothing to
 * push. Screens are made by name and filled through setValueForKey, so the class names and keys
 * used here must match the screens' own.
 */
#include "app/journey/JourneyFlightReplies.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/shell/FunctionProxy.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"

namespace journey_flight_replies {

namespace {
// Nil becomes "", so a leg without a city code matches only an empty argument.
std::string plainText(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }
}  // namespace

ui::ViewControllerPtr statusPage(const ns::Value& reply, const std::string& deptCode, const std::string& destCode) {
    const ServerReply r(reply);
    if (!r.succeeded()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::string("航班动态"), r.message("未查询到该航班"), {}, "确定");
        return nullptr;
    }
    const ns::Value& pdata = r.success();
    const ns::Value& list = pdata["flightStatusList"];
    if (pdata["type"].intValue() != 1 || !list.isArray() || list.asArray().empty()) return nullptr;
    auto screen = FunctionProxy::makeScreen("FlightStatusInfoViewController");
    if (!screen) return nullptr;
    // Both airports must match, in this direction, and the first such leg wins. If none does, the
    // page is still returned, without flightStatusData set.
    for (const auto& entry : list.asArray()) {
        auto model = FlightStatusInfoModel::createWithData(entry);
        if (plainText(model->deptCityCode()) == deptCode && plainText(model->destCityCode()) == destCode) {
            screen->setValueForKey("flightStatusData", ns::Value(model));
            break;
        }
    }
    return screen;
}

ui::ViewControllerPtr seatPicturePage(const ns::Value& reply, const std::string& title) {
    const ServerReply r(reply);
    const ns::Value& html = r.success()["html"];
    // A successful reply with empty html is treated like an error, so no blank page is opened.
    if (!r.succeeded() || plainText(html).empty()) {
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, "很抱歉，该机型数据暂未提供！", {}, "确定");
        return nullptr;
    }
    auto screen = FunctionProxy::makeScreen("ShowAirModelViewController");
    if (!screen) return nullptr;
    screen->setValueForKey("htmlStr", html);
    screen->setHidesBottomBarWhenPushed(true);
    screen->setTitle(title);
    return screen;
}

}  // namespace journey_flight_replies
