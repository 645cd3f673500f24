// User-defaults suite: the cost of one write-through change and of one read.
#include <benchmark/benchmark.h>

#include <string>

#include "ns/UserDefaults.h"
#include "ScratchHome.h"

namespace bench_defaults_detail {

// A home of its own, removed at exit.
std::shared_ptr<ns::UserDefaults> freshSuite() {
    static bench::ScratchHome home;
    home.use();
    auto suite = ns::UserDefaults::createWithSuiteName("group.ZelvanePro");
    // A domain of the size the programs keep: a few dozen keys and one larger dictionary.
    ns::Value homeInfo = ns::Value::emptyDictionary();
    for (int i = 0; i < 50; ++i) homeInfo.set("field" + std::to_string(i), ns::Value("航班信息 " + std::to_string(i)));
    suite->setObject(homeInfo, "HomePageInfo");
    for (int i = 0; i < 30; ++i) suite->setObject(ns::Value("value" + std::to_string(i)), "key" + std::to_string(i));
    return suite;
}

void BM_SuiteWrite(benchmark::State& state) {
    auto suite = freshSuite();
    long n = 0;
    for (auto _ : state) {
        ++n;
        suite->setInteger(n, "key" + std::to_string(n % 30));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SuiteWrite)->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_SuiteRead(benchmark::State& state) {
    auto suite = freshSuite();
    long n = 0;
    for (auto _ : state) {
        ++n;
        benchmark::DoNotOptimize(suite->stringForKey("key" + std::to_string(n % 30)));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SuiteRead)->Iterations(10000)->Unit(benchmark::kMicrosecond);

// A read right after another instance (standing in for another process) wrote.
void BM_SuiteReadAfterOtherWrite(benchmark::State& state) {
    auto suite = freshSuite();
    auto other = ns::UserDefaults::createWithSuiteName("group.ZelvanePro");
    long n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        other->setInteger(++n, "key0");
        state.ResumeTiming();
        benchmark::DoNotOptimize(suite->integerForKey("key0"));
    }
}
BENCHMARK(BM_SuiteReadAfterOtherWrite)->Iterations(1000)->Unit(benchmark::kMicrosecond);

}  // namespace bench_defaults_detail

BENCHMARK_MAIN();
