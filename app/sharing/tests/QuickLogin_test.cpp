// The login screen's quick logins: the payment service (its signed request
// and its answer), WeChat, Sina Weibo and QQ through the social-login helper.

#include "SharingTestSupport.h"
#include "app/login/JourneyLoginInViewController.h"
#include "app/login/LoginDelegate.h"
#include "app/login/WeiboLoginHelper.h"
#include "app/sharing/SinaWeiboService.h"
#include "app/sharing/WeiboAuthViewController.h"
#include "wk/WebView.h"
#include "ZelCore/Network/ZelService.h"
#include "ns/Crypto.h"
#include "ns/UserDefaults.h"
#include "services/AlipaySDK.h"
#include "services/TencentOAuth.h"
#include "services/WXApi.h"
#include "ui/Application.h"

namespace quick_login_test {

using sharing_testing::SharingTest;

// Both callbacks go into one list, so a comparison with a single "success:0" also rules out a
// cancel and a second report.
struct Opener : LoginDelegate {
    std::vector<std::string> events;
    void loginDidSuccess(long tag) override { events.push_back("success:" + std::to_string(tag)); }
    void cancelLogin() override { events.emplace_back("cancel"); }
};

class QuickLogin : public SharingTest {
protected:
    void SetUp() override {
        SharingTest::SetUp();
        // Nobody logged in: the quick logins make the user.
        LocalDataManager::logout();
        opener = std::make_shared<Opener>();
    }
    // Undoes state that belongs to the whole process and would reach the next test: the URL
    // handler, the installed flags and the stored authType. The resting values differ: WeChat
    // counts as installed, QQ does not.
    void TearDown() override {
        ui::Application::sharedApplication()->removeURLHandler("safepay");
        tencent::TencentOAuth::setInstalledForTesting(false);
        wx::Api::setAppInstalledForTesting(true);
        // A value left here would replace the default auth_type in the authorisation text of later
        // tests.
        ns::UserDefaults::standardUserDefaults()->removeObjectForKey("authType");
        SharingTest::TearDown();
    }
    std::shared_ptr<JourneyLoginInViewController> present() {
        auto login = JourneyLoginInViewController::showLoginWithDelegate(opener);
        ui::testing::advance(1);
        return login;
    }
    // Runs the clock until no request is live, or until the limit of 10 is reached, and reports
    // which it was. The result is taken before the extra second, which lets alerts and closing
    // screens finish.
    static bool settle() {
        const bool ok = ns::Clock::runUntil([] { return ZelRequestAdapter::liveCount() == 0; }, 10);
        ui::testing::advance(1);
        return ok;
    }
    // Hands the screen a made-up reply as if a request had finished, without the network. The
    // service type tells the screen which request is being answered.
    static void answer(JourneyLoginInViewController& screen, int api, const ns::Value& presp) {
        auto call = std::make_shared<ZelService>();
        call->setServiceType(api);
        call->setData(ns::Value::dictionary({{"presp", presp}}));
        screen.serviceDidFinishLoad(call);
    }
    // The envelope of a successful reply, with the given data as its pdata.
    static ns::Value tip(const ns::Value& pdata) {
        return ns::Value::dictionary({{"perrcode", 0}, {"perrmsg", ""}, {"pdata", pdata}});
    }
    bool presented() const { return nav->presentedViewController() != nullptr; }

    std::shared_ptr<Opener> opener;
};

TEST_F(QuickLogin, TheAreaAndTheServerSwitch) {
    // Both flags are set before the screen exists, since the first look at its buttons already
    // depends on them.
    tencent::TencentOAuth::setInstalledForTesting(false);
    wx::Api::setAppInstalledForTesting(true);
    auto login = present();
    ASSERT_TRUE(login && login->weiboButton());
    EXPECT_EQ(login->weiboButton()->tag(), JourneyLoginInViewController::kSinaTag);
    EXPECT_EQ(login->weixinButton()->tag(), JourneyLoginInViewController::kWeixinTag);
    EXPECT_EQ(login->qqButton()->tag(), JourneyLoginInViewController::kQQTag);
    EXPECT_EQ(login->aliButton()->tag(), JourneyLoginInViewController::kAliTag);
    EXPECT_FALSE(login->weiboButton()->isHidden());
    EXPECT_FALSE(login->weixinButton()->isHidden());
    // QQ is hidden because its app is missing. The payment button and its label start hidden too,
    // and wait for the server's reply.
    EXPECT_TRUE(login->qqButton()->isHidden());
    EXPECT_TRUE(login->aliButton()->isHidden());
    EXPECT_TRUE(login->aliLabel()->isHidden());
    // The images are there whether or not the button is hidden, so showing one later needs no
    // further loading.
    EXPECT_TRUE(login->weiboButton()->imageForState(ui::ControlStateNormal));
    EXPECT_TRUE(login->aliButton()->imageForState(ui::ControlStateNormal));
    // The sample server leaves the switch open; without the payment app the button stays hidden.
    ASSERT_TRUE(settle());
    EXPECT_TRUE(login->aliButton()->isHidden());
    EXPECT_TRUE(login->aliLabel()->isHidden());

    // Handling the safepay scheme is what makes the payment app count as installed. The button
    // does not react by itself; it is the next reply that shows it.
    ui::Application::sharedApplication()->registerURLHandler("safepay", [](const std::string&) { return true; });
    EXPECT_TRUE(JourneyLoginInViewController::isAliInstalled());
    answer(*login, JourneyLoginInViewController::kAliTipApi,
           tip(ns::Value::dictionary({{"remindtxt", "支付宝一键登录"}, {"isCloseThirdPartyLogin", 0}})));
    EXPECT_FALSE(login->aliButton()->isHidden());
    EXPECT_FALSE(login->aliLabel()->isHidden());
    EXPECT_EQ(login->aliLabel()->text(), "支付宝一键登录");
    // The text goes to the user defaults as well as to the label.
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->stringForKey("remindtxt").value_or(""), "支付宝一键登录");
    // 2 leaves them, a missing member counts as 0, 1 closes them.
    answer(*login, JourneyLoginInViewController::kAliTipApi, tip(ns::Value::dictionary({{"isCloseThirdPartyLogin", 2}})));
    // Tried while the button is visible, so staying visible means that 2 changed nothing.
    EXPECT_FALSE(login->aliButton()->isHidden());
    answer(*login, JourneyLoginInViewController::kAliTipApi, tip(ns::Value::dictionary({{"isCloseThirdPartyLogin", 1}})));
    EXPECT_TRUE(login->aliButton()->isHidden());
    EXPECT_TRUE(login->aliLabel()->isHidden());
    answer(*login, JourneyLoginInViewController::kAliTipApi, tip(ns::Value::dictionary({})));
    // The reply before had closed the button, so seeing it again proves that a missing member
    // opens it just as 0 does.
    EXPECT_FALSE(login->aliButton()->isHidden());
    // Without data nothing changes.
    answer(*login, JourneyLoginInViewController::kAliTipApi, ns::Value::dictionary({{"perrcode", 0}}));
    EXPECT_FALSE(login->aliButton()->isHidden());
    // Still the text of the first reply: the later ones carried no remindtxt and did not clear it.
    EXPECT_EQ(login->aliLabel()->text(), "支付宝一键登录");
}

TEST_F(QuickLogin, TheBindTypeHasNoArea) {
    auto bind = JourneyLoginInViewController::createWithType(1);
    nav->pushViewController(bind, false);
    ui::testing::advance(0.5);
    // The buttons are null here, not merely hidden, so code that uses them has to allow for a
    // screen of this type.
    EXPECT_FALSE(bind->weiboButton());
    EXPECT_FALSE(bind->aliButton());
}

TEST_F(QuickLogin, TheAuthorisationTextIsSortedAndSigned) {
    const std::string info = JourneyLoginInViewController::aliAuthInfo("2088102169532014", "2016081500252713");
    // The members stand in the order of their names and are joined with "&". The signature is made
    // over exactly this text, so a changed order or member needs a new signature.
    EXPECT_EQ(info,
              "apiname=com.alipay.account.auth&app_id=2016081500252713&app_name=mc&auth_type=AUTHACCOUNT&"
              "biz_type=openservice&method=alipay.open.auth.sdk.code.get&pid=2088102169532014&"
              "product_id=APP_FAST_LOGIN&scope=kuaijie&target_id=11267633ryjp");
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("LOGIN 授权"), "authType");
    // The stored authType replaces the default AUTHACCOUNT and is percent-encoded as UTF-8: the
    // space becomes %20 and 授 becomes %E6%8E%88. The "&" on both sides make sure that the whole
    // member matches.
    EXPECT_NE(JourneyLoginInViewController::aliAuthInfo("2088102169532014", "2016081500252713")
                  .find("&auth_type=LOGIN%20%E6%8E%88%E6%9D%83&"),
              std::string::npos);
    // The first argument is one digit short, 15 instead of 16, and that alone gives an empty text.
    // So does an empty second argument.
    EXPECT_EQ(JourneyLoginInViewController::aliAuthInfo("208810216953201", "2016081500252713"), "");
    EXPECT_EQ(JourneyLoginInViewController::aliAuthInfo("2088102169532014", ""), "");

    const std::string key = ns::Settings::shared()->value("alipay.privateKey").stringValue();
    // Stops here if the setting is missing or cut short, instead of failing later in a less
    // obvious way.
    ASSERT_EQ(key.size(), 844u);
    const std::string sign = JourneyLoginInViewController::aliSign(info, key);
    ASSERT_FALSE(sign.empty());
    // The signature is Base64 text that is percent-encoded afterwards. These three characters may
    // occur in Base64 but would be misread inside a query, so none may be left.
    EXPECT_EQ(sign.find_first_of("+/="), std::string::npos) << sign;
    // Undone in reverse order: first the percent-encoding, then the Base64.
    auto raw = ns::base64Decode(ns::percentDecode(sign).value_or(""));
    ASSERT_TRUE(raw);
    // An RSA signature is as long as the key's modulus: 128 bytes for 1024 bits.
    EXPECT_EQ(raw->size(), 128u);
    EXPECT_TRUE(ns::crypto::rsaSha1Verify(key, ns::crypto::bytesOf(info), *raw));
    // One added character has to break the match; otherwise the check above would prove nothing.
    EXPECT_FALSE(ns::crypto::rsaSha1Verify(key, ns::crypto::bytesOf(info + "x"), *raw));
    // A key that cannot be read gives an empty signature, which callers can test for.
    EXPECT_EQ(JourneyLoginInViewController::aliSign(info, "not a key"), "");
}

TEST_F(QuickLogin, OnlyACodeWithResult200IsALoginRecord) {
    // Wraps the text the way the payment answer carries it, as the member "result" of a
    // dictionary.
    auto record = [](const std::string& text) {
        return JourneyLoginInViewController::aliLoginRecord(ns::Value::dictionary({{"result", text}}));
    };
    auto r = record("success=true&result_code=200&app_id=2016081500252713&auth_code=AC0042&user_id=2088");
    ASSERT_TRUE(r);
    // The record names the kind of login by number and carries the auth_code as the user key. The
    // period is not taken from the answer, which has none.
    EXPECT_EQ((*r)["rcerttype"].intValue(), 4);
    EXPECT_EQ((*r)["ruserkey"].stringValue(), "AC0042");
    EXPECT_EQ((*r)["period"].stringValue(), "7200");
    // Each refusal breaks one condition: a wrong code despite an auth_code, the right code with an
    // empty auth_code, no result_code at all, and no text.
    EXPECT_FALSE(record("result_code=6001&auth_code=AC0042"));
    EXPECT_FALSE(record("result_code=200&auth_code="));
    EXPECT_FALSE(record("auth_code=AC0042"));
    EXPECT_FALSE(record(""));
}

TEST_F(QuickLogin, MissingPaymentSettingsShowTheAlert) {
    auto login = present();
    ASSERT_TRUE(settle());
    // Only the key is blanked, so one missing setting is enough for the alert. It is done after
    // the screen has settled, so that nothing from its start mixes in.
    ns::Settings::shared()->setOverride("alipay.privateKey", "");
    login->aliTrustLoad();
    ui::testing::advance(0.5);
    auto shown = ui::AlertView::visibleAlerts();
    // An assertion, because the lines below read the first alert.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title(), "提示");
    EXPECT_EQ(shown[0]->message(), "缺少pid或者appID或者私钥。");
    EXPECT_EQ(shown[0]->buttonTitleAtIndex(0), "确定");
    // The alert takes the place of the request: nothing was handed to the payment service.
    EXPECT_FALSE(alipay::Service::defaultService()->authorisationPending());
}

TEST_F(QuickLogin, ThePaymentAnswerLogsInAndClosesTheScreen) {
    auto login = present();
    ASSERT_TRUE(settle());
    // Builds the text, signs it and hands it to the payment service, which then waits for an
    // answer that the test supplies as a URL.
    login->aliTrustLoad();
    auto alipayService = alipay::Service::defaultService();
    ASSERT_TRUE(alipayService->authorisationPending());
    const std::string request = alipayService->lastAuthInfo();
    EXPECT_TRUE(ns::hasPrefix(request, "apiname=com.alipay.account.auth&")) << request;
    // The signature follows directly on the last sorted member, and sign_type closes the request.
    EXPECT_NE(request.find("&target_id=11267633ryjp&sign="), std::string::npos);
    EXPECT_TRUE(ns::hasSuffix(request, "&sign_type=RSA"));
    EXPECT_EQ(alipayService->lastScheme(), "zelvanealipay");

    // A refused answer does nothing.
    alipayService->processAuth_V2Result(
        "zelvanealipay://safepay/?result=result_code%3D6001%26auth_code%3DX&state=" + alipayService->pendingState(), {});
    // Checked at once: the refused code started no server login. The inner answer is
    // percent-encoded, so result_code%3D6001%26auth_code%3DX stays one query value and reads
    // result_code=6001&auth_code=X once decoded.
    EXPECT_EQ(ZelRequestAdapter::liveCount(), 0u);
    EXPECT_TRUE(presented());

    // Starts a new authorisation, and the answer below carries the state of this one.
    login->aliTrustLoad();
    alipayService->processAuth_V2Result(
        "zelvanealipay://safepay/?result=success%3Dtrue%26result_code%3D200%26auth_code%3DAC0042&state=" +
            alipayService->pendingState(),
        {});
    // The accepted code still has to go through the server login; the user exists only after that
    // reply.
    ASSERT_TRUE(settle());
    auto user = LocalDataManager::getActiveUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uid, "10010");
    EXPECT_FALSE(presented());
    // The opener hears of the login.
    EXPECT_EQ(opener->events, (std::vector<std::string>{"success:0"}));
    // A second answer finds nothing pending.
    EXPECT_FALSE(alipayService->authorisationPending());
}

TEST_F(QuickLogin, SinaTakesTheServerKeysAndAHeldTokenStillLogsIn) {
    auto login = present();
    ASSERT_TRUE(settle());
    // The static cast relies on type 0 being the Sina service.
    auto sina = std::static_pointer_cast<SinaWeiboService>(WeiboServiceManager::weiboServiceByType(0));
    // With both keys blank, the login has to fetch them from the server before it can open the
    // authorisation page.
    sina->updateAppKey("", "");
    // A key reply without data changes nothing.
    login->loginThirdpartAccount(*login->weiboButton());
    // The service is chosen at once, before its keys have arrived.
    EXPECT_EQ(login->currentService(), sina);
    // Waits for the requests alone. The extra second that settle() adds would let the UI move on
    // before the reply without data is handed in.
    ns::Clock::runUntil([] { return ZelRequestAdapter::liveCount() == 0; }, 10);
    answer(*login, JourneyLoginInViewController::kAppKeyApi, ns::Value::dictionary({{"perrcode", 0}}));
    ui::testing::advance(1);
    // The sample reply gave the keys and the web authorisation opened.
    EXPECT_EQ(sina->appKey(), "2815403966");
    EXPECT_EQ(sina->appSecret(), "sample-sina-secret");
    EXPECT_TRUE(sina->authorizationPending());
    // Giving up the web authorisation leaves the login screen open for another try.
    sina->cancelAuthotication();
    ui::testing::advance(1);
    EXPECT_TRUE(presented());

    sina->setAccessToken("HELD");
    sina->setAccessTokenSecret("5100");
    // The expiry is a time in seconds kept as text, here one hour ahead, so the held token counts
    // as valid.
    sina->setExpireTime(std::to_string(weibo_text::nowSeconds() + 3600));
    ASSERT_TRUE(sina->isLogined());
    login->loginThirdpartAccount(*login->weiboButton());
    ASSERT_TRUE(settle());
    // The same button as before, but with a valid token it skips the authorisation page.
    EXPECT_FALSE(sina->authorizationPending());
    // The held token went to the server login, which made the user.
    auto user = LocalDataManager::getActiveUser();
    ASSERT_TRUE(user);
    ASSERT_EQ(user->userTwitters.size(), 1u);
    EXPECT_EQ(user->userTwitters[0]->twitterKey, "HELD");
    EXPECT_FALSE(presented());
    EXPECT_EQ(opener->events, (std::vector<std::string>{"success:0"}));
}

// The whole road: the server's keys, the peer's authorisation page, its
// 授权, the server login; the login screen then closes by itself.
TEST_F(QuickLogin, AfterTheSinaPageTheLoginClosesAndTheOpenerHears) {
    auto login = present();
    ASSERT_TRUE(settle());
    auto sina = std::static_pointer_cast<SinaWeiboService>(WeiboServiceManager::weiboServiceByType(0));
    login->loginThirdpartAccount(*login->weiboButton());
    // Covers the request for the server's keys; the authorisation can only be pending once they
    // are there.
    ASSERT_TRUE(settle());
    ASSERT_TRUE(sina->authorizationPending());
    auto authNav = sina->authController();
    ASSERT_TRUE(authNav);
    // The page is the first controller of a navigation controller that the service presents over
    // the login screen.
    auto auth = std::dynamic_pointer_cast<WeiboAuthViewController>(authNav->viewControllers().front());
    ASSERT_TRUE(auth);
    EXPECT_EQ(presentedOver(login), authNav);
    // The test reads the page and follows its link itself, so the web view's own loading is
    // stopped first.
    auth->stopLoading();
    const std::string ok = link(fetch(auth->loadedURL()), "授权");
    // The token comes back in the fragment of the address, behind the "#".
    ASSERT_NE(ok.find("#access_token="), std::string::npos);
    // Plays the tap on the link. False tells the web view not to load the address, because the
    // service has taken the token from it. The web view passed in is a new one.
    EXPECT_EQ(sina->webViewShouldStartLoadWithRequest(*wk::WebView::create(), ns::URLRequest(ok),
                                                      wk::NavigationType::LinkClicked),
              std::optional<bool>(false));
    ASSERT_TRUE(settle());
    ASSERT_TRUE(LocalDataManager::getActiveUser());
    EXPECT_FALSE(presented()) << "the login screen stayed open";
    EXPECT_EQ(opener->events, (std::vector<std::string>{"success:0"}));
}

// A social login refused, or answered without data, always says so.
TEST_F(QuickLogin, ARefusedSocialLoginSaysWhyEvenWithoutAMessage) {
    // The first case reports success but has no data, which still counts as a failure. The second
    // has no perrmsg at all, where the first has an empty one. Only the third brings a text of its
    // own, and it is shown unchanged.
    const struct {
        const char* presp;
        const char* shown;
    } cases[] = {
        {R"({"perrcode": 0, "perrmsg": ""})", WeiboLoginHelper::kLoginFailedText},
        {R"({"perrcode": 1001})", WeiboLoginHelper::kLoginFailedText},
        {R"({"perrcode": 1001, "perrmsg": "授权信息无效，请重新登录"})", "授权信息无效，请重新登录"},
    };
    auto helper = WeiboLoginHelper::sharedInstance();
    for (const auto& c : cases) {
        auto call = std::make_shared<ZelService>();
        call->setServiceType(WeiboLoginHelper::kAliLoginApi);
        call->setData(ns::Value::dictionary({{"presp", *ns::json::parse(c.presp)}}));
        // Goes straight to the shared helper; no login screen is needed for the alert to appear.
        helper->serviceDidFinishLoad(call);
        ui::testing::advance(0.5);
        // Exactly one alert for each reply; one left over from the case before would make the list
        // too long.
        EXPECT_EQ(takeAlerts(), (std::vector<std::string>{c.shown})) << c.presp;
    }
    EXPECT_FALSE(LocalDataManager::getActiveUser());
}

TEST_F(QuickLogin, QQNeedsItsApp) {
    auto login = present();
    ASSERT_TRUE(settle());
    login->loginQQ();
    // Without the app the call ends early: no service is chosen and no request starts.
    EXPECT_EQ(login->currentService(), nullptr);
    EXPECT_EQ(ZelRequestAdapter::liveCount(), 0u);
    tencent::TencentOAuth::setInstalledForTesting(true);
    // The same screen now goes on, so the installed flag is read at each call and not just when
    // the screen is built.
    login->loginQQ();
    EXPECT_EQ(login->currentService(), WeiboServiceManager::weiboServiceByType(2));
    ASSERT_TRUE(settle());
    // The key came with the server's reply, as it does for Sina.
    EXPECT_EQ(WeiboServiceManager::weiboServiceByType(2)->appKey(), "1104512345");
}

TEST_F(QuickLogin, WeChatLogsInWithTheFetchedToken) {
    auto login = present();
    ASSERT_TRUE(settle());
    const std::string base = ns::Settings::shared()->value("weChat.oauthBaseURL").stringValue();
    // Starts at the point where WeChat has already returned a code, here C7, and fetches the token
    // for it.
    login->httpRequestByUrl(base + "access_token?appid=wx1&secret=s&code=C7&grant_type=authorization_code");
    // Waits for the user and not for the requests, because two steps follow each other: the token
    // fetch and then the server login.
    ASSERT_TRUE(ns::Clock::runUntil([] { return LocalDataManager::getActiveUser() != nullptr; }, 10));
    ASSERT_TRUE(settle());
    auto user = LocalDataManager::getActiveUser();
    ASSERT_EQ(user->userTwitters.size(), 1u);
    EXPECT_EQ(user->userTwitters[0]->twitterType, 3);
    // The token contains the code C7, which shows that it came from this fetch.
    EXPECT_EQ(user->userTwitters[0]->twitterKey, "WXTOKEN-C7");
    EXPECT_FALSE(presented());
    EXPECT_EQ(opener->events, (std::vector<std::string>{"success:0"}));
}

TEST_F(QuickLogin, AFailedWeChatFetchHandsNothingAndTheServerSays) {
    auto login = present();
    ASSERT_TRUE(settle());
    // Nothing listens on a closed port, so the fetch fails without an answer.
    login->httpRequestByUrl("http://127.0.0.1:" + std::to_string(service_testing::closedPort()) + "/x");
    ASSERT_TRUE(ns::Clock::runUntil([] { return !ui::AlertView::visibleAlerts().empty(); }, 10));
    // The failed fetch shows no alert of its own. The login goes on to the server without a token,
    // and the one message is the server's refusal.
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"授权信息无效，请重新登录"}));
    // The screen stays open, so the user can try again or choose another login.
    EXPECT_TRUE(presented());
    EXPECT_FALSE(LocalDataManager::getActiveUser());
}

}  // namespace quick_login_test
