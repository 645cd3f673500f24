#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FlightSearchTestSupport.h"
#include "ZelCore/Models/SearchFlightByNoResponse.h"
#include "ZelCore/Utils/FileUtil.h"
#include "app/flightsearch/FlightFollowHelper.h"
#include "app/flightsearch/SearchFlightDataSource.h"
#include "app/flightsearch/SearchHistory.h"
#include "app/storage/City.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "ns/PropertyList.h"

namespace flightsearch_data_source_test {

using flightsearch_testing::FlightSearchTest;

std::shared_ptr<City> city(const char* code, const char* name = "北京") {
    auto c = City::create();
    if (code) c->cityCode = code;
    c->cityName = name;
    c->cNbabla = std::string(name) + "机场";
    return c;
}

class DataSourceTest : public FlightSearchTest {
protected:
    std::shared_ptr<SearchFlightDataSource> source = SearchFlightDataSource::create();
    std::vector<std::pair<std::shared_ptr<BaseResponse>, std::optional<ns::Error>>> heard;
    SearchFlightDataSource::CallBackBlock block() {
        return [this](const auto& r, const auto& e) { heard.emplace_back(r, e); };
    }
};

TEST_F(DataSourceTest, InputChecksTheLastFailingCheckWins) {
    const ns::Date today = ns::Date::now();
    struct Case {
        const char* dept;
        const char* dest;
        bool date;
        const char* message;  // nullptr: passes
    };
    const Case routes[] = {
        {"PEK", "SHA", true, nullptr},
        {nullptr, "SHA", true, "请输入出发地和目的地"},
        {"PEK", "PEK", true, "出发地和目的地不能相同"},
        {"PEK", "PEK", false, "请选择出发日期"},
        {nullptr, nullptr, false, "请选择出发日期"},
    };
    for (const auto& c : routes) {
        SCOPED_TRACE(std::string(c.dept ? c.dept : "-") + ">" + (c.dest ? c.dest : "-"));
        auto e = SearchFlightDataSource::checkInputData(city(c.dept), city(c.dest),
                                                        c.date ? std::optional(today) : std::nullopt);
        if (!c.message) {
            EXPECT_FALSE(e);
            continue;
        }
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code(), -999);
        EXPECT_EQ(e->domain(), BaseResponse::errorDomain());
        EXPECT_EQ(e->localizedDescription(), c.message);
    }
    EXPECT_EQ(SearchFlightDataSource::checkInputData(std::string(), today)->localizedDescription(), "请输入航班号");
    EXPECT_EQ(SearchFlightDataSource::checkInputData(std::nullopt, std::nullopt)->localizedDescription(),
              "请选择出发日期");
    EXPECT_FALSE(SearchFlightDataSource::checkInputData(std::string("CA1501"), today));
    EXPECT_TRUE(SearchFlightDataSource::isPureNumandCharacters(""));
    EXPECT_TRUE(SearchFlightDataSource::isPureNumandCharacters("1501"));
    EXPECT_FALSE(SearchFlightDataSource::isPureNumandCharacters("CA1501"));
}

TEST_F(DataSourceTest, InvalidInputSendsAndSavesNothing) {
    source->searchFlight(city(nullptr), city("SHA"), ns::Date::now(), block());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].first);
    EXPECT_EQ(heard[0].second->localizedDescription(), "请输入出发地和目的地");
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(searchHistory::read(searchHistory::kByPlaceFile).empty());
}

TEST_F(DataSourceTest, RouteSearchRecordsTheRouteBeforeSendingEvenWhenTheServerFails) {
    auto date = ns::Date::now();
    source->searchFlight(city("PEK", "北京"), city("SHA", "上海"), date, block());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].api, 64);
    EXPECT_EQ(calls[0].loadingType, 2);
    EXPECT_EQ(calls[0].params["rstartcity"].stringValue(), "PEK");
    EXPECT_EQ(calls[0].params["rdate"].stringValue().size(), 8u);
    auto records = searchHistory::read(searchHistory::kByPlaceFile);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["statrtCnbabla"].stringValue(), "北京机场");
    EXPECT_EQ(records[0]["endCode"].stringValue(), "SHA");

    answer(envelope(ns::Value(), 12, "服务器忙"));
    ASSERT_EQ(heard.size(), 1u);
    ASSERT_TRUE(heard[0].second);
    EXPECT_EQ(heard[0].second->code(), 12);
    EXPECT_EQ(searchHistory::read(searchHistory::kByPlaceFile).size(), 1u);

    // The same route again: still one record, at the end.
    source->searchFlight(city("CAN", "广州"), city("PEK", "北京"), date, block());
    source->searchFlight(city("PEK", "北京"), city("SHA", "上海"), date, block());
    records = searchHistory::read(searchHistory::kByPlaceFile);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1]["startCode"].stringValue(), "PEK");
}

TEST_F(DataSourceTest, NumberSearchSavesAFoundNumberUpperCasedButNeverDigitsOnly) {
    const auto found = envelope(
        ns::Value::dictionary({{"isSuccess", true}, {"type", 1}, {"flightStatusList", ns::Value::emptyArray()}}));
    source->searchFlight(std::string("ca1501"), ns::Date::now(), block());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].api, 59);
    EXPECT_EQ(calls[0].params["flightNo"].stringValue(), "ca1501");
    answer(found);
    source->searchFlight(std::string("1501"), ns::Date::now(), block());
    answer(found);
    source->searchFlight(std::string("MU5101"), ns::Date::now(), block());
    answer(envelope(ns::Value::dictionary({{"isSuccess", false}})));
    takeAlerts();
    auto records = searchHistory::read(searchHistory::kByCodeFile);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["flightNo"].stringValue(), "CA1501");
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(std::dynamic_pointer_cast<SearchFlightByNoResponse>(heard[2].first)->isSuccess(), 0);
}

TEST_F(DataSourceTest, AFailedCallReachesTheBlockAsAnErrorWithoutAReply) {
    source->searchFlight(std::string("CA1501"), ns::Date::now(), block());
    answer(envelope(ns::Value::dictionary({{"isSuccess", true}, {"type", 1}})));
    source->searchFlight(std::string("CA1501"), ns::Date::now(), block());
    fail();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FALSE(heard[1].first);
    ASSERT_TRUE(heard[1].second);
    EXPECT_NE(heard[1].second->domain(), BaseResponse::errorDomain());
}

TEST_F(DataSourceTest, DefaultCitiesFallBackFromTheGoFileToPekAndSha) {
    EXPECT_EQ(source->getDefaultDeptCity()->cityCode.value_or(""), "PEK");
    EXPECT_EQ(source->getDefaultDestCity()->cityCode.value_or(""), "SHA");
    searchHistory::write(searchHistory::kGoFile, {ns::Value::dictionary({{"startCode", "SHA"}, {"endCode", "PEK"}}),
                                                  ns::Value::dictionary({{"startCode", "CAN"}, {"endCode", "HGH"}})});
    EXPECT_EQ(source->getDefaultDeptCity()->cityCode.value_or(""), "CAN");
    EXPECT_EQ(source->getDefaultDestCity()->cityCode.value_or(""), "HGH");
}

// ---- histories ----

ns::Value number(const char* n) { return ns::Value::dictionary({{"flightNo", n}}); }
std::vector<std::string> numbers(const ns::Array& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(r["flightNo"].stringValue());
    return out;
}

TEST_F(FlightSearchTest, HistoriesReadBeforeTheyWriteKeepTheirOrderAndStayBounded) {
    using V = std::vector<std::string>;
    // Newest first, five at most, a repeat moves to the front.
    for (const char* n : {"A1", "A2", "A3", "A4", "A5"})
        searchHistory::insertNewestFirst(searchHistory::kByCodeFile, number(n));
    EXPECT_EQ(numbers(searchHistory::read(searchHistory::kByCodeFile)), (V{"A5", "A4", "A3", "A2", "A1"}));
    searchHistory::insertNewestFirst(searchHistory::kByCodeFile, number("A6"));
    EXPECT_EQ(numbers(searchHistory::read(searchHistory::kByCodeFile)), (V{"A6", "A5", "A4", "A3", "A2"}));
    searchHistory::insertNewestFirst(searchHistory::kByCodeFile, number("A3"));
    EXPECT_EQ(numbers(searchHistory::read(searchHistory::kByCodeFile)), (V{"A3", "A6", "A5", "A4", "A2"}));

    // A newest-last writer sees what the other wrote just before.
    searchHistory::appendNewest(searchHistory::kByCodeFile, number("B1"));
    EXPECT_EQ(numbers(searchHistory::read(searchHistory::kByCodeFile)), (V{"A3", "A6", "A5", "A4", "A2", "B1"}));
    for (int i = 0; i < 30; ++i)
        searchHistory::appendNewest(searchHistory::kByCodeFile, number(("C" + std::to_string(i)).c_str()));
    auto all = searchHistory::read(searchHistory::kByCodeFile);
    ASSERT_EQ(all.size(), searchHistory::kAppendCap);
    EXPECT_EQ(all.back()["flightNo"].stringValue(), "C29");

    // A file that is not such a list reads as empty and is replaced at the next write.
    searchHistory::write(searchHistory::kByPlaceFile, {});
    ns::writePropertyListToFile(ns::Value("x"), FileUtil::documentPath(searchHistory::kByPlaceFile),
                                ns::PropertyListFormat::XML);
    EXPECT_TRUE(searchHistory::read(searchHistory::kByPlaceFile).empty());
}

// ---- follow ----

TEST_F(FlightSearchTest, FollowHelperStoresTheOwnRowOnlyForASuccessAndCancelDeletesItById) {
    using R = FlightFollowHelper::Result;
    const std::pair<long, R> codes[] = {
        {1, R::Followed}, {-2, R::Duplicate}, {-3, R::DailyLimit}, {0, R::Failed}, {7, R::Failed}};
    for (const auto& [code, result] : codes) EXPECT_EQ(FlightFollowHelper::resultOfCode(code), result) << code;

    auto reply = [](long code, long result, long long subId) {
        return ns::Value::dictionary(
            {{"presp",
              ns::Value::dictionary(
                  {{"perrcode", code}, {"pdata", ns::Value::dictionary({{"result", result}, {"subId", subId}})}})}});
    };
    auto record = [] {
        return FlightFollowHelper::recordFor("CA1501", "2026-12-17", "08:00", "10:15", "PEK", "SHA", "T3", "T2",
                                             "计划");
    };
    SubFlightStatusHelper table;
    auto count = [&] { return table.getNumberBySubType("1", "CA1501", "2026-12-17", "PEK", "SHA"); };

    EXPECT_FALSE(FlightFollowHelper::recordFollowReply(record(), reply(9, 1, 77)));
    EXPECT_EQ(FlightFollowHelper::recordFollowReply(record(), reply(0, -3, 77)), R::DailyLimit);
    EXPECT_EQ(FlightFollowHelper::recordFollowReply(record(), reply(0, 1, 0)), R::Failed);
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(FlightFollowHelper::recordFollowReply(record(), reply(0, 1, 77)), R::Followed);
    ASSERT_EQ(count(), 1);
    auto rows = table.queryByFlightNo("CA1501", "2026-12-17", "PEK", "SHA", 1);
    ASSERT_TRUE(rows && rows->size() == 1);
    EXPECT_EQ((*rows)[0]->subId, 77);
    EXPECT_EQ((*rows)[0]->subType.value_or(""), "1");
    EXPECT_EQ((*rows)[0]->airline.value_or(""), "CA");

    // A cancel succeeds on "perrcode" 0 with "result" 0 only.
    const auto noResult = ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0}})}});
    for (const ns::Value& refusal : {reply(5, 0, 0), reply(0, -1, 0), reply(0, 1, 0), noResult}) {
        EXPECT_FALSE(FlightFollowHelper::recordCancelReply(77, refusal)) << refusal.description();
        EXPECT_EQ(count(), 1);
    }
    EXPECT_TRUE(FlightFollowHelper::recordCancelReply(77, reply(0, 0, 0)));
    EXPECT_EQ(count(), 0);

    // A 33-bit id is kept whole in the table, and all ids of a flight go in one cancel.
    constexpr long long kBigId = 8589934593;
    EXPECT_EQ(FlightFollowHelper::recordFollowReply(record(), reply(0, 1, kBigId)), R::Followed);
    EXPECT_EQ(FlightFollowHelper::recordFollowReply(record(), reply(0, 1, 78)), R::Followed);
    rows = table.queryByFlightNo("CA1501", "2026-12-17", "PEK", "SHA", 1);
    ASSERT_TRUE(rows && rows->size() == 2);
    EXPECT_EQ((*rows)[0]->subId, kBigId);
    EXPECT_TRUE(FlightFollowHelper::recordCancelReply(std::vector<long long>{kBigId, 78}, reply(0, 0, 0)));
    EXPECT_EQ(count(), 0);
}

}  // namespace flightsearch_data_source_test
