// The widget's and the watch's request entries, one table over both: each
// behaves as the core's member and replays through itself.

#include <gtest/gtest.h>

#include "ZelCore/Network/ApiNumbers.h"
#include "ZelCore/Network/ExtensionRequestManager.h"
#include "ZelCore/Network/RequestEntrySupport.h"
#include "ZelCore/Network/ServiceQueue.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ZelCore/tests/ServiceTesting.h"
#include "extensions/watch/Network/ZelRequestManeger.h"
#include "extensions/widget/TodayExtensionRequestManager.h"
#include "ns/Clock.h"
#include "ns/Json.h"
#include "ns/Reachability.h"

namespace request_entries_test {

using service_testing::CapturingURLRequest;
using service_testing::RecordingDelegate;

// A row of the parameter table that lets one suite run over two managers with no common static
// interface. The function pointers name the manager's entry, its live adapter count and a factory
// for its adapter, so a test body mentions neither the widget nor the watch.
struct Member {
    const char* name;
    void (*invoke)(const ns::Value&, const ns::Value&, const std::shared_ptr<ZelServiceDelegate>&, long);
    std::size_t (*liveCount)();
    std::shared_ptr<ExtensionRequestAdapter> (*adapter)(std::weak_ptr<ZelServiceDelegate>);
};

// The lambdas capture nothing, which is what lets them convert to plain function pointers. Their
// stated return type widens each concrete adapter to the shared base.
const Member kMembers[] = {
    {"widget", &TodayExtensionRequestManager::invoke, &TodayExtensionRequestAdapter::liveCount,
     [](std::weak_ptr<ZelServiceDelegate> d) -> std::shared_ptr<ExtensionRequestAdapter> {
         return TodayExtensionRequestAdapter::createWithDelegate(std::move(d));
     }},
    {"watch", &ZelRequestManeger::invoke, &zelvane_watch::ZelRequestAdapter::liveCount,
     [](std::weak_ptr<ZelServiceDelegate> d) -> std::shared_ptr<ExtensionRequestAdapter> {
         return zelvane_watch::ZelRequestAdapter::createWithDelegate(std::move(d));
     }},
};

// Also notes whether the member's own adapter carried the call.
class MemberDelegate : public RecordingDelegate {
    ZEL_OBJECT(MemberDelegate, RecordingDelegate)
public:
    std::size_t (*liveCount)() = nullptr;
    std::size_t carried = 0;
    // The count is sampled at the start event because it has dropped back to 0 by the time a test
    // has settled. It is read before the base class records the event.
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override {
        if (liveCount) carried = liveCount();
        RecordingDelegate::serviceDidStartLoad(service);
    }
};

}  // namespace request_entries_test

ZEL_DEFINE_CLASS(request_entries_test::MemberDelegate)

namespace request_entries_test {

class RequestEntriesTest : public ::testing::TestWithParam<Member> {
protected:
    // A failed assertion here makes gtest skip the test body, so no test runs with real requests
    // in place of the captured ones.
    void SetUp() override {
        ASSERT_TRUE(service_testing::useBackendForExtensions(requests));
    }
    // The factory is static and would outlast the fixture whose list of requests the tests read,
    // so it is dropped after each test.
    void TearDown() override { ExtensionRequestManager::setRequestFactory(nullptr); }

    static ns::Value api(long number) {
        return service_testing::descriptor(number, std::string(ZelApi::nameForNumber(static_cast<int>(number))));
    }
    // The counter is set before invoke, so that a start event arriving during the call is already
    // sampled. The caller has to keep the returned delegate, since adapters are made from a weak
    // pointer to it.
    std::shared_ptr<MemberDelegate> send(long number, ns::Value params = ns::Value::emptyDictionary()) {
        auto d = MemberDelegate::create();
        d->liveCount = GetParam().liveCount;
        GetParam().invoke(api(number), params, d, 0);
        return d;
    }
    // Requests that were created but not sent are skipped, so an index into the result counts sent
    // calls.
    std::vector<ns::Value> envelopes() const {
        std::vector<ns::Value> out;
        for (const auto& r : requests)
            if (r->sent) out.push_back(service_testing::postedEnvelope(*r->sent).envelope);
        return out;
    }
    // Waits for three things: an end event at each delegate, no live adapter of this member, and
    // an empty service registry. The result is false when the limit of 10 passes first, so callers
    // assert on it.
    bool settled(const std::vector<std::shared_ptr<MemberDelegate>>& delegates) {
        return ns::Clock::runUntil(
            [&] {
                for (const auto& d : delegates)
                    if (!d->ended()) return false;
                return GetParam().liveCount() == 0 && service_testing::registrySize() == 0;
            },
            10);
    }
    static std::string serverName(long number) {
        return ZelService::apiEntry(ZelApi::nameForNumber(static_cast<int>(number)))["name"].stringValue();
    }
    // Both reads happen under one lock, so the empty queue and the install flag describe the same
    // moment.
    static bool queueIdle() {
        auto queue = ServiceQueue::getIMDelegateInstance();
        std::lock_guard lock(queue->mutex());
        return queue->queue().empty() && !queue->installing();
    }

    std::vector<std::shared_ptr<CapturingURLRequest>> requests;
};

TEST_P(RequestEntriesTest, WithoutNetworkNothingHappensAndShortIdsAreLeftOut) {
    sc::Reachability::simulateNetwork(true);
    // Dropped at once: nothing is queued or sent later.
    auto silent = send(64);
    sc::Reachability::simulateNetwork(std::nullopt);
    // Checked after the network is back: a call that had merely been put off could show up from
    // here on, but this one leaves no event and no request.
    EXPECT_TRUE(silent->events.empty());
    EXPECT_TRUE(requests.empty());

    ExtensionDataManager::saveClientID("10086002");
    ExtensionDataManager::saveCUUID("Z");
    ExtensionDataManager::saveUserInfo(ns::Value::dictionary({{"sid", "SID-1"}}));
    auto d = send(64);
    ASSERT_TRUE(settled({d}));
    EXPECT_EQ(d->joined(), "start finish");
    EXPECT_EQ(d->carried, 1u);
    ASSERT_EQ(envelopes().size(), 1u);
    EXPECT_EQ(envelopes()[0]["rcid"], ns::Value("10086002"));
    // rfind with position 0 can match only at the start, so a result of 0 means that the value
    // begins with SID-1, whatever follows it.
    EXPECT_EQ(envelopes()[0]["rsid"].stringValue().rfind("SID-1", 0), 0u);
    // The stored one-character "Z" is left out of the envelope, while the eight-character client
    // id above is sent.
    EXPECT_FALSE(envelopes()[0].contains("rcuuid"));
}

// No client id is stored, so both calls wait behind call 1, the re-install. Three envelopes are
// expected, 1, 64 and 70: two waiting calls add one install between them, and they go out in the
// order they were made, with their parameters intact.
TEST_P(RequestEntriesTest, ParkedCallsShareOneReInstallAndGoAgainThroughTheirOwnEntry) {
    auto delegates = std::vector{send(64, ns::Value::dictionary({{"rstartcity", "PEK"}})), send(70)};
    ASSERT_TRUE(ns::Clock::runUntil([&] { return !requests.empty(); }, 10));
    // Stored once the install request exists. Stored before the sends, it would leave nothing to
    // wait; left out, both calls would fail as in the next test.
    ExtensionDataManager::saveClientID("10086002");  // the phone installs meanwhile
    ASSERT_TRUE(settled(delegates));
    const auto sent = envelopes();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0]["rname"].stringValue(), serverName(1));
    EXPECT_EQ(sent[1]["rname"].stringValue(), serverName(64));
    EXPECT_EQ(sent[1]["rparams"]["rstartcity"], ns::Value("PEK"));
    EXPECT_EQ(sent[2]["rname"].stringValue(), serverName(70));
    for (const auto& d : delegates) {
        EXPECT_EQ(d->joined(), "start finish");
        // Both adapters may be live when a start event arrives, so the sample can be 1 or 2.
        EXPECT_GE(d->carried, 1u);
    }
    EXPECT_TRUE(queueIdle());
}

// Nobody stores a client id here, so the install is the one envelope sent. Calls 64 and 70 never
// reach the server, and each delegate gets a single fail with the install error code.
TEST_P(RequestEntriesTest, AReInstallThatBringsNoClientIdFailsEachParkedCallOnce) {
    auto delegates = std::vector{send(64), send(70)};
    ASSERT_TRUE(settled(delegates));
    EXPECT_EQ(envelopes().size(), 1u);
    for (const auto& d : delegates) {
        EXPECT_EQ(d->joined(), "start fail");
        ASSERT_TRUE(d->error);
        EXPECT_EQ(d->error->code(), request_entry::kInstallFailedErrorCode);
    }
    EXPECT_FALSE(ExtensionDataManager::getClientID());  // the extension keeps none of its own
    EXPECT_TRUE(queueIdle());
}

TEST_P(RequestEntriesTest, AnErrorBlockEndsTheCallOnce) {
    const struct {
        const char* reply;
        const char* events;
    } cases[] = {
        {R"({"perror": {"pcode": 1, "pmessage": "请先升级"}})", "start cancel"},
        {R"({"perror": {"pcode": 2, "pmessage": "会话过期"}})", "start cancel"},
        {R"({"perror": {"pcode": 5, "pmessage": "IPHONE注册消息绑定参数错误"}})", "start fail"},
        {R"({"perror": {"pcode": 5, "pmessage": "忙"}})", "start cancel"},
        {"", "start fail"},
    };
    // The adapter is driven by hand, with no request behind it. The two pcode 5 rows differ only
    // in their message, which decides between fail and cancel, and the empty row stands for a load
    // that finished without data.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        auto d = RecordingDelegate::create();
        auto adapter = GetParam().adapter(d);
        adapter->requestWillStart();
        EXPECT_EQ(GetParam().liveCount(), 1u);
        auto service = ZelService::create();
        service->setServiceType(64);
        // An empty reply leaves the service's data unset; setting a null value would be a
        // different case.
        if (*c.reply) service->setData(ns::json::parse(c.reply).value_or(ns::Value()));
        adapter->serviceDidStartLoad(service);
        // Each row goes in as a finished load, and the adapter turns it into the cancel or fail by
        // reading the reply. The live count must then be 0, which shows that the call was let go.
        adapter->serviceDidFinishLoad(service);
        EXPECT_EQ(d->joined(), c.events);
        EXPECT_EQ(GetParam().liveCount(), 0u);
    }
}

// The generator puts the member's name into the test's name, so a failure tells whether the widget
// or the watch broke.
INSTANTIATE_TEST_SUITE_P(Members, RequestEntriesTest, ::testing::ValuesIn(kMembers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace request_entries_test
