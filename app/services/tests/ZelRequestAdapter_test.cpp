// The reply adapter: what each kind of reply does to the caller and the
// screens, the one-at-a-time alerts and their taps.

#include <gtest/gtest.h>

#include <functional>

#include "ZelCore/Models/BaseResponse.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/storage/LocalDataManager.h"
#include "app/testing/ServicesTest.h"
#include "ns/Json.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"

namespace zel_request_adapter_test {

using service_testing::RecordingDelegate;
using services_testing::ServicesTest;

// Feeds ready-made replies to the adapter without a network. The effects are read in three places:
// the delegate's record, the fake screen's events, and the stored "historyflag" that stands for a
// login.
class ReplyAdapterTest : public ServicesTest {
protected:
    // A call of the service number whose reply is the JSON text ("" for no
    // parsed reply), finished through a new adapter around d.
    std::shared_ptr<ZelService> finish(long number, const std::string& replyJson,
                                       std::shared_ptr<ZelServiceDelegate> d) {
        auto adapter = ZelRequestAdapter::createWithDelegate(std::move(d));
        // The start has to be announced before the ending, as for a real call: the adapter stays
        // alive between the two and judges the ending by the session the call began under.
        adapter->requestWillStart();
        auto service = ZelService::create();
        service->setServiceType(number);
        // Empty text leaves the service without data, which is the case of no parsed reply.
        if (!replyJson.empty()) service->setData(ns::json::parse(replyJson).value_or(ns::Value()));
        adapter->serviceDidFinishLoad(service);
        return service;
    }
    static void markLoggedIn() { ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("1"), "historyflag"); }
    // This is also true when nobody ever logged in, so a test has to call markLoggedIn first for
    // the answer to prove a logout.
    static bool loggedOut() { return !ns::UserDefaults::standardUserDefaults()->objectForKey("historyflag").exists(); }
};

TEST_F(ReplyAdapterTest, EachKindOfReplyReachesTheCallerOnceWithItsReaction) {
    struct Case {
        const char* name;
        const char* reply;
        const char* events;  // the caller's
        long errorCode;      // of the failure, when there is one
        const char* ui;
        bool logsOut;
    };
    const std::string domain = BaseResponse::errorDomain();
    // Code 1 alerts only when the text is "请先升级"; with "升级" the call is just cancelled. Code 2
    // logs out in both rows, and the name "getunreadmsg" only holds back the alert. For other
    // codes the text decides: "系统繁忙" is shown and the call cancelled, while no text or the binding
    // text gives the caller a failure with the server's code. An empty error block counts as no
    // error. A failure with code 1 comes only from a reply that could not be read.
    const Case cases[] = {
        {"no parsed reply", "", "fail", 1, "notice:网络忙请稍候！", false},
        {"plain reply", R"({"presp": {"pdata": {}}})", "finish", 0, "", false},
        {"empty error block", R"({"perror": {}, "presp": {}})", "finish", 0, "", false},
        {"upgrade demand", R"({"perror": {"pcode": 1, "pmessage": "请先升级"}})", "cancel", 0, "alert:10000:请先升级",
         false},
        {"code 1, other text", R"({"perror": {"pcode": 1, "pmessage": "升级"}})", "cancel", 0, "", false},
        {"session expired", R"({"perror": {"pcode": 2, "pmessage": "请重新登录"}, "pname": "getflight"})", "cancel", 0,
         "alert:20000:请重新登录", true},
        {"session expired, unread", R"({"perror": {"pcode": 2, "pmessage": "请重新登录"}, "pname": "getunreadmsg"})",
         "cancel", 0, "", true},
        {"other code, no text", R"({"perror": {"pcode": 3}})", "fail", 3, "", false},
        {"other code, binding text", R"({"perror": {"pcode": 7, "pmessage": "IPHONE注册消息绑定参数错误"}})", "fail", 7,
         "", false},
        {"other code, text", R"({"perror": {"pcode": 500, "pmessage": "系统繁忙"}})", "cancel", 0,
         "alert:30000:系统繁忙", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases before may have logged out, so each one starts from a login and an empty
        // screen.
        markLoggedIn();
        ui->events.clear();
        ui->alerts.clear();
        auto d = RecordingDelegate::create();
        finish(59, c.reply, d);
        EXPECT_EQ(d->joined(), c.events);
        if (std::string(c.events) == "fail") {
            ASSERT_TRUE(d->error);  // never a failure without an error
            EXPECT_EQ(d->error->code(), c.errorCode);
            // The adapter's own failure has the domain "error"; failures with a server code have
            // the response domain.
            EXPECT_EQ(d->error->domain(), c.errorCode == 1 ? std::string("error") : domain);
        }
        EXPECT_EQ(ui->joined(), c.ui);
        EXPECT_EQ(loggedOut(), c.logsOut);
        EXPECT_EQ(ZelRequestAdapter::liveCount(), 0u);
        // An alert left open holds back the next one of its kind, so it is tapped away before the
        // next case. The upgrade alert is left alone, because its tap opens a page and ends the
        // program.
        for (std::size_t i = 0; i < ui->alerts.size(); ++i)
            if (ui->alerts[i].tag != ZelRequestAdapter::kUpgradeAlertTag) ui->tap(i);
    }
}

TEST_F(ReplyAdapterTest, SessionAlertShowsOnceUntilTappedAndTheTapGoesHomeToTheLogin) {
    const char* expired = R"({"perror": {"pcode": 2, "pmessage": "会话过期"}})";
    for (int i = 0; i < 2; ++i) {
        markLoggedIn();
        finish(59, expired, RecordingDelegate::create());
        EXPECT_TRUE(loggedOut()) << i;  // every time, alert or not
    }
    // Two expired replies, but one alert: the second found the first still open.
    EXPECT_EQ(ui->joined(), "alert:20000:会话过期");
    ASSERT_EQ(ui->alerts.size(), 1u);
    EXPECT_EQ(ui->alerts[0].title, "");
    EXPECT_EQ(ui->alerts[0].buttons, (std::vector<std::string>{"确定"}));
    ui->tap(0);
    EXPECT_EQ(ui->joined(), "alert:20000:会话过期 | home:1");
    // The tap released the mark, so the next expired reply alerts again.
    finish(59, expired, RecordingDelegate::create());
    EXPECT_EQ(ui->alerts.size(), 2u);

    // The other errors have their own mark.
    finish(59, R"({"perror": {"pcode": 9, "pmessage": "甲"}})", RecordingDelegate::create());
    // This one is held back by the alert for "甲". The count still reaches 3, although the second
    // session alert is open, because the two kinds do not block each other.
    finish(59, R"({"perror": {"pcode": 9, "pmessage": "乙"}})", RecordingDelegate::create());
    ASSERT_EQ(ui->alerts.size(), 3u);
    // Index 2 is the alert for "甲"; once it is tapped, "丙" can show as the fourth.
    ui->tap(2);
    finish(59, R"({"perror": {"pcode": 9, "pmessage": "丙"}})", RecordingDelegate::create());
    EXPECT_EQ(ui->alerts.size(), 4u);
}

// The home data's word that the session ended and an error block's are one
// session end: each logs out, and the traveller hears of it once, in the
// program's words when the server gave none.
TEST_F(ReplyAdapterTest, ASessionEndedByTheHomeDataSharesTheSessionAlert) {
    markLoggedIn();
    ZelRequestAdapter::sessionEnded("");
    EXPECT_TRUE(loggedOut());
    markLoggedIn();
    // The reply's own text never shows, because the alert raised by sessionEnded is still open.
    finish(59, R"({"perror": {"pcode": 2, "pmessage": "会话过期"}})", RecordingDelegate::create());
    EXPECT_TRUE(loggedOut());
    EXPECT_EQ(ui->joined(), "alert:20000:会话过期，请重新登录");
    ui->tap(0);
    // The tap has freed the mark, so the missing second alert is due to the false argument and not
    // to an alert still open.
    ZelRequestAdapter::sessionEnded("", false);
    EXPECT_EQ(ui->joined(), "alert:20000:会话过期，请重新登录 | home:1");
}

TEST_F(ReplyAdapterTest, OnlyLoginStatusZeroUnderASessionEndsIt) {
    // Zero counts as a number and as the text "0". The last three rows hold values that a lenient
    // number reading would also turn into 0: a missing key, "E01" and null. None of them may end a
    // session.
    const struct {
        const char* home;
        bool session;
        bool ends;
    } cases[] = {
        {R"({"loginstatus": 0})", true, true},   {R"({"loginstatus": "0"})", true, true},
        {R"({"loginstatus": 0})", false, false}, {R"({"loginstatus": 1})", true, false},
        {R"({"unreadmsg": 0})", true, false},    {R"({"loginstatus": "E01"})", true, false},
        {R"({"loginstatus": null})", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.home) + (c.session ? " with a session" : ""));
        // Starts each case without a session, so that one saved by an earlier case cannot decide
        // the answer.
        LocalDataManager::logout();
        if (c.session)
            LocalDataManager::saveUserInfoNew(ns::Value::dictionary({{"uuid", "SID-10086"}, {"userName", "旅客小周"}}));
        EXPECT_EQ(ZelRequestAdapter::homeDataEndSession(ns::json::parse(c.home).value_or(ns::Value())), c.ends);
    }
}

TEST_F(ReplyAdapterTest, SessionExpiredFromTheSplashScreenGoesStraightHome) {
    auto splash = RecordingDelegate::create();
    // The same object is both the splash screen's delegate and the caller of the request, which is
    // how the adapter can tell where the reply belongs.
    ui->splash = splash;
    markLoggedIn();
    finish(0, R"({"perror": {"pcode": 2, "pmessage": "会话过期"}})", splash);
    EXPECT_EQ(splash->joined(), "cancel");
    EXPECT_TRUE(loggedOut());
    // No alert is shown, and the event is home:0 instead of the home:1 that follows a tapped
    // session alert.
    EXPECT_EQ(ui->joined(), "home:0");
}

TEST_F(ReplyAdapterTest, UpgradeTapOpensTheStorePageAndEndsTheProgram) {
    ns::Settings::shared()->setOverride("appStoreURL", "https://store.example/zelvane");
    finish(59, R"({"perror": {"pcode": 1, "pmessage": "请先升级"}})", RecordingDelegate::create());
    ASSERT_EQ(ui->alerts.size(), 1u);
    ui->tap(0);
    // The page must open before the exit. The fake screen only records the exit, so the test
    // process goes on.
    EXPECT_EQ(ui->joined(), "alert:10000:请先升级 | open:https://store.example/zelvane | exit:0");
}

TEST_F(ReplyAdapterTest, TransportEndingsReachTheCallerUnchanged) {
    auto d = RecordingDelegate::create();
    auto adapter = ZelRequestAdapter::createWithDelegate(d);
    adapter->requestWillStart();
    auto service = ZelService::create();
    service->setServiceType(59);
    auto timeout = std::make_shared<const ns::Error>("error", 1);
    adapter->serviceDidStartLoad(service);
    adapter->serviceDidFailLoadWithError(service, timeout);
    EXPECT_EQ(d->joined(), "start fail");
    // Compares pointers: the caller gets the very same error object, not a copy with equal values.
    EXPECT_EQ(d->error, timeout);
    // The notice comes on top of the failure and does not replace it.
    EXPECT_EQ(ui->joined(), "notice:网络好像不是很给力^-^");
    EXPECT_EQ(ZelRequestAdapter::liveCount(), 0u);

    // A caller that lets go of its delegate still hears of its call.
    std::weak_ptr<RecordingDelegate> weakDelegate;
    // Weak pointers watch both objects without keeping them alive.
    std::weak_ptr<ZelRequestAdapter> weakAdapter;
    {
        auto held = RecordingDelegate::create();
        weakDelegate = held;
        auto other = ZelRequestAdapter::createWithDelegate(held);
        other->requestWillStart();
        weakAdapter = other;
    }
    // The test's own references ended with the block above, so a successful lock shows that the
    // waiting call holds the delegate. This reference then keeps the record readable after the
    // adapter lets go.
    auto kept = weakDelegate.lock();
    ASSERT_TRUE(kept);
    weakAdapter.lock()->serviceDidCancelLoad(service);
    EXPECT_EQ(kept->joined(), "cancel");
    // The ending releases the adapter; without that, each finished call would leave one behind.
    EXPECT_TRUE(weakAdapter.expired());
}

// A reply to a call asked before a logout, or before another account's
// login, belongs to nobody on screen: the caller hears its call cancelled,
// whatever the reply, and no notice shows. A call asked after it is heard.
TEST_F(ReplyAdapterTest, ACallAskedUnderAnEndedSessionEndsAsCancelled) {
    const auto logIn = [](const char* sid) {
        LocalDataManager::saveUserInfoNew(ns::Value::dictionary({{"uuid", sid}, {"userName", "旅客小周"}}));
    };
    struct Case {
        const char* name;
        // A std::function is needed because the second change captures logIn.
        std::function<void()> change;  // between the call and its end
    };
    const Case cases[] = {
        {"logout", [] { LocalDataManager::logout(); }},
        {"another account", [&] { logIn("SID-10087"); }},
    };
    auto timeout = std::make_shared<const ns::Error>("error", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each change leaves a different session state behind, so the first account logs in again
        // for every case.
        logIn("SID-10086");
        ui->events.clear();
        auto finished = RecordingDelegate::create(), failed = RecordingDelegate::create();
        auto a = ZelRequestAdapter::createWithDelegate(finished), b = ZelRequestAdapter::createWithDelegate(failed);
        // Both calls start before the change. Started after it, they would belong to the new
        // session and be heard as usual.
        a->requestWillStart();
        b->requestWillStart();
        c.change();
        auto service = ZelService::create();
        service->setServiceType(59);
        service->setData(
            ns::json::parse(R"({"presp": {"perrcode": 0, "pdata": {"trip": "HU7601"}}})").value_or(ns::Value()));
        a->serviceDidFinishLoad(service);
        b->serviceDidFailLoadWithError(service, timeout);
        // A good reply and a timeout both turn into a cancel. The timeout would otherwise bring a
        // failure and a notice, as the transport test shows.
        EXPECT_EQ(finished->joined(), "cancel");
        EXPECT_EQ(failed->joined(), "cancel");
        EXPECT_EQ(ui->joined(), "");
        EXPECT_EQ(ZelRequestAdapter::liveCount(), 0u);
        // Asked under the session now in use, the same reply is heard.
        finished = RecordingDelegate::create();
        // After the logout case this call starts with nobody logged in, and it is still heard:
        // what counts is that the session did not change while it ran.
        finish(59, R"({"presp": {"perrcode": 0, "pdata": {}}})", finished);
        EXPECT_EQ(finished->joined(), "finish");
    }
}

}  // namespace zel_request_adapter_test
