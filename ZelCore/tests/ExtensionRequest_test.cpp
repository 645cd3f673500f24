// The extensions' request entry: the install queue through it, against the
// sample back end, and what each reply does to the caller.

#include <gtest/gtest.h>

#include "ServiceTesting.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "ZelCore/Network/ExtensionRequestAdapter.h"
#include "ZelCore/Network/ExtensionRequestManager.h"
#include "ZelCore/Network/RequestEntrySupport.h"
#include "ZelCore/Network/ServiceQueue.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ns/Clock.h"
#include "ns/Json.h"
#include "ns/Reachability.h"
#include "ns/UserDefaults.h"

namespace extension_request_test {

using service_testing::CapturingURLRequest;
using service_testing::RecordingDelegate;

// Fixture that sends calls through the extension entry and gathers the requests they make in
// `requests`. The adapters, the service registry and the install queue are reached through static
// functions, so a test has to leave them empty for the one after it.
class ExtensionRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service_testing::useBackendForExtensions(requests));
    }
    void TearDown() override {
        // Waits up to 10 seconds for the last adapters and services to go. Only then is the
        // factory removed, so calls that are still ending do so under the set-up they began with.
        EXPECT_TRUE(ns::Clock::runUntil(
            [] { return ExtensionRequestAdapter::liveCount() == 0 && service_testing::registrySize() == 0; }, 10));
        ExtensionRequestManager::setRequestFactory(nullptr);
    }

    static ns::Value api(long number) {
        return service_testing::descriptor(number, std::string(ZelApi::nameForNumber(static_cast<int>(number))));
    }
    // Reads both facts under the queue's own mutex, so they belong to the same moment. Idle means
    // that no call is waiting and no install is marked as running.
    static bool queueIdle() {
        auto queue = ServiceQueue::getIMDelegateInstance();
        std::lock_guard lock(queue->mutex());
        return queue->queue().empty() && !queue->installing();
    }
    // The posted envelopes, in order.
    std::vector<ns::Value> envelopes() const {
        std::vector<ns::Value> out;
        // A request that was made but not sent is skipped, so an index into the result counts
        // posted envelopes, not created requests.
        for (const auto& r : requests)
            if (r->sent) out.push_back(service_testing::postedEnvelope(*r->sent).envelope);
        return out;
    }
    static std::string serverName(long number) {
        return ZelService::apiEntry(ZelApi::nameForNumber(static_cast<int>(number)))["name"].stringValue();
    }
    // Runs the clock until the listed delegates have ended and no adapter or service is left, and
    // gives false after 10 seconds. The two counts also cover work that no listed delegate
    // reports, so the checks that follow see the final state.
    bool settled(const std::vector<std::shared_ptr<RecordingDelegate>>& delegates) {
        return ns::Clock::runUntil(
            [&] {
                for (const auto& d : delegates)
                    if (!d->ended()) return false;
                return ExtensionRequestAdapter::liveCount() == 0 && service_testing::registrySize() == 0;
            },
            10);
    }
    // Starts four calls in a row without running the clock between them. Each has its own
    // departure city, which lets a test recognise the calls in the posted envelopes and check
    // their order.
    std::vector<std::shared_ptr<RecordingDelegate>> sendFour() {
        std::vector<std::shared_ptr<RecordingDelegate>> delegates;
        for (const char* from : {"PEK", "SHA", "CAN", "CTU"}) {
            delegates.push_back(RecordingDelegate::create());
            ExtensionRequestManager::invoke(api(64), ns::Value::dictionary({{"rstartcity", from}}), delegates.back(),
                                            0);
        }
        return delegates;
    }

    std::vector<std::shared_ptr<CapturingURLRequest>> requests;
};

TEST_F(ExtensionRequestTest, CallsWaitForOneReInstallAndGoAgainWithTheAppGroupsIdentifiers) {
    ExtensionDataManager::saveClientID("0");  // one character counts as missing
    auto delegates = sendFour();
    // The phone program stores the identifiers while the re-install runs.
    ASSERT_TRUE(ns::Clock::runUntil([&] { return !requests.empty(); }, 10));
    // Stored only after the first request exists, when the calls are already held for want of an
    // identifier, and before the clock runs on to the end of the install.
    ExtensionDataManager::saveClientID("10086002");
    ExtensionDataManager::saveCUUID("ZVCUUID0001");
    ASSERT_TRUE(settled(delegates));

    const auto sent = envelopes();
    // One install plus the four held calls, each posted once.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0]["rname"].stringValue(), serverName(1));
    EXPECT_FALSE(sent[0].contains("rcid"));
    const char* order[] = {"PEK", "SHA", "CAN", "CTU"};
    // Envelope 0 is the install, so call i is envelope 1 + i: PEK at 1, CTU at 4. The held calls
    // go out in the order they were made.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sent[1 + i]["rname"].stringValue(), serverName(64));  // no device token
        EXPECT_EQ(sent[1 + i]["rparams"]["rstartcity"], ns::Value(order[i]));
        EXPECT_EQ(sent[1 + i]["rcid"], ns::Value("10086002"));
        EXPECT_EQ(sent[1 + i]["rcuuid"], ns::Value("ZVCUUID0001"));
        // A single start, although the call had to wait for the install first.
        EXPECT_EQ(delegates[i]->joined(), "start finish");
    }
    EXPECT_TRUE(queueIdle());
}

TEST_F(ExtensionRequestTest, WithoutAClientIdAfterTheReInstallEachCallFailsOnceAndTheNextInstallsAgain) {
    auto delegates = sendFour();
    ASSERT_TRUE(settled(delegates));
    // None of the four calls is posted: the install ends without an identifier, and they fail from
    // the queue.
    EXPECT_EQ(envelopes().size(), 1u);  // the re-install only
    for (const auto& d : delegates) {
        EXPECT_EQ(d->joined(), "start fail");
        ASSERT_TRUE(d->error);
        EXPECT_EQ(d->error->code(), request_entry::kInstallFailedErrorCode);
    }
    EXPECT_TRUE(queueIdle());
    EXPECT_FALSE(ExtensionDataManager::getClientID());  // the extension stores none

    // The failed round must not block the queue. A fifth call starts a second install, which is
    // envelope 1, and fails in the same way.
    auto next = RecordingDelegate::create();
    ExtensionRequestManager::invoke(api(64), ns::Value::emptyDictionary(), next, 0);
    ASSERT_TRUE(settled({next}));
    EXPECT_EQ(envelopes().size(), 2u);
    EXPECT_EQ(envelopes()[1]["rname"].stringValue(), serverName(1));
    EXPECT_EQ(next->joined(), "start fail");
}

TEST_F(ExtensionRequestTest, ASecondInstallIsRefusedOnALaterTurn) {
    auto first = RecordingDelegate::create();
    auto second = RecordingDelegate::create();
    ExtensionRequestManager::invoke(api(0), ns::Value::emptyDictionary(), first, 0);
    ExtensionRequestManager::invoke(api(1), ns::Value::emptyDictionary(), second, 0);
    // Checked before the clock runs: the refusal must not reach the delegate from inside invoke,
    // only on a later turn.
    EXPECT_EQ(second->joined(), "start");
    ASSERT_TRUE(settled({first, second}));
    EXPECT_EQ(first->joined(), "start finish");
    EXPECT_EQ(second->joined(), "start fail");
    ASSERT_TRUE(second->error);
    EXPECT_EQ(second->error->code(), request_entry::kInstallRunningErrorCode);
    // The refused install posts nothing, and the first one still finishes.
    EXPECT_EQ(envelopes().size(), 1u);
    EXPECT_TRUE(queueIdle());
}

TEST_F(ExtensionRequestTest, WithoutNetworkNothingHappensAtAll) {
    sc::Reachability::simulateNetwork(true);
    auto d = RecordingDelegate::create();
    ExtensionRequestManager::invoke(api(64), ns::Value::emptyDictionary(), d, 2);
    ExtensionRequestManager::invoke(api(1), ns::Value::emptyDictionary(), d, 2);
    // The condition is false on purpose, so the clock runs the full 0.3 seconds and a late event
    // would have time to show up. The result is of no interest.
    ns::Clock::runUntil([] { return false; }, 0.3);
    sc::Reachability::simulateNetwork(std::nullopt);
    // Not even a start is reported, so the caller gets no event to react to.
    EXPECT_TRUE(d->events.empty());
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(queueIdle());
}

TEST_F(ExtensionRequestTest, EachReplyEndsTheCallOnceAndShowsNothing) {
    struct Case {
        const char* name;
        long number;
        const char* reply;  // "" for no parsed reply
        const char* events;
        long errorCode;  // of the failure
    };
    // For codes other than 1 and 2 the text decides: code 5 with a text cancels, without one it
    // fails with code 5. The binding text is the exception and fails although it is a text.
    const Case cases[] = {
        {"no parsed reply", 64, "", "fail", 1},
        {"plain reply", 64, R"({"presp": {}})", "finish", 0},
        {"re-install reply", 1, R"({"presp": {}})", "cancel", 0},
        {"upgrade demand", 64, R"({"perror": {"pcode": 1, "pmessage": "请先升级"}})", "cancel", 0},
        {"session expired", 64, R"({"perror": {"pcode": 2, "pmessage": "会话过期"}})", "cancel", 0},
        {"other code, text", 64, R"({"perror": {"pcode": 5, "pmessage": "忙"}})", "cancel", 0},
        {"other code, no text", 64, R"({"perror": {"pcode": 5}})", "fail", 5},
        {"other code, binding text", 64, R"({"perror": {"pcode": 5, "pmessage": "IPHONE注册消息绑定参数错误"}})",
         "fail", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = RecordingDelegate::create();
        auto adapter = ExtensionRequestAdapter::createWithDelegate(d);
        adapter->requestWillStart();
        // An install reply belongs to a running install, so one is marked as running first. The
        // idle check at the end then shows that the reply cleared the mark.
        if (c.number == 1) {
            ASSERT_TRUE(ServiceQueue::getIMDelegateInstance()->beginInstall());
        }
        auto service = ZelService::create();
        service->setServiceType(c.number);
        if (*c.reply) service->setData(ns::json::parse(c.reply).value_or(ns::Value()));
        adapter->serviceDidStartLoad(service);
        adapter->serviceDidFinishLoad(service);
        // An install call reports no start to its delegate, so "cancel" stands alone there, while
        // the other rows read like "start finish".
        EXPECT_EQ(d->joined(), std::string(c.number == 1 ? "" : "start ") + c.events);
        if (std::string(c.events) == "fail") {
            ASSERT_TRUE(d->error);
            EXPECT_EQ(d->error->code(), c.errorCode);
        }
        // The count is zero while `adapter` is still in scope, so it falls when the call ends, not
        // when the last pointer goes.
        EXPECT_EQ(ExtensionRequestAdapter::liveCount(), 0u);
        EXPECT_TRUE(queueIdle());
    }
}

}  // namespace extension_request_test
