// The fare list's sort on the device (by price and by departure, ascending):
// one sort of 100, 1,000 and 10,000 fares, and a list filled by pages of 20
// up to 1,000 fares, sorted again after each page as the list is.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "ZelCore/Models/TicketInfoModel.h"
#include "app/AppClasses.h"
#include "app/ticket/SearchTicketResultListDataSource.h"
#include "ScratchHome.h"

namespace bench_fares_detail {

using FareList = SearchTicketResultListDataSource::FareList;

// A day's fares: departures all over the day, prices in steps of 10 yuan
// (so many are equal), one in twenty without a price.
FareList fares(int n) {
    FareList out;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t h = std::uint32_t(i) * 2654435761u;  // spread evenly, no generator
        char time[8];
        std::snprintf(time, sizeof time, "%02u:%02u", unsigned(h >> 8) % 24, unsigned(h >> 16) % 60);
        const std::string price = h % 20 == 0 ? "" : std::to_string(400 + (h >> 4) % 200 * 10);
        out.push_back(TicketInfoModel::createWithData(ns::Value::dictionary({{"pflynum", "CA" + std::to_string(1000 + i)},
                                                                             {"pbegtime", time},
                                                                             {"pprice", price},
                                                                             {"stop", "0"},
                                                                             {"paircorpperfix", "CA"}})));
    }
    return out;
}

void setUp() {
    static bench::ScratchHome home;
    static const bool registered = (appRegisterClasses(), true);
    (void)registered;
}

void BM_Sort(benchmark::State& state, const char* key) {
    setUp();
    const FareList list = fares(int(state.range(0)));
    for (auto _ : state) {
        auto sorted = SearchTicketResultListDataSource::sortWithConditionOne(key, 1, list);
        benchmark::DoNotOptimize(sorted);
    }
}
BENCHMARK_CAPTURE(BM_Sort, price, "价格")->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, departure, "时间")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// 50 pages of 20 fares: after each, every fare held is sorted again.
void BM_FillByPages(benchmark::State& state) {
    setUp();
    const FareList all = fares(1000);
    for (auto _ : state) {
        FareList held;
        for (std::size_t at = 0; at < all.size(); at += 20) {
            held.insert(held.end(), all.begin() + long(at), all.begin() + long(at) + 20);
            auto shown = SearchTicketResultListDataSource::sortWithConditionOne("价格", 1, held);
            benchmark::DoNotOptimize(shown);
        }
    }
}
BENCHMARK(BM_FillByPages)->Unit(benchmark::kMillisecond);

}  // namespace bench_fares_detail

BENCHMARK_MAIN();
