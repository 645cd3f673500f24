#pragma once
// The root of the program's screens: the tab bar controller at the bottom of
// the root stack (the navigation controller the routers push onto), with
// five tabs from the page table: home, flight status, tool box, messages,
// account. A tab whose screen is not registered shows a placeholder with the
// tab's title, so the positions never shift (index 1 is flight status,
// index 4 the account centre). It carries cannotBeBack like the stacked
// screens, so the back rule treats it as one of them.

#include <array>
#include <memory>

#include "ui/NavigationController.h"
#include "ui/TabBarController.h"

class NavControllerDelegate;

class HomepageTabController : public ui::TabBarController, public ui::TabBarControllerDelegate {
    ZEL_OBJECT(HomepageTabController, ui::TabBarController)
public:
    static constexpr const char* kTitle = "云翼行记";

    struct Tab {
        const char* pageId;
        const char* title;
        const char* image;
        const char* selectedImage;
    };
    static constexpr std::array<Tab, 5> kTabs{{
        {"000000", "当前行程", "tab_mytrip_unselected", "tab_mytrip_selected"},
        {"106001", "航班动态", "tab_flightstatus_unselected", "tab_flightstatus_selected"},
        {"000001", "工具箱", "tab_toolbox_unselected", "tab_toolbox_selected"},
        {"190000", "消息", "tab_message_unselected", "tab_message_selected"},
        {"110001", "我的", "tab_account_unselected", "tab_account_selected"},
    }};

    // The one instance, made on first use.
    static std::shared_ptr<HomepageTabController> sharedHomepage();
    // The root stack's delegate (the zoom transition), kept for the process.
    static std::shared_ptr<NavControllerDelegate> sharedNavigationDelegate();

    // Builds the tabs and the look.
    void init() override;

    // Presents the full-screen login screen from the root stack.
    virtual void doLogin();
    // The tab's screen, or null out of range.
    ui::ViewControllerPtr getControllerAtIndex(std::size_t index) const;

    // The bar above the tabs shows the bar buttons of the screen about to be
    // selected; a screen that sets the bar itself when it appears overrides them.
    std::optional<bool> tabBarControllerShouldSelectViewController(ui::TabBarController& tab,
                                                                   const ui::ViewControllerPtr& vc) override;
    // Shows the selected tab's title on the bar above the tabs.
    void tabBarControllerDidSelectViewController(ui::TabBarController& tab, const ui::ViewControllerPtr& vc) override;

    bool cannotBeBack() const { return cannotBeBack_; }
    void setCannotBeBack(bool v) { cannotBeBack_ = v; }

private:
    bool cannotBeBack_ = false;
};

using HomepageTabControllerPtr = std::shared_ptr<HomepageTabController>;
