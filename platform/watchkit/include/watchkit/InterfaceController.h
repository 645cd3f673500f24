#pragma once
// WKInterfaceController: one screen of the watch app. The watch creates it
// from its scene (init builds the scene's objects and connects the outlets
// before a subclass's own init goes on), wakes it with a context, and
// activates and deactivates it as it comes into view and leaves it; only the
// screen in view is active, and none while the watch app is not shown.
//
// Presented sets: presentControllerWithNames:contexts: shows a page set over
// the presenter (the pages are created and woken at once; the page that last
// asked becomeCurrentPage in its wake-up opens, else the first); the set's
// title is its close control; dismissController closes the presentation the
// screen belongs to.
//
// Hand-off: updateUserActivity:userInfo:webpageURL: gives the screen an
// activity, which the watch advertises while the screen is active.
//
// Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ns/Error.h"
#include "ns/Object.h"
#include "ns/Value.h"
#include "ui/LocalNotification.h"
#include "watchkit/InterfaceObjects.h"

namespace watchkit {

class Watch;

struct UserActivity {
    std::string type;
    ns::Value userInfo;
    std::string webpageURL;
};

struct MenuItem {
    std::string imageName;
    std::string title;
    std::function<void()> action;
};

class InterfaceController : public ns::Object {
    ZEL_OBJECT(InterfaceController, ns::Object)
public:
    // Builds the scene of the controller's class; subclasses call it first.
    void init() override;

    virtual void awakeWithContext(const ns::Value& context) { (void)context; }
    virtual void willActivate() {}
    virtual void didDeactivate() {}

    // A table's row was tapped.
    virtual void tableDidSelectRowAtIndex(InterfaceTable& table, long rowIndex) {
        (void)table;
        (void)rowIndex;
    }

    // The watch app opened from a glance's hand-off: the name of a screen to
    // show over the first one (empty: none) and its context.
    virtual std::string actionForUserActivity(const ns::Value& userInfo, ns::Value& context) {
        (void)userInfo;
        (void)context;
        return {};
    }
    virtual void handleUserActivity(const ns::Value& userInfo) { (void)userInfo; }
    // A notification's action chose to open the watch app.
    virtual void handleActionWithIdentifierForLocalNotification(const std::string& identifier,
                                                               const ui::LocalNotification& notification) {
        (void)identifier;
        (void)notification;
    }
    virtual void handleActionWithIdentifierForRemoteNotification(const std::string& identifier,
                                                                const ns::Value& payload) {
        (void)identifier;
        (void)payload;
    }

    void becomeCurrentPage();
    void presentControllerWithNames(const std::vector<std::string>& names, const std::vector<ns::Value>& contexts);
    void presentControllerWithName(const std::string& name, const ns::Value& context);
    void dismissController();
    void setTitle(const std::string& title);
    const std::string& title() const { return title_; }

    void updateUserActivity(const std::string& type, const ns::Value& userInfo, const std::string& webpageURL = {});
    void invalidateUserActivity();
    const std::optional<UserActivity>& userActivity() const { return activity_; }

    // openParentApplication:reply: (the phone program's answer, or the error
    // at once when no phone program is running), on the main run loop.
    static void openParentApplication(const ns::Value& userInfo, std::function<void(ns::Value reply)> reply,
                                      std::function<void(const ns::Error& error)> failure = {});

    // The force-press menu.
    void addMenuItem(const std::string& imageName, const std::string& title, std::function<void()> action);
    void clearAllMenuItems() { menu_.clear(); }
    const std::vector<MenuItem>& menuItems() const { return menu_; }

    // The screen's objects.
    const InterfaceGroupPtr& rootGroup() const { return root_; }
    bool isActive() const { return active_; }
    // Told when the title or the activity changes.
    void setChangeHandler(std::function<void()> handler) { changed_ = std::move(handler); }

private:
    friend class Watch;
    InterfaceGroupPtr root_;
    std::string title_;
    std::optional<UserActivity> activity_;
    std::vector<MenuItem> menu_;
    std::function<void()> changed_;
    bool active_ = false;
    bool wantsCurrentPage_ = false;
};

using InterfaceControllerPtr = std::shared_ptr<InterfaceController>;

enum class NotificationInterfaceType { Default, Custom };

// WKUserNotificationInterfaceController: a notification scene; its entry
// fills it from the notice and calls the completion with the interface to show.
class UserNotificationInterfaceController : public InterfaceController {
    ZEL_OBJECT(UserNotificationInterfaceController, InterfaceController)
public:
    using Completion = std::function<void(NotificationInterfaceType)>;
    virtual void didReceiveLocalNotification(const ui::LocalNotification& notification, const Completion& completion) {
        (void)notification;
        if (completion) completion(NotificationInterfaceType::Default);
    }
    virtual void didReceiveRemoteNotification(const ns::Value& payload, const Completion& completion) {
        (void)payload;
        if (completion) completion(NotificationInterfaceType::Default);
    }

    // The notice being shown: its category, and the push payload or the local notification.
    const std::string& notificationCategory() const { return category_; }
    const ns::Value& remotePayload() const { return payload_; }
    const std::shared_ptr<ui::LocalNotification>& localNotification() const { return local_; }

private:
    friend class Watch;
    std::string category_;
    ns::Value payload_;
    std::shared_ptr<ui::LocalNotification> local_;
};

}  // namespace watchkit
