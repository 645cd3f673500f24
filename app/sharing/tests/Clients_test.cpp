// The three social-service clients against their local peers, the OAuth 1.0
// signatures, the reply mapping and the registry.

#include <set>

#include "SharingTestSupport.h"
#include "app/sharing/QZoneService.h"
#include "app/sharing/SinaWeiboService.h"
#include "app/sharing/TencentOauth.h"
#include "app/sharing/TencentWeiboService.h"
#include "app/sharing/WeiboServiceManager.h"
#include "app/storage/ZelCache.h"
#include "ns/FileManager.h"
#include "ns/Singleton.h"
#include "ns/NotificationCenter.h"
#include "services/AlipaySDK.h"
#include "services/TencentOAuth.h"
#include "ui/Application.h"
#include "ui/Image.h"

namespace clients_test {

using sharing_testing::RecordingAdapterDelegate;
using sharing_testing::RecordingAuthorDelegate;
using sharing_testing::SharingTest;

// ---- OAuth 1.0 signatures ----

TEST(TencentOauth, ReproducesThePublishedSignatures) {
    using P = TencentOauth::Params;
    // One signing run: what goes in, and the Base64 HMAC-SHA1 signature that must come out.
    struct Case {
        std::string method, url, consumerSecret, tokenSecret;
        P params;
        std::string signature;
    };
    // The parameters are deliberately left unsorted here, as "file" and "size" come before the
    // oauth_ names. A signature therefore matches only if the signing code sorts them itself.
    const std::vector<Case> cases = {
        // The worked example of OAuth Core 1.0, appendix A.5.
        {"GET", "http://photos.example.net/photos", "kd94hf93k423kf44", "pfkkdhi9sl3r4s00",
         P{{"file", "vacation.jpg"}, {"size", "original"}, {"oauth_consumer_key", "dpf43f3p2l4k3l03"},
           {"oauth_token", "nnpp935s01sl7vtp"}, {"oauth_signature_method", "HMAC-SHA1"},
           {"oauth_timestamp", "1191242096"}, {"oauth_nonce", "kllo9940pd9333jh"}, {"oauth_version", "1.0"}},
         "tR3+Ty81lMeYAr/Fid0kMTYa/WM="},
        // A widely reproduced POST with spaces, "+" and "!" in a value.
        {"POST", "https://api.twitter.com/1.1/statuses/update.json", "kAcSOqF21Fu85e7zjz7ZN2U4ZRhfV3WpwPAoE3Z7kBw",
         "LswwdoUaIvS8ltyTt5jkRh4J50vUPVVHtR2YPi5kE",
         P{{"include_entities", "true"}, {"status", "Hello Ladies + Gentlemen, a signed OAuth request!"},
           {"oauth_consumer_key", "xvz1evFS4wEEPTGEFPHBog"}, {"oauth_nonce", "kYjzVBB8Y0ZFabxSWbWovY3uYSQ2pTgmZeNu2VS4cg"},
           {"oauth_signature_method", "HMAC-SHA1"}, {"oauth_timestamp", "1318622958"},
           {"oauth_token", "379629081-TrCcUDmFiGpMDrEGElAFRpVFFO2IwXVlP3tqZFKd"}, {"oauth_version", "1.0"}},
         "hCtSmYh+iHYCEqBWrE7C7hYmtUk="},
    };
    for (const auto& c : cases) {
        std::string normalized, parameters;
        EXPECT_EQ(TencentOauth::generateSignatureWithUrl(c.url, c.consumerSecret, c.tokenSecret, c.method, c.params,
                                                         normalized, parameters),
                  c.signature)
            << c.url;
    }
    // Repeated, empty and escaped parameters: names stay as they are and sort in plain character order,
    // equal names by value.
    std::string normalized, parameters;
    // The query of the address repeats parameters that are also in the list. Each pair must appear
    // in the base string as often as the list has it, so the query has to be cut off and not
    // merged in; a3 appears twice because the list itself holds it twice.
    const std::string base = TencentOauth::generateSignatureBaseWithUrl(
        "http://example.com/request?b5=%3D%253D&a3=a&c%40=&a2=r%20b", "POST",
        P{{"b5", "=%3D"}, {"a3", "a"}, {"c@", ""}, {"a2", "r b"}, {"oauth_consumer_key", "9djdj82h48djs9d2"},
          {"oauth_token", "kkg2d1bg8f75shh5"}, {"oauth_signature_method", "HMAC-SHA1"},
          {"oauth_timestamp", "137131201"}, {"oauth_nonce", "7d8f3e4a"}, {"c2", ""}, {"a3", "2 q"}},
        normalized, parameters);
    // Values are escaped twice, once as parameters and once as part of the base string: "=%3D"
    // becomes "%3D%253D" and then "%253D%25253D". The name "c@" goes through only the outer
    // escaping and ends as "c%40". It sorts after "c2" because "2" comes before "@" in ASCII.
    EXPECT_EQ(base,
              "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%253D%25253D%26c2%"
              "3D%26c%40%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26oauth_signature_"
              "method%3DHMAC-SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dkkg2d1bg8f75shh5");
    EXPECT_EQ(normalized, "http://example.com/request");
}

// The server computes its own base string from the address it sees, so both sides must agree on
// the form. Scheme and host become lower case, port 80 for http and 443 for https are dropped, and
// the query and fragment are cut. Port 8600 has to stay.
TEST(TencentOauth, KeepsAPortThatIsNotTheDefault) {
    EXPECT_EQ(TencentOauth::normalizedUrl("HTTP://Example.com:80/r?x=1"), "http://example.com/r");
    EXPECT_EQ(TencentOauth::normalizedUrl("https://example.com:443/r"), "https://example.com/r");
    EXPECT_EQ(TencentOauth::normalizedUrl("http://127.0.0.1:8600/social/tqq/a#f"), "http://127.0.0.1:8600/social/tqq/a");
}

// The range from 123400 to 9999998 holds 9876599 numbers, so 200 draws rarely collide. The limit
// of 190 different values still leaves room for a chance repeat, which keeps the test from failing
// at random.
TEST(TencentOauth, NoncesAreFreshAndInRange) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        const std::string n = TencentOauth::generateNonce();
        const long v = ns::Value(n).integerValue();
        EXPECT_GE(v, 123400);
        EXPECT_LE(v, 9999998);
        EXPECT_GE(n.size(), 6U);
        seen.insert(n);
    }
    EXPECT_GT(seen.size(), 190U);
}

TEST(TencentOauth, SignedQueryEscapesValuesAndTheTemporaryKeyEndsWithAnAmpersand) {
    std::string query;
    // Nonce and timestamp are passed in as fixed text, so the signature can be computed a second
    // time below. The three empty strings before the callback stand for fields that this first
    // request does not have yet.
    const std::string url = TencentOauth::getOauthUrlWith(
        "http://h.example/api/t/add?ignored=1", "POST", "ck", "cs", "", "", "", "http://cb.example/r",
        ns::Value::dictionary({{"content", "飞 a&b"}}), "123456", "1700000000", query);
    EXPECT_EQ(url, "http://h.example/api/t/add");
    // The "&" inside the text must become %26, or the server would read "b" as a field of its own.
    // The space becomes %20 and not "+", which keeps the query in the same escaping as the signed
    // text.
    EXPECT_NE(query.find("content=%E9%A3%9E%20a%26b&"), std::string::npos) << query;
    // The signature is the one made with "cs&" as its key.
    std::string n, p;
    // This list has no entry for the empty arguments, so the signatures agree only if empty fields
    // are left out of the signing and not signed as blank values.
    const std::string expected = TencentOauth::generateSignatureWithUrl(
        url, "cs", "", "POST",
        {{"content", "飞 a&b"}, {"oauth_nonce", "123456"}, {"oauth_timestamp", "1700000000"}, {"oauth_version", "1.0"},
         {"oauth_signature_method", "HMAC-SHA1"}, {"oauth_consumer_key", "ck"}, {"oauth_callback", "http://cb.example/r"}},
        n, p);
    // The signature closes the query because it covers the fields before it. It is escaped as
    // well, since Base64 text can contain "+", "/" and "=".
    EXPECT_TRUE(ns::hasSuffix(query, "&oauth_signature=" + weibo_text::rfc3986(expected))) << query;
    // And decoding the query gives the fields back.
    const ns::Value fields = TencentWeiboService::dictionaryFromString(query);
    EXPECT_EQ(fields["content"].stringValue(), "飞 a&b");
    EXPECT_EQ(fields["oauth_signature"].stringValue(), expected);
}

// ---- the reply mapping ----

class Mapping : public SharingTest {};

TEST_F(Mapping, EachServiceMapsItsRepliesToTheShareCodes) {
    // One reply as the adapter would receive it, with its HTTP status and the share code that the
    // delegate must be given.
    struct Case {
        WeiboRequestAdapterPtr adapter;
        std::string reply;
        long status;
        long code;
    };
    auto sina = [] { return WeiboRequestAdapter::make<SinaRequestAdapter>("publishMessage", {}); };
    auto tqq = [] { return WeiboRequestAdapter::make<TencentRequestAdapter>("publishMessage", {}); };
    auto qq = [] { return WeiboRequestAdapter::make<QQRequestAdapter>("publishImage", {}); };
    // Both the status and the body count: {"id":1} is a success with 200 but code 5 with 500, and
    // a body that is not JSON gives 5 even with 200. For Tencent, ret 4 needs errcode to decide,
    // where 13 gives 4 and 14 gives 2, while ret 3 gives 1 without one. Code 3 also changes the
    // stored bindings and has its own test below.
    const std::vector<Case> cases = {
        {sina(), R"({"id":1})", 200, 0},
        {sina(), R"({"error_code":20019})", 400, 4},
        {sina(), R"({"error_code":21327})", 401, 1},
        {sina(), R"({"error_code":10008})", 400, 5},
        {sina(), "<html>busy</html>", 200, 5},
        {sina(), R"({"id":1})", 500, 5},
        {tqq(), R"({"ret":1,"msg":"x"})", 200, 0},
        {tqq(), R"({"ret":4,"errcode":13,"msg":"post content repeated"})", 200, 4},
        {tqq(), R"({"ret":3})", 200, 1},
        {tqq(), R"({"ret":4,"errcode":14})", 200, 2},
        {qq(), R"({"ret":0,"share_id":3})", 200, 0},
        {qq(), R"({"ret":100014})", 200, 5},
        {qq(), "", 200, 5},
    };
    // The reply is handed straight to requestFinished, so no network is involved. The size is
    // asserted before the elements are read, which also shows that one reply leads to exactly one
    // delegate call.
    for (const auto& c : cases) {
        auto d = std::make_shared<RecordingAdapterDelegate>();
        c.adapter->setDelegate(d);
        c.adapter->requestFinished(c.reply, c.status);
        ASSERT_EQ(d->codes.size(), 1U) << c.reply;
        EXPECT_EQ(d->codes[0], c.code) << c.adapter->getClass().name() << " " << c.reply << " " << c.status;
        EXPECT_EQ(d->texts[0], WeiboRequestAdapter::errorStringFromWeiboErrorCode(c.code));
    }
    EXPECT_EQ(WeiboRequestAdapter::errorStringFromWeiboErrorCode(1), "授权已过期");
    EXPECT_EQ(WeiboRequestAdapter::errorStringFromWeiboErrorCode(2), "微博未实名认证");
    EXPECT_EQ(WeiboRequestAdapter::errorStringFromWeiboErrorCode(4), "分享内容重复");
    EXPECT_EQ(WeiboRequestAdapter::errorStringFromWeiboErrorCode(5), "分享内容失败");
    // A code without a text of its own gives an empty string, so a caller can't count on having
    // something to show.
    EXPECT_EQ(WeiboRequestAdapter::errorStringFromWeiboErrorCode(9), "");
}

TEST_F(Mapping, AnInvalidTokenRemovesThatBindingOnly) {
    // Two bindings are stored so that the test can tell the removal of one from the removal of the
    // whole list.
    logIn(ns::Value::array({ns::Value::dictionary({{"ptype", 0}, {"pkey", "S"}, {"ppwd", "1"}, {"ptwitterid", "1"}}),
                            ns::Value::dictionary({{"ptype", 2}, {"pkey", "Q"}, {"ppwd", "o"}, {"ptwitterid", "o"}})}));
    auto adapter = WeiboRequestAdapter::make<SinaRequestAdapter>("publishMessage", {});
    auto d = std::make_shared<RecordingAdapterDelegate>();
    adapter->setDelegate(d);
    // The status 401 is the same as for error 21327 in the table above, yet that one gives code 1
    // and this one 3. The error_code in the body makes the difference between an expired and an
    // invalid token.
    adapter->requestFinished(R"({"error_code":21332})", 401);
    EXPECT_EQ(d->codes, (std::vector<long>{3}));
    EXPECT_EQ(d->texts, (std::vector<std::string>{"access_token无效, 请重新登录"}));
    auto user = LocalDataManager::getActiveUser();
    ASSERT_EQ(user->userTwitters.size(), 1U);
    EXPECT_EQ(user->userTwitters[0]->twitterType, 2);
    // accessToken() falls back to the stored binding when memory is empty. An empty result
    // therefore shows that the token is gone from both places, while the Qzone token is untouched.
    EXPECT_EQ(WeiboServiceManager::weiboServiceByType(0)->accessToken(), "");
    EXPECT_EQ(WeiboServiceManager::weiboServiceByType(2)->accessToken(), "Q");
}

// ---- the registry ----

class Registry : public SharingTest {};

TEST_F(Registry, HoldsOneServiceOfEachType) {
    auto sina = WeiboServiceManager::weiboServiceByType(0);
    EXPECT_TRUE(sina->isKindOfClass(SinaWeiboService::classObject()));
    EXPECT_TRUE(WeiboServiceManager::weiboServiceByType(1)->isKindOfClass(TencentWeiboService::classObject()));
    EXPECT_TRUE(WeiboServiceManager::weiboServiceByType(2)->isKindOfClass(QZoneService::classObject()));
    // Comparing the pointers shows that a second lookup returns the same object. Tokens set
    // through one lookup would otherwise be missing from the next.
    EXPECT_EQ(WeiboServiceManager::weiboServiceByType(0), sina);
    EXPECT_EQ(WeiboServiceManager::weiboServiceByType(3), nullptr);
    EXPECT_EQ(WeiboServiceManager::weiboServiceByType(-1), nullptr);
    // No service at all gives 3, while an object of some other class gives -1. Callers have to
    // keep the two apart, because 3 is a valid binding type.
    EXPECT_EQ(WeiboServiceManager::weiboTypeByWeiboService(nullptr), 3);
    EXPECT_EQ(WeiboServiceManager::weiboTypeByWeiboService(ns::Object::create()), -1);
    EXPECT_EQ(WeiboServiceManager::weiboTypeByWeiboService(WeiboServiceManager::weiboServiceByType(2)), 2);
    // For Sina the account id is read from the settings, so this number has to match the
    // sina.productAccountId entry the tests run with. The other two services share a fixed name.
    EXPECT_EQ(WeiboServiceManager::zelvaneWeiboIDByService(sina), "1908654321");
    EXPECT_EQ(WeiboServiceManager::zelvaneWeiboIDByService(WeiboServiceManager::weiboServiceByType(1)), "zelvane");
    EXPECT_EQ(WeiboServiceManager::zelvaneWeiboIDByService(ns::Object::create()), "");
    EXPECT_EQ(sina->serviceName(), "SinaWeibo");
    EXPECT_EQ(WeiboServiceManager::weiboServiceByType(2)->serviceName(), "QQ");
    EXPECT_EQ(WeiboService::serviceNameForType(7), "UnKnow");
    EXPECT_EQ(sina->zelvaneWeiboAtString(), "@云翼行记");
    EXPECT_EQ(WeiboServiceManager::weiboServiceByType(1)->zelvaneWeiboAtString(), "@zelvane");
}

TEST_F(Registry, TokensOfALoginReplyAndTheStoredBindingsAfterALogout) {
    logIn(ns::Value::array({ns::Value::dictionary({{"ptype", 1}, {"pkey", "AT"}, {"ppwd", "ATS"}, {"ptwitterid", "n"}})}));
    // Type 5 has no service, so its entry must be skipped without disturbing the Sina entry. The
    // stored Tencent binding from the login is not part of this list and stays as it was.
    WeiboServiceManager::saveTokenInfo(ns::Value::array({ns::Value::dictionary({{"ptype", 0}, {"pkey", "K"}, {"ppwd", "P"}}),
                                                         ns::Value::dictionary({{"ptype", 5}, {"pkey", "X"}})}));
    auto sina = WeiboServiceManager::weiboServiceByType(0);
    auto tqq = WeiboServiceManager::weiboServiceByType(1);
    EXPECT_EQ(sina->accessToken(), "K");
    EXPECT_EQ(sina->accessTokenSecret(), "P");
    // A token in memory takes precedence over the stored one. Setting a different value here makes
    // it visible later that "AT" really comes from the binding and not from what memory held.
    tqq->setAccessToken("memory");
    WeiboServiceManager::logoutMemeryWeibo();
    EXPECT_EQ(sina->accessToken(), "");
    // The stored binding answers again once memory is clear.
    EXPECT_EQ(tqq->accessToken(), "AT");
    EXPECT_EQ(tqq->accessTokenSecret(), "ATS");
    EXPECT_EQ(tqq->userID(), "n");
    EXPECT_TRUE(tqq->isLogined());

    // The next start reads the record from its file, which holds no token:
    // the binding's token comes from the keychain store.
    ns::releaseSharedInstance<ZelCache>();
    const auto file = ns::FileManager::defaultManager()->readData(UserInfo::filePath());
    ASSERT_TRUE(file);
    // This search shows that the file really holds the user's record. Without it, the next check
    // for a missing secret would also pass on an empty or wrong file.
    EXPECT_NE(ns::stringFromData(*file).find("xiaozhou"), std::string::npos);
    EXPECT_EQ(ns::stringFromData(*file).find("ATS"), std::string::npos);
    EXPECT_EQ(tqq->accessToken(), "AT");
    EXPECT_EQ(tqq->accessTokenSecret(), "ATS");
}

TEST_F(Registry, AppKeysSurviveARestartOfTheService) {
    WeiboServiceManager::weiboServiceByType(0)->updateAppKey("key0", "secret0");
    // create() builds a second object outside the registry, so the keys it returns must have come
    // from storage and not from the first object's memory. The empty Tencent key shows that the
    // stored keys are kept apart by service.
    auto again = SinaWeiboService::create();
    EXPECT_EQ(again->appKey(), "key0");
    EXPECT_EQ(again->appSecret(), "secret0");
    EXPECT_EQ(TencentWeiboService::create()->appKey(), "");
}

// ---- Sina Weibo ----

class Sina : public SharingTest {
protected:
    std::shared_ptr<SinaWeiboService> sina() {
        // The cast is unchecked and relies on slot 0 holding a SinaWeiboService. A test that puts
        // another class there with setServiceForTesting must not use this helper.
        return std::static_pointer_cast<SinaWeiboService>(WeiboServiceManager::weiboServiceByType(0));
    }
    // The web road up to the peer's consent page; the page's text.
    std::string authorizePage(const std::shared_ptr<RecordingAuthorDelegate>& d) {
        // The controller is read only after the clock has moved, which gives the sign-on time to
        // put up its screen. An empty result means that no web screen came up, so callers that
        // need the page have to check for it.
        sina()->startAuthorizeWithViewController(root, d);
        ui::testing::advance(1);
        auto nav = sina()->authController();
        if (!nav) return {};
        auto screen = std::dynamic_pointer_cast<WeiboAuthViewController>(nav->viewControllers().front());
        if (!screen) return {};
        screen->stopLoading();  // no web engine here: the test reads the page itself
        return fetch(screen->loadedURL());
    }
    static std::optional<bool> navigate(const std::shared_ptr<SinaWeiboService>& s, const std::string& url) {
        // Plays the part of the web view asking whether to follow a link. True lets the page load,
        // while false means that the service has kept the address for itself, either to finish the
        // sign-on or to refuse it.
        return s->webViewShouldStartLoadWithRequest(*wk::WebView::create(), ns::URLRequest(url),
                                                    wk::NavigationType::LinkClicked);
    }
};

TEST_F(Sina, TheWebRoadTakesTheTokenFromTheRegisteredRedirect) {
    auto d = std::make_shared<RecordingAuthorDelegate>();
    const std::string page = authorizePage(d);
    ASSERT_FALSE(page.empty());
    auto screen = std::dynamic_pointer_cast<WeiboAuthViewController>(sina()->authController()->viewControllers().front());
    EXPECT_EQ(screen->title(), "新浪微博");
    EXPECT_NE(screen->loadedURL().find("response_type=token"), std::string::npos);
    EXPECT_NE(screen->loadedURL().find("display=mobile"), std::string::npos);
    // With response_type=token the answer travels in the fragment of the redirect, so the link
    // behind the consent button already contains the token and can be passed to navigate() without
    // loading it.
    const std::string ok = link(page, "授权");
    ASSERT_NE(ok.find("#access_token="), std::string::npos) << page;

    // A foreign address carrying a token is loaded as any page; a forged state is refused.
    EXPECT_EQ(navigate(sina(), "http://evil.example/cb#access_token=X&expires_in=9&uid=1"), std::optional<bool>(true));
    std::string forged = ok;
    // "state=" has six characters, so the replacement starts at the first character of the value.
    // It runs to the end of the string and also drops anything that follows the state.
    forged.replace(forged.find("state=") + 6, std::string::npos, "0000");
    EXPECT_EQ(navigate(sina(), forged), std::optional<bool>(false));
    EXPECT_FALSE(sina()->isLogined());
    // Neither attempt may end the sign-on. No event has been sent, and the genuine link must still
    // succeed afterwards.
    EXPECT_TRUE(d->events.empty());

    EXPECT_EQ(navigate(sina(), ok), std::optional<bool>(false));
    EXPECT_EQ(d->events, (std::vector<std::string>{"success"}));
    EXPECT_TRUE(sina()->isLogined());
    // Sina gives no token secret, so the service keeps the user id in that place. This is why the
    // ppwd of a Sina binding carries the id.
    EXPECT_EQ(sina()->userID(), sina()->accessTokenSecret());
    EXPECT_FALSE(sina()->userID().empty());
    // The expiry is stored as an absolute time in seconds, here seven days ahead: 7 * 86400 =
    // 604800. The exact comparison needs the clock to stand still between the callback and this
    // line.
    EXPECT_EQ(ns::Value(sina()->expireTime()).longLongValue(), weibo_text::nowSeconds() + 604800);
    // The web screen goes away with a delay, so the controller is checked only after the clock has
    // moved.
    ui::testing::advance(1);
    EXPECT_EQ(sina()->authController(), nullptr);
    // The token lapses with its expiry.
    ns::Clock::advanceBy(604801);
    EXPECT_FALSE(sina()->isLogined());
}

TEST_F(Sina, ARefusalOrACancelFailsTheAuthorisation) {
    auto d = std::make_shared<RecordingAuthorDelegate>();
    const std::string page = authorizePage(d);
    EXPECT_EQ(navigate(sina(), link(page, "取消")), std::optional<bool>(false));
    EXPECT_EQ(d->events, (std::vector<std::string>{"failed"}));
    // The second attempt gets a fresh delegate, so its "failed" can only come from the cancel and
    // not from the refusal before it.
    auto d2 = std::make_shared<RecordingAuthorDelegate>();
    authorizePage(d2);
    sina()->cancelAuthotication();
    EXPECT_EQ(d2->events, (std::vector<std::string>{"failed"}));
    EXPECT_FALSE(sina()->isLogined());
}

TEST_F(Sina, ACallbackIsTakenOnlyForThePendingSignOn) {
    // With nothing pending a callback changes nothing.
    auto post = [](const std::string& url) {
        ns::NotificationCenter::defaultCenter()->postNotificationName("sinaweibosso", nullptr,
                                                                      ns::Value::dictionary({{"url", url}}));
    };
    post("sinaweibosso.zelvane://?access_token=forged&uid=1&expires_in=3600");
    EXPECT_FALSE(sina()->isLogined());
    EXPECT_EQ(sina()->accessToken(), "");

    // The Sina Weibo app: it takes the sign-on request.
    std::string asked;
    auto app = ui::Application::sharedApplication();
    // A registered handler makes the Sina app appear to be installed, and returning true says that
    // it took the request. The handler writes to a local variable by reference, so it has to be
    // removed before the test ends.
    app->registerURLHandler("sinaweibosso", [&](const std::string& url) {
        asked = url;
        return true;
    });
    auto d = std::make_shared<RecordingAuthorDelegate>();
    sina()->startAuthorizeWithViewController(root, d);
    app->removeURLHandler("sinaweibosso");
    ASSERT_TRUE(ns::hasPrefix(asked, "sinaweibosso://login?")) << asked;
    EXPECT_NE(asked.find("callback_uri=sinaweibosso.zelvane%3A%2F%2F"), std::string::npos) << asked;
    EXPECT_NE(asked.find("client_id=2815403966"), std::string::npos);
    // Once the app has taken the request, the web screen must stay away, or two sign-ons would run
    // side by side.
    EXPECT_EQ(sina()->authController(), nullptr);
    const std::string state = weibo_text::parametersOf(weibo_text::partAfter(asked, '?'), true)["state"].stringValue();
    ASSERT_FALSE(state.empty());
    // A wrong state is ignored and does not end the attempt: no "failed" arrives, and the same
    // sign-on still completes with the right state.
    post("sinaweibosso.zelvane://?access_token=T1&uid=7&expires_in=100&state=wrong");
    EXPECT_TRUE(d->events.empty());
    // The escaped "%2B" must come out as a plus sign, giving "T+1". Decoding twice would turn that
    // plus into a space and spoil the token.
    post("sinaweibosso.zelvane://?access_token=T%2B1&uid=7&expires_in=100&state=" + state);
    EXPECT_EQ(d->events, (std::vector<std::string>{"success"}));
    EXPECT_EQ(sina()->accessToken(), "T+1");
    // The state is forgotten: a replay is refused.
    post("sinaweibosso.zelvane://?access_token=T2&uid=8&expires_in=100&state=" + state);
    EXPECT_EQ(sina()->accessToken(), "T+1");
}

TEST_F(Sina, PostsReachThePeerByteForByte) {
    auto d = std::make_shared<RecordingAuthorDelegate>();
    const std::string ok = link(authorizePage(d), "授权");
    ASSERT_EQ(navigate(sina(), ok), std::optional<bool>(false));
    const std::string token = sina()->accessToken();

    auto rec = std::make_shared<RecordingAdapterDelegate>();
    // The text contains the characters that would break a form body if they were sent as they are:
    // "=", "&", "+", a line break and Chinese letters.
    auto text = sina()->publishMessage("飞 a=b&c+d @e\n航班", rec);
    EXPECT_EQ(text->adapterName(), "publishMessage");
    ASSERT_TRUE(answered(*rec));
    EXPECT_EQ(rec->codes, (std::vector<long>{0})) << (rec->texts.empty() ? "" : rec->texts[0]);
    // The whole body is compared, so the order of the fields matters as well as the escaping: "="
    // is %3D, "&" is %26, "+" is %2B and the line break is %0A. The context given to the delegate
    // keeps the text unescaped.
    EXPECT_EQ(lastBody("sina"), "access_token=" + weibo_text::rfc3986(token) +
                                    "&status=%E9%A3%9E%20a%3Db%26c%2Bd%20%40e%0A%E8%88%AA%E7%8F%AD");
    EXPECT_EQ(rec->context["text"].stringValue(), "飞 a=b&c+d @e\n航班");

    // The same text again is repeated content.
    auto again = sina()->publishMessage("飞 a=b&c+d @e\n航班", rec);
    // The same recorder serves all posts of this test. The number is the total of answers so far,
    // so the code of the second post is at index 1.
    ASSERT_TRUE(answered(*rec, 2));
    EXPECT_EQ(rec->codes[1], 4);

    // A picture goes to the upload address as multipart.
    auto picture = ui::Image::imageNamed("share_imge.png");
    // A missing picture must stop the test here, because a post with a null picture turns into a
    // text post and the upload would never be tried.
    ASSERT_TRUE(picture);
    auto withPicture = sina()->publishMessage("带图", picture, rec);
    EXPECT_EQ(withPicture->adapterName(), "publishImage");
    ASSERT_TRUE(answered(*rec, 3));
    EXPECT_EQ(rec->codes[2], 0);
    const ns::Value log = peerLog("sina");
    const ns::Value& last = log[log.count() - 1];
    EXPECT_EQ(last["path"].stringValue(), "/social/sina/2/statuses/upload.json");
    const std::string body = lastBody("sina");
    // In a multipart body each part starts with two hyphens and the boundary, and the last line
    // adds two more hyphens. The line breaks must be CR LF, or a server will not find the parts.
    EXPECT_TRUE(ns::hasPrefix(body, "--293iosfksdfkiowjksdf31jsiuwq003s02dsaffafass3qw\r\nContent-Disposition: form-data; name=\""));
    EXPECT_TRUE(ns::hasSuffix(body, "\r\n--293iosfksdfkiowjksdf31jsiuwq003s02dsaffafass3qw--\r\n"));

    // Following the product's account.
    auto follow = sina()->friendshipCreate("1908654321", rec);
    EXPECT_EQ(follow->adapterName(), "friendshipCreate");
    ASSERT_TRUE(answered(*rec, 4));
    EXPECT_EQ(rec->codes[3], 0);
    EXPECT_EQ(lastBody("sina"), "access_token=" + weibo_text::rfc3986(token) + "&uid=1908654321");

    // Without a picture the post with picture is the text post.
    auto plain = sina()->publishMessage("无图", nullptr, rec);
    EXPECT_EQ(plain->adapterName(), "publishMessage");
    ASSERT_TRUE(answered(*rec, 5));
}

TEST_F(Sina, AnUnknownTokenIsReportedAsInvalid) {
    // The expiry lies far in the future, so the service considers itself logged in and sends the
    // post. Only the peer's answer can show that the token is worthless, and that answer also
    // removes the binding.
    logIn(ns::Value::array({ns::Value::dictionary({{"ptype", 0}, {"pkey", "stale"}, {"ppwd", "1"}, {"period", "9999999999"}})}));
    EXPECT_TRUE(sina()->isLogined());
    auto rec = std::make_shared<RecordingAdapterDelegate>();
    auto a = sina()->publishMessage("你好", rec);
    ASSERT_TRUE(answered(*rec));
    EXPECT_EQ(rec->codes, (std::vector<long>{3}));
    EXPECT_TRUE(LocalDataManager::getActiveUser()->userTwitters.empty());
    EXPECT_FALSE(sina()->isLogined());
}

// ---- Tencent Weibo ----

class Tencent : public SharingTest {
protected:
    std::shared_ptr<TencentWeiboService> tqq() {
        return std::static_pointer_cast<TencentWeiboService>(WeiboServiceManager::weiboServiceByType(1));
    }
    // The three legs against the peer.
    void authorise(const std::shared_ptr<RecordingAuthorDelegate>& d) {
        // A failed ASSERT in a helper ends only the helper and not the test that called it. The
        // caller therefore has to check the recorded events itself.
        tqq()->startAuthorizeWithViewController(root, d);
        // The first leg fetches a temporary token over the network before any screen can open.
        // Waiting for an event as well lets a failure end the wait early instead of using up the
        // ten seconds.
        ASSERT_TRUE(ns::Clock::runUntil([&] { return tqq()->authController() != nullptr || !d->events.empty(); }, 10));
        ASSERT_TRUE(d->events.empty()) << d->events[0];
        auto screen = std::dynamic_pointer_cast<WeiboAuthViewController>(tqq()->authController()->viewControllers().front());
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->title(), "腾讯微博");
        const std::string page = fetch(screen->loadedURL());
        const std::string ok = link(page, "授权");
        ASSERT_NE(ok.find("oauth_verifier="), std::string::npos) << page;
        auto web = wk::WebView::create();
        // Another address with a verifier is not the callback.
        EXPECT_EQ(tqq()->webViewShouldStartLoadWithRequest(*web, ns::URLRequest("http://evil.example/x?oauth_verifier=1"),
                                                           wk::NavigationType::LinkClicked),
                  std::optional<bool>(false));
        // No request means that the foreign verifier did not start the token exchange. Unlike
        // Sina, this service also stops the foreign page from loading.
        EXPECT_EQ(tqq()->request(), nullptr);
        EXPECT_EQ(tqq()->webViewShouldStartLoadWithRequest(*web, ns::URLRequest(ok), wk::NavigationType::LinkClicked),
                  std::optional<bool>(false));
        EXPECT_FALSE(screen->shouldLoad());
        // The last leg trades the verifier for the lasting token over the network, so the result
        // arrives some time after the callback was accepted.
        ASSERT_TRUE(ns::Clock::runUntil([&] { return !d->events.empty(); }, 10));
    }
};

TEST_F(Tencent, ThreeLeggedAuthorisationAndSignedPostsPassThePeer) {
    auto d = std::make_shared<RecordingAuthorDelegate>();
    authorise(d);
    EXPECT_EQ(d->events, (std::vector<std::string>{"success"}));
    EXPECT_EQ(tqq()->userID(), "zelvane_traveller");
    EXPECT_FALSE(tqq()->accessTokenSecret().empty());
    // An empty expiry means that the token does not lapse: isLogined() is true without any time to
    // compare with.
    EXPECT_EQ(tqq()->expireTime(), "");
    EXPECT_TRUE(tqq()->isLogined());
    // The temporary request carried the callback and no token.
    const ns::Value log = peerLog("tqq");
    ASSERT_GE(log.count(), 3U);
    EXPECT_EQ(log[0]["path"].stringValue(), "/social/tqq/cgi-bin/request_token");
    EXPECT_TRUE(log[0]["query"]["oauth_callback"].exists());
    EXPECT_FALSE(log[0]["query"]["oauth_token"].exists());

    auto rec = std::make_shared<RecordingAdapterDelegate>();
    auto first = tqq()->publishMessage("今天 a&b 出发", rec);
    ASSERT_TRUE(answered(*rec));
    EXPECT_EQ(rec->codes, (std::vector<long>{0}));
    const std::string body = lastBody("tqq");
    // Only parts of the body are compared here, because the nonce, the timestamp and the signature
    // differ from one run to the next.
    EXPECT_NE(body.find("content=%E4%BB%8A%E5%A4%A9%20a%26b%20%E5%87%BA%E5%8F%91"), std::string::npos) << body;
    EXPECT_NE(body.find("format=json"), std::string::npos);

    auto second = tqq()->publishMessage("今天 a&b 出发", rec);
    ASSERT_TRUE(answered(*rec, 2));
    EXPECT_EQ(rec->codes[1], 4);

    auto pic = tqq()->publishMessage("带图 & 空格", ui::Image::imageNamed("share_imge.png"), rec);
    EXPECT_EQ(pic->adapterName(), "publishPicrure");
    ASSERT_TRUE(answered(*rec, 3));
    EXPECT_EQ(rec->codes[2], 0) << rec->texts[2];
    const std::string picBody = lastBody("tqq");
    // Multipart values are sent as they are, so "&" and the spaces appear unescaped, unlike in the
    // form body of the text post.
    EXPECT_NE(picBody.find("name=\"content\"\r\n\r\n带图 & 空格"), std::string::npos);
    EXPECT_EQ(picBody.find("name=\"format\""), std::string::npos);
    EXPECT_TRUE(ns::hasSuffix(picBody, "\r\n--Boundary-QQWeibo---------------------\r\n"));

    auto follow = tqq()->friendshipCreate("zelvane", rec);
    ASSERT_TRUE(answered(*rec, 4));
    EXPECT_EQ(rec->codes[3], 0);
}

TEST_F(Tencent, AnEmptyTokenAnswerFailsTheAuthorisation) {
    // The key has to be in place before the sign-on starts, since the very first request already
    // carries it.
    ns::Settings::shared()->setOverride("tqq.consumerKey", "000000000");  // the peer answers 401 with nothing
    auto d = std::make_shared<RecordingAuthorDelegate>();
    tqq()->startAuthorizeWithViewController(root, d);
    EXPECT_TRUE(LoadingView::getInstance()->isLoading());
    ASSERT_TRUE(ns::Clock::runUntil([&] { return !d->events.empty(); }, 10));
    EXPECT_EQ(d->events, (std::vector<std::string>{"failed"}));
    // The failure comes before the consent page is known, so no screen may have opened. The
    // loading view must also be gone, or it would stay on top with nothing left to close it.
    EXPECT_EQ(tqq()->authController(), nullptr);
    EXPECT_FALSE(LoadingView::getInstance()->isLoading());
}

// ---- Qzone ----

class Qzone : public SharingTest {
protected:
    std::shared_ptr<QZoneService> qzone() {
        return std::static_pointer_cast<QZoneService>(WeiboServiceManager::weiboServiceByType(2));
    }
};

TEST_F(Qzone, WithoutTheQQAppOnlyTheAlertShows) {
    auto d = std::make_shared<RecordingAuthorDelegate>();
    qzone()->startAuthorizeWithViewController(root, d);
    ui::testing::advance(0.5);
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"对不起，您未安装qq客户端，请先使用云翼账户登录!"}));
    // The delegate hears nothing on this path, neither success nor failure, so a caller can't wait
    // for an event here. Nothing is left pending either, which means that a later answer from QQ
    // would be ignored.
    EXPECT_TRUE(d->events.empty());
    EXPECT_FALSE(qzone()->authorizationPending());
}

TEST_F(Qzone, TheQQAnswerIsTakenWhilePendingAndTheShareIsAForm) {
    // This has to come before the sign-on, which otherwise stops at the alert tested above.
    tencent::TencentOAuth::setInstalledForTesting(true);
    // An answer with nothing pending changes nothing.
    tencent::OAuth::HandleOpenURL("tencent1104512345://qzapp/auth#access_token=F&openid=O&expires_in=100");
    EXPECT_EQ(qzone()->accessToken(), "");

    auto d = std::make_shared<RecordingAuthorDelegate>();
    qzone()->startAuthorizeWithViewController(root, d);
    ASSERT_TRUE(qzone()->tencentOAuth());
    EXPECT_EQ(qzone()->tencentOAuth()->permissions(), QZoneService::permissions());
    // The QQ app is its consent page, opened with the state; the peer takes only its own app.
    const auto& opened = ui::Application::sharedApplication()->openedSystemURLs();
    ASSERT_FALSE(opened.empty());
    const std::string consent = opened.back();
    EXPECT_EQ(consent, tencent::TencentOAuth::authorizationURL("1104512345", QZoneService::permissions(),
                                                               qzone()->tencentOAuth()->state()));
    EXPECT_NE(consent.find("&state=" + qzone()->tencentOAuth()->state()), std::string::npos) << consent;
    long status = 0;
    std::string other = consent;
    // "client_id=" has ten characters and the app id ten digits, hence the two tens. Only the id
    // changes, so the status 400 is the peer's answer to an unknown app.
    other.replace(other.find("client_id=") + 10, 10, "9999999999");
    fetch(other, &status);
    EXPECT_EQ(status, 400);
    EXPECT_NE(link(fetch(consent, &status), "授权").find("&state=" + qzone()->tencentOAuth()->state()),
              std::string::npos);
    EXPECT_EQ(status, 200);
    // The scheme is "tencent" followed by the app id, and the state is the one created for this
    // attempt. The lifetime of 100 seconds is relative and becomes an absolute time when it is
    // stored.
    tencent::OAuth::HandleOpenURL("tencent1104512345://qzapp/auth#access_token=QT&openid=OPEN1&expires_in=100&state=" +
                                  qzone()->tencentOAuth()->state());
    EXPECT_EQ(d->events, (std::vector<std::string>{"success"}));
    EXPECT_EQ(qzone()->accessToken(), "QT");
    EXPECT_EQ(qzone()->userID(), "OPEN1");
    // As with Sina, there is no token secret, so the open id fills that place too.
    EXPECT_EQ(qzone()->accessTokenSecret(), "OPEN1");
    EXPECT_EQ(qzone()->expireTime(), std::to_string(weibo_text::nowSeconds() + 100));
    EXPECT_TRUE(qzone()->isLogined());

    auto rec = std::make_shared<RecordingAdapterDelegate>();
    auto a = qzone()->publishMessage("我的航班 HU7601", ui::Image::imageNamed("share_imge.png"), rec);
    EXPECT_EQ(a->adapterName(), "publishImage");
    ASSERT_TRUE(answered(*rec));
    EXPECT_EQ(rec->codes, (std::vector<long>{0})) << rec->texts[0];
    const std::string body = lastBody("qzone");
    // Only the beginning is compared, since the picture's data follows after "images=".
    EXPECT_TRUE(ns::hasPrefix(body, "access_token=QT&comment=%E6%88%91%E7%9A%84%E8%88%AA%E7%8F%AD%20HU7601&images="))
        << body;
    EXPECT_EQ(body.find("pic"), std::string::npos);

    qzone()->setAccessToken("invalid");
    auto again = qzone()->publishMessage("再来", nullptr, rec);
    ASSERT_TRUE(answered(*rec, 2));
    // A refused token ends here in the general failure code 5 and not in 3, the code that goes
    // with removing a binding.
    EXPECT_EQ(rec->codes[1], 5);

    ns::Clock::advanceBy(101);
    EXPECT_FALSE(qzone()->isLogined());
}

}  // namespace clients_test
