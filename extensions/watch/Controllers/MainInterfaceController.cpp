/*
 * Chooses between a login prompt, a button look and the set of pages to present. willActivate asks
 * the phone for home data or goes straight to the pages; the phone's answer arrives as a Darwin
 * notification in callback, which reports a failure or runs setInterfaceController. needUpdate_
 * and needSetControllers_ carry the outstanding work from init to the later activations, and
 * isLoading marks a request under way. The service methods are a second route for home data and
 * end in the same setInterfaceController.
 */
#include "extensions/watch/Controllers/MainInterfaceController.h"

#include <cstdio>

#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ns/DarwinNotificationCenter.h"
#include "ns/Dispatch.h"
#include "ns/Log.h"

ZEL_DEFINE_CLASS(MainInterfaceController)

void MainInterfaceController::init() {
    ZelBaseInterfaceController::init();
    ExtensionDataManager::setWatchSID(ExtensionDataManager::getIphoneSID());
    setWarinViewHiden(true);
    if (button) button->setBackgroundImageNamed("Splash");
    // Both flags start set, so the first activation loads data. needUpdate_ stays set until
    // setInterfaceController or actionForUserActivity clears it, so an activation after an
    // unanswered request asks again.
    needUpdate_ = true;
    needSetControllers_ = true;
    // With no last page recorded, setInterfaceController falls back to the flight page, or to the
    // trips page when there is no flight.
    setLastController(std::nullopt);
    isLoading = false;
}

void MainInterfaceController::observeHomeInfo() {
    auto center = ns::DarwinNotificationCenter::defaultCenter();
    std::weak_ptr<MainInterfaceController> weak = self<MainInterfaceController>();
    const auto handler = [weak](const std::string& name) {
        if (auto self = weak.lock()) self->callback(name);
    };
    // Runs on each activation. Removing first keeps one registration per name; otherwise one
    // notification could run callback several times.
    center->removeObserver(this, kLoginNotification);
    center->removeObserver(this, kHomeInfoNotification);
    center->addObserver(kLoginNotification, handler, this);
    center->addObserver(kHomeInfoNotification, handler, this);
}

void MainInterfaceController::willActivate() {
    ZelBaseInterfaceController::willActivate();
    observeHomeInfo();
    if (getHomePageNeedUpdate() == 1 || needUpdate_) {
        // The mark is reset before the request goes out, so one mark leads to one reload.
        setHomePageNeedUpdate("0");
        if (ExtensionDataManager::getIphoneSID()) {
            getHomePageInfo();
        } else {
            notifyParentApp();
            setWarinViewHiden(false);
        }
    } else if (needSetControllers_) {
        // Reached when actionForUserActivity has cleared needUpdate_ before any page was
        // presented: the pages open from stored data, without a request.
        setInterfaceController();
    }
}

void MainInterfaceController::didDeactivate() {
    ZelBaseInterfaceController::didDeactivate();
    setLastController(std::string("MainInterfaceController"));
    // Only the home data observer goes; the login one stays registered while this page is
    // inactive.
    ns::DarwinNotificationCenter::defaultCenter()->removeObserver(this, kHomeInfoNotification);
}

// One argument drives two looks that exclude each other: true shows the button and hides the login
// prompt, false does the reverse and also offers the phone the "Login" hand-off.
void MainInterfaceController::setWarinViewHiden(bool hidden) {
    if (!hidden) {
        if (warningLabel) warningLabel->setText("请在手机端登录");
        updateUserActivity(kHandoffType, ns::Value::dictionary({{"ActionKey", "Login"}}));
    }
    if (button) button->setHidden(!hidden);
    if (warningLabel) warningLabel->setHidden(hidden);
    if (loginGroup) loginGroup->setHidden(hidden);
    // The button look keeps a warning that the phone did not answer.
    if (errorLabel && !hidden) errorLabel->setHidden(true);
}

void MainInterfaceController::sender() {
    // With data at hand, or a request still running, a tap opens the pages from what is stored;
    // only with neither does it send a request.
    if (homePageInfoDic.exists() || isLoading)
        setInterfaceController();
    else
        getHomePageInfo();
}

void MainInterfaceController::getHomePageInfo() {
    // Stays set until the home data notification or parentRequestFailed clears it, unless a
    // service callback does so earlier.
    isLoading = true;
    if (errorLabel) errorLabel->setHidden(true);
    std::weak_ptr<MainInterfaceController> weak = self<MainInterfaceController>();
    openParentApplication(
        ns::Value::dictionary({{"ActionKey", "GetHomeInfo"}, {"Data", ns::Value::dictionary({{"userAuthenFlag", 1}})}}),
        {},
        [weak](const ns::Error& error) {
            ns::logInfo("watch: the phone program did not take the request (%s)\n",
                         error.localizedDescription().c_str());
            if (auto self = weak.lock()) self->parentRequestFailed();
        });
}

void MainInterfaceController::parentRequestFailed() {
    isLoading = false;
    // The button then opens the pages from what the phone left earlier.
    homePageInfoDic = ExtensionDataManager::getHomePageInfo();
    showError(kNoPhoneText);
}

void MainInterfaceController::refreshFailed(const std::string& message) {
    // A phone with a session is logged in: its refresh failed, and the login
    // prompt (up since the login notice) gives way to the button look.
    if (!ExtensionDataManager::getIphoneSID()) {
        setWarinViewHiden(false);
        return;
    }
    // The button look must come back before showError, which writes only while the button is
    // visible.
    setWarinViewHiden(true);
    showError(message.empty() ? kRefreshFailedText : message);
}

void MainInterfaceController::showError(const std::string& text) {
    // While the login prompt is up the button is hidden, and the error text is dropped rather than
    // kept for later.
    if (errorLabel && button && !button->isHidden()) {
        errorLabel->setText(text);
        errorLabel->setHidden(false);
    }
}

void MainInterfaceController::setInterfaceController() {
    // Cleared before the session check, so a run that ends at the login prompt counts too; after
    // it, willActivate loads again only when getHomePageNeedUpdate returns 1.
    needSetControllers_ = false;
    needUpdate_ = false;
    std::optional<std::string> first = getLastController();
    homePageInfoDic = ExtensionDataManager::getHomePageInfo();
    // Anything but a dictionary is replaced by an empty one, so that asDictionary and set below
    // have a dictionary to work on.
    ns::Value flight = homePageInfoDic["pflystatus"].isDictionary() ? homePageInfoDic["pflystatus"]
                                                                     : ns::Value::emptyDictionary();
    ns::Value statistics = homePageInfoDic["ptripstat"].isDictionary() ? homePageInfoDic["ptripstat"]
                                                                        : ns::Value::emptyDictionary();
    if (!ExtensionDataManager::getIphoneSID()) {
        setWarinViewHiden(false);
        notifyParentApp();
        return;
    }
    setWarinViewHiden(true);
    // Once the pages are up, a further home data notification must not present them again;
    // willActivate registers the observer anew.
    ns::DarwinNotificationCenter::defaultCenter()->removeObserver(this, kHomeInfoNotification);
    if (!flight.asDictionary().empty()) {
        if (!first) first = "FlightInterfaceController";
        flight.set("currentView", *first);
        const ns::Value page = ns::Value::dictionary({{"currentView", *first}});
        // Names and contexts are paired by position, so a page added to one list needs its entry
        // in the other: two of each, or three with the boarding pass. The contexts share one
        // "currentView".
        std::vector<ns::Value> contexts{page, flight};
        std::vector<std::string> names{"TripsInterfaceController", "FlightInterfaceController"};
        const ns::Value trip = homePageInfoDic["ptraveldata"];
        if (trip["boardingPassFlag"].integerValue() == 1 && trip["ptkstatus"].stringValue() == "CHECKED IN") {
            contexts.push_back(page);
            names.push_back("PassbookInterfaceController");
        }
        presentControllerWithNames(names, contexts);
        return;
    }
    if (!first) first = "TripsInterfaceController";
    statistics.set("currentView", *first);
    presentControllerWithNames({"TripsInterfaceController"}, {statistics});
}

void MainInterfaceController::callback(const std::string& name) {
    if (name == kHomeInfoNotification) {
        homePageInfoDic = ExtensionDataManager::getHomePageInfo();
        // Cleared before the failure check, because the early return would otherwise leave the
        // page marked as loading.
        isLoading = false;
        if (const auto failure = ExtensionDataManager::getHomeInfoFailure()) return refreshFailed(*failure);
        if (errorLabel) errorLabel->setHidden(true);
        setInterfaceController();
    } else {
        // The other name registered in observeHomeInfo is the login notification. The prompt is
        // put up while the data is being requested.
        setWarinViewHiden(false);
        getHomePageInfo();
    }
}

void MainInterfaceController::handleActionWithIdentifierForLocalNotification(const std::string& identifier,
                                                                            const ui::LocalNotification&) {
    // Only the logout identifier brings up the login prompt; other identifiers give the button
    // look.
    setWarinViewHiden(identifier != "LogoutWatchNotification");
}

void MainInterfaceController::handleActionWithIdentifierForRemoteNotification(const std::string&, const ns::Value&) {}

std::string MainInterfaceController::actionForUserActivity(const ns::Value&, ns::Value& context) {
    // A hand-off makes do with the stored data: the next activation skips the request unless
    // getHomePageNeedUpdate returns 1.
    needUpdate_ = false;
    homePageInfoDic = ExtensionDataManager::getHomePageInfo();
    context = ns::Value();
    return {};
}

void MainInterfaceController::serviceDidStartLoad(const std::shared_ptr<ZelService>&) { isLoading = true; }

void MainInterfaceController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    isLoading = false;
    // Other service types only clear the loading mark.
    if (service && service->serviceType() == 222) getHomeInfoSuccess(service->data());
}

void MainInterfaceController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>&, const ns::ErrorPtr&) {
    isLoading = false;
}

void MainInterfaceController::serviceDidCancelLoad(const std::shared_ptr<ZelService>&) { isLoading = false; }

void MainInterfaceController::getHomeInfoSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    // An unsuccessful reply leaves the stored data and the screen as they are.
    if (!r.succeeded()) return;
    homePageInfoDic = ExtensionDataManager::homeInfoOfReply(r.success());
    // Must be saved before the pages are set, because setInterfaceController reads homePageInfoDic
    // back from ExtensionDataManager and would otherwise present the older data.
    ExtensionDataManager::saveHomePageInfo(homePageInfoDic);
    setInterfaceController();
}
