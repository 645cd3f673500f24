// Local notifications and the actions of notification categories.
#include <algorithm>

#include "ns/RunLoop.h"
#include "ns/Timer.h"
#include "ui/Application.h"
#include "ui/RemoteNotifications.h"

ZEL_DEFINE_CLASS_NAMED(ui::LocalNotification, "UILocalNotification")

namespace ui {

// Gives the actions of the first registered category whose identifier equals the given one; later
// categories with the same identifier are not looked at. Without notification settings, with an
// empty category or with no match the result is empty, so the callers' loops simply find no
// action.
std::vector<std::shared_ptr<UserNotificationAction>> Application::actionsForCategory(const std::string& category,
                                                                                     bool minimalContext) const {
    if (!notificationSettings_ || category.empty()) return {};
    for (const auto& object : notificationSettings_->categories) {
        auto c = std::dynamic_pointer_cast<UserNotificationCategory>(object);
        if (c && c->identifier == category)
            return c->actionsForContext(minimalContext ? UserNotificationActionContext::Minimal
                                                       : UserNotificationActionContext::Default);
    }
    return {};
}

// Delivery goes through a timer even when it is due at once. A missing fire date or one already
// past gives a delay of 0: a date 5 seconds ago yields max(0, -5) = 0.
void Application::scheduleLocalNotification(const LocalNotificationPtr& notification) {
    if (!notification) return;
    cancelLocalNotification(notification);  // scheduling it again moves it
    const double delay = notification->fireDate ? std::max(0.0, notification->fireDate->timeIntervalSinceNow()) : 0.0;
    // The timer's closure holds weak references because the application keeps the timer in
    // scheduled_; a strong one would form a cycle. The scheduled_ entry is what keeps the
    // notification available until the timer fires.
    std::weak_ptr<Application> weak = self<Application>();
    std::weak_ptr<LocalNotification> weakNotification = notification;
    auto timer = ns::Timer::timerWithTimeInterval(delay, false, [weak, weakNotification](ns::Timer&) {
        auto app = weak.lock();
        auto n = weakNotification.lock();
        if (!app || !n) return;
        // The entry goes before the delegate is called, so a delegate that schedules the same
        // notification again keeps its new entry.
        std::erase_if(app->scheduled_, [&](const Scheduled& s) { return s.notification == n; });
        app->fireLocalNotification(n);
    });
    ns::RunLoop::main().addTimer(timer, ns::RunLoop::kCommonModes);
    scheduled_.push_back({notification, timer});
}

void Application::presentLocalNotificationNow(const LocalNotificationPtr& notification) {
    if (notification) fireLocalNotification(notification);
}

// Entries match by pointer, not by content, and a notification that is not scheduled is ignored.
// The timer was also handed to the run loop, so it is invalidated before its entry is dropped. The
// cast relies on scheduleLocalNotification storing an ns::Timer there.
void Application::cancelLocalNotification(const LocalNotificationPtr& notification) {
    std::erase_if(scheduled_, [&](const Scheduled& s) {
        if (s.notification != notification) return false;
        std::static_pointer_cast<ns::Timer>(s.timer)->invalidate();
        return true;
    });
}

void Application::cancelAllLocalNotifications() {
    for (const auto& s : scheduled_) std::static_pointer_cast<ns::Timer>(s.timer)->invalidate();
    scheduled_.clear();
}

std::vector<LocalNotificationPtr> Application::scheduledLocalNotifications() const {
    std::vector<LocalNotificationPtr> out;
    for (const auto& s : scheduled_) out.push_back(s.notification);
    return out;
}

// An active application hands the notification to its delegate and records nothing. Otherwise the
// allowed types decide: with only Badge allowed and a number of 3, badge_ becomes 3 but delivered_
// is unchanged, so openLocalNotification will not find it. A number of 0 leaves the badge as it
// was.
void Application::fireLocalNotification(const LocalNotificationPtr& notification) {
    const auto keep = self<Application>();
    if (applicationState() == ApplicationState::Active) {
        if (auto d = delegate()) d->applicationDidReceiveLocalNotification(*this, *notification);
        return;
    }
    // Outside the program only what the user allowed shows.
    const UserNotificationType allowed =
        notificationSettings_ ? notificationSettings_->types : UserNotificationTypeNone;
    if ((allowed & UserNotificationTypeBadge) && notification->applicationIconBadgeNumber != 0)
        badge_ = notification->applicationIconBadgeNumber;
    if ((allowed & UserNotificationTypeAlert) && !notification->alertBody.empty()) delivered_.push_back(notification);
}

void Application::runNotificationAction(const UserNotificationAction& action,
                                        const std::function<void()>& callDelegate) {
    const bool foreground = action.activationMode == UserNotificationActivationMode::Foreground;
    // A foreground action enters the foreground before the delegate runs and becomes active after
    // it. Other activation modes leave the application state alone.
    if (foreground && applicationState() == ApplicationState::Background) enterForeground();
    callDelegate();
    if (foreground && applicationState() != ApplicationState::Active) becomeActive();
}

// Opens a notification found in delivered_; an empty action identifier means the notification
// itself was chosen. An unknown action returns false and leaves it delivered.
bool Application::openLocalNotification(const LocalNotificationPtr& notification, const std::string& actionIdentifier) {
    const auto keep = self<Application>();
    auto it = std::find(delivered_.begin(), delivered_.end(), notification);
    if (it == delivered_.end()) return false;
    if (actionIdentifier.empty()) {
        delivered_.erase(it);
        if (applicationState() == ApplicationState::Background) enterForeground();
        if (auto d = delegate()) d->applicationDidReceiveLocalNotification(*this, *notification);
        if (applicationState() != ApplicationState::Active) becomeActive();
        return true;
    }
    for (const auto& action : actionsForCategory(notification->category)) {
        if (action->identifier != actionIdentifier) continue;
        // Erased before the delegate runs, since a callback that changes delivered_ could
        // invalidate the iterator.
        delivered_.erase(it);
        runNotificationAction(*action, [&] {
            if (auto d = delegate())
                d->applicationHandleActionWithIdentifierForLocalNotification(*this, actionIdentifier, *notification,
                                                                             [] {});
        });
        return true;
    }
    return false;
}

// Takes the category from the payload and, unlike the local variant, does not consult delivered_.
bool Application::performRemoteNotificationAction(const ns::Value& userInfo, const std::string& actionIdentifier) {
    const auto keep = self<Application>();
    for (const auto& action : actionsForCategory(userInfo["aps"]["category"].stringValue())) {
        if (action->identifier != actionIdentifier) continue;
        runNotificationAction(*action, [&] {
            if (auto d = delegate())
                d->applicationHandleActionWithIdentifierForRemoteNotification(*this, actionIdentifier, userInfo, [] {});
        });
        return true;
    }
    return false;
}

}  // namespace ui
