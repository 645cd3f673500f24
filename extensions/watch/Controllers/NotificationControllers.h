/*
 * Splits the work so that a flight screen differs from the others only in small overrides. The
 * base does the set-up in init, the flight class receives a notice and fills the labels, and its
 * subclasses supply the flight line and, for an arrival, another airport key. The default screen
 * hangs directly on the base, since it has no flight fields to read.
 */
#pragma once
// The notice screens: five for the flight and check-in notices (ticket
// issued, check-in open, check-in done, delayed, arrived), each with an
// airport, a time and a flight line taken from the notice itself, and a
// default screen with one line of text.

#include <memory>
#include <string>

#include "watchkit/InterfaceController.h"

class BaseNotificationController : public watchkit::UserNotificationInterfaceController {
    ZEL_OBJECT(BaseNotificationController, watchkit::UserNotificationInterfaceController)
public:
    void init() override;
};

// A flight notice's screen: the lines from the notice's flight fields.
class FlightNotificationController : public BaseNotificationController {
    ZEL_OBJECT(FlightNotificationController, BaseNotificationController)
public:
    // The flight subclasses here inherit both handlers, so a change to them reaches all five
    // screens. Each handler has to end in the completion.
    void didReceiveLocalNotification(const ui::LocalNotification& notification, const Completion& completion) override;
    void didReceiveRemoteNotification(const ns::Value& payload, const Completion& completion) override;

    // The outlets are filled by fill, which checks each one for null first, so a screen may leave
    // some out.
    std::shared_ptr<watchkit::InterfaceLabel> airportLabel;
    std::shared_ptr<watchkit::InterfaceLabel> timeLabel;
    std::shared_ptr<watchkit::InterfaceLabel> flightInfoLabel;
    std::shared_ptr<watchkit::InterfaceGroup> backgroundImageGroup;

protected:
    // The flight line of the fields.
    virtual std::string flightLine(const ns::Value& fields) const {
        (void)fields;
        // A subclass that gives no wording gets an empty flight line, not an error.
        return {};
    }
    // The key in the flight fields whose value goes to airportLabel.
    virtual const char* airportKey() const { return "dept"; }

private:
    // Neither virtual nor open to subclasses: they vary the result through flightLine and
    // airportKey, while the labels and the order stay the same for all.
    void fill(const ns::Value& fields);
};

class IssueNotificationController : public FlightNotificationController {
    ZEL_OBJECT(IssueNotificationController, FlightNotificationController)
protected:
    std::string flightLine(const ns::Value& fields) const override;
};

class CheckinNotificationController : public FlightNotificationController {
    ZEL_OBJECT(CheckinNotificationController, FlightNotificationController)
public:
    void willActivate() override;
    void didDeactivate() override;

protected:
    std::string flightLine(const ns::Value& fields) const override;
};

class CheckinSuccessNotificationController : public FlightNotificationController {
    ZEL_OBJECT(CheckinSuccessNotificationController, FlightNotificationController)
protected:
    std::string flightLine(const ns::Value& fields) const override;
};

class DelayedNotificationController : public FlightNotificationController {
    ZEL_OBJECT(DelayedNotificationController, FlightNotificationController)
public:
    void willActivate() override;
    void didDeactivate() override;

protected:
    std::string flightLine(const ns::Value& fields) const override;
};

class ArrivedNotificationController : public FlightNotificationController {
    ZEL_OBJECT(ArrivedNotificationController, FlightNotificationController)
protected:
    std::string flightLine(const ns::Value& fields) const override;
    // An arrival names the airport reached, so the label reads "dest" in place of "dept".
    const char* airportKey() const override { return "dest"; }
};

class DefaultNotificationController : public BaseNotificationController {
    ZEL_OBJECT(DefaultNotificationController, BaseNotificationController)
public:
    void didReceiveLocalNotification(const ui::LocalNotification& notification, const Completion& completion) override;
    void didReceiveRemoteNotification(const ns::Value& payload, const Completion& completion) override;

    // Set from a local notice's alertTitle or a remote payload's "t"; with neither it keeps the
    // text it had.
    std::shared_ptr<watchkit::InterfaceLabel> infoLabel;
};
