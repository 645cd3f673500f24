// The sample back end's check-in state: what the sample world reads of a
// session's check-in, seat change and cancellation, and what it leaves alone.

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

class SampleCheckinsTest : public ::testing::Test {
protected:
    SampleCheckins checkins;

    ns::Value answer(const std::string& api, ns::Value params, ns::Value pdata, ns::Value perrcode = ns::Value(0)) {
        ns::Value r = reply(std::move(pdata), std::move(perrcode));
        checkins.amend(api, envelope(std::move(params)), r, "http://127.0.0.1:1", kNow);
        return r;
    }
    // What the sample world reads of the ticket for the session, as "checked-in seat", "open" or "as the world".
    std::string state(const std::string& ticket = kTicket, const std::string& sid = "SID10086") {
        const SampleWorld::Checkin c = checkins.checkinOf(sid, ticket);
        if (!c.checkedIn) return "as the world";
        return *c.checkedIn ? "checked in " + c.seat : "open";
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

TEST_F(SampleCheckinsTest, TheSessionsCheckInChangeAndCancelAreWhatTheWorldReads) {
    EXPECT_EQ(state(), "as the world");
    changeSeat("34A");
    EXPECT_EQ(state(), "checked in 34A");
    // The trip records write some tickets without their dash.
    EXPECT_EQ(state("9992153456789"), "checked in 34A");
    EXPECT_EQ(checkins.checkinOf("SID10086", kTicket).changed, kNow);
    changeSeat("35A");
    EXPECT_EQ(state(), "checked in 35A");
    cancel();
    EXPECT_EQ(state(), "open");
    // Another session's coupons are its own.
    EXPECT_EQ(state(kTicket, "SID10087"), "as the world");
}

// A refusal read as the programs read it, and a list too long to fill, are answered as they are.
TEST_F(SampleCheckinsTest, RefusalsAndOverlongListsAreLeftAlone) {
    for (const ns::Value& refusal : {ns::Value("abc"), ns::Value::null(), ns::Value(0.5), ns::Value(7)}) {
        changeSeat("34A", refusal);
        EXPECT_EQ(state(), "as the world");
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
