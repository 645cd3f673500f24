#include "ek/EventStore.h"

#include <fcntl.h>
#include <libical/ical.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "ns/Dispatch.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/Singleton.h"
#include "ns/UUID.h"

namespace ek {
namespace eventstore_detail {

// A singleton, so that every test starts undecided.
struct Permissions {
    std::atomic<AuthorizationStatus> status[2] = {AuthorizationStatus::NotDetermined,
                                                  AuthorizationStatus::NotDetermined};
    std::atomic<bool> answer{true};
};
std::shared_ptr<Permissions> permissions() {
    return ns::sharedInstance<Permissions>([] { return std::make_shared<Permissions>(); });
}
std::atomic<AuthorizationStatus>& slot(const std::shared_ptr<Permissions>& p, EntityType type) {
    return p->status[type == EntityType::Reminder ? 1 : 0];
}

constexpr const char* kDefaultCalendarId = "default";
constexpr const char* kDefaultCalendarTitle = "日历";

ns::ErrorPtr makeError(long code, const char* text) { return std::make_shared<ns::Error>(kErrorDomain, code, text); }

void setError(ns::ErrorPtr* out, long code, const char* text) {
    if (out) *out = makeError(code, text);
}

icaltimetype toIcal(ns::Date date, bool allDay) {
    const auto t = static_cast<time_t>(std::floor(date.timeIntervalSince1970()));
    return icaltime_from_timet_with_zone(t, allDay ? 1 : 0, icaltimezone_get_utc_timezone());
}

ns::Date fromIcal(icaltimetype t) {
    return ns::Date::dateWithTimeIntervalSince1970(
        double(icaltime_as_timet_with_zone(t, icaltimezone_get_utc_timezone())));
}

// A VCALENDAR holding the one event, as text.
std::string icalText(const Event& event) {
    icalcomponent* cal = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(cal, icalproperty_new_version("2.0"));
    icalcomponent_add_property(cal, icalproperty_new_prodid("-//Zelvane//Calendar//ZH"));
    icalcomponent* ev = icalcomponent_new(ICAL_VEVENT_COMPONENT);
    icalcomponent_add_property(ev, icalproperty_new_uid(event.eventIdentifier.c_str()));
    icalcomponent_add_property(ev, icalproperty_new_dtstamp(toIcal(ns::Date::now(), false)));
    icalcomponent_add_property(ev, icalproperty_new_summary(event.title.c_str()));
    icalcomponent_add_property(ev, icalproperty_new_dtstart(toIcal(event.startDate, event.allDay)));
    icalcomponent_add_property(ev, icalproperty_new_dtend(toIcal(event.endDate, event.allDay)));
    if (event.notes) icalcomponent_add_property(ev, icalproperty_new_description(event.notes->c_str()));
    if (event.URL) icalcomponent_add_property(ev, icalproperty_new_url(event.URL->c_str()));
    for (const Alarm& alarm : event.alarms) {
        icalcomponent* a = icalcomponent_new(ICAL_VALARM_COMPONENT);
        icalcomponent_add_property(a, icalproperty_new_action(ICAL_ACTION_DISPLAY));
        icaltriggertype trigger{};
        trigger.time = icaltime_null_time();
        trigger.duration = icaldurationtype_from_int(static_cast<int>(alarm.relativeOffset));
        icalcomponent_add_property(a, icalproperty_new_trigger(trigger));
        icalcomponent_add_property(a, icalproperty_new_description(event.title.c_str()));
        icalcomponent_add_component(ev, a);
    }
    icalcomponent_add_component(cal, ev);
    char* text = icalcomponent_as_ical_string_r(cal);
    std::string out = text ? text : "";
    std::free(text);
    icalcomponent_free(cal);
    return out;
}

EventPtr parseEvent(const std::string& text, const CalendarPtr& calendar) {
    icalcomponent* cal = icalparser_parse_string(text.c_str());
    if (!cal) return nullptr;
    EventPtr out;
    icalcomponent* ev = icalcomponent_isa(cal) == ICAL_VEVENT_COMPONENT
                            ? cal
                            : icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT);
    if (ev) {
        out = std::make_shared<Event>();
        out->calendar = calendar;
        if (const char* uid = icalcomponent_get_uid(ev)) out->eventIdentifier = uid;
        if (const char* s = icalcomponent_get_summary(ev)) out->title = s;
        const icaltimetype start = icalcomponent_get_dtstart(ev);
        out->allDay = start.is_date != 0;
        out->startDate = fromIcal(start);
        out->endDate = fromIcal(icalcomponent_get_dtend(ev));
        if (const char* d = icalcomponent_get_description(ev)) out->notes = std::string(d);
        if (icalproperty* p = icalcomponent_get_first_property(ev, ICAL_URL_PROPERTY))
            if (const char* u = icalproperty_get_url(p)) out->URL = std::string(u);
        for (icalcomponent* a = icalcomponent_get_first_component(ev, ICAL_VALARM_COMPONENT); a;
             a = icalcomponent_get_next_component(ev, ICAL_VALARM_COMPONENT))
            if (icalproperty* t = icalcomponent_get_first_property(a, ICAL_TRIGGER_PROPERTY))
                out->alarms.push_back(Alarm{double(icaldurationtype_as_int(icalproperty_get_trigger(t).duration))});
    }
    icalcomponent_free(cal);
    return out;
}

std::string eventPath(const Calendar& calendar, const std::string& identifier) {
    return ns::pathByAppending(EventStore::calendarDirectory(calendar), identifier + ".ics");
}

// An event's file of a commit, written under a temporary name beside its place.
struct Staged {
    std::string temp, path;
};

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

bool stage(const std::string& text, const std::string& path, std::vector<Staged>& staged) {
    std::string temp = path + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text) && ::fchmod(fd, 0644) == 0;
    // The disk starts on this file while the next ones are written.
    if (ok) ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    staged.push_back({std::move(temp), path});
    return true;
}

bool syncPath(const std::string& path, bool directory) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (directory ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    const bool ok = (directory ? ::fsync(fd) : ::fdatasync(fd)) == 0;
    ::close(fd);
    return ok;
}

}  // namespace eventstore_detail

AuthorizationStatus EventStore::authorizationStatusForEntityType(EntityType type) {
    return eventstore_detail::slot(eventstore_detail::permissions(), type).load();
}

void EventStore::setAuthorizationStatus(EntityType type, AuthorizationStatus status) {
    eventstore_detail::slot(eventstore_detail::permissions(), type).store(status);
}

void EventStore::setAccessAnswer(bool granted) { eventstore_detail::permissions()->answer.store(granted); }

void EventStore::requestAccessToEntityType(EntityType type, AccessCompletion completion) {
    ns::dispatchAsync(ns::globalQueue(), [type, completion = std::move(completion)] {
        using namespace eventstore_detail;
        auto p = permissions();
        AuthorizationStatus expected = AuthorizationStatus::NotDetermined;
        const AuthorizationStatus answer =
            p->answer.load() ? AuthorizationStatus::Authorized : AuthorizationStatus::Denied;
        slot(p, type).compare_exchange_strong(expected, answer);
        const bool granted = slot(p, type).load() == AuthorizationStatus::Authorized;
        if (completion) completion(granted, granted ? nullptr : makeError(kErrorAccessDenied, "access denied"));
    });
}

CalendarPtr EventStore::defaultCalendarForNewEvents() const {
    static const CalendarPtr calendar = std::make_shared<const Calendar>(
        Calendar{eventstore_detail::kDefaultCalendarId, eventstore_detail::kDefaultCalendarTitle});
    return calendar;
}

std::string EventStore::calendarDirectory(const Calendar& calendar) {
    return ns::pathByAppending(ns::pathByAppending(ns::libraryDirectory(), "Calendars"), calendar.calendarIdentifier);
}

bool EventStore::saveEvent(const EventPtr& event, Span, bool commit, ns::ErrorPtr* error) {
    using namespace eventstore_detail;
    if (!event) return false;
    if (authorizationStatusForEntityType(EntityType::Event) != AuthorizationStatus::Authorized) {
        setError(error, kErrorAccessDenied, "access denied");
        return false;
    }
    if (event->endDate.timeIntervalSinceDate(event->startDate) < 0) {
        setError(error, kErrorDatesInverted, "the end date is before the start date");
        return false;
    }
    if (!event->calendar) event->calendar = defaultCalendarForNewEvents();
    if (event->eventIdentifier.empty()) event->eventIdentifier = ns::UUID::create().UUIDString();
    uncommitted_.push_back(event);
    return !commit || this->commit(error);
}

bool EventStore::commit(ns::ErrorPtr* error) {
    using namespace eventstore_detail;
    std::vector<EventPtr> events;
    events.swap(uncommitted_);
    std::vector<Staged> staged;
    staged.reserve(events.size());
    std::vector<std::string> dirs;
    auto fail = [&](std::size_t from) {
        for (std::size_t i = from; i < staged.size(); ++i) ::unlink(staged[i].temp.c_str());
        setError(error, kErrorWriteFailed, "the events could not be written");
        return false;
    };
    auto fm = ns::FileManager::defaultManager();
    for (const EventPtr& event : events) {
        const std::string dir = calendarDirectory(*event->calendar);
        if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) {
            if (!fm->createDirectoryAtPath(dir, true)) return fail(0);
            dirs.push_back(dir);
        }
        if (!stage(icalText(*event), eventPath(*event->calendar, event->eventIdentifier), staged)) return fail(0);
    }
    for (const Staged& file : staged)
        if (!syncPath(file.temp, false)) return fail(0);
    for (std::size_t i = 0; i < staged.size(); ++i)
        if (::rename(staged[i].temp.c_str(), staged[i].path.c_str()) != 0) return fail(i);
    for (const std::string& dir : dirs) syncPath(dir, true);
    return true;
}

bool EventStore::removeEvent(const EventPtr& event, Span, ns::ErrorPtr* error) {
    using namespace eventstore_detail;
    if (!event || !event->calendar || event->eventIdentifier.empty()) {
        setError(error, kErrorNoCalendar, "the event was never saved");
        return false;
    }
    if (!ns::FileManager::defaultManager()->removeItemAtPath(eventPath(*event->calendar, event->eventIdentifier))) {
        setError(error, kErrorWriteFailed, "the event could not be removed");
        return false;
    }
    return true;
}

std::vector<EventPtr> EventStore::eventsInCalendar(const Calendar& calendar) const {
    using namespace eventstore_detail;
    std::vector<EventPtr> out;
    auto fm = ns::FileManager::defaultManager();
    const std::string dir = calendarDirectory(calendar);
    auto names = fm->contentsOfDirectoryAtPath(dir);
    if (!names) return out;
    auto shared = std::make_shared<const Calendar>(calendar);
    for (const std::string& name : *names) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".ics") != 0) continue;
        auto text = fm->readString(ns::pathByAppending(dir, name));
        if (!text) continue;
        if (auto ev = parseEvent(*text, shared)) out.push_back(std::move(ev));
    }
    std::stable_sort(out.begin(), out.end(), [](const EventPtr& a, const EventPtr& b) {
        return a->startDate.timeIntervalSinceDate(b->startDate) < 0;
    });
    return out;
}

}  // namespace ek
