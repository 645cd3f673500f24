// Date formatting and parsing with "yyyy-MM-dd HH:mm:ss" over 10,000 dates:
// with one formatter, with a new formatter per call (as the program's
// one-shot helpers do), and with the ICU formatter cache defeated.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "ns/DateFormatter.h"

namespace bench_dates {

constexpr int kDates = 10000;
constexpr const char* kPattern = "yyyy-MM-dd HH:mm:ss";

std::vector<ns::Date> dates() {
    std::vector<ns::Date> out;
    out.reserve(kDates);
    // 2016-05-10 onwards, 37 minutes and 13 seconds apart.
    for (int i = 0; i < kDates; ++i) out.push_back(ns::Date(484540245.0 + i * 2233.0));
    return out;
}

std::vector<std::string> texts() {
    std::vector<std::string> out;
    ns::DateFormatter f(kPattern);
    for (ns::Date d : dates()) out.push_back(f.stringFromDate(d));
    return out;
}

void perDate(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kDates);
    state.counters["per_date"] = benchmark::Counter(static_cast<double>(state.iterations()) * kDates,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_FormatOneFormatter(benchmark::State& state) {
    const auto input = dates();
    ns::DateFormatter f(kPattern);
    for (auto _ : state) {
        for (ns::Date d : input) benchmark::DoNotOptimize(f.stringFromDate(d));
    }
    perDate(state);
}
BENCHMARK(BM_FormatOneFormatter)->Unit(benchmark::kMillisecond);

void BM_FormatNewFormatterEachCall(benchmark::State& state) {
    const auto input = dates();
    for (auto _ : state) {
        for (ns::Date d : input) benchmark::DoNotOptimize(ns::formatDate(d, kPattern));
    }
    perDate(state);
}
BENCHMARK(BM_FormatNewFormatterEachCall)->Unit(benchmark::kMillisecond);

void BM_ParseOneFormatter(benchmark::State& state) {
    const auto input = texts();
    ns::DateFormatter f(kPattern);
    for (auto _ : state) {
        for (const auto& t : input) benchmark::DoNotOptimize(f.dateFromString(t));
    }
    perDate(state);
}
BENCHMARK(BM_ParseOneFormatter)->Unit(benchmark::kMillisecond);

void BM_ParseNewFormatterEachCall(benchmark::State& state) {
    const auto input = texts();
    for (auto _ : state) {
        for (const auto& t : input) benchmark::DoNotOptimize(ns::parseDate(t, kPattern));
    }
    perDate(state);
}
BENCHMARK(BM_ParseNewFormatterEachCall)->Unit(benchmark::kMillisecond);

// More distinct patterns than the per-thread cache keeps, so every call builds an ICU formatter:
// what each call would cost without the cache.
void BM_FormatCacheMiss(benchmark::State& state) {
    const auto input = dates();
    std::vector<std::string> patterns;
    for (int i = 0; i < 100; ++i) patterns.push_back(std::string(kPattern) + " '" + std::to_string(i) + "'");
    std::size_t next = 0;
    for (auto _ : state) {
        for (ns::Date d : input) {
            benchmark::DoNotOptimize(ns::formatDate(d, patterns[next]));
            next = (next + 1) % patterns.size();
        }
    }
    perDate(state);
}
BENCHMARK(BM_FormatCacheMiss)->Unit(benchmark::kMillisecond);

}  // namespace bench_dates

BENCHMARK_MAIN();
