/*
 * Checks how a reply about a user's journeys becomes a summary and a list of journeys. One test
 * covers replies that must give no model. The other follows a good reply from the request through
 * the response to the model, then puts one journey's template value into a table row and reads it
 * back.
 */
#include <gtest/gtest.h>

#include "RecordTesting.h"
#include "ZelCore/Models/ActivityInfo.h"
#include "ZelCore/Models/GetMyJourneyConfigRequest.h"
#include "ZelCore/Models/GetMyJourneyConfigResponse.h"
#include "ZelCore/Models/MyJourneyConfigModel.h"

namespace journey_config_records_test {

using record_testing::json;
using record_testing::reply;

TEST(JourneyConfigRecords, ReplyErrors) {
    // A nil reply gives no response object at all, while a reply without data gives a response
    // that carries error -999.
    EXPECT_EQ(GetMyJourneyConfigResponse::createWithData(ns::Value()), nullptr);

    auto noData = GetMyJourneyConfigResponse::createWithData(record_testing::replyWithoutData());
    ASSERT_TRUE(noData->error());
    EXPECT_EQ(noData->error()->code(), -999);
    EXPECT_FALSE(noData->error()->userInfo().contains(ns::kLocalizedDescriptionKey));
    EXPECT_FALSE(noData->myJourneyConfigModel());

    auto server = GetMyJourneyConfigResponse::createWithData(
        record_testing::errorReply(2001, "会话已过期", R"({"status": "1", "activityList": []})"));
    ASSERT_TRUE(server->error());
    EXPECT_EQ(server->error()->code(), 2001);
    EXPECT_EQ(server->error()->localizedDescription(), "会话已过期");
    // The data sent with the error is well formed, yet no model is built from it: the code
    // decides.
    EXPECT_FALSE(server->myJourneyConfigModel());
}

TEST(JourneyConfigRecords, SummaryAndJourneys) {
    auto request = GetMyJourneyConfigRequest::create();
    request->setInputData(json(R"({"isPaging": "0", "direction": "1"})"));
    EXPECT_EQ(request->transformRequestToDic(), json(R"({"isPaging": "0", "direction": "1"})"));

    auto response = request->getResponse(reply(R"({
        "status": "1", "totalMileage": "12680", "totalFlyTime": "21小时", "totalFlyCount": "12次",
        "airlineCodes": ["CA", "MU"], "years": ["2016"], "maxModifyTimeStamp": "1462867200000",
        "deptCountMap": {"北京": 5}, "percent": "85%",
        "activityList": [
            {"activityInfo": {"activityId": "101", "flightNo": "CA1501"}, "isFuture": "1", "templateService": "{}"},
            {"isFuture": 1},
            {"activityInfo": {"activityId": 102, "flightNo": "MU5100"}}
        ]})"));
    auto r = std::dynamic_pointer_cast<GetMyJourneyConfigResponse>(response);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->error());
    auto m = r->myJourneyConfigModel();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->totalMilage(), ns::Value("12680"));
    EXPECT_EQ(m->totalFlyCount(), ns::Value("12次"));
    EXPECT_EQ(m->airlineCodes(), json(R"(["CA", "MU"])"));
    EXPECT_EQ(m->deptCountMap(), json(R"({"北京": 5})"));
    // Keys the reply leaves out read as nil, not as 0 or an empty string.
    EXPECT_TRUE(m->minFlightTimeStamp().isNil());
    EXPECT_TRUE(m->desc().isNil());

    // The element without "activityInfo" is dropped.
    const auto& journeys = m->activityInfoArray();
    // Three elements go in and two come out, so the third moves to index 1. Its missing isFuture
    // reads as 0, while the first one's "1" becomes the number 1.
    ASSERT_EQ(journeys.size(), 2u);
    EXPECT_EQ(journeys[0]->activityId(), 101);
    EXPECT_EQ(journeys[0]->isFuture(), 1);
    EXPECT_EQ(journeys[1]->flightNo(), ns::Value("MU5100"));
    EXPECT_EQ(journeys[1]->isFuture(), 0);
    EXPECT_TRUE(journeys[1]->templateService().isNil());

    // Stored as the journey table keeps it, and read back from a row.
    EXPECT_EQ(journeys[0]->templateService(), ns::Value("//57AH0A"));
    // The row has lower-case column names and takes the value the first journey produced, so
    // writing and reading are tested against each other. The "{}" it came from holds no templates,
    // hence a list that exists but is empty.
    auto row = ActivityInfo::createWithDBdic(
        ns::Value::dictionary({{"activityid", 101}, {"templateservice", journeys[0]->templateService()}}));
    ASSERT_TRUE(row->templateList());
    EXPECT_TRUE(row->templateList()->empty());
}

}  // namespace journey_config_records_test
