// The sample back end's memory of what a session did to its account: the
// social accounts released or bound, the recipient of an exchange order, and
// its cards, which a reply answered in place of the sample one leaves alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "SampleBackend.h"
#include "SampleBindings.h"
#include "SampleExchange.h"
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

// A card deleted on a reply the server gave in place of the sample one (a
// gateway's error) is still the session's: the next list shows it.
TEST(SampleCardsBehindAReplacedReply, ADeleteAnsweredByTheReplacedReplyLeavesTheCard) {
    const std::filesystem::path over = std::filesystem::path(ns::testing::testHome()) / "replies-over";
    std::filesystem::create_directories(over);
    std::ofstream(over / "API_DELETEFFP.json") << R"({"cases": [{"reply": {"code": 1}}]})";
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "sample");
        SampleBackend::Options options;
        if (replaced) options.repliesOver = over.string();
        SampleBackend backend(options);
        std::string error;
        ASSERT_TRUE(backend.load(&error)) << error;
        auto cards = [&backend] {
            return backend
                .answer("API_GETFFPLIST", envelope("SID10086", ns::Value::emptyDictionary()))["presp"]["pdata"]["list"]
                .count();
        };
        const std::size_t before = cards();
        ASSERT_GT(before, 0u);
        const ns::Value first = backend.answer(
            "API_GETFFPLIST", envelope("SID10086", ns::Value::emptyDictionary()))["presp"]["pdata"]["list"][0];
        backend.answer("API_DELETEFFP", envelope("SID10086", ns::Value::dictionary({{"ffpId", first["ffpId"]}})));
        EXPECT_EQ(cards(), replaced ? before : before - 1);
    }
}

}  // namespace tools_sample_accounts
