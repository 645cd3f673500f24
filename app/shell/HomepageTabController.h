#pragma once
// The root of the program's screens: the tab bar controller at the bottom of
// the root stack (the navigation controller the routers push onto). It
// carries cannotBeBack like the stacked screens, so the back rule treats it
// as one of them.

#include <memory>

#include "ui/TabBarController.h"

class HomepageTabController : public ui::TabBarController {
    ZEL_OBJECT(HomepageTabController, ui::TabBarController)
public:
    // The one instance, made on first use.
    static std::shared_ptr<HomepageTabController> sharedHomepage();

    // Presents the full-screen login screen from the root stack.
    virtual void doLogin();

    bool cannotBeBack() const { return cannotBeBack_; }
    void setCannotBeBack(bool v) { cannotBeBack_ = v; }

private:
    bool cannotBeBack_ = false;
};

using HomepageTabControllerPtr = std::shared_ptr<HomepageTabController>;
