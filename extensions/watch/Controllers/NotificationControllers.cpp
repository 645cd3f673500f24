/*
 * Fills the notice screens' labels and reports when a screen is ready. A flight notice arrives
 * locally, with its fields in userInfo, or remotely, with them under "s"; both ways meet in one
 * fill, which asks the subclass for the wording of the flight line and for the key of the airport.
 * The default screen has handlers of its own for its single line. The completion is called after
 * the labels are set, and with Custom even when the notice held nothing usable.
 */
#include "extensions/watch/Controllers/NotificationControllers.h"

#include <cstdio>

#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ns/Log.h"

ZEL_DEFINE_CLASS(BaseNotificationController)
ZEL_DEFINE_CLASS(FlightNotificationController)
ZEL_DEFINE_CLASS(IssueNotificationController)
ZEL_DEFINE_CLASS(CheckinNotificationController)
ZEL_DEFINE_CLASS(CheckinSuccessNotificationController)
ZEL_DEFINE_CLASS(DelayedNotificationController)
ZEL_DEFINE_CLASS(ArrivedNotificationController)
ZEL_DEFINE_CLASS(DefaultNotificationController)

namespace notification_controllers_detail {

// A missing value fills the line with an empty text.
std::string filled(const std::string& format, const std::string& first, const std::string& second = {}) {
    // Puts first at the first "%@" and second at the one left after it: "%@已于%@到达" with "ZV101"
    // and "12:30" gives "ZV101已于12:30到达". A format with a single "%@" has none left for the second
    // search, so second is dropped.
    std::string out = format;
    const auto at = out.find("%@");
    if (at != std::string::npos) out.replace(at, 2, first);
    const auto next = out.find("%@");
    if (next != std::string::npos) out.replace(next, 2, second);
    return out;
}

}  // namespace notification_controllers_detail

void BaseNotificationController::init() {
    UserNotificationInterfaceController::init();
    ExtensionDataManager::setGroups("group.ZelvanePro");
}

// Anything but a dictionary leaves the labels with the text they had. airportKey() and
// flightLine() are virtual, so this one body serves each flight screen, and any outlet may be
// unconnected.
void FlightNotificationController::fill(const ns::Value& fields) {
    if (!fields.isDictionary()) return;
    if (airportLabel) airportLabel->setText(fields[airportKey()].stringValue());
    if (timeLabel) timeLabel->setText(fields["fd"].stringValue());
    if (flightInfoLabel) flightInfoLabel->setText(flightLine(fields));
}

void FlightNotificationController::didReceiveLocalNotification(const ui::LocalNotification& notification,
                                                               const Completion& completion) {
    fill(notification.userInfo);
    if (completion) completion(watchkit::NotificationInterfaceType::Custom);
}

void FlightNotificationController::didReceiveRemoteNotification(const ns::Value& payload,
                                                                const Completion& completion) {
    // The flight fields sit one level down in a remote payload. Without an "s" dictionary fill
    // changes nothing, and the completion still runs.
    fill(payload["s"]);
    if (completion) completion(watchkit::NotificationInterfaceType::Custom);
}

std::string IssueNotificationController::flightLine(const ns::Value& f) const {
    return notification_controllers_detail::filled("航班%@已出票成功", f["fn"].stringValue());
}

std::string CheckinNotificationController::flightLine(const ns::Value& f) const {
    return notification_controllers_detail::filled("%@可以办理值机", f["fn"].stringValue());
}

void CheckinNotificationController::willActivate() { ns::logDebug("%s will activate\n", description().c_str()); }

void CheckinNotificationController::didDeactivate() {
    ns::logDebug("%s did deactivate\n", description().c_str());
}

std::string CheckinSuccessNotificationController::flightLine(const ns::Value& f) const {
    return notification_controllers_detail::filled("航班%@已值机成功", f["fn"].stringValue());
}

std::string DelayedNotificationController::flightLine(const ns::Value& f) const {
    return notification_controllers_detail::filled("航班%@已经延误", f["fn"].stringValue());
}

void DelayedNotificationController::willActivate() { ns::logDebug("%s will activate\n", description().c_str()); }

void DelayedNotificationController::didDeactivate() {
    ns::logDebug("%s did deactivate\n", description().c_str());
}

// The one wording with two values: flight number first, then the "atd" time, in the order of the
// placeholders.
std::string ArrivedNotificationController::flightLine(const ns::Value& f) const {
    return notification_controllers_detail::filled("%@已于%@到达", f["fn"].stringValue(), f["atd"].stringValue());
}

void DefaultNotificationController::didReceiveLocalNotification(const ui::LocalNotification& notification,
                                                                const Completion& completion) {
    // An empty title would blank the line, so the label then keeps its present text.
    if (infoLabel && !notification.alertTitle.empty()) infoLabel->setText(notification.alertTitle);
    if (completion) completion(watchkit::NotificationInterfaceType::Custom);
}

void DefaultNotificationController::didReceiveRemoteNotification(const ns::Value& payload,
                                                                 const Completion& completion) {
    // Only a string is taken; a missing "t" or one of another type leaves the label alone.
    if (infoLabel && payload["t"].isString()) infoLabel->setText(payload["t"].asString());
    if (completion) completion(watchkit::NotificationInterfaceType::Custom);
}
