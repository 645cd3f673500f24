// JSON reading and writing: ns::json (SAX straight into ns::Value) against
// nlohmann-json's own tree, on a flight-list reply of about 100 KB.

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ns/Json.h"

namespace bench_json {

// The index varies the values without any randomness. Every third terminal is null, and for 57 the
// time is 07:17: hour digit 57 % 10 and minute 10 + 57 % 50. Minutes stay within 10 to 59, so they
// need no padding.
ns::Value airport(const char* code, const char* city, const char* name, int i) {
    return ns::Value::dictionary({
        {"code", code},
        {"city", city},
        {"airport", name},
        {"terminal", i % 3 ? ns::Value("T2") : ns::Value::null()},
        {"time", "2016-05-10 0" + std::to_string(i % 10) + ":" + std::to_string(10 + i % 50)},
    });
}

// Builds the same text on every run, mixing nested objects, arrays, Chinese text, whole and
// fractional numbers, booleans and nulls so that each kind of value is parsed.
std::string replyText() {
    ns::Value flights = ns::Value::emptyArray();
    for (int i = 0; flights.count() < 200; ++i) {
        flights.append(ns::Value::dictionary({
            {"flightNo", "MU" + std::to_string(5100 + i)},
            {"airline", i % 2 ? "东方航空" : "中国国际航空"},
            {"dep", airport("PEK", "北京", "首都国际机场", i)},
            {"arr", airport("SHA", "上海", "虹桥国际机场", i + 1)},
            {"price", 800 + i * 13.5},
            {"discount", 0.05 * (i % 20)},
            {"seats", i % 40},
            {"stops", i % 3 == 0 ? 1 : 0},
            {"share", i % 4 == 0},
            {"tags", ns::Value::array({"早班", "经济舱", i})},
            {"cabins", ns::Value::array({
                           ns::Value::dictionary({{"code", "Y"}, {"price", 1230 + i}, {"left", 9}}),
                           ns::Value::dictionary({{"code", "F"}, {"price", 5600.5 + i}, {"left", 2}}),
                       })},
            {"icon", "https://img.example.test/airline/mu.png"},
            {"remark", i % 5 ? ns::Value::null() : ns::Value("航班时刻以航空公司公布为准")},
        }));
    }
    // The total is written by hand and has to follow the loop's limit of 200.
    const ns::Value reply = ns::Value::dictionary({
        {"resultCode", "0"},
        {"resultMsg", "成功"},
        {"serverTime", 1462867200000LL},
        {"data", ns::Value::dictionary({{"total", 200}, {"hasMore", false}, {"flights", flights}})},
    });
    // The text comes from this library's own writer, so both parsers read its spacing and number
    // format.
    return ns::json::write(reply);
}

// Built on the first call and then shared, so all four benchmarks read identical bytes.
const std::string& text() {
    static const std::string t = replyText();
    return t;
}

void NsParse(benchmark::State& state) {
    for (auto _ : state) {
        // The value is also destroyed within the iteration, so freeing the tree is part of the
        // time, as it is for nlohmann-json below.
        auto v = ns::json::parse(text());
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text().size()));
    state.counters["KB"] = double(text().size()) / 1024;
}

void NsParseWrite(benchmark::State& state) {
    for (auto _ : state) {
        auto v = ns::json::parse(text());
        std::string out = ns::json::write(*v);
        benchmark::DoNotOptimize(out);
    }
    // Counts the input once although the text is both read and written, so this rate compares with
    // NlohmannParseDump, not with the parse-only ones.
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text().size()));
}

void NlohmannParse(benchmark::State& state) {
    for (auto _ : state) {
        auto j = nlohmann::json::parse(text());
        benchmark::DoNotOptimize(j);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text().size()));
}

void NlohmannParseDump(benchmark::State& state) {
    for (auto _ : state) {
        auto j = nlohmann::json::parse(text());
        // Without an indent argument dump writes compact text, with no line breaks added.
        std::string out = j.dump();
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text().size()));
}

}  // namespace bench_json

BENCHMARK(bench_json::NsParse);
BENCHMARK(bench_json::NsParseWrite);
BENCHMARK(bench_json::NlohmannParse);
BENCHMARK(bench_json::NlohmannParseDump);

BENCHMARK_MAIN();
