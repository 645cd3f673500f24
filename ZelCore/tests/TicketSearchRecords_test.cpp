/*
 * Checks ticket search in both directions, domestic and international: request setters to
 * parameter dictionary, then reply JSON to nested ticket, flight and cabin records. The two
 * searches use different key names and different rules for absent values, since a domestic flight
 * number falls back to an empty string and an international one stays nil. Cabin amounts pass
 * through single precision, which shows in the exact values expected. Where a server error is
 * present, neither search keeps tickets.
 */
#include <gtest/gtest.h>

#include "RecordTesting.h"
#include "ZelCore/Models/CabinInfoModel.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/SearchTicketForInternationalRequest.h"
#include "ZelCore/Models/SearchTicketForInternationalResponse.h"
#include "ZelCore/Models/SearchTicketRequest.h"
#include "ZelCore/Models/SearchTicketResponse.h"
#include "ZelCore/Models/TicketInfoForInternationalModel.h"
#include "ZelCore/Models/TicketInfoModel.h"
#include "ns/UserDefaults.h"

namespace ticket_search_records_test {

using record_testing::json;
using record_testing::reply;

// Leaves airline and sort index unset, so a test that sets one of them sees its effect alone.
std::shared_ptr<SearchTicketRequest> domestic() {
    auto r = SearchTicketRequest::create();
    r->setDeptCityCode("PEK");
    r->setDestCityCode("SHA");
    r->setFlightDate("20160510");
    r->setStartTime("0800");
    r->setEndTime("2200");
    r->setPageIndex(1);
    return r;
}

// The empty company in the first expectation depends on COMPANY having no value in the user
// defaults.
TEST(TicketSearchRecords, DomesticParameters) {
    auto r = domestic();
    r->setAirlineCode("CA");
    r->setSortIndex(2);
    EXPECT_EQ(r->transformRequestToDic(), json(R"({
        "rbeg3code": "PEK", "rend3code": "SHA", "rbegdate": "20160510", "rbegtime": "0800", "rendtime": "2200",
        "risreturn": 0, "raircorparray": ["CA"], "company": "", "page": 1, "order": "price_up"})"));

    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("ZELCORP"), "COMPANY");
    // The same request object picks up the new value, so company is looked up when the dictionary
    // is built and not when the request is created.
    EXPECT_EQ(r->transformRequestToDic()["company"], ns::Value("ZELCORP"));
}

// Indexes 0 to 4 map to a word. For others, such as 5 or -1, the order key is left out altogether
// instead of being sent empty; nullptr marks those cases.
TEST(TicketSearchRecords, SortWords) {
    const std::pair<long, const char*> cases[] = {{0, "time_up"}, {1, "time_down"}, {2, "price_up"}, {3, "price_down"},
                                                  {4, "airCorp"}, {5, nullptr},     {-1, nullptr},   {99, nullptr}};
    for (const auto& [index, word] : cases) {
        SCOPED_TRACE(index);
        auto r = domestic();
        r->setSortIndex(index);
        const ns::Value params = r->transformRequestToDic();
        if (word)
            EXPECT_EQ(params["order"], ns::Value(word));
        else
            EXPECT_FALSE(params.contains("order"));
    }
}

// The two searches differ just for an empty code: domestic sends a list holding one empty string,
// international sends an empty list. An unset code gives an empty list in both, and "不限制" is
// passed on as if it were a code.
TEST(TicketSearchRecords, AirlineChoice) {
    struct Case {
        std::optional<std::string> airline;
        const char* domesticList;
        const char* internationalList;
    };
    const Case cases[] = {
        {std::nullopt, "[]", "[]"},
        {"", R"([""])", "[]"},
        {"不限制", R"(["不限制"])", R"(["不限制"])"},
        {"MU", R"(["MU"])", R"(["MU"])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.domesticList);
        auto d = domestic();
        d->setAirlineCode(c.airline);
        EXPECT_EQ(d->transformRequestToDic()["raircorparray"], json(c.domesticList));
        auto i = SearchTicketForInternationalRequest::create();
        i->setAirlineCode(c.airline);
        EXPECT_EQ(i->transformRequestToDic()["airlines"], json(c.internationalList));
    }
}

// No airline or direct-flight choice is made, so the expected dictionary also pins their defaults,
// an empty list and false. The date goes out in the form it was set, with dashes here and without
// them in the domestic test.
TEST(TicketSearchRecords, InternationalParameters) {
    auto r = SearchTicketForInternationalRequest::create();
    r->setDeptCityCode("PVG");
    r->setDestCityCode("NRT");
    r->setFlightDate("2016-05-10");
    r->setStartTime("0000");
    r->setEndTime("2400");
    EXPECT_EQ(r->transformRequestToDic(), json(R"({
        "airlines": [], "company": "", "departureCity": "PVG", "arrivalCity": "NRT",
        "departureDate": "2016-05-10", "startTime": "0000", "endTime": "2400", "directFlightOnly": false})"));
}

// Counts may arrive as text or number: "2" and 3 both become integers. The first ticket is nearly
// full and the second has just a stop value, to show what each absent member turns into.
TEST(TicketSearchRecords, DomesticReply) {
    auto response = domestic()->getResponse(reply(R"({"size": "2", "pageSize": 3, "parray": [
        {"pflynum": "CA1501", "paircorp": "中国国航", "paircorpperfix": "CA", "pbegcode": "PEK", "pendcode": "SHA",
         "pbegtime": "0830", "pflykilo": 1178, "pprice": 1240, "pdiscount": "10", "pcanCheckin2": true,
         "baseprice": "1240", "pcabinInfos": [{"code": "Y", "price": "1234.56", "seatNum": "A",
         "canChangeTimes": "2", "refundable": 1}]},
        {"stop": "1"}]})"));
    auto r = std::dynamic_pointer_cast<SearchTicketResponse>(response);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->error());
    EXPECT_EQ(r->size(), 2);
    EXPECT_EQ(r->pageSize(), 3);
    ASSERT_EQ(r->ticketArray().size(), 2u);

    // One flat JSON object is split in two: flight data such as pflynum goes to the nested flight
    // status model, while price and check-in stay on the ticket.
    const auto& t = *r->ticketArray()[0];
    EXPECT_EQ(t.flightStatusModel()->flightNo(), ns::Value("CA1501"));
    EXPECT_EQ(t.flightStatusModel()->airlineCode(), ns::Value("CA"));
    EXPECT_EQ(t.flightStatusModel()->std(), ns::Value("0830"));
    EXPECT_EQ(t.flightStatusModel()->flyDistance(), ns::Value(1178));
    EXPECT_EQ(t.price(), ns::Value(1240));
    EXPECT_TRUE(t.canCheckin());
    EXPECT_EQ(t.baseprice(), ns::Value("1240"));
    ASSERT_EQ(t.cabinInfoArray().size(), 1u);
    const auto& cabin = *t.cabinInfoArray()[0];
    // The text "1234.56" is stored as the nearest float and then widened to double, giving
    // 1234.56005859375. Parsing straight to double would break this exact comparison.
    EXPECT_EQ(cabin.price(), 1234.56005859375);
    EXPECT_EQ(cabin.canChangeTimes(), 2);
    EXPECT_TRUE(cabin.refundable());
    EXPECT_EQ(cabin.ei(), ns::Value(""));

    // Missing members read as "" through the text rule, baseprice stays nil.
    const auto& bare = *r->ticketArray()[1];
    EXPECT_EQ(bare.flightStatusModel()->flightNo(), ns::Value(""));
    // The time zone stays nil although the flight number beside it becomes an empty string, so the
    // text rule does not cover the whole flight model.
    EXPECT_EQ(bare.flightStatusModel()->deptTimeZone(), ns::Value());
    EXPECT_EQ(bare.stop(), ns::Value("1"));
    EXPECT_EQ(bare.price(), ns::Value(""));
    EXPECT_FALSE(bare.canCheckin());
    EXPECT_TRUE(bare.baseprice().isNil());
    EXPECT_TRUE(bare.cabinInfoArray().empty());
}

// Number and text input take the same single-precision path. 50 and 8.5 are exact in a float, but
// 0.1 is not, so its expectation widens 0.1f instead of using the double 0.1. An absent amount is
// 0.0, which cannot be told apart from a real zero.
TEST(TicketSearchRecords, CabinAmountsInSinglePrecision) {
    auto c = CabinInfoModel::createWithData(json(R"({"price": 1234.56, "cn": "50", "yq": "0.1", "discount": 8.5})"));
    EXPECT_EQ(c->price(), 1234.56005859375);
    EXPECT_EQ(c->cn(), 50.0);
    EXPECT_EQ(c->yq(), static_cast<double>(0.1f));
    EXPECT_EQ(c->discount(), 8.5);
    EXPECT_EQ(c->totalPrice(), 0.0);
    EXPECT_EQ(c->code(), ns::Value(""));
    EXPECT_FALSE(c->upgradable());
}

// The reply nests routes, legs and cabins: each entry of routeInfos becomes one ticket, and its
// legInfos become that ticket's legs. Here one route with two legs gives one ticket, the first leg
// full and the second almost empty.
TEST(TicketSearchRecords, InternationalReply) {
    auto response = SearchTicketForInternationalRequest::create()->getResponse(reply(R"({
        "tel": "95583", "flightDate": "2016-05-10", "week": "周二", "departureCity": "PVG", "arrivalCity": "LAX",
        "s2cFlightInfoBean": {"routeInfos": [{"legInfos": [
            {"flightNo": "MU583", "airline": "MU", "departureAirport": "PVG", "arrivalAirport": "LAX",
             "stop": "2", "meal": "正餐", "cabinInfos": [{"code": "Y", "price": 5210, "description": "经济舱"},
             {"code": "C", "cabinDescription": "公务舱"}]},
            {"airLineShortName": "东方航空"}]}]}})"));
    auto r = std::dynamic_pointer_cast<SearchTicketForInternationalResponse>(response);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->error());
    EXPECT_EQ(r->phone(), ns::Value("95583"));
    EXPECT_EQ(r->week(), ns::Value("周二"));
    EXPECT_EQ(r->deptCityCode(), ns::Value("PVG"));
    EXPECT_EQ(r->destCityCode(), ns::Value("LAX"));
    ASSERT_EQ(r->ticketInfoArray().size(), 1u);
    const auto& legs = r->ticketInfoArray()[0]->legInfos();
    ASSERT_EQ(legs.size(), 2u);

    EXPECT_EQ(legs[0]->stop(), ns::Value("2"));
    EXPECT_EQ(legs[0]->eat(), ns::Value("正餐"));
    EXPECT_FALSE(legs[0]->canCheckin());
    EXPECT_EQ(legs[0]->flightStatusModel()->flightNo(), ns::Value("MU583"));
    EXPECT_EQ(legs[0]->flightStatusModel()->destCityCode(), ns::Value("LAX"));
    ASSERT_EQ(legs[0]->cabinInfoArray().size(), 2u);
    EXPECT_EQ(legs[0]->cabinInfoArray()[0]->cabinDescription(), ns::Value("经济舱"));
    EXPECT_EQ(legs[0]->cabinInfoArray()[0]->price(), 5210.0);
    // International cabins take their text from "description" only.
    EXPECT_TRUE(legs[0]->cabinInfoArray()[1]->cabinDescription().isNil());

    // Values as they come: a missing one stays nil; a missing stop count is "0".
    EXPECT_EQ(legs[1]->stop(), ns::Value("0"));
    EXPECT_TRUE(legs[1]->flightStatusModel()->flightNo().isNil());
    EXPECT_TRUE(legs[1]->tel().isNil());
    // The airline name is taken from airLineShortName, the one field this leg carries.
    EXPECT_EQ(legs[1]->flightStatusModel()->airlineName(), ns::Value("东方航空"));
}

// Code 0 stands for no error. An empty data object is a valid reply without tickets, whereas a
// reply with no data at all gives -999.
TEST(TicketSearchRecords, ReplyErrors) {
    struct Case {
        ns::Value reply;
        long code;
    };
    // The first payload holds one entry under the domestic key and one under the international
    // key. Either parser would have something to read, so the empty arrays below show that the
    // error stops parsing.
    const Case cases[] = {
        {record_testing::errorReply(3001, "查询失败", R"({"parray": [{}], "s2cFlightInfoBean": {"routeInfos": [{}]}})"),
         3001},
        {record_testing::replyWithoutData(), -999},
        {reply(R"({})"), 0},
    };
    for (const Case& c : cases) {
        // Both parsers get the same reply and must agree on the code and on returning no tickets.
        auto d = SearchTicketResponse::createWithData(c.reply);
        auto i = SearchTicketForInternationalResponse::createWithData(c.reply);
        EXPECT_EQ(d->error() ? d->error()->code() : 0, c.code);
        EXPECT_EQ(i->error() ? i->error()->code() : 0, c.code);
        EXPECT_TRUE(d->ticketArray().empty());
        EXPECT_TRUE(i->ticketInfoArray().empty());
    }
}

}  // namespace ticket_search_records_test
