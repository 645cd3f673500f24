// A full trip sync (the 176 reply the trips list and the home page hand the
// travel data manager) of n future trips into a fresh home, with the
// calendar import on and granted: the trips stored in the activity table,
// copied to the app group, each put in the calendar and marked in the user
// defaults. Wall time, as the main thread waits for the disk; the home is
// under /tmp, on the machine's disk.
//
//   BM_TripSync/n        the whole reply handled
//   BM_CalendarImport/n  the calendar step alone (the trips' events and marks)
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "ScratchHome.h"
#include "SyncReplies.h"
#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "app/AppClasses.h"
#include "app/journey/TravelDataManager.h"
#include "app/storage/DbHelper.h"
#include "ek/EventStore.h"
#include "ns/Clock.h"
#include "ns/Date.h"

namespace bench_sync_detail {

// n trips still to fly, one a day from 2026-07-01, as the server sends them.
ns::Value reply(int n) {
    ns::Value trips = ns::Value::emptyArray();
    const ns::Date first = ns::Date::dateWithTimeIntervalSince1970(1782864000);  // 2026-07-01 in Beijing
    for (int i = 0; i < n; ++i)
        trips.append(journey_testing::trip(
            1000 + i, "999-" + std::to_string(2100000000 + i), "CA" + std::to_string(1000 + i % 9000),
            private_::stringWithDate(first.dateByAddingTimeInterval(86400.0 * i), "yyyy-MM-dd"), "08:30", "10:40"));
    return journey_testing::syncReply(trips);
}

// A fresh home with the trip table, the import on and the calendar granted.
std::unique_ptr<bench::ScratchHome> freshHome() {
    auto home = std::make_unique<bench::ScratchHome>();
    DbHelper().copyDatabase(DbHelper::kActivityDB);
    ExtensionDataManager::setGroups("group.ZelvanePro");
    ek::EventStore::setAuthorizationStatus(ek::EntityType::Event, ek::AuthorizationStatus::Authorized);
    TravelDataManager::sharedInstance()->firstTipShown();
    TravelDataManager::saveAutoAddToCalendar(true);
    return home;
}

void BM_TripSync(benchmark::State& state) {
    appRegisterClasses();
    ns::Clock::useVirtualTime(ns::Date::dateWithTimeIntervalSince1970(1782000000));  // June 2026
    const ns::Value sync = reply(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto home = freshHome();
        state.ResumeTiming();
        TravelDataManager::sharedInstance()->handleTravelData(sync);
        state.PauseTiming();
        home.reset();
        state.ResumeTiming();
    }
    state.counters["trips"] = double(state.range(0));
}
BENCHMARK(BM_TripSync)->Arg(7)->Arg(700)->Arg(2800)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_CalendarImport(benchmark::State& state) {
    appRegisterClasses();
    ns::Clock::useVirtualTime(ns::Date::dateWithTimeIntervalSince1970(1782000000));
    const ns::Value trips = reply(int(state.range(0)))["presp"]["pdata"]["ptraveldata"];
    for (auto _ : state) {
        state.PauseTiming();
        auto home = freshHome();
        auto manager = TravelDataManager::sharedInstance();
        manager->hasNewTravel(trips);
        state.ResumeTiming();
        manager->saveEKEvent(ek::EventStore::create());
        state.PauseTiming();
        home.reset();
        state.ResumeTiming();
    }
    state.counters["trips"] = double(state.range(0));
}
BENCHMARK(BM_CalendarImport)->Arg(7)->Arg(700)->Arg(2800)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace bench_sync_detail

BENCHMARK_MAIN();
