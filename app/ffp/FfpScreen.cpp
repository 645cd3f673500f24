#include "app/ffp/FfpScreen.h"

#include "app/ffp/FfpCalls.h"
#include "app/uifoundation/LoadingView.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(FfpScreen)

void FfpScreen::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void FfpScreen::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading(service);
    replyArrived(service->serviceType(), service->data());
}

void FfpScreen::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) {
    LoadingView::getInstance()->hiddenLoading(service);
    callEnded(service->serviceType(), false);
}

void FfpScreen::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading(service);
    callEnded(service->serviceType(), true);
}

bool FfpScreen::send(int api, const ns::Value& params, long loadingType) {
    return ffpCalls::send(api, params, self<FfpScreen>(), loadingType);
}

void FfpScreen::push(const ui::ViewControllerPtr& screen) {
    if (auto* nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
}
