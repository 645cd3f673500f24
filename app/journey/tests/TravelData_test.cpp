/*
 * Drives TravelDataManager with hand-made sync replies and checks what each leaves behind: rows in
 * the trip table, trips shared with the extensions, values in the defaults, calendar events and
 * alerts. Most tests go through handleTravelData; its result is true in the cases here that put up
 * an alert and false in the others checked. Calendar tests first set the auto-add switch, the
 * answer to the first-use question and the access status, since these decide whether an import
 * runs at once, waits or asks. Work that finishes later is awaited by running the clock.
 */
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <map>

#include "JourneyTestSupport.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "app/journey/TravelDataManager.h"
#include "app/storage/ActivityHelper.h"
#include "app/testing/OddReplies.h"
#include "ns/Clock.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ui/AlertView.h"
#include "ui/Testing.h"

namespace travel_data_test {

using journey_testing::JourneyTest;
using journey_testing::syncReply;
using journey_testing::trip;

class TravelData : public JourneyTest {
protected:
    // A failed query counts as 0 rows, the same as an empty table.
    static size_t rows() { return ActivityHelper().queryAll().value_or(ActivityHelper::ActivityList{}).size(); }
    static ns::Value list(std::initializer_list<ns::Value> items) { return ns::Value::array(items); }
    // Gives a null Value when no alert is visible, so isString() on the result tells whether there
    // is one.
    static ns::Value lastAlertMessage() {
        auto alerts = ui::AlertView::visibleAlerts();
        return alerts.empty() ? ns::Value() : ns::Value(alerts.back()->message());
    }
    // Answer the first-use question as if it had been asked before.
    static void questionAnswered() { TravelDataManager::sharedInstance()->firstTipShown(); }
    // How often each file of the folders was put in place (written, or
    // renamed to its name) while f ran.
    template <class F>
    static std::map<std::string, int> filesPlacedWhile(const std::vector<std::string>& folders, F f) {
        std::map<std::string, int> placed;
        // Non-blocking, so the read loop below ends once the queue is drained instead of waiting
        // for further events.
        const int fd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        EXPECT_GE(fd, 0);
        for (const auto& folder : folders)
            EXPECT_GE(inotify_add_watch(fd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE), 0);
        // The watches must stand before f runs, because inotify reports nothing that happened
        // earlier. The events queue up meanwhile and are read afterwards.
        f();
        // Aligned for inotify_event because the bytes are read in place through a cast pointer.
        alignas(inotify_event) char buffer[1 << 16];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                // One read can return several events of different lengths, so the inner loop walks
                // them by offset.
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                // Temporary files are left out, so a file written under a ".tmp-" name and then
                // renamed counts once, by the rename. Events with len 0 carry no name to count.
                if (e->len > 0 && std::string(e->name).find(".tmp-") == std::string::npos) ++placed[e->name];
                // The name follows the fixed header and len includes its padding, so this sum is
                // the start of the next event.
                at += ssize_t(sizeof(inotify_event) + e->len);
            }
        close(fd);
        return placed;
    }
};

// Checks the request before and after a run of replies. The steps share one store, so each row
// count depends on the steps before it and their order matters.
TEST_F(TravelData, SyncRequestAndReplyTable) {
    auto m = TravelDataManager::sharedInstance();
    ns::Value p = TravelDataManager::syncParameters();
    // Nothing is stored yet, so the first request asks from 0 and without the history.
    EXPECT_EQ(p["rtimestamp"].longLongValue(), 0);
    EXPECT_EQ(p["hisTravelNeedFlag"], ns::Value("0"));
    EXPECT_EQ(p["userAuthenFlag"], ns::Value(1));

    // Ended trips: no calendar prompt in the way.
    const ns::Value a = trip(11, "999-11", "CA1501", "2026-07-01", "08:00", "10:10", 0);
    const ns::Value b = trip(12, "999-12", "MU5101", "2026-07-02", "09:00", "11:10", 0);
    const ns::Value c = trip(13, "999-13", "CZ3101", "2026-07-03", "10:00", "12:10", 0);
    struct Step {
        const char* what;
        ns::Value reply;
        size_t rowsAfter;
    } steps[] = {
        {"two trips merge in", syncReply(list({a, b})), 2},
        {"the same trip again is updated, not added", syncReply(list({a})), 2},
        {"a forced reply without trips keeps them", syncReply(ns::Value::emptyArray(), "1"), 2},
        {"a forced reply with trips replaces them", syncReply(list({c}), "1"), 1},
        {"a server error stores nothing",
         ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", ns::Value(10000)},
                                                                 {"pdata", syncReply(list({a}))["presp"]["pdata"]}})}}),
         1},
    };
    for (const Step& s : steps) {
        // None of these replies may put up an alert, the failed one included.
        EXPECT_FALSE(m->handleTravelData(s.reply)) << s.what;
        EXPECT_EQ(rows(), s.rowsAfter) << s.what;
    }
    EXPECT_EQ(defaults()->stringForKey("historyflag"), "1");
    EXPECT_EQ(defaults()->stringForKey("tripamount"), "3");
    EXPECT_EQ(TravelDataManager::syncParameters()["hisTravelNeedFlag"], ns::Value("1"));
    // 13 is the pmodifytime of trip c, the one left after the forced reply; its pstarttime would
    // be 13000.
    EXPECT_EQ(TravelDataManager::syncParameters()["rtimestamp"].longLongValue(), 13);

    // Authentication asked as a string still counts, and skips the calendar.
    TravelDataManager::saveAutoAddToCalendar(true);
    // This trip keeps location 1, unlike the ended ones above, so with the switch on it would
    // otherwise be a candidate for the calendar.
    EXPECT_FALSE(m->handleTravelData(
        syncReply(list({trip(14, "999-14", "HU7601", "2026-07-04", "14:20", "16:35")}), "0", ns::Value("1"))));
    EXPECT_TRUE(m->needAuthentication());
    EXPECT_EQ(eventCount(), 0u);
}

TEST_F(TravelData, ForcedReplyLeavesTheExtensionsTheNewTrips) {
    auto m = TravelDataManager::sharedInstance();
    m->handleTravelData(syncReply(list({trip(21, "999-21", "CA1501", "2026-07-01", "08:00", "10:10")})));
    // Trip 21 must vanish from both places: the extensions and the table hold just 22 and 23
    // afterwards, in the order of the reply.
    m->handleTravelData(syncReply(list({trip(22, "999-22", "HU7601", "2026-07-02", "14:20", "16:35"),
                                        trip(23, "999-23", "MU5101", "2026-07-03", "09:00", "11:10")}),
                                  "1"));
    const ns::Value shared = ExtensionDataManager::getTripData()["ptraveldata"];
    // Asserted, since the next lines index into the array.
    ASSERT_EQ(shared.count(), 2u);
    EXPECT_EQ(shared[0]["pflytknum"], ns::Value("999-22"));
    EXPECT_EQ(shared[1]["pflytknum"], ns::Value("999-23"));
    EXPECT_EQ(rows(), 2u);
}

// A reply without its code or its data, or with trips it does not name,
// tells nothing of the trips: the store and the extensions keep theirs.
TEST_F(TravelData, AReplyThatIsNoSuccessKeepsTheTrips) {
    auto m = TravelDataManager::sharedInstance();
    m->handleTravelData(syncReply(list({trip(31, "999-31", "CA1501", "2026-07-01", "08:00", "10:10")})));
    // Taken before the odd replies, as the state each of them has to leave untouched.
    const ns::Value shared = ExtensionDataManager::getTripData();
    ASSERT_EQ(shared["ptraveldata"].count(), 1u);
    // Built from a forced reply with another trip. Were one accepted, trip 32 would replace 31 and
    // the row count would still be 1, so it takes the comparison with the snapshot to notice it.
    const ns::Value forced = syncReply(list({trip(32, "999-32", "HU7601", "2026-07-02", "14:20", "16:35")}), "1");
    for (const auto& [what, reply] : app_testing::oddReplies(forced)) {
        m->handleTravelData(reply);
        EXPECT_EQ(rows(), 1u) << what;
        EXPECT_EQ(ExtensionDataManager::getTripData(), shared) << what;
    }
}

TEST_F(TravelData, SyncAgainstTheSampleBackend) {
    logIn();
    auto m = TravelDataManager::sharedInstance();
    // A trip the device does not know starts the manager's own sync.
    m->updateTravelEvent(trip(1, "no-such-ticket", "CA1501", "2026-07-01", "08:00", "10:10"));
    // The sync has to be under way as soon as updateTravelEvent returns; otherwise the wait below
    // would end at once and prove nothing.
    ASSERT_TRUE(m->travleIsUpdating());
    ASSERT_TRUE(ns::Clock::runUntil([&] { return !m->travleIsUpdating(); }, 20));
    EXPECT_EQ(rows(), 7u);
    EXPECT_EQ(defaults()->stringForKey("tripamount"), "3");
    // Exactly one request may go out, and it asks from 0 because the table was empty when it was
    // built.
    ASSERT_EQ(posted("API_MYJOURNEY_SYNC").size(), 1u);
    EXPECT_EQ(posted("API_MYJOURNEY_SYNC")[0].envelope["rparams"]["rtimestamp"].longLongValue(), 0);
}

// An arrival that is not later than the departure belongs to the next day. 22:30 to 01:15 ends on
// 2026-07-02, and equal times, 09:00 to 09:00, also count as a day later.
TEST_F(TravelData, EndOfAFlightThatLandsNextDay) {
    struct Case {
        const char* dep;
        const char* arr;
        const char* end;
    } cases[] = {{"08:00", "10:10", "2026-07-01 10:10"},
                 {"22:30", "01:15", "2026-07-02 01:15"},
                 {"09:00", "09:00", "2026-07-02 09:00"}};
    for (const Case& c : cases) EXPECT_EQ(TravelDataManager::endText("2026-07-01", c.dep, c.arr), c.end) << c.dep;
    // A date that cannot be read leaves the day empty. The blank and the arrival time remain, and
    // no day is added although 08:00 is before 09:00.
    EXPECT_EQ(TravelDataManager::endText("--", "09:00", "08:00"), " 08:00");
}

// Follows one trip from the reply to its calendar event, then sends it again by two routes. The
// key in the defaults is what recognises it.
TEST_F(TravelData, ImportSavesEachTripOnceUnderOneKey) {
    questionAnswered();
    TravelDataManager::saveAutoAddToCalendar(true);
    auto m = TravelDataManager::sharedInstance();
    const ns::Value future = trip(31, "999-31", "CA1501", "2026-07-01", "22:30", "01:15");
    // location 0 marks the trip as ended, so it is stored but gets no event; hence the count of 1
    // below.
    const ns::Value ended = trip(32, "999-32", "MU5101", "2026-06-01", "08:00", "10:00", 0);
    EXPECT_FALSE(m->handleTravelData(syncReply(list({future, ended}))));
    ASSERT_EQ(eventCount(), 1u);
    // A store of its own reads the event back, so the checks see what was saved and not what the
    // manager holds.
    auto store = ek::EventStore::create();
    auto ev = store->eventsInCalendar(*store->defaultCalendarForNewEvents())[0];
    EXPECT_EQ(m->addTravels()[0]["title"], ns::Value("乘坐CA1501 北京T3-上海T2 当地时间22:30-01:15［云翼行记］ "));
    // The calendar file keeps the text; its reader drops the trailing blank.
    EXPECT_EQ(ev->title, "乘坐CA1501 北京T3-上海T2 当地时间22:30-01:15［云翼行记］");
    // From 22:30 to 01:15 the next day is 2 h 45 min, 9900 seconds. An end left on the departure
    // day would give a negative length.
    EXPECT_EQ(ev->endDate.timeIntervalSinceDate(ev->startDate), 2 * 3600 + 45 * 60);
    ASSERT_EQ(ev->alarms.size(), 1u);
    // The offset is in seconds relative to the start: -10800 is three hours before departure.
    EXPECT_EQ(ev->alarms[0].relativeOffset, -10800);
    EXPECT_EQ(ev->notes, std::string("起飞降落时间为航班计划时间，仅供参考。"));
    EXPECT_EQ(ev->URL, std::string("zelvanepro://OPENAPP"));
    // The key joins flight number, date, a blank and departure time. It has no ticket or pid in
    // it, which is why the journey list can match a trip from the sync.
    EXPECT_EQ(defaults()->integerForKey("CA15012026-07-01 22:30"), 1);

    // The same trip again, also from the journey list: one key, no second event.
    m->handleTravelData(syncReply(list({future})));
    m->addActivityToCalendar({journey_testing::journey(31, "CA1501", "2026-07-01", "22:30", "01:15", 1)});
    EXPECT_EQ(eventCount(), 1u);
    // A changed departure is a new event.
    m->handleTravelData(syncReply(list({trip(31, "999-31", "CA1501", "2026-07-01", "23:00", "01:15")})));
    EXPECT_EQ(eventCount(), 2u);
}

TEST_F(TravelData, ATripIsMarkedOnlyOnceItsEventWasSaved) {
    questionAnswered();
    TravelDataManager::saveAutoAddToCalendar(true);
    auto m = TravelDataManager::sharedInstance();
    // A file where the calendar's folder should be: every save fails.
    auto fm = ns::FileManager::defaultManager();
    const std::string calendars = ns::pathByAppending(ns::libraryDirectory(), "Calendars");
    // The parent folder must exist before the blocking file can be written into it.
    ASSERT_TRUE(fm->createDirectoryAtPath(ns::libraryDirectory(), true));
    ASSERT_TRUE(fm->writeString("x", calendars, true));
    const ns::Value t = trip(41, "999-41", "HU7601", "2026-07-02", "14:20", "16:35");
    m->handleTravelData(syncReply(list({t})));
    // integerForKey gives 0 for a key that was never set, so the trip stays open for a later try.
    EXPECT_EQ(defaults()->integerForKey("HU76012026-07-02 14:20"), 0);
    EXPECT_EQ(m->addEventFromDB(), 0);
    // The failed import from the table must not mark the row either, or the trip would never be
    // offered again.
    EXPECT_EQ(ActivityHelper().queryNeedAddEvent()->size(), 1u);

    // With the blocking file gone, the same reply succeeds, because no key was left by the failed
    // attempt.
    ASSERT_TRUE(fm->removeItemAtPath(calendars));
    m->handleTravelData(syncReply(list({t})));
    EXPECT_EQ(defaults()->integerForKey("HU76012026-07-02 14:20"), 1);
    EXPECT_EQ(eventCount(), 1u);
    // The stored trip still lacks its CalEvent mark: the import from the table adds it.
    EXPECT_EQ(m->addEventFromDB(), 1);
    EXPECT_TRUE(ActivityHelper().queryNeedAddEvent()->empty());

    // A trip without times is not put at "now".
    m->handleTravelData(syncReply(list({trip(42, "999-42", "CZ3101", "2026-07-03", "", "")})));
    // The count was 1 before the import from the table. That import accounts for the second event,
    // and the trip without times adds none.
    EXPECT_EQ(eventCount(), 2u);
    // With an empty departure the key would end in the blank after the date, so that is the key to
    // look for.
    EXPECT_EQ(defaults()->integerForKey("CZ31012026-07-03 "), 0);
}

// An import writes the defaults as often for five trips as for one, and
// each trip's event once.
TEST_F(TravelData, ASyncOfManyTripsWritesTheDefaultsAsOftenAsASyncOfOne) {
    questionAnswered();
    TravelDataManager::saveAutoAddToCalendar(true);
    auto m = TravelDataManager::sharedInstance();
    // An ended trip goes first, so that what a first sync writes once falls outside the two
    // measured ones. It adds no event.
    m->handleTravelData(syncReply(list({trip(90, "999-90", "MU5101", "2026-06-01", "08:00", "10:00", 0)})));
    auto store = ek::EventStore::create();
    const std::string calendar = ek::EventStore::calendarDirectory(*store->defaultCalendarForNewEvents());
    // A folder must exist to be watched, and no event has been saved so far that would have
    // created it.
    ASSERT_TRUE(ns::FileManager::defaultManager()->createDirectoryAtPath(calendar, true));
    const std::string preferences = ns::preferencesDirectory();
    // inotify reports bare file names, so the folder is cut from the path of the defaults file.
    const std::string defaultsFile = defaults()->path().substr(defaults()->path().rfind('/') + 1);
    auto sync = [&](std::initializer_list<ns::Value> trips) {
        return filesPlacedWhile({preferences, calendar}, [&] { m->handleTravelData(syncReply(list(trips))); });
    };
    const auto one = sync({trip(91, "999-91", "CA1501", "2026-07-01", "08:00", "10:10")});
    // Five trips to import and one ended trip, which must not show up among the calendar files.
    const auto five = sync({trip(92, "999-92", "CA1502", "2026-07-02", "08:00", "10:10"),
                            trip(93, "999-93", "CA1503", "2026-07-03", "08:00", "10:10"),
                            trip(94, "999-94", "CA1504", "2026-07-04", "08:00", "10:10"),
                            trip(95, "999-95", "CA1505", "2026-07-05", "08:00", "10:10"),
                            trip(96, "999-96", "CA1506", "2026-07-06", "08:00", "10:10"),
                            trip(97, "999-97", "MU5102", "2026-06-02", "08:00", "10:00", 0)});
    // Asserted first, because at() throws when the name is absent.
    ASSERT_TRUE(one.count(defaultsFile));
    // Equal counts show that the keys of the five trips are written together, not one by one.
    EXPECT_EQ(five.at(defaultsFile), one.at(defaultsFile));
    std::size_t events = 0;
    // Each event is a file of its own ending in ".ics". The length test keeps size() - 4 from
    // wrapping around on short names.
    for (const auto& [name, times] : five)
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ics") == 0) {
            ++events;
            EXPECT_EQ(times, 1) << name;
        }
    EXPECT_EQ(events, 5u);
    // One event from the single sync and five from the larger one.
    EXPECT_EQ(eventCount(), 6u);
    for (const char* key : {"CA15022026-07-02 08:00", "CA15042026-07-04 08:00", "CA15062026-07-06 08:00"})
        EXPECT_EQ(defaults()->integerForKey(key), 1) << key;
}

// With access undecided and the question not yet answered, the reply brings up the question and
// nothing is imported until the user agrees.
TEST_F(TravelData, FirstUseQuestion) {
    auto m = TravelDataManager::sharedInstance();
    ek::EventStore::setAuthorizationStatus(ek::EntityType::Event, ek::AuthorizationStatus::NotDetermined);
    const ns::Value t = trip(51, "999-51", "CA1501", "2026-07-01", "08:00", "10:10");
    EXPECT_TRUE(m->handleTravelData(syncReply(list({t}))));
    EXPECT_EQ(lastAlertMessage(), ns::Value("一键开启行程导入日历功能，开启后方便提醒您安排行程"));
    EXPECT_EQ(eventCount(), 0u);
    auto alert = ui::AlertView::visibleAlerts().back();
    EXPECT_EQ(alert->tag(), TravelDataManager::kFirstTipAlertTag);
    // "确定": the setting goes on, access is asked, the trips go in.
    alert->clickButtonAtIndex(1);
    EXPECT_TRUE(TravelDataManager::autoAddToCalendar());
    // The answer to the access request arrives later, so the clock has to run before the event can
    // appear.
    ASSERT_TRUE(ns::Clock::runUntil([] { return eventCount() == 1; }, 10));
    // Waits until an alert is visible again after the question has gone. The title then tells that
    // it is the notice of success.
    ASSERT_TRUE(ns::Clock::runUntil([] { return lastAlertMessage().isString(); }, 5));
    EXPECT_EQ(ui::AlertView::visibleAlerts().back()->title(), "您的行程已经导入日历");
    // Once answered, the question must not come back.
    EXPECT_FALSE(m->needShowFirstTip());
}

// Agreeing turns the switch on even when there is nothing to import. The only trip has no times
// and gets no event, so the notice of success would be untrue.
TEST_F(TravelData, NoImportedNoticeWhenNoTripReachedTheCalendar) {
    auto m = TravelDataManager::sharedInstance();
    ek::EventStore::setAuthorizationStatus(ek::EntityType::Event, ek::AuthorizationStatus::NotDetermined);
    EXPECT_TRUE(m->handleTravelData(syncReply(list({trip(52, "999-52", "CZ3101", "2026-07-03", "", "")}))));
    ui::AlertView::visibleAlerts().back()->clickButtonAtIndex(1);
    // Gives a late notice time to appear, since its absence is what is checked.
    ui::testing::advance(1);
    EXPECT_TRUE(TravelDataManager::autoAddToCalendar());
    EXPECT_EQ(eventCount(), 0u);
    for (const auto& alert : ui::AlertView::visibleAlerts()) EXPECT_NE(alert->title(), "您的行程已经导入日历");
}

// The question was never answered here, but the switch is already on, so the import runs straight
// away without asking.
TEST_F(TravelData, NoQuestionWhenTheImportIsAlreadyOn) {
    TravelDataManager::saveAutoAddToCalendar(true);
    auto m = TravelDataManager::sharedInstance();
    EXPECT_FALSE(m->handleTravelData(syncReply(list({trip(61, "999-61", "CA1501", "2026-07-01", "08:00", "10:10")}))));
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_EQ(eventCount(), 1u);
}

// The same trip is sent under three access states. It can still be imported at the end because the
// first two save no event and so leave no key behind.
TEST_F(TravelData, PermissionOutcomes) {
    questionAnswered();
    TravelDataManager::saveAutoAddToCalendar(true);
    auto m = TravelDataManager::sharedInstance();
    const ns::Value t = trip(71, "999-71", "CA1501", "2026-07-01", "08:00", "10:10");
    ek::EventStore::setAuthorizationStatus(ek::EntityType::Event, ek::AuthorizationStatus::Restricted);
    // Restricted access ends the import silently, whereas Denied below points the user to the
    // settings.
    EXPECT_FALSE(m->handleTravelData(syncReply(list({t}))));
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    ek::EventStore::setAuthorizationStatus(ek::EntityType::Event, ek::AuthorizationStatus::Denied);
    EXPECT_TRUE(m->handleTravelData(syncReply(list({t}))));
    EXPECT_EQ(lastAlertMessage(), ns::Value("未来行程自动导入日历，需要您到设置->隐私->日历->云翼行记中打开设置"));
    EXPECT_EQ(eventCount(), 0u);
    // Asked and granted: imported on the main queue after the answer.
    ek::EventStore::setAuthorizationStatus(ek::EntityType::Event, ek::AuthorizationStatus::NotDetermined);
    // The result is false although the import is still to come: the call returns before access is
    // answered, and no alert is up.
    EXPECT_FALSE(m->handleTravelData(syncReply(list({t}))));
    ASSERT_TRUE(ns::Clock::runUntil([] { return eventCount() == 1; }, 10));
}

TEST_F(TravelData, AnImportWaitingForThePermissionSavesTheTripsItWasGiven) {
    questionAnswered();
    TravelDataManager::saveAutoAddToCalendar(true);
    auto m = TravelDataManager::sharedInstance();
    ek::EventStore::setAuthorizationStatus(ek::EntityType::Event, ek::AuthorizationStatus::NotDetermined);
    EXPECT_FALSE(m->handleTravelData(syncReply(list({trip(81, "999-81", "CA1501", "2026-07-01", "08:00", "10:10")}))));
    // The candidates are rebuilt before the answer comes.
    ASSERT_TRUE(m->hasNewTravel(list({trip(82, "999-82", "MU5101", "2026-07-02", "09:00", "11:10")})));
    ASSERT_TRUE(ns::Clock::runUntil([] { return eventCount() == 1; }, 10));
    // The condition never holds, so this simply runs the clock for 0.2 seconds, in which a wrong
    // second event could still turn up.
    ns::Clock::runUntil([] { return false; }, 0.2);
    EXPECT_EQ(eventCount(), 1u);
    EXPECT_EQ(defaults()->integerForKey("CA15012026-07-01 08:00"), 1);
    EXPECT_EQ(defaults()->integerForKey("MU51012026-07-02 09:00"), 0);
}

}  // namespace travel_data_test
