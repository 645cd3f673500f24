// The run loop's costs on virtual time: a turn that fires N of N scheduled
// timers (timers are kept in a plain list and scanned each turn), a turn with
// N timers of which none is due, draining posted blocks, and a main-queue
// round trip from a worker thread (real time).

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <vector>

#include "ns/Clock.h"
#include "ns/Dispatch.h"
#include "ns/RunLoop.h"
#include "ns/Timer.h"

namespace bench_runloop {

void BM_FireAllTimers(benchmark::State& state) {
    ns::Clock::useVirtualTime(ns::Date(484560000.0));
    std::vector<std::shared_ptr<ns::Timer>> timers;
    long fired = 0;
    for (int i = 0; i < state.range(0); ++i)
        timers.push_back(ns::Timer::scheduledTimerWithTimeInterval(1, true, [&](ns::Timer&) { ++fired; }));
    for (auto _ : state) ns::Clock::advanceBy(1);
    state.SetItemsProcessed(fired);
    ns::RunLoop::resetMain();
}
BENCHMARK(BM_FireAllTimers)->Arg(10)->Arg(100)->Arg(1000);

void BM_TurnWithIdleTimers(benchmark::State& state) {
    ns::Clock::useVirtualTime(ns::Date(484560000.0));
    std::vector<std::shared_ptr<ns::Timer>> timers;
    for (int i = 0; i < state.range(0); ++i)
        timers.push_back(ns::Timer::scheduledTimerWithTimeInterval(60 + i, false, [](ns::Timer&) {}));
    for (auto _ : state) ns::Clock::advanceBy(0);
    ns::RunLoop::resetMain();
}
BENCHMARK(BM_TurnWithIdleTimers)->Arg(10)->Arg(100)->Arg(1000);

void BM_PostAndDrain(benchmark::State& state) {
    ns::Clock::useVirtualTime(ns::Date(484560000.0));
    long ran = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) ns::RunLoop::main().post([&ran] { ++ran; });
        ns::Clock::advanceBy(0);
    }
    state.SetItemsProcessed(ran);
}
BENCHMARK(BM_PostAndDrain);

void BM_MainQueueRoundTripFromWorker(benchmark::State& state) {
    ns::Clock::useRealTime();
    for (auto _ : state) {
        bool back = false;
        ns::dispatchAsync(ns::globalQueue(), [&back] { ns::dispatchAsync(ns::mainQueue(), [&back] { back = true; }); });
        ns::Clock::runUntil([&] { return back; }, 5);
    }
    ns::resetDispatch();
}
BENCHMARK(BM_MainQueueRoundTripFromWorker)->UseRealTime();

}  // namespace bench_runloop

BENCHMARK_MAIN();
