#include <memory>
#include <string>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/flightsearch/tests/FlightSearchTestSupport.h"
#include "app/storage/FlightMessageHelper.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "app/subscription/FlightStatusMessageViewController.h"

namespace flight_messages_test {

using flightsearch_testing::FlightSearchTest;

class FlightMessagesTest : public FlightSearchTest {
protected:
    std::shared_ptr<FlightStatusMessageViewController> open() {
        auto s = FlightStatusMessageViewController::create();
        s->flightStatus = FlightStatusInfoModel::createWithData(ns::Value::dictionary(
            {{"flightNo", "CA1501"}, {"deptFlightDate", "2016-05-10"}, {"deptCityCode", "PEK"},
             {"destCityCode", "SHA"}, {"airlineName", "中国国际航空"}}));
        show(s);
        return s;
    }
    static void follow(const char* subType, long long id) {
        auto r = SubFlightStatus::create();
        r->subId = id;
        r->flightNo = "CA1501";
        r->flightDate = "2016-05-10";
        r->depCity = "PEK";
        r->arrCity = "SHA";
        r->subType = subType;
        ASSERT_TRUE(SubFlightStatusHelper().insert(*r));
    }
    static ns::Value element(long id, long long createMs, const char* content, int final = 0) {
        return ns::Value::dictionary({{"c_id", id}, {"createTime", createMs}, {"content", content},
                                      {"msgcont", content}, {"finalStateFlag", final}, {"flightNo", "CA1501"},
                                      {"flightDate", "2016-05-10"}, {"dep", "PEK"}, {"arr", "SHA"},
                                      {"time", "2016-05-10 09:05:00"}});
    }
};

TEST_F(FlightMessagesTest, OnlyAnOwnFollowWithoutAFinalMessageAsks) {
    open();
    EXPECT_TRUE(calls.empty());  // not followed
    follow("0", 1);
    open();
    EXPECT_TRUE(calls.empty());  // followed only for another person
    follow("1", 2);
    open();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].api, 5);
    EXPECT_EQ(calls[0].loadingType, 0);
    EXPECT_EQ(calls[0].params["timestamp"].stringValue(), "0");
    // A stamp that is not whole seconds is stored rounded down; the next ask starts there.
    answer(envelope(ns::Value::dictionary({{"flightmsgs", ns::Value(ns::Array{element(7, 1462842301999, "航班已起飞")})}})));
    open();
    EXPECT_EQ(calls.back().params["timestamp"].stringValue(), "1462842301000");
    answer(envelope(ns::Value::dictionary(
        {{"flightmsgs", ns::Value(ns::Array{element(8, 1462849000000, "航班已到达", 1), element(7, 1462842301999, "航班已起飞")})}})));
    auto stored = FlightMessageHelper().querryMessageByFlightNo("CA1501", "PEK", "SHA", "2016-05-10");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 2u);  // id 7 once
    const auto before = calls.size();
    open();
    EXPECT_EQ(calls.size(), before);  // final
}

TEST_F(FlightMessagesTest, RowsShowTheMessagesOwnStatusAndTime) {
    follow("1", 3);
    auto s = open();
    answer(envelope(ns::Value::dictionary({{"flightmsgs", ns::Value(ns::Array{element(9, 0, "您关注的航班预计延误30分钟")})}})));
    ASSERT_EQ(s->messageArray.size(), 1u);
    auto cell = std::dynamic_pointer_cast<FlightStatusMessageTableViewCell>(
        s->tableViewCellForRowAtIndexPath(*s->tableView, ui::IndexPath(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->flightStatusLabel->text(), "延误");
    EXPECT_EQ(cell->messageTimeLabel->text(), "09:05 2016/05/10");
    EXPECT_EQ(*s->tableViewHeightForRowAtIndexPath(*s->tableView, ui::IndexPath(0, 0)),
              FlightStatusMessageViewController::heightForMessage("您关注的航班预计延误30分钟") + 20);
    EXPECT_EQ(FlightStatusMessageViewController::heightForMessage(""), 0);
    // An empty reply keeps the list.
    s->querryFlightMessageSuccess(envelope(ns::Value::dictionary({{"flightmsgs", ns::Value(ns::Array{})}})));
    EXPECT_EQ(s->messageArray.size(), 1u);
}

}  // namespace flight_messages_test
