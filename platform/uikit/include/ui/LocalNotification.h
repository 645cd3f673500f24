#pragma once
// UILocalNotification: a notice the program schedules for itself
// (Application::scheduleLocalNotification). Its fields are read when it
// fires; change them before scheduling.

#include <memory>
#include <optional>
#include <string>

#include "ns/Date.h"
#include "ns/Object.h"
#include "ns/Value.h"

namespace ui {

class LocalNotification : public ns::Object {
    ZEL_OBJECT(LocalNotification, ns::Object)
public:
    // None: fires at once.
    std::optional<ns::Date> fireDate;
    std::string alertTitle;
    std::string alertBody;
    // The category's identifier: which actions it offers.
    std::string category;
    std::string soundName;
    // Shown on the program's icon when it fires outside the program; 0 leaves the badge.
    long applicationIconBadgeNumber = 0;
    ns::Value userInfo;
};

using LocalNotificationPtr = std::shared_ptr<LocalNotification>;

}  // namespace ui
