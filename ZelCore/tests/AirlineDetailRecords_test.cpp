/*
 * Checks the airline-detail request and response and two parameter records built from
 * dictionaries. The request turns its properties into a dictionary, and its getResponse turns a
 * reply into the response. The replies are built by the helpers of record_testing.
 */
#include <gtest/gtest.h>

#include "RecordTesting.h"
#include "ZelCore/Models/GetAirlineDetailRequest.h"
#include "ZelCore/Models/GetAirlineDetailResponse.h"
#include "ZelCore/Models/SeatSelectionModelPM.h"
#include "ZelCore/Models/ServiceModelPM.h"

namespace airline_detail_records_test {

using record_testing::json;
using record_testing::reply;

TEST(AirlineDetailRecords, Request) {
    auto r = GetAirlineDetailRequest::create();
    // An unset code leaves its member out, so the result is empty and holds no null "rcode".
    EXPECT_EQ(r->transformRequestToDic(), ns::Value::emptyDictionary());
    r->setAirlineCode("CA");
    EXPECT_EQ(r->transformRequestToDic(), json(R"({"rcode": "CA"})"));
}

TEST(AirlineDetailRecords, Reply) {
    auto r = std::dynamic_pointer_cast<GetAirlineDetailResponse>(
        GetAirlineDetailRequest::create()->getResponse(reply(R"({"pname": "中国国航", "pcode": "CA"})")));
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->error());
    EXPECT_EQ(r->title(), ns::Value("中国国航"));
    // Despite its name, airlineList is the reply's whole data dictionary, while title is only its
    // "pname".
    EXPECT_EQ(r->airlineList(), json(R"({"pname": "中国国航", "pcode": "CA"})"));

    // A missing "pname" is no error: title stays nil and the data is still kept.
    auto noName = GetAirlineDetailResponse::createWithData(reply(R"({"pcode": "MU"})"));
    EXPECT_TRUE(noName->title().isNil());
    EXPECT_EQ(noName->airlineList(), json(R"({"pcode": "MU"})"));

    // A refusal keeps the server's code, 6001, and a reply without data gets -999; both leave
    // title and list nil.
    for (const auto& [reply, code] : {std::pair{record_testing::errorReply(6001, "无此航空公司", "{}"), 6001L},
                                      std::pair{record_testing::replyWithoutData(), -999L}}) {
        auto failed = GetAirlineDetailResponse::createWithData(reply);
        ASSERT_TRUE(failed->error());
        EXPECT_EQ(failed->error()->code(), code);
        EXPECT_TRUE(failed->title().isNil());
        EXPECT_TRUE(failed->airlineList().isNil());
    }
}

TEST(AirlineDetailRecords, PageParameters) {
    // Nil gives no record at all, whereas the empty dictionary below gives one whose page numbers
    // are 0 and whose flightNo is nil.
    EXPECT_EQ(ServiceModelPM::createWithDic(ns::Value()), nullptr);
    EXPECT_EQ(SeatSelectionModelPM::createWithDic(ns::Value()), nullptr);

    auto empty = ServiceModelPM::createWithDic(ns::Value::emptyDictionary());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->pageSize(), 0);
    EXPECT_EQ(empty->pageNum(), 0);
    EXPECT_TRUE(empty->flightNo().isNil());

    // pageSize arrives as the text "20" and is read as the number 20; activityId and cabinName
    // keep the value they came with.
    auto review = ServiceModelPM::createWithDic(
        json(R"({"pageSize": "20", "pageNum": 2, "activityId": 88001, "cabinName": "经济舱", "tktStatus": "USED"})"));
    EXPECT_EQ(review->pageSize(), 20);
    EXPECT_EQ(review->pageNum(), 2);
    EXPECT_EQ(review->activityId(), ns::Value(88001));
    EXPECT_EQ(review->cabinName(), ns::Value("经济舱"));

    auto seat = SeatSelectionModelPM::createWithDic(json(R"({"flightNo": "CZ3101", "std": "08:00",
        "deptCode": "CAN", "destCode": "PEK", "coupon": "1", "tktNo": "784-2153456789", "resource": "1"})"));
    ASSERT_TRUE(seat);
    EXPECT_EQ(seat->std(), ns::Value("08:00"));
    EXPECT_EQ(seat->destCode(), ns::Value("PEK"));
    EXPECT_EQ(seat->tktNo(), ns::Value("784-2153456789"));
    EXPECT_TRUE(seat->hostAirline().isNil());
}

}  // namespace airline_detail_records_test
