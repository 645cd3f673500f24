/*
 * Draws the home data held by ExtensionDataManager and redraws it when newer data arrives.
 * willActivate shows what is stored and then sends a request to the phone; the answer comes back
 * as a Darwin notification, on which getHomeInfoSuccess reloads the data and calls setGlanceUI
 * again. setGlanceUI picks the flight or the statistics layout by whether the flight record has
 * content, and lookForStatus supplies the flight's pictures and colour. Without a phone session
 * willActivate stops at the login hint, before drawing or asking.
 */
#include "extensions/watch/Controllers/GlanceController.h"

#include <cstdio>

#include "ZelCore/Utils/ExtensionDataManager.h"
#include "extensions/common/ExtensionProcess.h"
#include "extensions/common/UIColorUtil.h"
#include "ns/DarwinNotificationCenter.h"
#include "ns/Log.h"

ZEL_DEFINE_CLASS(GlanceController)

void GlanceController::init() {
    ZelBaseInterfaceController::init();
    ExtensionDataManager::setWatchSID(ExtensionDataManager::getIphoneSID());
    handleZelCore();
    // The handler holds only a weak pointer, so the registration does not keep the glance alive,
    // and a notification that comes after it is gone does nothing.
    std::weak_ptr<GlanceController> weak = self<GlanceController>();
    ns::DarwinNotificationCenter::defaultCenter()->addObserver(
        kHomeInfoNotification,
        [weak](const std::string&) {
            if (auto self = weak.lock()) self->getHomeInfoSuccess();
        },
        this);
}

void GlanceController::handleZelCore() { extension_process::setCoreValues(); }

// Matches the status word exactly. A word not listed returns known = false, and setGlanceUI then
// leaves the status colour and the lower picture alone.
GlanceController::StatusLook GlanceController::lookForStatus(const std::string& status) {
    if (status == "起飞") return {"Glance_upBg_fly", "Glance_downBg_fly", 0xFF67B427, true};
    if (status == "到达") return {"Glance_upBg_fly", "Glance_downBg_arrived", 0xFF67B427, true};
    // Diverted and returned flights share the delay look here, whereas FlightInterfaceController
    // gives them the cancelled one.
    if (status == "延误" || status == "备降" || status == "返航")
        return {"Glance_upBg_Dely", "Glance_downBg_delay", 0xFFFFB052, true};
    if (status == "计划") return {"Glance_upBg_Dely", "Glance_downBg_plan", 0xFF67B9FF, true};
    if (status == "取消") return {"Glance_upBg_Dely", "Glance_downBg_cancel", 0xFFE9553C, true};
    if (status == "暂无") return {"Glance_upBg_Dely", "Glance_downBg_delay", 0xFFADADAD, true};
    return {};
}

void GlanceController::showFlightDetails(bool shown) {
    if (infoGroup) infoGroup->setHidden(!shown);
    if (gateGroup) gateGroup->setHidden(!shown);
}

void GlanceController::willActivate() {
    // All the groups start hidden, so nothing from an earlier look stays up beside the login hint
    // or when no data is stored yet.
    showFlightDetails(false);
    if (flightStatisticsGroup) flightStatisticsGroup->setHidden(true);
    if (warningGroup) warningGroup->setHidden(true);
    if (!ExtensionDataManager::getIphoneSID()) {
        if (titleLabel) titleLabel->setText("温馨提示");
        if (warningGroup) warningGroup->setHidden(false);
        // Both pictures are taken away so that the hint does not stand on those of an earlier
        // flight.
        if (upContainerGroup) upContainerGroup->setBackgroundImage(nullptr);
        if (downContainerGroup) downContainerGroup->setBackgroundImage(nullptr);
        if (warningLabel) warningLabel->setText("请在手机端登陆");
        return;
    }
    if (warningGroup) warningGroup->setHidden(true);
    homePageInfoDic = ExtensionDataManager::getHomePageInfo();
    // Stored data is drawn at once, so the glance need not wait for the phone; the request goes
    // out whether or not anything was stored.
    if (homePageInfoDic.exists()) setGlanceUI();
    getHomePageInfo();
}

void GlanceController::didDeactivate() { ns::logDebug("glance: did deactivate\n"); }

void GlanceController::setGlanceUI() {
    const auto set = [](const std::shared_ptr<watchkit::InterfaceLabel>& label, const std::string& text) {
        if (label) label->setText(text);
    };
    const auto show = [](const auto& object, bool shown) {
        if (object) object->setHidden(!shown);
    };
    // Shown for both layouts at first; the statistics branch hides the details again.
    showFlightDetails(true);
    const ns::Value flight = homePageInfoDic["pflystatus"];
    const ns::Value statistics = homePageInfoDic["ptripstat"];
    // An empty dictionary counts as no flight, just like a missing one. The type test comes first
    // so that asDictionary is called only on a dictionary.
    if (flight.isDictionary() && !flight.asDictionary().empty()) {
        const ns::Value trip = ExtensionDataManager::getHomePageInfo()["ptraveldata"];
        set(titleLabel, flight["pflycode"].stringValue());
        std::string gate = flight["pgate1"].stringValue();
        // The flight's own gate wins, then the trip's, then the placeholder.
        if (gate.empty()) gate = trip["pboardinggatenum"].exists() ? trip["pboardinggatenum"].stringValue() : "待定";
        set(boardingLabel, gate);
        set(baggageLabel, flight["baggageTurn"].exists() ? flight["baggageTurn"].stringValue() : std::string("待定"));
        const std::string status = flight["pstatus"].stringValue();
        set(flightStatusLabel, status);
        std::string dep = flight["pplantime1"].stringValue();
        std::string arr = flight["pplantime2"].stringValue();
        std::string depKind = "计划", arrKind = "计划";
        // The upper picture is reset before the lookup. After a cancelled flight, an unlisted
        // status would therefore lose the upper picture but keep Glance_downBg_cancel.
        if (upContainerGroup) upContainerGroup->setBackgroundImageNamed("");
        const StatusLook look = lookForStatus(status);
        if (look.known) {
            if (upContainerGroup) upContainerGroup->setBackgroundImageNamed(look.upper);
            if (downContainerGroup) downContainerGroup->setBackgroundImageNamed(look.lower);
            if (flightStatusLabel) flightStatusLabel->setTextColor(UIColorUtil::colorFromHexNumber(look.colour));
        }
        // In the air only the departure is a fact: planned 10:00 to 12:00 and gone at 10:20 shows
        // 10:20 as actual and 12:00 still as planned.
        if (status == "起飞") {
            dep = flight["prealtime1"].stringValue();
            depKind = "实际";
        } else if (status == "到达") {
            // A missing actual time becomes two blanks instead of the planned time, because both
            // times are marked as actual here.
            dep = flight["prealtime1"].exists() ? flight["prealtime1"].stringValue() : "  ";
            arr = flight["prealtime2"].exists() ? flight["prealtime2"].stringValue() : "  ";
            depKind = arrKind = "实际";
        }
        set(depTimeLabel, dep);
        set(arrTimeLabel, arr);
        set(depTimeKindLabel, depKind);
        set(arrTimeKindLabel, arrKind);
        // An earlier statistics draw may have hidden the icon and the city labels, so they are
        // shown again.
        show(boardingIcon, true);
        set(depAirportLabel, flight["pcity1"].stringValue());
        show(depAirportLabel, true);
        set(arrAirportLabel, flight["pcity2"].stringValue());
        show(arrAirportLabel, true);
        show(flightMilesLabel, false);
        show(flightTimesLabel, false);
        show(timeLabel, false);
    } else {
        set(titleLabel, "行程统计");
        if (titleLabel) titleLabel->setTextColor(UIColorUtil::colorFromHexNumber(0xFF8CD8F7));
        set(flightMilesLabel, "总里程: " + std::to_string(statistics["triptotalmileage"].integerValue()) + "公里");
        set(flightTimesLabel, "总次数: " + std::to_string(statistics["tripamount"].integerValue()) + "次");
        set(timeLabel, "总时间: " + std::to_string(statistics["triptotaltime"].integerValue()) + "分钟");
        show(flightMilesLabel, true);
        show(flightTimesLabel, true);
        show(timeLabel, true);
        show(boardingLabel, false);
        show(boardingIcon, false);
        show(arrAirportLabel, false);
        show(depAirportLabel, false);
        // Takes back the call at the top of the method, since there is no flight to detail.
        showFlightDetails(false);
        show(flightStatisticsGroup, true);
        // The same pair of pictures that lookForStatus gives an arrived flight.
        if (downContainerGroup) downContainerGroup->setBackgroundImageNamed("Glance_downBg_arrived");
        if (upContainerGroup) upContainerGroup->setBackgroundImageNamed("Glance_upBg_fly");
    }
    notifyParentApp();
}

void GlanceController::notifyParentApp() {
    // The session is looked up on each call, so a login or logout between two draws changes the
    // action offered.
    const char* action = ExtensionDataManager::getIphoneSID() ? "MyTrip" : "Login";
    updateUserActivity(kHandoffType, ns::Value::dictionary({{"ActionKey", action}}));
}

void GlanceController::getHomePageInfo() {
    // The fresh data is not taken from this call but from the store, once kHomeInfoNotification
    // arrives. A failure is only logged, so whatever is already drawn stays.
    openParentApplication(
        ns::Value::dictionary({{"ActionKey", "GetHomeInfo"}, {"Data", ns::Value::dictionary({{"userAuthenFlag", 1}})}}),
        {}, [](const ns::Error& error) {
            ns::logInfo("glance: the phone program did not take the request (%s)\n",
                         error.localizedDescription().c_str());
        });
}

void GlanceController::getHomeInfoSuccess() {
    // setGlanceUI takes the flight and the statistics from this member, so it must be reloaded
    // before the redraw.
    homePageInfoDic = ExtensionDataManager::getHomePageInfo();
    setGlanceUI();
}
