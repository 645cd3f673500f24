#include "app/login/WeiboLoginHelper.h"

#include "ns/Singleton.h"

ZEL_DEFINE_CLASS(WeiboLoginHelper)

std::shared_ptr<WeiboLoginHelper> WeiboLoginHelper::sharedInstance() {
    return ns::sharedInstance<WeiboLoginHelper>([] { return WeiboLoginHelper::create(); });
}

void WeiboLoginHelper::loginWithService(const std::shared_ptr<WeiboServiceManager::Service>& service,
                                        const ui::ViewControllerPtr& viewController, Action success, Action failed,
                                        int type) {
    (void)viewController;
    lastType_ = type;
    if (!service) return;
    std::weak_ptr<WeiboServiceManager::Service> weak = service;
    service->authorize([weak, success = std::move(success), failed = std::move(failed)](bool signedIn) {
        auto s = weak.lock();
        if (!s) return;
        if (signedIn) {
            if (success) success(s);
        } else if (failed) {
            failed(s);
        }
    });
}
