#pragma once
// The page router: turns a six-digit page id into a screen through the page
// table "ViewControllerConfigure.xml" of the bundle, hands the screen its
// input and pushes it onto the root stack, or holds it back until the user
// has logged in when the screen needs a login.
//
// The table is read in full for every look-up: each "id" element whose text
// equals the id exactly names the class in the text of the "classname"
// element that follows it; the last such entry wins. Screens are reached by
// class name through the class registry.
//
// There is no shared router: shareManager makes a new one each time. A
// router that holds a screen back for a login is kept alive until that
// login succeeds or is cancelled, whoever made it. Main thread only.
//
// The login screen belongs to the login subsystem: the gate shows it through
// the login gate it installs (setLoginGate), which makes the router the
// login screen's delegate; without one the screen is only made by name and
// presented.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/login/LoginDelegate.h"
#include "ns/Object.h"
#include "ns/Value.h"
#include "ui/ViewController.h"

class ZelUIViewController;

class ViewControllerManager : public ns::Object, public LoginDelegate {
    ZEL_OBJECT(ViewControllerManager, ns::Object)
public:
    static std::shared_ptr<ViewControllerManager> shareManager();

    // The class the page table names for the id, or null.
    const ns::Class* getViewControllerClass(const std::string& pageId);
    // The class name that a page table (XML text) gives for the id, or
    // nullopt; malformed text gives nullopt.
    static std::optional<std::string> classNameInPageTable(std::string_view xml, std::string_view pageId);

    // Creates the page's screen, gives it the input and pushes it onto the
    // root stack, or holds it for a login first when it needs one. An id that
    // names no screen opens nothing. The airport container presents itself;
    // the web page takes "url", "title" and "suffixNeeded" from the input.
    void openViewController(const std::string& pageId, const ns::Value& inputData = ns::Value());
    // A push message's page: given the notification parameters when it
    // takes them; an empty id opens the message centre.
    void openViewControllerJumpTypeNotificationParam(const std::string& pageId, long jumpType, const ns::Value& params);
    // A stored message's page: given the message record when it takes one.
    void openViewControllerJumpTypeMessage(const std::string& pageId, long jumpType, const ns::ObjectPtr& message);
    // Login gate, then pushed onto the navigation controller (after a login:
    // onto the root stack).
    void pushViewController(const std::shared_ptr<ZelUIViewController>& screen, ui::NavigationController& nav);

    // The held-back screen goes onto the root stack after a successful login;
    // a cancelled login drops it. Either ends the hold.
    void loginDidSuccess(long functionTag) override;
    void cancelLogin() override;
    bool isHoldingForLogin() const { return static_cast<bool>(viewController_); }

    // Presents the full-screen login screen from the controller, in a
    // navigation controller of its own (bar tag 1001); null while no login
    // screen is registered.
    ui::ViewControllerPtr showLoginViewControllerFrom(ui::ViewController& controller);
    // The same over the key window's root controller, without a delegate.
    ui::ViewControllerPtr showLoginViewController();

    // Shows the login screen with the router as its LoginDelegate and returns
    // it (the login subsystem's showLoginWithDelegate). Reset between tests.
    using LoginGate = std::function<ui::ViewControllerPtr(const std::shared_ptr<ViewControllerManager>& delegate)>;
    static void setLoginGate(LoginGate gate);

    // The address a web page opens: with "suffixNeeded" 1 the session id of
    // the logged-in user (else "cid_" and the device id) is appended, once and
    // percent-encoded, and only to an https address of a product host.
    static std::string webPageAddress(const ns::Value& inputData);

    const std::string& viewControllerClassName() const { return viewControllerClassName_; }
    const std::string& viewControllerID() const { return viewControllerID_; }
    const std::shared_ptr<ZelUIViewController>& viewController() const { return viewController_; }
    void setViewController(std::shared_ptr<ZelUIViewController> vc) { viewController_ = std::move(vc); }
    const ns::Value& viewControllerInputData() const { return viewControllerInputData_; }
    void setViewControllerInputData(ns::Value v) { viewControllerInputData_ = std::move(v); }
    const ns::Value& NotificationData() const { return notificationData_; }
    void setNotificationData(ns::Value v) { notificationData_ = std::move(v); }

    // The login screen's class name, found through the class registry.
    static constexpr const char* kLoginScreenClass = "JourneyLoginInViewController";
    // The bar tag of the login screen's navigation controller.
    static constexpr int kLoginBarTag = 1001;
    // The tab container that presents itself instead of being pushed.
    static constexpr const char* kAirportContainerClass = "AirPortTabController";
    static constexpr const char* kMessageCentreClass = "SummaryViewController";
    static constexpr const char* kWebPageId = "200200";

private:
    // Keeps the screen and shows the login screen; the router stays alive
    // until the login ends.
    void holdForLogin(std::shared_ptr<ZelUIViewController> screen);
    void endHold();
    // The page of a push message or a stored message, handed its data; null
    // when nothing is to be pushed (none, the web page or the airport shown).
    std::shared_ptr<ZelUIViewController> messagePage(const std::string& pageId,
                                                     const std::function<void(ZelUIViewController&)>& handOver);
    // The airport container presents itself: true when the instance was one.
    static bool presentIfAirport(const ns::ObjectPtr& instance);

    std::string viewControllerClassName_;
    std::string viewControllerID_;
    std::shared_ptr<ZelUIViewController> viewController_;
    ns::Value viewControllerInputData_;
    ns::Value notificationData_;
};

using ViewControllerManagerPtr = std::shared_ptr<ViewControllerManager>;
