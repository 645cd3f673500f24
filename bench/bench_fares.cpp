// The fare list's sort on the device (by price and by departure, ascending):
// one sort of 100, 1,000 and 10,000 fares, and a list filled by pages of 20
// up to 1,000 fares, sorted again after each page as the list is; and the
// neighbour flights' sort of the records a server sends, in the same order
// and in the order that is the worst for an exchange sort (falling prices).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "ScratchHome.h"
#include "ZelCore/Models/TicketInfoModel.h"
#include "app/AppClasses.h"
#include "app/ticket/NeighborFlightController.h"
#include "app/ticket/SearchTicketResultListDataSource.h"

namespace bench_fares_detail {

using FareList = SearchTicketResultListDataSource::FareList;

// A day's fares: departures all over the day, prices in steps of 10 yuan
// (so many are equal), one in twenty without a price.
// A record of fare i of n; falling: prices fall along the list.
ns::Value record(int i, int n, bool falling) {
    const std::uint32_t h = std::uint32_t(i) * 2654435761u;  // spread evenly, no generator
    char time[8];
    std::snprintf(time, sizeof time, "%02u:%02u", unsigned(h >> 8) % 24, unsigned(h >> 16) % 60);
    const long amount = falling ? 400 + long(n - i) * 2000 / n / 10 * 10 : 400 + (h >> 4) % 200 * 10;
    const std::string price = h % 20 == 0 ? "" : std::to_string(amount);
    return ns::Value::dictionary({{"pflynum", "CA" + std::to_string(1000 + i)},
                                  {"pbegtime", time},
                                  {"pprice", price},
                                  {"stop", "0"},
                                  {"paircorpperfix", "CA"}});
}

FareList fares(int n) {
    FareList out;
    for (int i = 0; i < n; ++i) out.push_back(TicketInfoModel::createWithData(record(i, n, false)));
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

// The neighbour flights by price, ascending: a day's records, or falling prices.
void BM_NeighbourSort(benchmark::State& state, bool falling) {
    setUp();
    const int n = int(state.range(0));
    ns::Array records;
    for (int i = 0; i < n; ++i) records.push_back(record(i, n, falling));
    const ns::Value list(std::move(records));
    for (auto _ : state) {
        auto sorted = NeighborFlightController::sortWithConditionOne("价格", 1, list);
        benchmark::DoNotOptimize(sorted);
    }
}
BENCHMARK_CAPTURE(BM_NeighbourSort, day, false)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_NeighbourSort, falling, true)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace bench_fares_detail

BENCHMARK_MAIN();
