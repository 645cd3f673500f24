#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ek/EventStore.h"
#include "ns/FileManager.h"
#include "ns/RunLoop.h"

namespace eventstore_test {

ek::EventPtr sampleEvent(const ek::EventStorePtr& store) {
    auto ev = std::make_shared<ek::Event>();
    ev->title = "乘坐CA1501 北京T3-上海T2";
    ev->startDate = ns::Date::dateWithTimeIntervalSince1970(1782900000);
    ev->endDate = ns::Date::dateWithTimeIntervalSince1970(1782908100);
    ev->alarms.push_back(ek::Alarm::alarmWithRelativeOffset(-10800));
    ev->notes = "起飞降落时间为航班计划时间，仅供参考。";
    ev->URL = "zelvanepro://OPENAPP";
    ev->calendar = store->defaultCalendarForNewEvents();
    return ev;
}

TEST(EventStore, AccessIsAnsweredOffTheMainThreadAndKept) {
    ASSERT_EQ(ek::EventStore::authorizationStatusForEntityType(ek::EntityType::Event),
              ek::AuthorizationStatus::NotDetermined);
    auto store = ek::EventStore::create();
    std::atomic<int> answers{0};
    std::atomic<bool> granted{false}, onCaller{true};
    const auto caller = std::this_thread::get_id();
    store->requestAccessToEntityType(ek::EntityType::Event, [&](bool ok, const ns::ErrorPtr&) {
        granted = ok;
        onCaller = std::this_thread::get_id() == caller;
        ++answers;
    });
    ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return answers.load() == 1; }, 5));
    EXPECT_TRUE(granted);
    EXPECT_FALSE(onCaller);
    EXPECT_EQ(ek::EventStore::authorizationStatusForEntityType(ek::EntityType::Event),
              ek::AuthorizationStatus::Authorized);

    // A decided status is not asked again: a denial stays a denial.
    ek::EventStore::setAuthorizationStatus(ek::EntityType::Event, ek::AuthorizationStatus::Denied);
    ek::EventStore::setAccessAnswer(true);
    store->requestAccessToEntityType(ek::EntityType::Event, [&](bool ok, const ns::ErrorPtr& e) {
        granted = ok;
        EXPECT_TRUE(e);
        ++answers;
    });
    ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return answers.load() == 2; }, 5));
    EXPECT_FALSE(granted);
}

TEST(EventStore, SavedEventIsAnIcsFileThatReadsBack) {
    auto store = ek::EventStore::create();
    auto ev = sampleEvent(store);
    ns::ErrorPtr error;
    EXPECT_FALSE(store->saveEvent(ev, ek::Span::ThisEvent, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ek::kErrorAccessDenied);

    ek::EventStore::setAuthorizationStatus(ek::EntityType::Event, ek::AuthorizationStatus::Authorized);
    ASSERT_TRUE(store->saveEvent(ev, ek::Span::ThisEvent, &error));
    ASSERT_FALSE(ev->eventIdentifier.empty());
    const std::string path = ek::EventStore::calendarDirectory(*ev->calendar) + "/" + ev->eventIdentifier + ".ics";
    auto text = ns::FileManager::defaultManager()->readString(path);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("BEGIN:VEVENT"), std::string::npos);
    EXPECT_NE(text->find("BEGIN:VALARM"), std::string::npos);

    auto back = store->eventsInCalendar(*store->defaultCalendarForNewEvents());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->title, ev->title);
    EXPECT_EQ(back[0]->startDate.timeIntervalSince1970(), 1782900000);
    EXPECT_EQ(back[0]->endDate.timeIntervalSince1970(), 1782908100);
    EXPECT_FALSE(back[0]->allDay);
    ASSERT_EQ(back[0]->alarms.size(), 1u);
    EXPECT_EQ(back[0]->alarms[0].relativeOffset, -10800);
    EXPECT_EQ(back[0]->notes, ev->notes);
    EXPECT_EQ(back[0]->URL, ev->URL);

    // Saving again replaces the file; an end before the start is refused.
    ev->title = "改";
    ASSERT_TRUE(store->saveEvent(ev, ek::Span::ThisEvent));
    EXPECT_EQ(store->eventsInCalendar(*ev->calendar).size(), 1u);
    auto bad = sampleEvent(store);
    bad->endDate = bad->startDate.dateByAddingTimeInterval(-60);
    EXPECT_FALSE(store->saveEvent(bad, ek::Span::ThisEvent, &error));
    EXPECT_EQ(error->code(), ek::kErrorDatesInverted);
    EXPECT_TRUE(store->removeEvent(ev, ek::Span::ThisEvent));
    EXPECT_TRUE(store->eventsInCalendar(*ev->calendar).empty());
}

// Saves without commit are checked at once and written by one commit; a
// commit that cannot write one of its events puts none of them in place and
// leaves no temporary file.
TEST(EventStore, SavesWithoutCommitReachTheCalendarTogether) {
    ek::EventStore::setAuthorizationStatus(ek::EntityType::Event, ek::AuthorizationStatus::Authorized);
    auto store = ek::EventStore::create();
    const auto& calendar = *store->defaultCalendarForNewEvents();
    auto files = [&] {
        return ns::FileManager::defaultManager()
            ->contentsOfDirectoryAtPath(ek::EventStore::calendarDirectory(calendar))
            .value_or(std::vector<std::string>{});
    };
    for (const char* title : {"一", "二", "三"}) {
        auto ev = sampleEvent(store);
        ev->title = title;
        ASSERT_TRUE(store->saveEvent(ev, ek::Span::ThisEvent, false));
        EXPECT_FALSE(ev->eventIdentifier.empty());
    }
    auto bad = sampleEvent(store);
    bad->endDate = bad->startDate.dateByAddingTimeInterval(-60);
    ns::ErrorPtr error;
    EXPECT_FALSE(store->saveEvent(bad, ek::Span::ThisEvent, false, &error));
    EXPECT_EQ(error->code(), ek::kErrorDatesInverted);
    EXPECT_TRUE(store->eventsInCalendar(calendar).empty());
    ASSERT_TRUE(store->commit());
    EXPECT_EQ(store->eventsInCalendar(calendar).size(), 3u);
    EXPECT_EQ(files().size(), 3u);
    EXPECT_TRUE(store->commit());  // nothing kept

    // The second of three events has no place to go.
    auto lost = sampleEvent(store);
    lost->eventIdentifier = "no-such-folder/x";
    for (const auto& ev : {sampleEvent(store), lost, sampleEvent(store)})
        ASSERT_TRUE(store->saveEvent(ev, ek::Span::ThisEvent, false));
    EXPECT_FALSE(store->commit(&error));
    EXPECT_EQ(error->code(), ek::kErrorWriteFailed);
    EXPECT_EQ(files().size(), 3u);
    EXPECT_TRUE(store->commit());  // the failed ones are not kept
    EXPECT_EQ(store->eventsInCalendar(calendar).size(), 3u);
}

}  // namespace eventstore_test
