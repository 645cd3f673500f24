#pragma once
// The first-use step of the community profile: a screen that shows the
// community tells it when it appears; once a process, with a user logged
// in, it asks the server 0.5 s later whether the user has a community
// profile yet (API 301). What it would show a newcomer is not built here:
// the answer is only logged.

#include <memory>

#include "ZelCore/Network/ZelService.h"
#include "ns/Timer.h"
#include "ui/ViewController.h"

class UserInfoVIewController : public ns::Object, public ZelServiceDelegate {
    ZEL_OBJECT(UserInfoVIewController, ns::Object)
public:
    static std::shared_ptr<UserInfoVIewController> sharedUserInfoController();

    void willShowUserInfoFromController(const std::shared_ptr<ui::ViewController>& controller);
    // Remembered weakly: the screen the step would show over.
    std::shared_ptr<ui::ViewController> fromController() const { return from_.lock(); }
    bool checked() const { return checked_; }

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

private:
    void checkFirstUse();

    std::weak_ptr<ui::ViewController> from_;
    bool checked_ = false;
    std::shared_ptr<ns::Timer> timer_;
};
