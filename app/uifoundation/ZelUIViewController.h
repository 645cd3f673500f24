#pragma once
// The base of the program's screens: the bar set-up, the standard back
// button and its back rule, the screen background, the own tab container's
// tab bar, the input hand-over of the page router, and default request
// callbacks that show and hide the shared loading overlay.
//
// Screens that take input list their own properties with .input() in their
// ZEL_DEFINE_CLASS; setInputData fills only those, with their declared types.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "app/uifoundation/MotionManager.h"
#include "cg/Geometry.h"
#include "ns/Value.h"
#include "ui/GestureRecognizer.h"
#include "ui/View.h"
#include "ui/ViewController.h"

class ZelTabController;
class ViewControllerManager;

class ZelUIViewController : public ui::ViewController, public ui::GestureRecognizerDelegate, public ZelServiceDelegate {
    ZEL_OBJECT(ZelUIViewController, ui::ViewController)
public:
    static constexpr long kBarPlaceholderTag = 99990001;
    static constexpr double kTabBarHeight = 49;
    static constexpr double kNavigationBarHeight = 44;
    static constexpr double kStatusBarHeight = 20;

    // Made once, under a lock, on first use.
    static std::shared_ptr<cm::MotionManager> sharedMotionManager();

    // Keeps a page router of its own and turns automatic scroll insets off.
    void init() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // Lets the tab container know when its member leaves the stack.
    void didMoveToParentViewController(ui::ViewController* parent) override;

    // The back button's action: pops to the nearest earlier screen that can
    // be gone back to (cannotBeBack NO), else one level.
    virtual void navBackButtonClicked();
    // The back button of a presented screen: dismisses its navigation
    // controller, or the screen itself when it has none.
    virtual void navDismissClicked();

    // The first screen of the stack, from the bottom, of the named class or a
    // subclass; null for no match or a name of no class.
    ui::ViewControllerPtr controllerWithClass(std::string_view className) const;
    // Pops to controllerWithClass(className), or one level when there is none.
    void popToController(std::string_view className, bool animated);

    // Fills the input properties that the screen's own class declares from a
    // dictionary; anything else is ignored, and so is a value of the wrong kind.
    virtual void setInputData(const ns::Value& input);
    // The names of the properties the screen's own class declares.
    std::vector<std::string> getAllProperties() const;

    // ZelServiceDelegate: the loading overlay for styles other than 0, hidden
    // at every end.
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    bool cannotBeBack() const { return cannotBeBack_; }
    virtual void setCannotBeBack(bool v) { cannotBeBack_ = v; }
    bool needLogin() const { return needLogin_; }
    virtual void setNeedLogin(bool v) { needLogin_ = v; }
    const ns::Value& data() const { return data_; }
    virtual void setData(ns::Value v) { data_ = std::move(v); }
    // The own tab container that hosts this screen; it stays alive while
    // one of its members is on a stack.
    const std::shared_ptr<ZelTabController>& zelTabBarController() const { return zelTabBarController_; }
    virtual void setZelTabBarController(std::shared_ptr<ZelTabController> c) { zelTabBarController_ = std::move(c); }
    // Not retained: the view the grow-from-rect transition hides and shows.
    ui::ViewPtr pushView() const { return pushView_.lock(); }
    void setPushView(const ui::ViewPtr& v) { pushView_ = v; }
    const std::shared_ptr<ViewControllerManager>& controllerManager() const { return controllerManager_; }
    void setControllerManager(std::shared_ptr<ViewControllerManager> m) { controllerManager_ = std::move(m); }
    const ui::ViewPtr& tabbar() const { return tabbar_; }
    void setTabbar(ui::ViewPtr v) { tabbar_ = std::move(v); }
    // Window coordinates; a non-empty one makes the pushes from this screen
    // and the pop back to it grow from and shrink into it.
    const cg::Rect& pushInitRect() const { return pushInitRect_; }
    void setPushInitRect(const cg::Rect& r) { pushInitRect_ = r; }

private:
    bool cannotBeBack_ = false;
    bool needLogin_ = false;
    ns::Value data_;
    std::shared_ptr<ZelTabController> zelTabBarController_;
    std::weak_ptr<ui::View> pushView_;
    std::shared_ptr<ViewControllerManager> controllerManager_;
    ui::ViewPtr tabbar_;
    cg::Rect pushInitRect_{};
};

using ZelUIViewControllerPtr = std::shared_ptr<ZelUIViewController>;
