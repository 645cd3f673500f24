#include "extensions/watch/WatchClasses.h"

#include "extensions/common/ExtensionsCommonClasses.h"
#include "extensions/watch/Controllers/CheckinInterfaceController.h"
#include "extensions/watch/Controllers/FlightInterfaceController.h"
#include "extensions/watch/Controllers/GlanceController.h"
#include "extensions/watch/Controllers/MainInterfaceController.h"
#include "extensions/watch/Controllers/NotificationControllers.h"
#include "extensions/watch/Controllers/PassbookInterfaceController.h"
#include "extensions/watch/Controllers/TripsInterfaceController.h"
#include "extensions/watch/Network/ZelRequestManeger.h"
#include "watchkit/Watch.h"

void watchRegisterClasses() {
    extensionsCommonRegisterClasses();
    watchkit::WatchScreen::classObject();
    ZelBaseInterfaceController::classObject();
    MainInterfaceController::classObject();
    TripsInterfaceController::classObject();
    TripsTableRowType::classObject();
    StatisticsInterfaceController::classObject();
    FlightInterfaceController::classObject();
    PassbookInterfaceController::classObject();
    CheckinInterfaceController::classObject();
    GlanceController::classObject();
    BaseNotificationController::classObject();
    IssueNotificationController::classObject();
    CheckinNotificationController::classObject();
    CheckinSuccessNotificationController::classObject();
    DelayedNotificationController::classObject();
    ArrivedNotificationController::classObject();
    DefaultNotificationController::classObject();
    zelvane_watch::ZelRequestAdapter::classObject();
}
