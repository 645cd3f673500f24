// The fare detail's texts: the airline list of a route, the WeChat title and
// text, and the share text in its long and short domestic forms and for
// routes of one and two legs.
#include "TicketTestSupport.h"

#include "app/ticket/TicketDetailInfoDataSource.h"
#include "ns/Settings.h"

namespace detail_texts_test {

using namespace ticket_testing;
using D = TicketDetailInfoDataSource;

class DetailTextsTest : public TicketTest {};

// Airline and name are Values so that a nil can leave the key out altogether.
ns::Value leg(const std::string& no, const ns::Value& airline, const ns::Value& name, const std::string& from,
              const std::string& to) {
    ns::Value v = ns::Value::dictionary({{"flightNo", no}, {"departureAirport", from}, {"arrivalAirport", to},
                                         {"departureTime", "13:10"}, {"arrivalTime", "09:30"}});
    if (!airline.isNil()) v.set("airline", airline);
    if (!name.isNil()) v.set("airLineShortName", name);
    return v;
}

TEST_F(DetailTextsTest, TheAirlineListNamesEachAirlineOnceInTheOrderOfItsFirstLeg) {
    // The third leg repeats NH under another name, and the first name stands. CA has no name, so
    // its code takes that place; the leg without a code adds no entry.
    auto r = route({leg("NH6", "NH", "全日空", "NRT", "LAX"), leg("CA925", "CA", ns::Value(), "PEK", "NRT"),
                    leg("NH2", "NH", "另一个名字", "LAX", "NRT"), leg("XX1", ns::Value(), "无代码", "PEK", "NRT")});
    EXPECT_EQ(D::getAirlineDic(r), (D::AirlineMap{{"NH", "全日空"}, {"CA", "CA"}}));
    EXPECT_TRUE(D::getAirlineDic(route({})).empty());
}

TEST_F(DetailTextsTest, TheWeChatTextsFillTheirFallbacks) {
    // With no flight number the title keeps its place with dashes.
    auto noNumber = route({ns::Value::dictionary({{"airLineShortName", "东方航空"}})});
    EXPECT_EQ(D::getWeixinTitle(noNumber->legInfos()[0]), "东方航空--  云翼行记");
    // The start comes from the first leg and the end from the last; two legs make one transfer,
    // and PEK in between is not named.
    auto two = route({leg("CA1838", "CA", "中国国航", "PVG", "PEK"), leg("CA983", "CA", "中国国航", "PEK", "LAX")});
    EXPECT_EQ(D::getWeiChatContent(two), "从浦东国际机场到洛杉矶国际机场可经过1次转机到达。");
    // ZZZ yields no airport name, so the sentence runs on with nothing after "到".
    auto one = route({leg("MU583", "MU", "东方航空", "PVG", "ZZZ")});
    EXPECT_EQ(D::getWeiChatContent(one), "从浦东国际机场到可乘坐航班东方航空MU583直达。");
}

TEST_F(DetailTextsTest, TheShareTextTakesTheLongFormOnlyWithBothPlacesAndEndsWithTheLink) {
    // The link is read from the settings, so the expectation follows the configured value. The
    // tail ends in a zero-width space, which does not show in a failure message.
    const std::string tail = " 自动行程管理、实时航班延误信息及全程信息提醒请下载云翼行记" +
                             ns::Settings::shared()->value("share.downloadURL").stringValue() + "  \u200B";
    auto withNames = fare(ns::Value::dictionary({{"pflynum", "MU5102"}, {"paircorp", "东方航空"},
                                                 {"pbegtime", "07:00"}, {"pendtime", "09:10"},
                                                 {"pbegairport", "北京首都"}, {"pendairport", "上海虹桥"},
                                                 {"pseatnum", "5"}}));
    EXPECT_EQ(D::getShareData(withNames),
              "从北京首都到上海虹桥可乘坐东方航空MU5102航班。该航班计划起飞时间是07:00,起飞航站楼是北京首都,"
              "计划到达时间是09:10，到达航站楼是上海虹桥。该航班5。" + tail);
    // One missing airport drops both terminal clauses, the known departure's too, and a full stop
    // then follows the arrival time.
    auto noArrival = fare(ns::Value::dictionary({{"pflynum", "MU5102"}, {"paircorp", "东方航空"},
                                                 {"pbegtime", "07:00"}, {"pendtime", "09:10"},
                                                 {"pbegairport", "北京首都"}, {"pseatnum", "5"}}));
    EXPECT_EQ(D::getShareData(noArrival),
              "从北京首都到可乘坐东方航空MU5102航班。该航班计划起飞时间是07:00,计划到达时间是09:10。该航班5。" + tail);
    auto two = route({leg("CA1838", "CA", "中国国航", "PVG", "PEK"), leg("CA983", "CA", "中国国航", "PEK", "LAX")});
    // Only the first leg is written out; the second is cut to "第二段...".
    EXPECT_EQ(D::getShareData(two), "从浦东国际机场到洛杉矶国际机场可经过1次转机到达。第一段,乘坐中国国航CA1838航班从"
                                    "13:10到09:30。第二段..." + tail);
    // Missing times become dashes, while a missing airline name simply leaves the number alone.
    auto one = route({ns::Value::dictionary({{"flightNo", "MU583"}, {"departureAirport", "PVG"}})});
    EXPECT_EQ(D::getShareData(one),
              "从浦东国际机场到可乘坐航班MU583直达。该航班计划起飞时间是--,计划到达时间是--。" + tail);
}

}  // namespace detail_texts_test
