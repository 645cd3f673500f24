// The sample back end's check-in state laid over its replies: the trip
// records follow a check-in, a seat change and a cancellation, an open trip
// that has left reads as flown, and what it leaves alone.

#include <gtest/gtest.h>

#include "HttpServer.h"
#include "SampleCheckins.h"
#include "ns/Value.h"

namespace tools_sample_checkins {

const ns::Date kNow = ns::Date::dateWithTimeIntervalSince1970(1778394600);  // 2026-05-10 14:30 in Shanghai
const char* const kTicket = "999-2153456789";

ns::Value envelope(ns::Value params, const std::string& sid = "SID10086") {
    return ns::Value::dictionary({{"rsid", sid}, {"rparams", std::move(params)}});
}

ns::Value reply(ns::Value pdata, ns::Value perrcode = ns::Value(0)) {
    return ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", perrcode}, {"perrmsg", ""}, {"pdata", pdata}})}});
}

// A trip of my journeys, leaving at std on deptFlightDate, as its list and its detail give it.
ns::Value trip(const std::string& ticket, const std::string& date, const std::string& std) {
    return ns::Value::dictionary({{"tktNo", ticket},
                                  {"tktStatus", "OPEN FOR USE"},
                                  {"tktStatusDesc", "未使用"},
                                  {"seatNo", "--"},
                                  {"deptFlightDate", date},
                                  {"std", std}});
}

class SampleCheckinsTest : public ::testing::Test {
protected:
    SampleCheckins checkins;

    ns::Value answer(const std::string& api, ns::Value params, ns::Value pdata, ns::Value perrcode = ns::Value(0)) {
        ns::Value r = reply(std::move(pdata), std::move(perrcode));
        checkins.amend(api, envelope(std::move(params)), r, "http://127.0.0.1:1", kNow);
        return r;
    }
    ns::Value journeys(const std::string& date = "2026-05-11", const std::string& std = "14:20") {
        const ns::Value list = ns::Value::dictionary({{"activityList", ns::Value::array({ns::Value::dictionary(
                                                                           {{"activityInfo", trip(kTicket, date, std)}})})}});
        return answer("API_MYJOURNEYNEW_SYNC", ns::Value::emptyDictionary(), list)["presp"]["pdata"]["activityList"][0]
                     ["activityInfo"];
    }
    ns::Value detail() {
        const ns::Value older = ns::Value::dictionary(
            {{"s2cTravelSub", ns::Value::dictionary({{"pflytknum", "9992153456789"},
                                                     {"ptkstatus", "OPEN FOR USE"},
                                                     {"statInfo", "未使用"},
                                                     {"pseatnum", ""}})}});
        return answer("API_MYJOURNEY_GETDETAIL", ns::Value::emptyDictionary(), older)["presp"]["pdata"]["s2cTravelSub"];
    }
    void changeSeat(const std::string& seat, ns::Value perrcode = ns::Value(0)) {
        answer("API_CHECKIN_CHANGESEAT", ns::Value::dictionary({{"tktNum", kTicket}, {"selectedSeatNum", seat}}),
               ns::Value::dictionary({{"errCode", 0},
                                      {"passengerInfos", ns::Value::array({ns::Value::dictionary(
                                                             {{"resultCode", "0"}, {"paSeatNum", seat}})})}}),
               std::move(perrcode));
    }
    // The cancel page's confirmation, through the token the seat information hands it.
    void cancel() {
        const ns::Value info = answer(
            "API_CHECKIN_GETSEATINFO", ns::Value::dictionary({{"tktNum", kTicket}}),
            ns::Value::dictionary({{"errCode", 0},
                                   {"passengerInfo", ns::Value::dictionary({{"tktNum", kTicket}})},
                                   {"pwUrl", "http://127.0.0.1:1/web/checkin/cancel.html?tktNo=999-2153456789"}}));
        const std::string url = info["presp"]["pdata"]["pwUrl"].stringValue();
        sample_http::Request req;
        req.method = "GET";
        req.path = "/web/checkin/cancel-confirm";
        req.query = {{"token", url.substr(url.find("token=") + 6)}};
        sample_http::Response res;
        ASSERT_TRUE(checkins.handle(req, res));
        ASSERT_EQ(res.status, 200) << res.body;
    }
};

TEST_F(SampleCheckinsTest, TheTripRecordsFollowACheckInAChangeAndACancellation) {
    EXPECT_EQ(journeys()["tktStatusDesc"].stringValue(), "未使用");

    changeSeat("34A");
    EXPECT_EQ(journeys()["tktStatus"].stringValue(), "CHECKED IN");
    EXPECT_EQ(journeys()["tktStatusDesc"].stringValue(), "已值机");
    EXPECT_EQ(journeys()["seatNo"].stringValue(), "34A");
    // The older records write the ticket without its dash.
    EXPECT_EQ(detail()["ptkstatus"].stringValue(), "CHECKED IN");
    EXPECT_EQ(detail()["statInfo"].stringValue(), "已值机");
    EXPECT_EQ(detail()["pseatnum"].stringValue(), "34A");

    changeSeat("35A");
    EXPECT_EQ(journeys()["seatNo"].stringValue(), "35A");
    EXPECT_EQ(detail()["pseatnum"].stringValue(), "35A");

    cancel();
    EXPECT_EQ(journeys()["tktStatus"].stringValue(), "OPEN FOR USE");
    EXPECT_EQ(journeys()["tktStatusDesc"].stringValue(), "未使用");
    EXPECT_EQ(journeys()["seatNo"].stringValue(), "--");
    EXPECT_EQ(detail()["ptkstatus"].stringValue(), "OPEN FOR USE");
    EXPECT_EQ(detail()["pseatnum"].stringValue(), "");

    // Another session's trips are its own.
    ns::Value other = reply(ns::Value::dictionary({{"activityInfo", trip(kTicket, "2026-05-11", "14:20")}}));
    checkins.amend("API_MYJOURNEYNEW_GETDETAIL", envelope(ns::Value::emptyDictionary(), "SID10087"), other, "", kNow);
    EXPECT_EQ(other["presp"]["pdata"]["activityInfo"]["seatNo"].stringValue(), "--");
}

TEST_F(SampleCheckinsTest, AnOpenTripThatHasLeftReadsAsFlown) {
    const struct {
        const char* date;
        const char* std;
        const char* status;
    } cases[] = {
        {"2026-05-10", "13:30", "USED/FLOWN"},    // an hour ago
        {"2026-05-10", "15:30", "OPEN FOR USE"},  // in an hour
        {"2026-05-11", "09:00", "OPEN FOR USE"},
        {"2026-05-10", "", "OPEN FOR USE"},  // no time: as the file says
    };
    for (const auto& c : cases) EXPECT_EQ(journeys(c.date, c.std)["tktStatus"].stringValue(), c.status) << c.date << " " << c.std;
    EXPECT_EQ(journeys("2026-05-10", "13:30")["tktStatusDesc"].stringValue(), "已使用");
    // The session's own word on a trip wins over its time.
    changeSeat("12A");
    cancel();
    EXPECT_EQ(journeys("2026-05-10", "13:30")["tktStatus"].stringValue(), "OPEN FOR USE");
}

// A refusal read as the programs read it, and a list too long to fill, are answered as they are.
TEST_F(SampleCheckinsTest, RefusalsAndOverlongListsAreLeftAlone) {
    for (const ns::Value& refusal : {ns::Value("abc"), ns::Value::null(), ns::Value(0.5), ns::Value(7)}) {
        changeSeat("34A", refusal);
        EXPECT_EQ(journeys()["tktStatusDesc"].stringValue(), "未使用");
    }
    changeSeat("34A");
    ns::Value records = ns::Value::emptyArray();
    for (std::size_t i = 0; i <= SampleCheckins::kMaxFilled; ++i)
        records.append(ns::Value::dictionary({{"tktNum", kTicket}, {"paSeatNum", "33C"}}));
    const ns::Value history = answer("API_CHECKIN_GETCHECKINRECORD", ns::Value::emptyDictionary(),
                                     ns::Value::dictionary({{"records", records}}));
    EXPECT_EQ(history["presp"]["pdata"]["records"], records);
    // One record fewer is filled in.
    records.mutableArray().pop_back();
    const ns::Value filled = answer("API_CHECKIN_GETCHECKINRECORD", ns::Value::emptyDictionary(),
                                    ns::Value::dictionary({{"records", records}}));
    EXPECT_EQ(filled["presp"]["pdata"]["records"][0]["paSeatNum"].stringValue(), "34A");
}

}  // namespace tools_sample_checkins
