/*
 * Ties the loading overlay to the life of a service call and passes the outcome to the subclass. A
 * call sent through here names this screen as its delegate, then ends in a reply, a failure or a
 * cancellation, and each of these hides the overlay.
 */
#include "app/checkin/CheckinScreen.h"

#include <cstdio>

#include "ZelCore/Network/ApiNumbers.h"
#include "app/checkin/CheckinCalls.h"
#include "app/uifoundation/LoadingView.h"
#include "ns/Log.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(CheckinScreen)

void CheckinScreen::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void CheckinScreen::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // Holds a strong reference so the screen outlives its own reply handler, even if that handler
    // takes it off the navigation stack.
    auto keep = self<CheckinScreen>();
    replyArrived(service->serviceType(), service->data());
    LoadingView::getInstance()->hiddenLoading(service);
}

void CheckinScreen::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) {
    LoadingView::getInstance()->hiddenLoading(service);
    ns::logDebug("%s failure\n", std::string(ZelApi::nameForNumber(static_cast<int>(service->serviceType()))).c_str());
    callEnded(service->serviceType(), false);
}

void CheckinScreen::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading(service);
    callEnded(service->serviceType(), true);
}

bool CheckinScreen::send(int api, const ns::Value& params) {
    return checkinCalls::send(api, params, self<CheckinScreen>());
}

void CheckinScreen::push(const ui::ViewControllerPtr& screen) {
    // Without a navigation controller, or with a null screen, nothing happens.
    if (auto* nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
}
