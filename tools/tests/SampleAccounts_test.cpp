// The sample back end's memory of what a session did to its account: the
// social accounts released or bound, the recipient of an exchange order, and
// its cards and seats, which a reply answered in place of the sample one leaves alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SampleBackend.h"
#include "SampleBindings.h"
#include "SampleExchange.h"
#include "ns/Bundle.h"
#include "ns/Json.h"
#include "ns/testing/Fixture.h"

namespace tools_sample_accounts {

ns::Value envelope(const std::string& session, const ns::Value& params) {
    return ns::Value::dictionary({{"rsid", session}, {"rparams", params}});
}
ns::Value ok(const ns::Value& pdata) {
    return ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0}, {"perrmsg", ""}, {"pdata", pdata}})}});
}

class SampleBindingsTest : public ::testing::Test {
protected:
    // The bound list the session gets, from the reply file's [0, 3].
    std::vector<long long> listed(const std::string& session) {
        ns::Value reply = ok(ns::Value::dictionary({{"boundedStatus", ns::Value::array({0, 3})}}));
        bindings.adjust("API_BOUNDLISTINIT", envelope(session, ns::Value::dictionary({})), reply);
        std::vector<long long> out;
        for (const auto& t : reply["presp"]["pdata"]["boundedStatus"].asArray()) out.push_back(t.longLongValue());
        return out;
    }
    void change(const char* api, const std::string& session, ns::Value type, int status = 1) {
        ns::Value reply = ok(ns::Value::dictionary({{"status", status}}));
        bindings.adjust(api, envelope(session, ns::Value::dictionary({{"rtwitterType", type}})), reply);
    }
    SampleBindings bindings;
};

TEST_F(SampleBindingsTest, AReleaseOrABindingTheServerGrantedShowsInTheSessionsList) {
    using V = std::vector<long long>;
    EXPECT_EQ(listed("SIDA"), (V{0, 3}));
    change("API_RELIEVEBOUND", "SIDA", ns::Value(0));
    EXPECT_EQ(listed("SIDA"), (V{3}));
    // Refused: nothing changes.
    change("API_RELIEVEBOUND", "SIDA", ns::Value("3"), 0);
    change("API_TWITTERBIND", "SIDA", ns::Value(2), 0);
    EXPECT_EQ(listed("SIDA"), (V{3}));
    change("API_TWITTERBIND", "SIDA", ns::Value(2));
    change("API_TWITTERBIND", "SIDA", ns::Value("0"));
    EXPECT_EQ(listed("SIDA"), (V{0, 3, 2}));
    // Another session, and a caller without one, see the reply file's list.
    EXPECT_EQ(listed("SIDB"), (V{0, 3}));
    change("API_RELIEVEBOUND", "", ns::Value(0));
    EXPECT_EQ(listed(""), (V{0, 3}));
}

TEST(SampleExchangeOrders, TheOrdersQueryNamesTheRecipientTypedInItsSession) {
    SampleExchange exchange;
    auto query = [&exchange](const std::string& session) {
        ns::Value e = envelope(session, ns::Value::dictionary({{"orderId", 9001}}));
        exchange.annotate("API_USERPOINT_EXCHANGEDETAIQUERY", e);
        return e["rparams"];
    };
    ns::Value details = envelope(
        "SIDA",
        ns::Value::dictionary(
            {{"orderId", 9001}, {"mobile", "13800138000"}, {"name", "欧阳一"}, {"address", "上海市长宁区虹桥路1号"}}));
    exchange.annotate("API_USERPOINT_EXCHANGEDETAILOBJECTRULER", details);
    const ns::Value mine = query("SIDA");
    EXPECT_EQ(mine["_order9001"].stringValue(), "1");
    EXPECT_EQ(mine["_name"].stringValue(), "欧阳一");
    EXPECT_EQ(mine["_mobile"].stringValue(), "13800138000");
    EXPECT_EQ(mine["_address"].stringValue(), "上海市长宁区虹桥路1号");
    const ns::Value other = query("SIDB");
    EXPECT_FALSE(other["_order9001"].exists());
    EXPECT_FALSE(other["_name"].exists());
}

// A reply the server gave in place of the sample one (the --replies-over folder) changes none of the
// back end's state: a card deleted or a seat changed on it is as before. A copy of the sample file answers
// as the sample does (the marks its cases choose by are made), and a gateway's {"code": 1} is no change.
TEST(SampleStateBehindAReplacedReply, AReplacedReplyAnswersAsItsFileAndChangesNothing) {
    const std::filesystem::path over = std::filesystem::path(ns::testing::testHome()) / "replies-over";
    const std::filesystem::path copies = std::filesystem::path(ns::testing::testHome()) / "replies-copied";
    std::filesystem::create_directories(over);
    std::filesystem::create_directories(copies);
    std::ofstream(over / "API_DELETEFFP.json") << R"({"cases": [{"reply": {"code": 1}}]})";
    std::ofstream(over / "API_CHECKIN_CHANGESEAT.json") << R"({"cases": [{"reply": {"code": 1}}]})";
    const std::string sample = ns::Bundle::mainBundle()->resourcePath() + "/sample-replies/";
    for (const char* file : {"API_GETFFPLIST.json", "API_DELETEFFP.json", "API_CHECKIN_CHANGESEAT.json"})
        std::filesystem::copy_file(sample + file, copies / file);
    const char* const kTicket = "880-2153400021";

    struct Seen {
        std::vector<std::string> cards;  // the list's card numbers, after the delete
        std::string deleted, changed;    // the replies' codes
        std::string seat;                // the seat after the change
    };
    auto walk = [&](const std::string& folder) {
        SampleBackend::Options options;
        options.repliesOver = folder;
        SampleBackend backend(options);
        std::string error;
        EXPECT_TRUE(backend.load(&error)) << error;
        auto ask = [&](const char* api, const ns::Value& params) {
            return backend.answer(api, envelope("SID10086", params));
        };
        const ns::Value first = ask("API_GETFFPLIST", ns::Value::emptyDictionary())["presp"]["pdata"]["list"][0];
        Seen seen;
        seen.deleted = ns::json::write(ask("API_DELETEFFP", ns::Value::dictionary({{"ffpId", first["ffpId"]}})));
        const ns::Value list = ask("API_GETFFPLIST", ns::Value::emptyDictionary())["presp"]["pdata"]["list"];
        for (const auto& c : list.asArray()) seen.cards.push_back(c["ffpNo"].stringValue());
        ask("API_CHECKIN_PACHECKIN",
            ns::Value::dictionary({{"dataFromH5", "authCode=2468"},
                                   {"c2sPaCheckInMessages", ns::Value::array({ns::Value::dictionary(
                                                                {{"tktNo", kTicket}, {"selectedSeatNum", "34A"}})})}}));
        const ns::Value changed =
            ask("API_CHECKIN_CHANGESEAT", ns::Value::dictionary({{"tktNum", kTicket}, {"selectedSeatNum", "35A"}}));
        seen.changed = changed["code"].stringValue() + "/" +
                       changed["presp"]["pdata"]["passengerInfos"][0]["paSeatNum"].stringValue();
        seen.seat = ask("API_CHECKIN_GETSEATINFO",
                        ns::Value::dictionary({{"tktNum", kTicket}}))["presp"]["pdata"]["passengerInfo"]["paSeatNum"]
                        .stringValue();
        return seen;
    };
    const Seen asSample = walk(""), asCopies = walk(copies.string()), asGateway = walk(over.string());
    ASSERT_EQ(asSample.cards.size(), 2u);
    EXPECT_EQ(asSample.changed, "/35A");
    EXPECT_EQ(asSample.seat, "35A");
    // The copies answer as the sample: the list, the delete and the change are the same replies.
    EXPECT_EQ(asCopies.deleted, asSample.deleted);
    EXPECT_EQ(asCopies.changed, asSample.changed);
    // ... and change nothing: the card and the seat are the session's as before.
    EXPECT_EQ(asCopies.cards.size(), 3u);
    EXPECT_EQ(asCopies.seat, "34A");
    EXPECT_EQ(asGateway.cards, asCopies.cards);
    EXPECT_EQ(asGateway.changed, "1/");
    EXPECT_EQ(asGateway.seat, "34A");
}

}  // namespace tools_sample_accounts
