#pragma once
// EKEventStore and its events. Permission is the process's own: nothing asks
// a person here, so a request that is not yet decided takes the answer set
// with setAccessAnswer (granted unless told otherwise) and keeps it. Saved
// events are iCalendar files in the sandbox, one per event, under
// Library/Calendars/<calendar id>/.
//
// A save without commit is checked and kept by the store until commit()
// writes every event kept: all of them reach the disk together (each file
// synced after all are written, then put in place, then the folder synced),
// or, when one cannot be written, none is put in place. A store that goes
// away drops what it kept.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ns/Date.h"
#include "ns/Error.h"

namespace ek {

enum class EntityType { Event = 0, Reminder = 1 };

enum class AuthorizationStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

enum class Span { ThisEvent = 0, FutureEvents = 1 };

// Errors of saving, in this domain.
inline constexpr const char* kErrorDomain = "EKErrorDomain";
enum ErrorCode : long { kErrorAccessDenied = 1, kErrorDatesInverted = 2, kErrorWriteFailed = 3, kErrorNoCalendar = 4 };

struct Calendar {
    std::string calendarIdentifier;
    std::string title;
};
using CalendarPtr = std::shared_ptr<const Calendar>;

struct Alarm {
    // Seconds from the event's start; negative is before it.
    double relativeOffset = 0;
    static Alarm alarmWithRelativeOffset(double offset) { return Alarm{offset}; }
};

struct Event {
    std::string eventIdentifier;  // given by the first save
    std::string title;
    ns::Date startDate;
    ns::Date endDate;
    bool allDay = false;
    std::vector<Alarm> alarms;
    std::optional<std::string> notes;
    std::optional<std::string> URL;
    CalendarPtr calendar;
};
using EventPtr = std::shared_ptr<Event>;

class EventStore {
public:
    using AccessCompletion = std::function<void(bool granted, const ns::ErrorPtr& error)>;

    static std::shared_ptr<EventStore> create() { return std::make_shared<EventStore>(); }

    static AuthorizationStatus authorizationStatusForEntityType(EntityType type);
    static void setAuthorizationStatus(EntityType type, AuthorizationStatus status);
    // What an undecided request is answered with (granted by default).
    static void setAccessAnswer(bool granted);

    // Answered on a global queue, never on the caller's turn: an undecided
    // status becomes the access answer; authorised grants; any other refuses.
    void requestAccessToEntityType(EntityType type, AccessCompletion completion);

    // The one calendar of the sandbox.
    CalendarPtr defaultCalendarForNewEvents() const;

    // Writes the event's file (replacing an earlier save of the same event),
    // with the events kept uncommitted. Refused without authorisation, with an
    // end before the start, or when a file cannot be written; error (when
    // given) says which.
    bool saveEvent(const EventPtr& event, Span span, ns::ErrorPtr* error = nullptr) {
        return saveEvent(event, span, true, error);
    }
    // The same; without commit the event is checked, given its identifier and
    // kept for the next commit.
    bool saveEvent(const EventPtr& event, Span span, bool commit, ns::ErrorPtr* error = nullptr);
    // Writes every event kept since the last commit (true when there is none).
    bool commit(ns::ErrorPtr* error = nullptr);
    bool removeEvent(const EventPtr& event, Span span, ns::ErrorPtr* error = nullptr);

    // Every event saved in the calendar, read back from its files, ordered by
    // start; files that do not read are left out.
    std::vector<EventPtr> eventsInCalendar(const Calendar& calendar) const;
    // The folder of a calendar's files.
    static std::string calendarDirectory(const Calendar& calendar);

private:
    std::vector<EventPtr> uncommitted_;
};
using EventStorePtr = std::shared_ptr<EventStore>;

}  // namespace ek
