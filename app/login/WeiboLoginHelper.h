#pragma once
// The one social-login helper: signs in with a social-service client and
// reports to the caller's actions.

#include <functional>
#include <memory>

#include "app/sharing/WeiboServiceManager.h"
#include "ns/Object.h"
#include "ui/ViewController.h"

class WeiboLoginHelper : public ns::Object {
    ZEL_OBJECT(WeiboLoginHelper, ns::Object)
public:
    static std::shared_ptr<WeiboLoginHelper> sharedInstance();
    // Cancels a running social-service authorisation; none runs yet.
    void cancelLogin() {}

    using Action = std::function<void(const std::shared_ptr<WeiboServiceManager::Service>& service)>;
    // Signs in with the service for the screen; success or failed follows.
    // The type is the caller's (1 a first sign-in, 0 a repeated one).
    void loginWithService(const std::shared_ptr<WeiboServiceManager::Service>& service,
                          const ui::ViewControllerPtr& viewController, Action success, Action failed, int type);
    // The type of the last sign-in started.
    int lastType() const { return lastType_; }

private:
    int lastType_ = -1;
};
