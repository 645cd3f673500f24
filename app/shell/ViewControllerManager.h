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
// router that holds a screen back lives as long as whoever opened through it
// (a screen's controllerManager). Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ns/Object.h"
#include "ns/Value.h"
#include "ui/ViewController.h"

class ZelUIViewController;

class ViewControllerManager : public ns::Object {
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
    // names no screen opens nothing.
    void openViewController(const std::string& pageId, const ns::Value& inputData = ns::Value());

    // The held-back screen goes onto the root stack after a successful login;
    // a cancelled login drops it.
    void loginDidSuccess(long functionTag);
    void cancelLogin();

    // Presents the full-screen login screen from the controller, in a
    // navigation controller of its own; null while no login screen is
    // registered.
    ui::ViewControllerPtr showLoginViewControllerFrom(ui::ViewController& controller);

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

private:
    // Shows the login screen for a held-back screen.
    void showLoginForHeldScreen();

    std::string viewControllerClassName_;
    std::string viewControllerID_;
    std::shared_ptr<ZelUIViewController> viewController_;
    ns::Value viewControllerInputData_;
    ns::Value notificationData_;
};

using ViewControllerManagerPtr = std::shared_ptr<ViewControllerManager>;
