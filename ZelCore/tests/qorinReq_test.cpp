/*
 * Checks the shared header state for requests: how it is seeded from the core configuration, how
 * request bodies are merged into it and how it is dropped. getQorinReq() creates the object at
 * first use and returns the same one until releaseQorinReq() is called. Its values are optional,
 * so a missing value and an empty one stay distinct. Order matters: the core must be configured
 * before the first getQorinReq(), because the seeds are taken at that moment.
 */
#include "ZelCore/Network/qorinReq.h"

#include <gtest/gtest.h>

#include "ZelCore/ZelCore.h"

namespace qorin_req_test {

using Opt = std::optional<std::string>;

void configureCore() {
    auto core = ZelCore::sharedInstance();
    core->setRpVer("1.0");
    core->setRcVer("IOS_i03_04.04.108");
    core->setRcChannel("00000000");
}

TEST(QorinReq, SeedsFromCoreAtFirstUseOnly) {
    configureCore();
    auto req = qorinReq::getQorinReq();
    EXPECT_EQ(req->rpver(), Opt("1.0"));
    EXPECT_EQ(req->rcver(), Opt("IOS_i03_04.04.108"));
    EXPECT_EQ(req->rchannel(), Opt("00000000"));
    // configureCore() does not set this one; rpid starts with a value of its own.
    EXPECT_EQ(req->rpid(), Opt("100001"));
    // The fixture's virtual clock starts at 2016-05-10 08:00:00 UTC.
    EXPECT_EQ(req->rkey(), Opt("2016-05-10 08:00:00 +0000"));
    EXPECT_EQ(req->rcid(), std::nullopt);
    EXPECT_EQ(req->rsid(), std::nullopt);

    // Later changes of the configuration do not reach the header state.
    ZelCore::sharedInstance()->setRcVer("IOS_i09_09.09.999");
    EXPECT_EQ(qorinReq::getQorinReq(), req);
    EXPECT_EQ(req->rcver(), Opt("IOS_i03_04.04.108"));
}

TEST(QorinReq, UnsetCoreLeavesHeaderValuesMissing) {
    // Missing, not empty: the envelope's fallbacks apply only then.
    auto req = qorinReq::getQorinReq();
    EXPECT_EQ(req->rpver(), std::nullopt);
    EXPECT_EQ(req->rcver(), std::nullopt);
    EXPECT_EQ(req->rchannel(), std::nullopt);
    EXPECT_EQ(ZelCore::sharedInstance()->lang(), std::nullopt);
}

TEST(QorinReq, MergeTable) {
    struct Case {
        const char* name;
        ns::Value body;
        Opt rpver, rcver, rchannel, rpid, rkey, rsid, rcid;
    };
    // Expected seeds for the fields that a case leaves untouched.
    const Opt keep1 = "1.0", keepCv = "IOS_i03_04.04.108", keepCh = "00000000", keepPid = "100001",
              keepKey = "2016-05-10 08:00:00 +0000";
    const Case cases[] = {
        {"rpversion wins over rpver", ns::Value::dictionary({{"rpver", "2.0"}, {"rpversion", "3.0"}}), "3.0", keepCv,
         keepCh, keepPid, keepKey, std::nullopt, std::nullopt},
        {"rpver alone", ns::Value::dictionary({{"rpver", "2.0"}}), "2.0", keepCv, keepCh, keepPid, keepKey,
         std::nullopt, std::nullopt},
        {"empty body changes nothing", ns::Value::emptyDictionary(), keep1, keepCv, keepCh, keepPid, keepKey,
         std::nullopt, std::nullopt},
        {"every key",
         ns::Value::dictionary(
             {{"rcver", "V"}, {"rchannel", "C"}, {"rpid", "1701151"}, {"rkey", "K"}, {"rsid", "S"}, {"rcid", "I"}}),
         keep1, "V", "C", "1701151", "K", "S", "I"},
        {"number as text, null skipped", ns::Value::dictionary({{"rpid", 100002}, {"rsid", ns::Value::null()}}), keep1,
         keepCv, keepCh, "100002", keepKey, std::nullopt, std::nullopt},
        {"empty text is a value", ns::Value::dictionary({{"rsid", ""}}), keep1, keepCv, keepCh, keepPid, keepKey, "",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order is release, configure, get. Without the release, the values merged by one case
        // would still be there in the next, and configuring later would miss the seeding.
        qorinReq::releaseQorinReq();
        configureCore();
        auto req = qorinReq::getQorinReq();
        req->upDate(c.body);
        EXPECT_EQ(req->rpver(), c.rpver);
        EXPECT_EQ(req->rcver(), c.rcver);
        EXPECT_EQ(req->rchannel(), c.rchannel);
        EXPECT_EQ(req->rpid(), c.rpid);
        EXPECT_EQ(req->rkey(), c.rkey);
        EXPECT_EQ(req->rsid(), c.rsid);
        EXPECT_EQ(req->rcid(), c.rcid);
    }
}

TEST(QorinReq, ValuesCarryOverBetweenCalls) {
    auto req = qorinReq::getQorinReq();
    req->upDate(ns::Value::dictionary({{"rpid", "1140001"}, {"rpversion", "2.1"}}));
    // This body has neither rpid nor rpversion, so both values of the first merge must survive it.
    req->upDate(ns::Value::dictionary({{"rname", "X"}}));
    EXPECT_EQ(req->rpid(), Opt("1140001"));
    EXPECT_EQ(req->rpver(), Opt("2.1"));
}

TEST(QorinReq, ReleaseMakesFreshInstances) {
    configureCore();
    auto first = qorinReq::getQorinReq();
    // No seed supplies rsid, so its absence later shows that the second object starts afresh.
    first->setRsid("S1");
    qorinReq::releaseQorinReq();
    // The core is released as well; otherwise the second object would be seeded with "1.0" again.
    ZelCore::releaseInstance();
    EXPECT_EQ(ZelCore::sharedInstance()->rpVer(), std::nullopt);
    auto second = qorinReq::getQorinReq();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->rsid(), std::nullopt);
    EXPECT_EQ(second->rpver(), std::nullopt);
}

}  // namespace qorin_req_test
