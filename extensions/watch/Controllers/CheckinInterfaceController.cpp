/*
 * Shows one trip record fetched in init; each activation writes its date and flight number to the
 * labels again and renews the hand-off, without asking ExtensionDataManager a second time.
 */
#include "extensions/watch/Controllers/CheckinInterfaceController.h"

#include "ZelCore/Utils/ExtensionDataManager.h"

ZEL_DEFINE_CLASS(CheckinInterfaceController)

void CheckinInterfaceController::init() {
    ZelBaseInterfaceController::init();
    tripDataDic_ = ExtensionDataManager::getHomePageInfo()["ptraveldata"];
}

void CheckinInterfaceController::willActivate() {
    ZelBaseInterfaceController::willActivate();
    if (flightInfoLabel) flightInfoLabel->setText(tripDataDic_["pflydate"].stringValue());
    if (flightNumLabel) flightNumLabel->setText(tripDataDic_["pflynum"].stringValue());
    notifyParentApp();
}

void CheckinInterfaceController::didDeactivate() {
    ZelBaseInterfaceController::didDeactivate();
    // Records this page as the last one; MainInterfaceController passes the recorded name on as
    // "currentView".
    setLastController(std::string("CheckinInterfaceController"));
}

void CheckinInterfaceController::notifyParentApp() {
    updateUserActivity(kHandoffType, ns::Value::dictionary({{"ActionKey", "CheckIn"}}));
}
