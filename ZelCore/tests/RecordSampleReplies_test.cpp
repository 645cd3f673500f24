// The shipped sample replies, read through the records that the program
// reads them with, so that fixtures and records agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>

#include "RecordTesting.h"
#include "ZelCore/Models/ActivityInfo.h"
#include "ZelCore/Models/CabinInfoModel.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/GetAirlineDetailResponse.h"
#include "ZelCore/Models/GetHomePageConfigureResponse.h"
#include "ZelCore/Models/GetMyJourneyConfigResponse.h"
#include "ZelCore/Models/GetServiceListResponse.h"
#include "ZelCore/Models/GetTicketMonitorDetailResponse.h"
#include "ZelCore/Models/GetTicketMonitorStatusDetailInfoResponse.h"
#include "ZelCore/Models/GetToolsBoxConfigureResponse.h"
#include "ZelCore/Models/HomepageConfigureInfoModel.h"
#include "ZelCore/Models/MyJourneyConfigModel.h"
#include "ZelCore/Models/NotRemindAbnormalMonitorResponse.h"
#include "ZelCore/Models/SearchTicketForInternationalResponse.h"
#include "ZelCore/Models/SearchTicketResponse.h"
#include "ZelCore/Models/ServiceListLayoutModel.h"
#include "ZelCore/Models/TemplateLayoutModel.h"
#include "ZelCore/Models/TemplateServiceModel.h"
#include "ZelCore/Models/TicketInfoForInternationalModel.h"
#include "ZelCore/Models/TicketInfoModel.h"
#include "ZelCore/Models/TicketMonitorModel.h"
#include "ZelCore/Models/TicketMonitorStatusModel.h"
#include "ZelCore/Models/ToolsBoxConfigureInfoModel.h"
#include "ZelCore/Models/ToolsBoxItemModel.h"
#include "ZelCore/Models/TravelInfo.h"

namespace record_sample_replies_test {

using record_testing::sampleReplies;

// A missing value, a number and an empty string all fail, so one call checks a field's presence,
// type and content.
bool hasText(const ns::Value& v) { return v.isString() && !v.asString().empty(); }

// The replies of a file split by whether the server reports an error.
struct Split {
    std::vector<ns::Value> ok, failed;
};
// File order is kept within each list, and the tests below rely on it when they pick cases by
// position. A reply with perrcode 0 lands in ok even without a data part, so a record made from an
// ok reply may still report an error.
Split split(std::string_view api) {
    Split s;
    for (const ns::Value& r : sampleReplies(api))
        (r["presp"]["perrcode"].intValue() == 0 ? s.ok : s.failed).push_back(r);
    return s;
}

TEST(RecordSampleReplies, DomesticFares) {
    auto s = split("API_TICKETSEARCH_SEARCH");
    // Exactly one case carries a server error, and the record has to surface it through error()
    // instead of passing for a search without fares.
    ASSERT_EQ(s.failed.size(), 1u);
    EXPECT_TRUE(SearchTicketResponse::createWithData(s.failed[0])->error());
    std::size_t fares = 0;
    for (const ns::Value& reply : s.ok) {
        auto r = SearchTicketResponse::createWithData(reply);
        // The one reply without a data part is the error -999.
        if (reply["presp"]["pdata"].isAbsent()) {
            EXPECT_TRUE(r->error());
            continue;
        }
        ASSERT_FALSE(r->error());
        // size() may be larger than the number of tickets in this reply, so it is checked as an
        // upper bound and not for equality.
        EXPECT_GE(r->size(), static_cast<long>(r->ticketArray().size()));
        EXPECT_GT(r->pageSize(), 0);
        fares += r->ticketArray().size();
        for (const auto& t : r->ticketArray()) {
            // Names the flight in a failure message, as the line number alone would not tell which
            // ticket of which reply broke.
            SCOPED_TRACE(t->flightStatusModel()->flightNo().stringValue());
            EXPECT_TRUE(hasText(t->flightStatusModel()->flightNo()));
            EXPECT_TRUE(hasText(t->flightStatusModel()->deptCityCode()));
            EXPECT_TRUE(hasText(t->flightStatusModel()->airlineName()));
            // Zero is an accepted price; only negative ones fail. A ticket without cabins passes
            // too, since the loop then has nothing to check.
            for (const auto& c : t->cabinInfoArray()) EXPECT_GE(c->price(), 0.0);
        }
    }
    // The loops above would also pass if no ticket were read at all, so the total proves that some
    // were.
    EXPECT_GT(fares, 0u);
}

TEST(RecordSampleReplies, InternationalFares) {
    auto s = split("API_TICKETSEARCH_SEARCH_INTER");
    // Both good cases are used by position: the first holds four routes, the second none. A case
    // added in front or between them shifts the indexes below.
    ASSERT_EQ(s.ok.size(), 2u);
    auto r = SearchTicketForInternationalResponse::createWithData(s.ok[0]);
    ASSERT_FALSE(r->error());
    EXPECT_EQ(r->deptCityCode(), ns::Value("PVG"));
    ASSERT_EQ(r->ticketInfoArray().size(), 4u);
    // Routes with different leg counts are picked on purpose: two legs in the second route and
    // three in the fourth, so a reader that kept just the first leg would fail here.
    EXPECT_EQ(r->ticketInfoArray()[1]->legInfos().size(), 2u);
    EXPECT_EQ(r->ticketInfoArray()[3]->legInfos().size(), 3u);
    for (const auto& route : r->ticketInfoArray())
        for (const auto& leg : route->legInfos()) {
            EXPECT_TRUE(hasText(leg->flightStatusModel()->flightNo()));
            EXPECT_TRUE(hasText(leg->flightStatusModel()->destCityCode()));
            // Must be an ASSERT, because the next line reads element 0.
            ASSERT_FALSE(leg->cabinInfoArray().empty());
            EXPECT_TRUE(hasText(leg->cabinInfoArray()[0]->cabinDescription()));
        }
    // A good reply without routes gives an empty array, so a caller can loop over the result
    // without a special case.
    EXPECT_TRUE(SearchTicketForInternationalResponse::createWithData(s.ok[1])->ticketInfoArray().empty());
}

TEST(RecordSampleReplies, StopDetailsAndSeatMaps) {
    // Read by the fare detail and aircraft pages straight from the reply.
    auto stops = split("API_TICKETSEARCH_GETSTOP_DETAIL").ok;
    ASSERT_EQ(stops.size(), 8u);
    // Looked up by flight number, so the order of the eight cases does not matter here. The check
    // against end() has to come before the iterator is dereferenced.
    auto cz = std::find_if(stops.begin(), stops.end(),
                           [](const ns::Value& r) { return r["presp"]["pdata"]["flyno"] == ns::Value("CZ3101"); });
    ASSERT_NE(cz, stops.end());
    const ns::Value& stop = (*cz)["presp"]["pdata"]["stops"][0];
    // Arrival and departure at the stop each need an airport, a time and a terminal, six texts in
    // all.
    for (const char* key : {"stoparvport", "stoparvtime", "stoparvterm", "stopdepport", "stopdeptime", "stopdepterm"})
        EXPECT_TRUE(hasText(stop[key])) << key;
    // Only the type is checked for the last case: stops must be an array, whatever its length, so
    // that a page can walk it.
    EXPECT_TRUE(stops.back()["presp"]["pdata"]["stops"].isArray());

    auto maps = split("API_AIRLINE_SEATIMAGE");
    ASSERT_EQ(maps.ok.size(), 11u);
    EXPECT_EQ(maps.failed.size(), 1u);
    // One page comes back empty, which the aircraft page answers with its alert.
    EXPECT_EQ(std::count_if(maps.ok.begin(), maps.ok.end(),
                            [](const ns::Value& r) { return hasText(r["presp"]["pdata"]["html"]); }),
              10);
}

TEST(RecordSampleReplies, AirlineDetails) {
    auto s = split("API_AIRLINE_GETDETAIL");
    ASSERT_EQ(s.ok.size(), 5u);
    for (const ns::Value& reply : s.ok) {
        auto r = GetAirlineDetailResponse::createWithData(reply);
        ASSERT_FALSE(r->error());
        EXPECT_TRUE(hasText(r->title()));
        // These texts are read by key from airlineList(), which hands on the server's dictionary,
        // so the key names must match the reply itself.
        for (const char* key : {"pcode", "psmpname", "pengname", "pintro"}) EXPECT_TRUE(hasText(r->airlineList()[key]));
    }
    // at(0) throws when the file has no error case, which fails the test instead of reading past
    // the end of the vector.
    EXPECT_TRUE(GetAirlineDetailResponse::createWithData(s.failed.at(0))->error());
}

TEST(RecordSampleReplies, JourneySync) {
    // The sample traveller's cases come last: load more, the first page (the trips changed since the
    // device's time stamp, every one without a stamp), and the complete list.
    auto s = split("API_MYJOURNEYNEW_SYNC");
    ASSERT_GE(s.ok.size(), 3u);
    // Counting from the end lets cases be added in front without touching this test. The last
    // reply has 7 journeys, the one before it 5 and the one before that 2. At least three are
    // required above because last - 2 would otherwise wrap around, being unsigned.
    const std::size_t last = s.ok.size() - 1;
    auto r = GetMyJourneyConfigResponse::createWithData(s.ok[last]);
    ASSERT_FALSE(r->error());
    auto m = r->myJourneyConfigModel();
    ASSERT_TRUE(m);
    EXPECT_TRUE(hasText(m->totalMilage()));
    ASSERT_EQ(m->activityInfoArray().size(), 7u);
    int hidden = 0;
    for (const auto& journey : m->activityInfoArray()) {
        EXPECT_GT(journey->activityId(), 0);
        // Adds 1 for a journey whose isVisible() is 0. Exactly one of the seven is expected to be
        // hidden, so a reader that defaulted the flag either way would be caught after the loop.
        hidden += journey->isVisible() == 0;
        // Through the journey table's form and back.
        auto row = ActivityInfo::createWithDBdic(ns::Value::dictionary(
            {{"activityid", journey->activityId()}, {"templateservice", journey->templateService()}}));
        ASSERT_TRUE(row->templateList());
        ASSERT_EQ(row->templateList()->size(), 1u);
        const auto& services = row->templateList()->at(0)->templateServiceArray();
        ASSERT_EQ(services.size(), 3u);
        // The field pm comes in two shapes, a dictionary in the first service and the plain string
        // "pm" in the third. Both have to come through the table form unchanged in type.
        EXPECT_TRUE(services[0]->tdata()["pm"].isDictionary());
        EXPECT_EQ(services[2]->tdata()["pm"], ns::Value("pm"));
    }
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(m->activityInfoArray()[0]->isFuture(), 1);
    auto first = GetMyJourneyConfigResponse::createWithData(s.ok[last - 1]);
    ASSERT_TRUE(first->myJourneyConfigModel());
    EXPECT_EQ(first->myJourneyConfigModel()->activityInfoArray().size(), 5u);
    auto more = GetMyJourneyConfigResponse::createWithData(s.ok[last - 2]);
    ASSERT_TRUE(more->myJourneyConfigModel());
    EXPECT_EQ(more->myJourneyConfigModel()->activityInfoArray().size(), 2u);
}

TEST(RecordSampleReplies, TicketMonitoring) {
    auto list = split("API_TICKET_MONITOR_LIST").ok;
    // Abnormal items of each case in turn: kind and price, all four, a reply
    // without data, an empty item block (read as four items of no type, which
    // the monitor screen leaves out), and the default with none.
    const std::optional<std::size_t> abnormalCounts[] = {2u, 4u, std::nullopt, 4u, 0u};
    // Ties the table to the file: a new case needs its own entry, and without this stop the loop
    // could index past the table.
    ASSERT_EQ(list.size(), std::size(abnormalCounts));
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(i);
        auto r = GetTicketMonitorDetailResponse::createWithData(list[i]);
        // A reply without data is read as an error.
        ASSERT_EQ(r->error().has_value(), !abnormalCounts[i]);
        if (!abnormalCounts[i]) continue;
        ASSERT_TRUE(r->detailList());
        // Entry 0 of the detail list holds the abnormal items and entry 1 the remaining ones.
        // Together they make four: the first case gives 2 + 2, the second 4 + 0 and the default 0
        // + 4.
        EXPECT_EQ(r->detailList()->at(0).count(), *abnormalCounts[i]);
        EXPECT_EQ(r->detailList()->at(0).count() + r->detailList()->at(1).count(), 4u);
    }
    auto first = GetTicketMonitorDetailResponse::createWithData(list[0]);
    const auto& abnormal = first->detailList()->at(0);
    std::shared_ptr<TicketMonitorModel> price;
    for (std::size_t k = 0; k < abnormal.count(); ++k) {
        // The list holds objects of no fixed type, so the cast is tested before modelType() is
        // called. The price item is found by its type 3 and not by its position; if there were
        // several, the last would be taken.
        auto item = abnormal[k].objectAs<TicketMonitorModel>();
        if (item && item->modelType() == 3) price = item;
    }
    ASSERT_TRUE(price);
    // The discount is display text from the server, not a number, so it is compared as a string.
    EXPECT_EQ(price->discount(), ns::Value("0元票"));

    // The record reply goes through a second factory of the same response class, and its entries
    // are read from historyList(), not from detailList().
    auto record =
        GetTicketMonitorDetailResponse::createHistoryResponseWithData(split("API_TICKET_MONITOR_RECORD").ok.at(0));
    ASSERT_FALSE(record->error());
    ASSERT_TRUE(record->historyList());
    EXPECT_EQ(record->historyList()->size(), 3u);

    auto history =
        GetTicketMonitorStatusDetailInfoResponse::createWithData(split("API_TICKET_MONITOR_HISTORY").ok.at(0));
    ASSERT_FALSE(history->error());
    ASSERT_EQ(history->detailList().size(), 3u);
    for (const auto& change : history->detailList()) EXPECT_TRUE(hasText(change->statusDesc()));

    auto remind = split("API_TICKET_MONITOR_REMIND");
    // The first case is a refusal inside a good reply; the default succeeds.
    EXPECT_FALSE(NotRemindAbnormalMonitorResponse::createWithData(remind.ok.at(0))->isSuccess());
    EXPECT_TRUE(NotRemindAbnormalMonitorResponse::createWithData(remind.ok.back())->isSuccess());
    EXPECT_FALSE(NotRemindAbnormalMonitorResponse::createWithData(remind.failed.at(0))->isSuccess());
}

TEST(RecordSampleReplies, HomeConfiguration) {
    auto home = split("API_HOMEPAGE_GETCONFIGURE");
    // The cases are picked by position below: 0 has no trip, 1 starts with the arrival card, and
    // the last is the default. The exact count makes an added or removed case show up here first.
    ASSERT_EQ(home.ok.size(), 9u);
    ASSERT_EQ(home.failed.size(), 1u);
    EXPECT_TRUE(GetHomePageConfigureResponse::createWithData(home.failed[0])->error());
    // The default case, last: the server's own layout with the coming trip, open for check-in
    // (the case before it is the same trip checked in).
    auto r = GetHomePageConfigureResponse::createWithData(home.ok.back());
    ASSERT_FALSE(r->error());
    auto m = r->homepageConfigureInfoModel();
    ASSERT_TRUE(m);
    ASSERT_EQ(m->layoutList().size(), 18u);
    // Layout entries are rows, and each holds its own array of services, hence the two steps to
    // reach a service id.
    EXPECT_EQ(m->layoutList()[0]->templateServiceArray().at(0)->serviceId(), 26);
    EXPECT_TRUE(m->isHaveFutureTrip());
    EXPECT_EQ(m->haveUnreadMsg(), 1);
    ASSERT_TRUE(m->travelInfo());
    // The trip's flight data is a nested flight status record, the same type that the fare tickets
    // and the flight look-ups use.
    EXPECT_EQ(m->travelInfo()->flightStatusInfoModel()->flightNo(), ns::Value("HU7601"));
    EXPECT_EQ(m->travelInfo()->remainDay(), 1);
    EXPECT_EQ(m->travelFunctionArray().count(), 3u);
    // Without a trip, and led by the arrival card.
    auto noTrip = GetHomePageConfigureResponse::createWithData(home.ok[0])->homepageConfigureInfoModel();
    ASSERT_TRUE(noTrip);
    EXPECT_FALSE(noTrip->isHaveFutureTrip());
    auto arrival = GetHomePageConfigureResponse::createWithData(home.ok[1])->homepageConfigureInfoModel();
    ASSERT_TRUE(arrival);
    // What leads the page is the first service of the first row, recognised by its template id,
    // 22.
    EXPECT_EQ(arrival->layoutList().at(0)->templateServiceArray().at(0)->templateId(), 22);

    auto list = GetServiceListResponse::createWithData(split("API_GETSERVICERULER").ok.at(0));
    ASSERT_FALSE(list->error());
    ASSERT_TRUE(list->configureInfoModel());
    ASSERT_EQ(list->configureInfoModel()->layoutList().size(), 5u);
    EXPECT_EQ(list->configureInfoModel()->layoutList()[1]->templateServiceArray().at(0)->templateId(), 7);
    // A row may hold more than one service: the third has two, while the other checks here look at
    // the first service of their row.
    EXPECT_EQ(list->configureInfoModel()->layoutList()[2]->templateServiceArray().size(), 2u);
    // The verification row, last.
    EXPECT_EQ(list->configureInfoModel()->layoutList()[4]->templateServiceArray().at(0)->serviceId(), 69);
    EXPECT_EQ(split("API_GETSERVICERULER").failed.size(), 1u);

    auto tools = GetToolsBoxConfigureResponse::createWithData(split("API_TOOLSBOX_GETCONFIGURE").ok.at(0));
    ASSERT_FALSE(tools->error());
    auto t = tools->toolsBoxConfigureInfoModel();
    ASSERT_TRUE(t);
    // The tool box reply fills three separate lists, of 2, 3 and 6 items. A block sorted into the
    // wrong list would change two of these counts.
    EXPECT_EQ(t->longToolBlockList().size(), 2u);
    EXPECT_EQ(t->toolBarList().size(), 3u);
    ASSERT_EQ(t->shortToolBlockList().size(), 6u);
    int web = 0;
    for (const auto& item : t->shortToolBlockList()) {
        EXPECT_TRUE(hasText(item->iconStr()));
        // An address is required just for items that open the web page, so the others are not
        // checked for one. The counter shows that this branch ran, and for exactly one of the six
        // items.
        if (item->jumpPage() == ToolsBoxItemModel::kWebPage) {
            EXPECT_TRUE(hasText(item->activityUrl()));
            ++web;
        }
    }
    EXPECT_EQ(web, 1);
}

// The flight look-up replies of another part of the program carry flight
// status records in both shapes.
TEST(RecordSampleReplies, FlightLookUps) {
    // Counts the records read, since the loops below pass silently when a file has no good reply
    // or its lists are empty. It is reset before the second file so that each file has to prove
    // itself.
    int flights = 0;
    for (const ns::Value& reply : split("API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO").ok)
        for (const ns::Value& d : reply["presp"]["pdata"]["flightStatusList"].asArray()) {
            // Records under flightStatusList are read by createWithData, those under pcont further
            // down by createWithFlyStatusData. Both fill the same model, so flightNo() must work
            // whichever factory made it.
            auto f = FlightStatusInfoModel::createWithData(d);
            EXPECT_TRUE(hasText(f->flightNo()));
            EXPECT_TRUE(hasText(f->deptCityCode()));
            EXPECT_TRUE(hasText(f->destCityCode()));
            for (const auto& stop : *f->flightStopInfoList()) EXPECT_TRUE(hasText(stop->destCityCode()));
            ++flights;
        }
    EXPECT_GT(flights, 0);
    flights = 0;
    for (const ns::Value& reply : split("API_FLIGHTSTATUS_SEARCHBYAREA").ok)
        for (const ns::Value& d : reply["presp"]["pdata"]["pcont"].asArray()) {
            // For this shape the airport name and the std() time are checked, where the first
            // shape is checked for city codes.
            auto f = FlightStatusInfoModel::createWithFlyStatusData(d);
            EXPECT_TRUE(hasText(f->flightNo()));
            EXPECT_TRUE(hasText(f->deptAirportName()));
            EXPECT_TRUE(hasText(f->std()));
            ++flights;
        }
    EXPECT_GT(flights, 0);
}

}  // namespace record_sample_replies_test
