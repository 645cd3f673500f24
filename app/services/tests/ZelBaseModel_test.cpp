// The block-style request model: which block each ending reaches, and the
// loading view it shows and hides.

#include <gtest/gtest.h>

#include "app/testing/ServicesTest.h"
#include "app/services/ZelBaseModel.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Clock.h"
#include "ns/Json.h"
#include "ns/Reachability.h"
#include "ns/UserDefaults.h"

namespace zel_base_model_test {

using services_testing::ServicesTest;

// What reached the blocks, in order: "return", "failure", "cancel".
struct Blocks {
    std::vector<std::string> calls;
    ns::Value reply;
    // Starts as a value that exists, so that an absent argument passed to the cancel block can be
    // told from a block that never ran.
    ns::Value cancelArgument = ns::Value("unset");

    // The blocks made here hold a pointer to this object, so it must outlive the model that keeps
    // them and must not be moved or copied in between.
    ZelBaseModel::ReturnValueBlock onReturn() {
        return [this](const ns::Value& r) {
            calls.push_back("return");
            reply = r;
        };
    }
    // No test below expects this entry, so a call to the error code block shows up as a mismatch
    // in calls.
    ZelBaseModel::ErrorCodeBlock onErrorCode() {
        return [this](const ns::Value&) { calls.push_back("errorCode"); };
    }
    ZelBaseModel::FailureBlock onFailure() {
        return [this] { calls.push_back("failure"); };
    }
    ZelBaseModel::CancleBlock onCancel() {
        return [this](const ns::Value& v) {
            calls.push_back("cancel");
            cancelArgument = v;
        };
    }
};

// Makes a service that was never sent, with just the number and loading style the model's endings
// need.
std::shared_ptr<ZelService> serviceWithStyle(long style) {
    auto s = ZelService::create();
    s->setServiceType(64);
    s->setLoadingStyle(style);
    return s;
}

TEST_F(ServicesTest, PostedModelThatTheCallerDropsGetsTheWholeReply) {
    ASSERT_TRUE(LocalDataManager::saveClientID(std::string("10086002")));
    Blocks blocks;
    // The only reference the caller has to the model is gone at the end of this statement, so the
    // request itself must keep the model alive until the reply comes.
    ZelBaseModel::create()->postWithAPI(api(64), ns::Value::dictionary({{"rstartcity", "PEK"}, {"rendcity", "SHA"}}), 1,
                                        blocks.onReturn(), blocks.onErrorCode(), blocks.onFailure());
    // Waiting for the block alone is not enough: the adapter count must also fall to zero, so that
    // the ending is complete before the screen events are compared.
    ASSERT_TRUE(ns::Clock::runUntil([&] { return !blocks.calls.empty() && ZelRequestAdapter::liveCount() == 0; }, 10));
    EXPECT_EQ(blocks.calls, (std::vector<std::string>{"return"}));
    EXPECT_EQ(blocks.reply["presp"]["perrcode"].integerValue(), 0);
    EXPECT_TRUE(blocks.reply["presp"]["pdata"]["pcont"].isArray());
    // The 1 is the loading style passed to postWithAPI.
    EXPECT_EQ(ui->joined(), "show:1 | hide");
}

TEST_F(ServicesTest, ModelEndingsReachOneBlockAndHideByTheLoadingStyle) {
    struct Case {
        const char* name;
        bool withCancelBlock;
        long style;
        // A plain function pointer is enough because the lambdas capture nothing; the model and
        // service come in as arguments.
        void (*end)(ZelBaseModel&, const std::shared_ptr<ZelService>&);
        std::vector<std::string> calls;
        const char* ui;
    };
    // Two rules meet in this table. The loading style picks how the view is hidden: 0 turns the
    // indicator off, 1 and 2 hide the view. The presence of a cancel block picks who hears of a
    // cancel: without one, it goes to the failure block.
    const Case cases[] = {
        {"finish, style 0",
         false,
         0,
         [](ZelBaseModel& m, const std::shared_ptr<ZelService>& s) { m.serviceDidFinishLoad(s); },
         {"return"},
         "indicatorOff"},
        {"failure",
         true,
         2,
         [](ZelBaseModel& m, const std::shared_ptr<ZelService>& s) {
             m.serviceDidFailLoadWithError(s, std::make_shared<ns::Error>("e", 9));
         },
         {"failure"},
         "hide"},
        {"cancel with cancel block",
         true,
         1,
         [](ZelBaseModel& m, const std::shared_ptr<ZelService>& s) { m.serviceDidCancelLoad(s); },
         {"cancel"},
         "hide"},
        {"cancel without cancel block",
         false,
         0,
         [](ZelBaseModel& m, const std::shared_ptr<ZelService>& s) { m.serviceDidCancelLoad(s); },
         {"failure"},
         "indicatorOff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen recorder is shared by all the cases, so events of the case before must go
        // first.
        ui->events.clear();
        Blocks blocks;
        auto model = ZelBaseModel::create();
        if (c.withCancelBlock)
            model->setBlockWithReturnBlock(blocks.onReturn(), blocks.onErrorCode(), blocks.onFailure(),
                                           blocks.onCancel());
        else
            model->setBlockWithReturnBlock(blocks.onReturn(), blocks.onErrorCode(), blocks.onFailure());
        // The ending is called directly on the model, with no adapter or network between.
        c.end(*model, serviceWithStyle(c.style));
        EXPECT_EQ(blocks.calls, c.calls);
        EXPECT_EQ(ui->joined(), c.ui);
        if (c.calls == std::vector<std::string>{"cancel"}) {
            EXPECT_FALSE(blocks.cancelArgument.exists());
        }
    }
}

TEST_F(ServicesTest, ExpiredSessionLogsOutAndThenReachesTheCancelBlock) {
    // This default stands for being logged in; the test sees the logout by its disappearance.
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("1"), "historyflag");
    Blocks blocks;
    auto model = ZelBaseModel::create();
    model->setBlockWithReturnBlock(blocks.onReturn(), blocks.onErrorCode(), blocks.onFailure(), blocks.onCancel());
    // The model is the adapter's delegate here. The adapter reads the error block, logs out and
    // turns a finished load into a cancel, so the return block must stay silent.
    auto adapter = ZelRequestAdapter::createWithDelegate(model);
    adapter->requestWillStart();
    auto service = serviceWithStyle(2);
    service->setData(ns::json::parse(R"({"perror": {"pcode": 2, "pmessage": "请重新登录"}})").value_or(ns::Value()));
    adapter->serviceDidFinishLoad(service);
    EXPECT_EQ(blocks.calls, (std::vector<std::string>{"cancel"}));
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->objectForKey("historyflag").exists());
}

TEST_F(ServicesTest, ModelWithoutNetworkOrThroughGetSendsNothingAndCallsNoBlock) {
    ASSERT_TRUE(LocalDataManager::saveClientID(std::string("10086002")));
    Blocks blocks;
    auto model = ZelBaseModel::create();
    model->getWithAPI(api(64), ns::Value::emptyDictionary(), blocks.onReturn(), blocks.onErrorCode(),
                      blocks.onFailure());
    // A get does not even store the blocks it was given.
    EXPECT_FALSE(model->returnBlock());
    // From here until the nullopt below, the model behaves as if there were no network, as the
    // expected notice shows.
    sc::Reachability::simulateNetwork(true);
    model->postWithAPI(api(64), ns::Value::emptyDictionary(), blocks.onReturn(), blocks.onErrorCode(),
                       blocks.onFailure(), blocks.onCancel());
    // The predicate never holds, so this runs for the full 0.2 s and gives a request sent by
    // mistake time to appear.
    ns::Clock::runUntil([] { return false; }, 0.2);
    sc::Reachability::simulateNetwork(std::nullopt);
    EXPECT_TRUE(blocks.calls.empty());
    EXPECT_TRUE(requests.empty());
    // The single notice comes from the post; the get shows nothing.
    EXPECT_EQ(ui->joined(), "notice:请检查网络设置");
}

}  // namespace zel_base_model_test
