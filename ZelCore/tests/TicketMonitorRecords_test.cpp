/*
 * Feeds hand-written JSON replies to the ticket monitor requests and responses and pins the
 * records and display texts that come out. A detail reply is read in one of two shapes: a current
 * result, whose items end up in an abnormal and a normal group, or a watch record, which is a flat
 * list. Much of the checking concerns absent input, because a missing field may become "--", an
 * empty string or nil depending on the item type and the parsing path. The coupon status and
 * reminder replies are checked for their own, different handling of errors and missing data.
 */
#include <gtest/gtest.h>

#include "RecordTesting.h"
#include "ZelCore/Models/GetTicketMonitorDetailRequest.h"
#include "ZelCore/Models/GetTicketMonitorDetailResponse.h"
#include "ZelCore/Models/GetTicketMonitorStatusDetailInfoRequest.h"
#include "ZelCore/Models/GetTicketMonitorStatusDetailInfoResponse.h"
#include "ZelCore/Models/NotRemindAbnormalMonitorRequest.h"
#include "ZelCore/Models/NotRemindAbnormalMonitorResponse.h"
#include "ZelCore/Models/TicketMonitorModel.h"
#include "ZelCore/Models/TicketMonitorStatusModel.h"

namespace ticket_monitor_records_test {

using record_testing::json;
using record_testing::reply;

// Unpacks one group, not the whole grouped list, and keeps its order, so the tests can address
// records by position. The pointers refer to the records the response holds, so a change made
// through them is visible to the response.
std::vector<std::shared_ptr<TicketMonitorModel>> modelsOf(const ns::Value& list) {
    std::vector<std::shared_ptr<TicketMonitorModel>> out;
    for (const ns::Value& v : list.asArray()) out.push_back(v.objectAs<TicketMonitorModel>());
    return out;
}

// Text and numeric input give the same wording. "10" and "10.0" both mean full price, "0.5" reads
// the same as "0", and both an empty string and nil give "--". "7.55" ends as 7.5; the nearest
// double lies just below 7.55, so this case alone does not tell rounding from cutting off.
TEST(TicketMonitorRecords, DiscountTexts) {
    const std::pair<ns::Value, const char*> cases[] = {
        {ns::Value("10"), "全价票"}, {ns::Value("0"), "0元票"},    {ns::Value("0.5"), "0元票"},
        {ns::Value(""), "--"},       {ns::Value(), "--"},          {ns::Value("8"), "8折"},
        {ns::Value("8.5"), "8.5折"}, {ns::Value("7.55"), "7.5折"}, {ns::Value("10.0"), "全价票"},
        {ns::Value(8.5), "8.5折"},   {ns::Value(10), "全价票"},
    };
    for (const auto& [discount, text] : cases) {
        SCOPED_TRACE(discount.description());
        EXPECT_EQ(GetTicketMonitorDetailResponse::discountText(discount), ns::Value(text));
    }
}

// The style set on the detail request does not appear in the expected parameters; it selects how
// the reply is parsed. The trip id stays a number, while type 3 is sent as the string "3".
TEST(TicketMonitorRecords, Requests) {
    auto detail = GetTicketMonitorDetailRequest::create();
    detail->setTripId(5203001);
    detail->setStyle(1);
    EXPECT_EQ(detail->transformRequestToDic(), json(R"({"tid": 5203001})"));

    auto remind = NotRemindAbnormalMonitorRequest::create();
    remind->setTripId(5203001);
    remind->setType(3);
    EXPECT_EQ(remind->transformRequestToDic(), json(R"({"tid": 5203001, "itemType": "3"})"));

    auto status = GetTicketMonitorStatusDetailInfoRequest::create();
    status->setTicketNo("781-2153456789");
    status->setCoupon("1");
    EXPECT_EQ(status->transformRequestToDic(), json(R"({"tktNo": "781-2153456789", "coupon": "1"})"));
}

TEST(TicketMonitorRecords, ReplyKindFollowsStyle) {
    // Both keys are present and differ by one letter, so the list that gets filled shows which
    // shape was parsed. The current block is empty, yet a detail list is still expected from it.
    const ns::Value r = reply(R"({"tktMoniItems": {}, "tktMonItems": [{"itemType": 1}]})");
    auto request = GetTicketMonitorDetailRequest::create();
    request->setStyle(0);
    auto current = std::dynamic_pointer_cast<GetTicketMonitorDetailResponse>(request->getResponse(r));
    ASSERT_TRUE(current);
    EXPECT_TRUE(current->detailList());
    EXPECT_FALSE(current->historyList());
    // Reusing the request with the same reply shows that the style is read when getResponse runs,
    // not fixed at creation.
    request->setStyle(1);
    auto history = std::dynamic_pointer_cast<GetTicketMonitorDetailResponse>(request->getResponse(r));
    ASSERT_TRUE(history);
    EXPECT_FALSE(history->detailList());
    ASSERT_TRUE(history->historyList());
    EXPECT_EQ(history->historyList()->size(), 1u);
    // A style other than 0 or 1 has no response type here, so a caller has to be ready for a null
    // pointer.
    request->setStyle(2);
    EXPECT_EQ(request->getResponse(r), nullptr);
}

// Three of the four blocks are sent, with the type block abnormal. Index 0 holds the abnormal
// group and index 1 the normal one, and inside a group the records follow block order: status,
// type, price, passenger.
TEST(TicketMonitorRecords, CurrentWatchResult) {
    auto r = GetTicketMonitorDetailResponse::createWithData(reply(R"({"tktMoniItems": {
        "tktStatusDetail": {"itemType": 1, "normal": true, "itemStatus": "正常", "optTime": "2016-05-09 10:00"},
        "tktTypeDetail": {"itemType": "2", "normal": false, "tktTypeDesc": "团体票", "isGroupTkt": true,
                          "isAdtTkt": "1", "optFlightNo": "CA1501"},
        "tktPriceDetail": {"itemType": 3, "normal": true, "clazzDesc": "", "clazz": "Y", "discount": "8.5",
                           "tktPrice": 1054}}})"));
    EXPECT_FALSE(r->error());
    ASSERT_TRUE(r->detailList());
    ASSERT_EQ(r->detailList()->size(), 2u);
    auto abnormal = modelsOf(r->detailList()->at(0));
    auto normal = modelsOf(r->detailList()->at(1));
    // The missing passenger block still gives a record, and it is abnormal.
    ASSERT_EQ(abnormal.size(), 2u);
    ASSERT_EQ(normal.size(), 2u);

    // The string "2" is read as type 2 and "1" as a true flag. The absent note becomes an empty
    // string for this type, whereas the status item below gives "--".
    const auto& kind = *abnormal[0];
    EXPECT_EQ(kind.modelType(), 2);
    EXPECT_TRUE(kind.isOpen());
    EXPECT_EQ(kind.ticketType(), ns::Value("团体票"));
    EXPECT_TRUE(kind.isGroupTicket());
    EXPECT_TRUE(kind.isAdTicket());
    EXPECT_FALSE(kind.isChdTicket());
    EXPECT_EQ(kind.note(), ns::Value(""));
    EXPECT_EQ(kind.modelStatus(), ns::Value("--"));

    // The record made from no block has type 0 and nil texts instead of placeholders. It is
    // abnormal yet not open, so isOpen is not simply the opposite of isNormal.
    const auto& passenger = *abnormal[1];
    EXPECT_EQ(passenger.modelType(), 0);
    EXPECT_FALSE(passenger.isNormal());
    EXPECT_FALSE(passenger.isOpen());
    EXPECT_TRUE(passenger.note().isNil());
    EXPECT_TRUE(passenger.modelStatus().isNil());

    const auto& status = *normal[0];
    EXPECT_EQ(status.modelType(), 1);
    EXPECT_FALSE(status.isOpen());
    EXPECT_EQ(status.note(), ns::Value("--"));
    EXPECT_EQ(status.time(), ns::Value("2016-05-09 10:00"));

    // An empty clazzDesc falls back to the code "Y". The discount "8.5" is turned into display
    // text, the price stays a number, and the two absent fees become "--".
    const auto& price = *normal[1];
    EXPECT_EQ(price.clazz(), ns::Value("Y"));
    EXPECT_EQ(price.discount(), ns::Value("8.5折"));
    EXPECT_EQ(price.ticketPrice(), ns::Value(1054));
    EXPECT_EQ(price.acFee(), ns::Value("--"));
    EXPECT_EQ(price.fuelTax(), ns::Value("--"));
}

TEST(TicketMonitorRecords, ItemTexts) {
    struct Case {
        const char* block;
        const char* field;
        ns::Value expected;
    };
    // Missing and empty are distinct for guestCard: "--" against "暂无". The cabin text tries
    // clazzDesc, then clazz, then "--". Type 5 drops even a note that was sent, leaving nil.
    const Case cases[] = {
        {R"({"itemType": 4})", "guestCard", ns::Value("--")},
        {R"({"itemType": 4, "ffpNo": ""})", "guestCard", ns::Value("暂无")},
        {R"({"itemType": 4, "ffpNo": "CA110203"})", "guestCard", ns::Value("CA110203")},
        {R"({"itemType": 4})", "name", ns::Value("--")},
        {R"({"itemType": 3})", "clazz", ns::Value("--")},
        {R"({"itemType": 3, "clazzDesc": "经济舱", "clazz": "Y"})", "clazz", ns::Value("经济舱")},
        {R"({"itemType": 3, "clazzDesc": "", "clazz": ""})", "clazz", ns::Value("--")},
        {R"({"itemType": 3, "discount": "0"})", "discount", ns::Value("0元票")},
        {R"({"itemType": 1})", "time", ns::Value("")},
        {R"({"itemType": 2})", "optFlightNo", ns::Value("--")},
        {R"({"itemType": 5, "note": "x"})", "note", ns::Value()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        auto r = GetTicketMonitorDetailResponse::create();
        // Called directly, parseModel adds the record itself to the detail list, without the two
        // groups that createWithData produces. That is why element 0 is read as a model and not as
        // an array.
        r->parseModel(json(c.block));
        ASSERT_TRUE(r->detailList());
        ASSERT_EQ(r->detailList()->size(), 1u);
        EXPECT_EQ(r->detailList()->at(0).objectAs<TicketMonitorModel>()->valueForKey(c.field), c.expected);
    }
}

TEST(TicketMonitorRecords, AllNormalAndRegrouping) {
    auto r = GetTicketMonitorDetailResponse::createWithData(reply(R"({"tktMoniItems": {
        "tktStatusDetail": {"itemType": 1, "normal": true}, "tktTypeDetail": {"itemType": 2, "normal": true},
        "tktPriceDetail": {"itemType": 3, "normal": true}, "psgInfoDetail": {"itemType": 4, "normal": true}}})"));
    ASSERT_TRUE(r->detailList());
    ASSERT_EQ(r->detailList()->size(), 2u);
    // An empty abnormal group keeps its place, so index 1 means normal even when nothing is wrong.
    EXPECT_TRUE(r->detailList()->at(0).asArray().empty());
    EXPECT_EQ(r->detailList()->at(1).count(), 4u);

    // The screen marks an item normal again; a second grouping keeps every record.
    auto second = modelsOf(r->detailList()->at(1))[1];
    // Changing the flag does not move the record; the grouping is redone by the sortDetailList
    // call that follows. That call starts from a list that is already grouped, and the four
    // records must come out as 1 and 3.
    second->setIsNormal(false);
    r->sortDetailList();
    ASSERT_EQ(r->detailList()->size(), 2u);
    // Comparing shared pointers compares identity, so regrouping has to move the same record and
    // not a copy.
    EXPECT_EQ(modelsOf(r->detailList()->at(0)), std::vector<std::shared_ptr<TicketMonitorModel>>{second});
    EXPECT_EQ(r->detailList()->at(1).count(), 3u);
}

// An error reply that carries data keeps both its own code, 4001, and the parsed list. Without
// data the code becomes -999 and no list is set, for the watch record and the current result
// alike.
TEST(TicketMonitorRecords, WatchRecord) {
    auto withError = GetTicketMonitorDetailResponse::createHistoryResponseWithData(record_testing::errorReply(
        4001, "监控异常", R"({"tktMonItems": [{"itemType": "3", "normal": "1", "optTime": "2016-05-09"}, {}]})"));
    ASSERT_TRUE(withError->error());
    EXPECT_EQ(withError->error()->code(), 4001);
    ASSERT_TRUE(withError->historyList());
    ASSERT_EQ(withError->historyList()->size(), 2u);
    const auto& first = *withError->historyList()->at(0);
    EXPECT_EQ(first.modelType(), 3);
    EXPECT_TRUE(first.isNormal());
    EXPECT_FALSE(first.isOpen());
    EXPECT_EQ(first.time(), ns::Value("2016-05-09"));
    // An empty object still yields a record. Its time is "--" here, while a current status item
    // without a time gives an empty string.
    const auto& empty = *withError->historyList()->at(1);
    EXPECT_EQ(empty.note(), ns::Value("--"));
    EXPECT_EQ(empty.time(), ns::Value("--"));
    EXPECT_EQ(empty.modelStatus(), ns::Value("--"));

    auto noData =
        GetTicketMonitorDetailResponse::createHistoryResponseWithData(record_testing::errorReply(4001, "监控异常"));
    ASSERT_TRUE(noData->error());
    EXPECT_EQ(noData->error()->code(), -999);
    EXPECT_FALSE(noData->historyList());

    auto current = GetTicketMonitorDetailResponse::createWithData(record_testing::replyWithoutData());
    ASSERT_TRUE(current->error());
    EXPECT_EQ(current->error()->code(), -999);
    EXPECT_FALSE(current->detailList());
}

// Values pass through unchanged: a numeric optTime stays a number and an absent note stays nil,
// with no "--" put in.
TEST(TicketMonitorRecords, CouponStatusHistory) {
    auto r = GetTicketMonitorStatusDetailInfoResponse::createWithData(reply(R"({"tktStatusList": [
        {"optTime": "2016-05-08 12:00", "tktStatusDesc": "出票", "note": "已出票"}, {"optTime": 1462680000}]})"));
    EXPECT_FALSE(r->error());
    ASSERT_EQ(r->detailList().size(), 2u);
    EXPECT_EQ(r->detailList()[0]->statusDesc(), ns::Value("出票"));
    EXPECT_EQ(r->detailList()[1]->optTime(), ns::Value(1462680000));
    EXPECT_TRUE(r->detailList()[1]->note().isNil());

    // Missing data is not an error for this response, unlike the detail response. The list is then
    // empty and can be iterated without a null check.
    auto noData = GetTicketMonitorStatusDetailInfoResponse::createWithData(record_testing::replyWithoutData());
    EXPECT_FALSE(noData->error());
    EXPECT_TRUE(noData->detailList().empty());
}

TEST(TicketMonitorRecords, NotRemind) {
    auto ok = NotRemindAbnormalMonitorResponse::createWithData(reply(R"({"success": true})"));
    EXPECT_FALSE(ok->error());
    EXPECT_TRUE(ok->isSuccess());
    // Absent data must not count as success.
    EXPECT_FALSE(NotRemindAbnormalMonitorResponse::createWithData(record_testing::replyWithoutData())->isSuccess());

    // The payload says success, but the error wins. The server's 4002 is replaced by -999 and its
    // message is not carried into userInfo, so a caller cannot show it from there.
    auto failed = NotRemindAbnormalMonitorResponse::createWithData(
        record_testing::errorReply(4002, "操作失败", R"({"success": true})"));
    ASSERT_TRUE(failed->error());
    EXPECT_EQ(failed->error()->code(), -999);
    EXPECT_FALSE(failed->error()->userInfo().contains(ns::kLocalizedDescriptionKey));
    EXPECT_FALSE(failed->isSuccess());
}

}  // namespace ticket_monitor_records_test
