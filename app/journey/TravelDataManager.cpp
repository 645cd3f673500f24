/*
 * Syncs the traveller's trips into local storage and turns them into calendar events. A reply
 * passes through storeReply, which checks and stores it, and then hasNewTravel fills addTravels_
 * with candidates. calendarStep decides between asking the user, importing and doing nothing, and
 * saveEKEvent writes the events and marks them in the user defaults so they are not imported
 * twice. Journeys already stored join the same path through addActivityToCalendar, while
 * addEventFromDB works from database rows with marks of its own. travleIsUpdating_ keeps
 * updateTravelEvent from starting a second sync and is cleared when the service finishes, fails or
 * is cancelled.
 */
#include "app/journey/TravelDataManager.h"

#include <algorithm>
#include <cstdio>

#include "ZelCore/Categories/NSDate+private.h"
#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/ActivityInfo.h"
#include "ZelCore/Models/ServerReply.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "app/journey/Activity.h"
#include "app/journey/JourneyLayout.h"
#include "app/services/EKEventStore+zel.h"
#include "app/services/UIDevice+systemVersions.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/ActivityHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ns/Dispatch.h"
#include "ns/Log.h"
#include "ns/Singleton.h"
#include "ns/String.h"
#include "ns/StringFormat.h"
#include "ns/UserDefaults.h"

ZEL_DEFINE_CLASS(TravelDataManager)

namespace travel_data_detail {

// Used twice: it addresses the request in syncApi, and the service callbacks compare it to ignore
// replies that belong to other services.
constexpr long kSyncService = 176;
constexpr const char* kTimePattern = "yyyy-MM-dd HH:mm";
constexpr const char* kDeniedMessage = "未来行程自动导入日历，需要您到设置->隐私->日历->云翼行记中打开设置";

std::shared_ptr<ns::UserDefaults> defaults() { return ns::UserDefaults::standardUserDefaults(); }

using journey_layout::text;

// Terminals follow their city directly, so an empty one simply disappears: city, "T2", "-", city.
// The times are the local ones as given, without conversion.
std::string title(const std::string& flightNo, const std::string& dept, const std::string& deptTerm,
                  const std::string& dest, const std::string& destTerm, const std::string& std_,
                  const std::string& sta) {
    return "乘坐" + flightNo + " " + dept + deptTerm + "-" + dest + destTerm + " 当地时间" + std_ + "-" + sta +
           "［云翼行记］ ";
}

void showImportedAlert() { UIAlertViewUtil::showAlertViewWithTitle("您的行程已经导入日历", std::nullopt, {}, "确定"); }

// The events saved for an import reach the calendar together, or none does.
bool commit(ek::EventStore& store) {
    ns::ErrorPtr error;
    if (store.commit(&error)) return true;
    ns::logWarning("calendar: events not saved: %s\n", error ? error->localizedDescription().c_str() : "");
    return false;
}

}  // namespace travel_data_detail

std::shared_ptr<TravelDataManager> TravelDataManager::sharedInstance() {
    auto m = ns::sharedInstance<TravelDataManager>([] { return TravelDataManager::create(); });
    // Each fetch of the instance clears isFromHome_. A value set by updateTravelEvent therefore
    // lasts only until someone next calls sharedInstance, and callers that need it must keep the
    // pointer they have.
    m->isFromHome_ = false;
    return m;
}

ns::Value TravelDataManager::syncApi() {
    return ns::Value::dictionary(
        {{"API", ns::Value(travel_data_detail::kSyncService)}, {"APIKey", ns::Value("API_MYJOURNEY_SYNC")}});
}

ns::Value TravelDataManager::syncParameters() {
    // storeReply saves the server's historyflag under this same key, so the last value received
    // goes out with the next request. Before any was stored, "0" is sent.
    auto flag = travel_data_detail::defaults()->objectForKey(kHistoryFlagKey);
    return ns::Value::dictionary(
        {{"rtimestamp", ns::Value(static_cast<long long>(ActivityHelper().getMaxModifyTime()))},
         {"hisTravelNeedFlag", ns::Value(flag.isNil() ? std::string("0") : flag.stringValue())},
         {"userAuthenFlag", ns::Value(1)}});
}

void TravelDataManager::syncFlight() {
    ZelRequestHandler::invoke(syncApi(), syncParameters(), self<TravelDataManager>(), 0);
}

bool TravelDataManager::storeReply(const ns::Value& reply) {
    using travel_data_detail::defaults;
    // Only a reply that succeeds with its data, and names each trip it
    // brings by its id, tells of the trips.
    const ServerReply r(reply);
    // All checks come before the first write, so a rejected reply leaves the store, the history
    // flag and needAuthentication_ as they were.
    if (!r.succeeded()) return false;
    const ns::Value& data = r.success();
    const ns::Value& trips = data["ptraveldata"];
    const auto named = [](const ns::Value& trip) { return trip.isDictionary() && trip["pid"].isNumber(); };
    // A missing list is accepted, since the reply may still carry flags or statistics. One trip
    // without a numeric pid rejects the whole reply.
    if (trips.exists() && (!trips.isArray() || !std::all_of(trips.asArray().begin(), trips.asArray().end(), named)))
        return false;
    // Only the string "1" counts. A forced reply with an empty list deletes nothing, because
    // hasTrips is required as well.
    const bool forced = data["enforceflag"].isString() && data["enforceflag"].asString() == "1";
    const ns::Value& history = data["historyflag"];
    if (history.exists()) {
        defaults()->setObject(history, kHistoryFlagKey);
        defaults()->synchronize();
    }
    const bool hasTrips = trips.isArray() && trips.count() > 0;
    // A complete list empties the store first, then the extensions get the new
    // trips: emptying afterwards would leave the widget and the watch with none.
    if (hasTrips && forced) LocalDataManager::deleteAllTravels();
    if (systemVersions::support70LaterSDK()) ExtensionDataManager::saveTripData(data);
    if (hasTrips) LocalDataManager::saveTravelInfo(trips);
    if (data["ptripstat"].isDictionary()) LocalDataManager::saveTripStat(data["ptripstat"]);
    needAuthentication_ = data["userAuthenConfig"].intValue() == 1;
    return true;
}

// The result is that of the calendar step: true while the first tip is unanswered or when calendar
// access is denied, false in other cases, even after an import. A reply that was not stored, one
// that asks for authentication and one handled in home mode stop before the calendar.
bool TravelDataManager::handleTravelData(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded() || !storeReply(reply)) return false;
    if (needAuthentication_ || isFromHome_) return false;
    const ns::Value& trips = r.success()["ptraveldata"];
    return AddScheduleToCalendar(trips.isArray() ? trips : ns::Value::emptyArray());
}

// Stores the reply and leaves the calendar alone. The result is false whether or not the storing
// worked.
bool TravelDataManager::handleHomeTravelData(const ns::Value& reply) {
    storeReply(reply);
    return false;
}

void TravelDataManager::updateTravelEvent(const ns::Value& trip) {
    if (travleIsUpdating_) return;
    // A trip is known by its ticket number and coupon together. One that is already stored needs
    // no sync.
    if (ActivityHelper().activityIsExist(travel_data_detail::text(trip["pflytknum"]), trip["pcoupon"].intValue()))
        return;
    // Set before the request goes out, so that a callback arriving at once clears it and is not
    // overwritten afterwards.
    travleIsUpdating_ = true;
    syncFlight();
}

void TravelDataManager::updateTravelEvent(const ns::Value& trip, bool fromHome) {
    isFromHome_ = fromHome;
    if (travleIsUpdating_) return;
    if (ActivityHelper().activityIsExist(travel_data_detail::text(trip["pflytknum"]), trip["pcoupon"].intValue()))
        return;
    travleIsUpdating_ = true;
    if (!isFromHome_) return;
    // The single trip is wrapped in an array to reuse hasNewTravel, then imported without waiting
    // for a sync. The first tip is not offered on this path: with the import switched off nothing
    // happens.
    if (hasNewTravel(ns::Value::array({trip})) && autoAddToCalendar()) importByPermission();
}

// ---- calendar ----

bool TravelDataManager::autoAddToCalendar() { return travel_data_detail::defaults()->boolForKey(kAutoAddKey); }

void TravelDataManager::saveAutoAddToCalendar(bool on) {
    travel_data_detail::defaults()->setBool(on, kAutoAddKey);
    travel_data_detail::defaults()->synchronize();
}

std::string TravelDataManager::firstTipKey() const {
    auto user = LocalDataManager::getActiveUser();
    // The answer to the tip is kept per user name; without an active user the bare prefix serves
    // as the key. The import switch and the alert mark use keys without a user.
    return std::string(kFirstTipKeyPrefix) + (user && user->userName ? *user->userName : std::string());
}

bool TravelDataManager::needShowFirstTip() const {
    // A key that was never written reads as 0, so a new user counts as not yet asked.
    return travel_data_detail::defaults()->integerForKey(firstTipKey()) == 0;
}

void TravelDataManager::firstTipShown() {
    travel_data_detail::defaults()->setInteger(1, firstTipKey());
    travel_data_detail::defaults()->synchronize();
}

std::string TravelDataManager::endText(const std::string& date, const std::string& depTime,
                                       const std::string& arrTime) {
    // Comparing text works because "HH:mm" with leading zeros sorts by time. 08:00 to 10:15 stays
    // on the same day; 23:30 to 01:20 ends on the next one, and so does an arrival equal to the
    // departure.
    if (arrTime > depTime) return date + " " + arrTime;
    auto day = private_::dateWithString(date, "yyyy-MM-dd");
    // An unreadable date leaves the day empty, and the result is just a space and the time.
    const std::string next = day ? private_::stringWithDate(day->dateByAddingTimeInterval(86400), "yyyy-MM-dd") : "";
    return next + " " + arrTime;
}

// Both candidate builders fill these two fields alike, so a trip imported by one route is
// recognised on the other. The same flight on another day, or with another departure time, gets a
// key of its own.
std::string TravelDataManager::eventKey(const ns::Value& candidate) {
    return travel_data_detail::text(candidate["pflynum"]) + travel_data_detail::text(candidate["startTime"]);
}

bool TravelDataManager::hasNewTravel(const ns::Value& trips) {
    using travel_data_detail::text;
    // The list is rebuilt on each call and replaces the earlier candidates. True means only that
    // there are candidates: trips already in the calendar are sifted out later, in saveEKEvent.
    addTravels_ = ns::Value::emptyArray();
    for (const ns::Value& trip : trips.asArray()) {
        if (trip["location"].intValue() != 1) continue;
        const std::string date = text(trip["pflydate"]), dep = text(trip["pflybegtime"]),
                          arr = text(trip["pflyendtime"]);
        ns::Value c = ns::Value::dictionary(
            {{"startTime", ns::Value(date + " " + dep)},
             {"endTime", ns::Value(endText(date, dep, arr))},
             {"title", ns::Value(travel_data_detail::title(text(trip["pflynum"]), text(trip["pbegcity"]),
                                                           text(trip["pflybegterm"]), text(trip["pendcity"]),
                                                           text(trip["pflyendterm"]), dep, arr))},
             {"pflynum", ns::Value(text(trip["pflynum"]))}});
        if (trip["pflytknum"].exists()) c.set("pflytknum", trip["pflytknum"]);
        if (trip["pcoupon"].exists()) c.set("pcoupon", trip["pcoupon"]);
        addTravels_.append(std::move(c));
    }
    return addTravels_.count() > 0;
}

bool TravelDataManager::hasNewActivity(const std::vector<std::shared_ptr<ActivityInfo>>& journeys) {
    using travel_data_detail::text;
    // Builds the same dictionary shape as hasNewTravel, so the rest of the import need not know
    // the source. Null entries are passed over.
    addTravels_ = ns::Value::emptyArray();
    for (const auto& j : journeys) {
        if (!j) continue;
        const std::string date = text(j->deptFlightDate()), dep = text(j->std()), arr = text(j->sta());
        ns::Value c = ns::Value::dictionary(
            {{"startTime", ns::Value(date + " " + dep)},
             {"endTime", ns::Value(endText(date, dep, arr))},
             {"title",
              ns::Value(travel_data_detail::title(text(j->flightNo()), text(j->deptCityName()), text(j->deptTerminal()),
                                                  text(j->destCityName()), text(j->destTerminal()), dep, arr))},
             {"pflynum", ns::Value(text(j->flightNo()))},
             {"pflytknum", ns::Value(text(j->tktNo()))}});
        if (j->coupon().exists()) c.set("pcoupon", j->coupon());
        addTravels_.append(std::move(c));
    }
    return addTravels_.count() > 0;
}

bool TravelDataManager::calendarStep(bool hasCandidates) {
    if (!hasCandidates) return false;
    // With the import already on there is nothing to ask.
    if (needShowFirstTip() && !autoAddToCalendar()) {
        // The alert is put up once, and the mark for that is separate from the answer. Until the
        // user answers, later calls still return true but show nothing.
        if (travel_data_detail::defaults()->integerForKey(kEventAlertKey) != 1) {
            auto alert = UIAlertViewUtil::showAlertViewWithTitle(
                std::nullopt, "一键开启行程导入日历功能，开启后方便提醒您安排行程",
                std::weak_ptr<ui::AlertViewDelegate>(self<TravelDataManager>()), "取消", {"确定"});
            // alertViewClickedButtonAtIndex acts only on this tag; without it the user's answer
            // would be ignored.
            if (alert) alert->setTag(kFirstTipAlertTag);
            travel_data_detail::defaults()->setInteger(1, kEventAlertKey);
            travel_data_detail::defaults()->synchronize();
        }
        return true;
    }
    if (!autoAddToCalendar()) return false;
    return importByPermission();
}

bool TravelDataManager::AddScheduleToCalendar(const ns::Value& trips) { return calendarStep(hasNewTravel(trips)); }

bool TravelDataManager::addActivityToCalendar(const std::vector<std::shared_ptr<ActivityInfo>>& journeys) {
    return calendarStep(hasNewActivity(journeys));
}

bool TravelDataManager::importByPermission() {
    // The numbers follow EventKit's authorization status: 3 authorized, 2 denied, 0 not
    // determined, and 1, restricted, falls to the default and stays silent. For 0 the method
    // returns before the user has answered, and the import follows in the callback.
    switch (zel::zelAuthorizationStatusForEntityType(0)) {
        case 3:
            addEvent();
            return false;
        case 2:
            UIAlertViewUtil::showAlertViewWithTitle("提示", travel_data_detail::kDeniedMessage, {}, "确定");
            return true;
        case 0:
            requestAccessThenImport(false);
            return false;
        default:
            return false;
    }
}

void TravelDataManager::requestAccessThenImport(bool confirm) {
    auto store = ek::EventStore::create();
    std::weak_ptr<TravelDataManager> weak = self<TravelDataManager>();
    // The list as it is now: a later reply rebuilds addTravels.
    ns::Value candidates = addTravels_;
    // The callback holds the store, so it lives until the user answers, and the events are saved
    // through the very store that was granted access. The manager is held weakly and may be gone
    // by then. The work moves to the main queue because EventKit may answer on another one.
    store->requestAccessToEntityType(ek::EntityType::Event,
                                     [weak, store, candidates, confirm](bool granted, const ns::ErrorPtr&) {
                                         if (!granted) return;
                                         ns::dispatchAsync(ns::mainQueue(), [weak, store, candidates, confirm] {
                                             auto me = weak.lock();
                                             if (!me) return;
                                             // Said only of trips that reached the calendar.
                                             const int saved = me->saveEKEvent(store, candidates);
                                             if (confirm && saved > 0) travel_data_detail::showImportedAlert();
                                         });
                                     });
}

void TravelDataManager::addEvent() { saveEKEvent(ek::EventStore::create(), addTravels_); }

// Only builds the event; saving and committing are left to the caller. The alarm's offset counts
// from the start date.
ek::EventPtr TravelDataManager::makeEvent(const ek::EventStorePtr& store, const std::string& title,
                                          const std::string& start, const std::string& end) const {
    auto startDate = private_::dateWithString(start, travel_data_detail::kTimePattern);
    auto endDate = private_::dateWithString(end, travel_data_detail::kTimePattern);
    // A trip without usable times would land at "now": better not at all.
    if (!startDate || !endDate) return nullptr;
    auto ev = std::make_shared<ek::Event>();
    ev->title = title;
    ev->startDate = *startDate;
    ev->endDate = *endDate;
    ev->allDay = false;
    ev->alarms.push_back(ek::Alarm::alarmWithRelativeOffset(kAlarmOffset));
    ev->calendar = store->defaultCalendarForNewEvents();
    ev->notes = std::string(kEventNotes);
    ev->URL = std::string(kEventURL);
    return ev;
}

int TravelDataManager::saveEKEvent(const ek::EventStorePtr& store, const ns::Value& candidates) {
    using travel_data_detail::text;
    auto d = travel_data_detail::defaults();
    ns::Value marks = ns::Value::emptyDictionary();
    for (const ns::Value& c : candidates.asArray()) {
        const std::string key = eventKey(c);
        // Skips a trip marked by an earlier import as well as a second one with the same key in
        // this list, since the defaults do not know the current batch yet.
        if (d->integerForKey(key) == 1 || marks.asDictionary().contains(key)) continue;
        auto ev = makeEvent(store, text(c["title"]), text(c["startTime"]), text(c["endTime"]));
        if (!ev) {
            ns::logDebug("calendar: skipped a trip without usable times (%s)\n", ns::escapedForLog(key).c_str());
            continue;
        }
        ns::ErrorPtr error;
        // The false keeps the event pending until the commit below. A failure drops this trip
        // alone and the loop goes on.
        if (!store->saveEvent(ev, ek::Span::ThisEvent, false, &error)) {
            ns::logWarning("calendar: event not saved: %s\n", error ? error->localizedDescription().c_str() : "");
            continue;
        }
        marks.set(key, ns::Value(1));
    }
    // A failed commit writes no marks, so these trips are tried again next time. Of five
    // candidates with one imported before and one without times, three are marked and the result
    // is 3.
    if (marks.count() == 0 || !travel_data_detail::commit(*store)) return 0;
    // One write of the marks, once their events are on the disk.
    d->setValuesForKeysWithDictionary(marks);
    d->synchronize();
    return int(marks.count());
}

int TravelDataManager::addEventFromDB() {
    ActivityHelper helper;
    auto rows = helper.queryNeedAddEvent();
    if (!rows) return 0;
    auto store = ek::EventStore::create();
    // These pointers refer to the objects held by rows, which must outlive the transaction below.
    std::vector<const Activity*> saved;
    for (const auto& row : *rows) {
        // An airport code without a known name leaves an empty place in the title; the trip is
        // still imported.
        const std::string dept = LocalDataManager::getAirportNameByCode(row->startPlace).value_or("");
        const std::string dest = LocalDataManager::getAirportNameByCode(row->endPlace).value_or("");
        const std::string title = "乘坐" + row->flightNo + " " + dept + "-" + dest + " 当地时间" + row->depTime + "-" +
                                  row->arrTime + "［云翼行记］ ";
        auto ev = makeEvent(store, title, row->flightDate + " " + row->depTime,
                            endText(row->flightDate, row->depTime, row->arrTime));
        if (ev && store->saveEvent(ev, ek::Span::ThisEvent, false)) saved.push_back(row.get());
    }
    if (saved.empty() || !travel_data_detail::commit(*store)) return 0;
    // Here the mark is a database flag per ticket and coupon, not an entry in the defaults. It is
    // set after the commit, so a failed commit leaves the rows waiting for another try.
    helper.inTransaction(
        DbHelper::kActivityDB,
        [&] {
            for (const auto* row : saved) helper.updateCalEventToYes(row->tktNum, row->couponID);
        },
        "calendar: the trips' marks were not stored");
    return int(saved.size());
}

void TravelDataManager::alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) {
    if (alert.tag() != kFirstTipAlertTag) return;
    // Recorded for either answer, so this user is not asked again.
    firstTipShown();
    // Index 0 is the cancel button and 1 the confirming one.
    if (index != 1) {
        saveAutoAddToCalendar(false);
        UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, "下次可以在设置中开启此功能", {}, "确定");
        return;
    }
    // The switch stays on even if the system prompt is then refused; a later import finds access
    // denied and shows the hint about the settings.
    saveAutoAddToCalendar(true);
    requestAccessThenImport(true);
}

// ---- request delegate ----

void TravelDataManager::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    if (!service || service->serviceType() != travel_data_detail::kSyncService) return;
    // The calendar result is dropped here. The flag is cleared next whether or not the reply could
    // be stored, otherwise updateTravelEvent would ignore later trips.
    handleTravelData(service->data());
    travleIsUpdating_ = false;
}

void TravelDataManager::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) {
    if (!service || service->serviceType() != travel_data_detail::kSyncService) return;
    ns::logDebug("API_MYJOURNEY_SYNC Failure\n");
    travleIsUpdating_ = false;
}

void TravelDataManager::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    if (!service || service->serviceType() != travel_data_detail::kSyncService) return;
    travleIsUpdating_ = false;
}
