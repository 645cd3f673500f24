// City and airport searches the city picker runs, each one opening and
// closing the primary database as every table operation does, and the same
// with the connection kept open as the picker keeps it: over the shipped
// reference rows, and over a table of 5,000 generated cities.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "app/storage/CityHelper.h"
#include "ScratchHome.h"

namespace bench_storage_detail {

// A home of its own holding a fresh PrimaryDB copy, removed at exit.
struct BenchHome : bench::ScratchHome {
    // The base part of the home is complete before this body runs, and the copy comes before the
    // rows because generate() inserts into the copied database. With generatedCities 0 the shipped
    // rows stay alone.
    explicit BenchHome(int generatedCities) {
        if (!DbHelper().CopyPrimaryDB()) std::fprintf(stderr, "bench_storage: no shipped PrimaryDB\n");
        if (generatedCities > 0) generate(generatedCities);
    }

    // Made-up places with pinyin-like names, both lists, one in twenty out of use.
    static void generate(int n) {
        static const char* syllables[] = {"bei", "jing", "shang", "hai", "guang", "zhou", "cheng", "du", "xi", "an",
                                          "nan", "ning", "tian", "jin", "chang", "sha", "kun", "ming", "lan", "he"};
        CityHelper::CityList cities;
        for (int i = 0; i < n; ++i) {
            auto c = City::create();
            char code[16];
            // With 5,000 rows the codes run from G0000 to G4999, so the searches for G4321 have a
            // row to find; a table of fewer than 4,322 rows would not hold it. 16 bytes take the
            // G, the digits of any non-negative int and the terminator.
            std::snprintf(code, sizeof code, "G%04d", i);
            // The row number is read as three base-20 digits, lowest first, each picking a
            // syllable: 4321 gives 1, 16 and 10, hence "jingkunnan". The digits repeat only after
            // 8,000 rows, so 5,000 rows use 5,000 different combinations.
            std::string pinyin = std::string(syllables[i % 20]) + syllables[(i / 20) % 20] + syllables[(i / 400) % 20];
            c->cityCode = code;
            c->cityName = "城市" + std::to_string(i);
            c->cityMiniName = c->cityName;
            // Dereferences cityName, which therefore has to be set above.
            c->cNbabla = *c->cityName + "机场";
            c->county = "中国";
            // Rows divisible by 7 get 0 here and rows divisible by 20 get 0 below. Row 4321 leaves
            // remainders 2 and 1, so it has 1 in both fields.
            c->iscivil = i % 7 == 0 ? 0 : 1;
            c->isUse = i % 20 == 0 ? 0 : 1;
            c->modifyTime = std::to_string(1451606400000LL + i);
            c->summary = pinyin;
            c->enname = "City " + pinyin;
            c->x = "110.0";
            c->y = "30.0";
            cities.push_back(std::move(c));
        }
        CityHelper().insertAirports(cities);
    }
};

// Built on the first call and kept until exit, so the benchmarks over the shipped rows share one
// copy. Callers pass it as an argument, which is evaluated before the timed loop starts, so
// building it is not measured.
const BenchHome& shipped() {
    static BenchHome home(0);
    return home;
}

// Can exist beside the shipped home in one process, which is why each benchmark body calls use()
// on its own home before it touches a helper. A run filtered to the shipped benchmarks does not
// build these rows.
const BenchHome& generated() {
    static BenchHome home(5000);
    return home;
}

void searchBench(benchmark::State& state, const BenchHome& home, const char* text) {
    home.use();
    std::size_t rows = 0;
    for (auto _ : state) {
        // The helper is a temporary that dies with this statement, so nothing it holds carries
        // over to the next search.
        auto found = CityHelper().findCityBykeyword(text, "1");
        rows = found ? found->size() : 0;
        benchmark::DoNotOptimize(rows);
    }
    // Taken from the last search, with a null result counted as 0, so that a time can be read
    // together with how much was found.
    state.counters["rows"] = static_cast<double>(rows);
}

// One helper for every search, as the picker screen holds it.
void keptOpenSearchBench(benchmark::State& state, const BenchHome& home, const char* text) {
    home.use();
    // Made after use() and outside the timed loop, so that its construction is not part of the
    // time per search.
    CityHelper helper;
    helper.setKeepsDatabaseOpen(true);
    std::size_t rows = 0;
    for (auto _ : state) {
        auto found = helper.findCityBykeyword(text, "1");
        rows = found ? found->size() : 0;
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_GeneratedSearchPinyinPrefixKeptOpen(benchmark::State& s) { keptOpenSearchBench(s, generated(), "beijing"); }
void BM_GeneratedSearchCodeKeptOpen(benchmark::State& s) { keptOpenSearchBench(s, generated(), "G4321"); }

void BM_ShippedSearchPinyinPrefix(benchmark::State& s) { searchBench(s, shipped(), "bei"); }
void BM_ShippedSearchCode(benchmark::State& s) { searchBench(s, shipped(), "PEK"); }
void BM_GeneratedSearchPinyinPrefix(benchmark::State& s) { searchBench(s, generated(), "beijing"); }
void BM_GeneratedSearchCode(benchmark::State& s) { searchBench(s, generated(), "G4321"); }

void sectionBench(benchmark::State& state, const BenchHome& home) {
    home.use();
    // The result goes straight to DoNotOptimize, which keeps the call from being dropped as
    // unused; no row count is reported here.
    for (auto _ : state) benchmark::DoNotOptimize(CityHelper().findCitySectionGroupBykeyword("B", "1"));
}

void BM_ShippedSectionB(benchmark::State& s) { sectionBench(s, shipped()); }
void BM_GeneratedSectionB(benchmark::State& s) { sectionBench(s, generated()); }

// Looks up the same codes as the code searches, PEK and G4321, so the two kinds of query can be
// compared on the same row.
void lookUpBench(benchmark::State& state, const BenchHome& home, const char* code) {
    home.use();
    for (auto _ : state) benchmark::DoNotOptimize(CityHelper().findCityByCode(code));
}

void BM_ShippedFindByCode(benchmark::State& s) { lookUpBench(s, shipped(), "PEK"); }
void BM_GeneratedFindByCode(benchmark::State& s) { lookUpBench(s, generated(), "G4321"); }

}  // namespace bench_storage_detail

BENCHMARK(bench_storage_detail::BM_ShippedSearchPinyinPrefix)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_storage_detail::BM_ShippedSearchCode)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_storage_detail::BM_ShippedSectionB)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_storage_detail::BM_ShippedFindByCode)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_storage_detail::BM_GeneratedSearchPinyinPrefix)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_storage_detail::BM_GeneratedSearchCode)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_storage_detail::BM_GeneratedSearchPinyinPrefixKeptOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_storage_detail::BM_GeneratedSearchCodeKeptOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_storage_detail::BM_GeneratedSectionB)->Unit(benchmark::kMicrosecond);
BENCHMARK(bench_storage_detail::BM_GeneratedFindByCode)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
