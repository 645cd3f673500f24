// The share manager's sheets and dispatch, its account-service road with the
// login helper, and the SMS, iMessage and chat roads.

#include <filesystem>

#include "SharingTestSupport.h"
#include "app/login/WeiboLoginHelper.h"
#include "app/sharing/CameraModelSelectViewController.h"
#include "app/sharing/QZoneService.h"
#include "app/sharing/ShareDetailViewController.h"
#include "app/sharing/ShareManager.h"
#include "app/sharing/SinaWeiboService.h"
#include "app/sharing/WeiboAuthViewController.h"
#include "app/storage/DbHelper.h"
#include "app/storage/LocalDataManager.h"
#include "ns/FileManager.h"
#include "app/sharing/WeiboServiceManager.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "mf/MessageComposeViewController.h"
#include "ns/UserDefaults.h"
#include "services/TencentOAuth.h"
#include "services/WXApi.h"
#include "ui/Application.h"
#include "ui/Pasteboard.h"

namespace share_manager_test {

using sharing_testing::RecordingAdapterDelegate;

// Drives the shared share manager the way a user would and checks what leaves the program. A test
// calls one of the shareImage variants, picks a button of the sheet through choose, lets the clock
// run, then reads the outcome from the navigation stack, the alerts, the peer's log, the
// pasteboard or the recorded chat requests. The manager and the social services are shared
// objects, so state set by one share is still there for the next, and several tests rely on that.
// Tests that post to Sina Weibo without the authorisation page need logIn and holdSinaToken before
// the share.
class Manager : public sharing_testing::SharingTest {
protected:
    // The base set-up comes first because it registers the classes and starts the sample back end.
    // A failed ASSERT in it returns from the base method only, so the lines after the call still
    // run before the test is given up.
    void SetUp() override {
        SharingTest::SetUp();
        appDelegate = ZelvaneAppDelegate::create();
        ui::Application::sharedApplication()->setDelegate(appDelegate);
        picture = ui::Image::imageNamed("share_imge.png");
    }
    void TearDown() override {
        // The manager outlives the test and keeps its sheet, so an open one is closed before the
        // base class winds down the clock and the alerts. No button has the index -1.
        if (auto m = ShareManager::sharedInstance(); m->sheet) m->sheet->dismissWithClickedButtonIndex(-1, false);
        // This switch belongs to the whole process. Resetting it here also covers a test that
        // stopped early on an ASSERT, since TearDown still runs then.
        tencent::TencentOAuth::setInstalledForTesting(false);
        SharingTest::TearDown();
    }
    static std::shared_ptr<ShareManager> manager() { return ShareManager::sharedInstance(); }
    // Picks the sheet's button with that title.
    static void choose(const std::string& title, double settle = 0.6) {
        auto sheet = manager()->sheet;
        // An ASSERT in a helper leaves the helper only; the calling test carries on with its next
        // line.
        ASSERT_TRUE(sheet);
        // Buttons are searched by title because their index depends on the variant that built the
        // sheet. The first match wins.
        for (long i = 0; i < sheet->numberOfButtons(); ++i)
            if (sheet->buttonTitleAtIndex(i) == title) {
                sheet->dismissWithClickedButtonIndex(i, false);
                // The share's work follows as the clock moves. With settle 0 the clock stays put,
                // so the caller can look at a share that is still under way.
                if (settle > 0) ui::testing::advance(settle);
                return;
            }
        FAIL() << "no button " << title;
    }
    std::string topClass() const { return nav->topViewController()->className(); }
    // A Sina Weibo token the peer issued.
    void holdSinaToken() {
        // The static cast checks nothing; it relies on type 0 being registered as the Sina
        // service.
        auto sina = std::static_pointer_cast<SinaWeiboService>(WeiboServiceManager::weiboServiceByType(0));
        // With response_type "token" the peer's page carries the token in the link behind 授权,
        // after the '#', so no second exchange is needed to get it.
        const std::string page =
            fetch(SinaWeiboService::generateURLString(SinaWeiboService::apiHost() + "/oauth2/authorize",
                                                      ns::Value::dictionary({{"client_id", SinaWeiboService::appKeySetting()},
                                                                             {"redirect_uri", SinaWeiboService::redirectURI()},
                                                                             {"response_type", "token"},
                                                                             {"state", "s"}})));
        const ns::Value p = weibo_text::parametersOf(weibo_text::partAfter(link(page, "授权"), '#'), true);
        sina->setAccessToken(p["access_token"].stringValue());
        // The uid travels in the secret's place. The expiry is text holding seconds, one hour
        // ahead of now, so that the service counts as logged in during the test.
        sina->setAccessTokenSecret(p["uid"].stringValue());
        sina->setExpireTime(std::to_string(weibo_text::nowSeconds() + 3600));
        ASSERT_TRUE(sina->isLogined());
    }
    bool posted() {
        // The manager lets go of its adapter once the answer is dealt with, so an empty adapter
        // marks the end. It is also empty when no post was begun, so a true result alone does not
        // prove that something was sent; the callers check the log, the alerts or the block as
        // well.
        return ns::Clock::runUntil([] { return manager()->weiboRequestAdapter == nullptr; }, 10);
    }

    std::shared_ptr<ZelvaneAppDelegate> appDelegate;
    ui::ImagePtr picture;
};

TEST_F(Manager, TheThreeSheetsAndTheirTags) {
    // The order matters: sheetTitles is compared element by element, and the iMessage case below
    // swaps just the last entry.
    const std::vector<std::string> standard{"新浪微博分享", "QQ空间", "微信分享", "微信朋友圈分享", "短信分享"};
    ShareManager::shareImage(picture, "标题", "内容", "文字", root);
    EXPECT_EQ(manager()->sheet->title(), "分享");
    EXPECT_EQ(manager()->sheetTitles(), standard);
    EXPECT_EQ(manager()->sheet->tag(), ShareManager::kPlainSheetTag);
    EXPECT_EQ(manager()->sheet->buttonTitleAtIndex(manager()->sheet->cancelButtonIndex()), "取消");

    // The tag records how a choice will be handled: a share with a model gets the mode tag, one
    // without gets the plain tag.
    ShareManager::shareImage(picture, "标题", "内容", "文字", root, false, ns::Value::dictionary({{"pflycode", "HU7601"}}),
                             ShareManager::kFlightShareModel);
    EXPECT_EQ(manager()->sheet->tag(), ShareManager::kModeSheetTag);
    // The final true asks for the iMessage wording. Even an empty dictionary gives the mode tag,
    // because the model is what counts.
    ShareManager::shareImage(picture, "标题", "内容", "文字", root, false, ns::Value::emptyDictionary(),
                             ShareManager::kTripShareModel, true);
    auto imessage = standard;
    imessage.back() = "iMessage分享";
    EXPECT_EQ(manager()->sheetTitles(), imessage);
    EXPECT_EQ(manager()->sheet->tag(), ShareManager::kModeSheetTag);

    ShareManager::shareImage(picture, "http://x.example/a", "标题", "内容", "文字", root, false,
                             {"微信分享", "未知平台"});
    EXPECT_EQ(manager()->sheet->tag(), ShareManager::kPlainSheetTag);
    // Two given titles plus 取消 make three buttons, with 取消 at index 2.
    EXPECT_EQ(manager()->sheet->numberOfButtons(), 3);
    EXPECT_EQ(manager()->sheet->buttonTitleAtIndex(2), "取消");
    // In this variant 取消 is an ordinary button, so the sheet reports no cancel index, unlike the
    // plain sheet above.
    EXPECT_EQ(manager()->sheet->cancelButtonIndex(), -1);
    // A title outside the table is a button that does nothing.
    choose("未知平台");
    // The title is stored before it is matched to a platform, so platformStr changes although no
    // request goes out.
    EXPECT_EQ(manager()->platformStr, "未知平台");
    EXPECT_EQ(manager()->plat, 1);
    EXPECT_TRUE(wx::Api::sentRequests().empty());
}

TEST_F(Manager, AFlightShareOffersTheModesExceptForSms) {
    // The system version decides between the iMessage road and the message composer; the next test
    // sets 9.0 to get the other one.
    ns::Settings::shared()->setOverride("systemVersion", "10.0");
    const ns::Value flight = ns::Value::dictionary({{"pairport1", "PEK"}, {"pairport2", "HGH"}, {"pflycode", "HU7601"}});
    ShareManager::shareImage(picture, "HU7601  云翼行记", "内容", "我的航班", root, false, flight,
                             ShareManager::kFlightShareModel);
    choose("微信分享");
    // Must be an ASSERT: the static cast that follows would treat any other screen as the modes
    // screen.
    ASSERT_EQ(topClass(), "CameraModelSelectViewController");
    auto modes = std::static_pointer_cast<CameraModelSelectViewController>(nav->topViewController());
    // The share type is handed over as text, the platform number as an integer, and the flight
    // dictionary unchanged.
    EXPECT_EQ(modes->shareDictionary()["sharetype"].stringValue(), "1");
    EXPECT_EQ(modes->shareDictionary()["platformStr"].stringValue(), "微信分享");
    EXPECT_EQ(modes->shareDictionary()["plat"].intValue(), 2);
    EXPECT_EQ(modes->shareDictionary()["sharedata"], flight);
    // Back to the root screen, so that the stack size of 1 checked below proves that SMS pushed
    // nothing.
    nav->popViewControllerAnimated(false);

    // SMS shares at once, by the iMessage road from system 10 on.
    ShareManager::shareImage(picture, "HU7601  云翼行记", "内容", "我的航班", root, false, flight,
                             ShareManager::kFlightShareModel);
    choose("短信分享");
    EXPECT_EQ(nav->viewControllers().size(), 1U);
    EXPECT_EQ(ui::Pasteboard::generalPasteboard()->string(), "我的航班");
    // The message extension can read any of these groups, so the same data has to be in every one
    // of them.
    for (const char* group : ShareManager::kIMessageGroups) {
        auto suite = ns::UserDefaults::createWithSuiteName(group);
        EXPECT_EQ(suite->objectForKey("from").stringValue(), "flightStatus");
        // shareInfo is JSON text. If it does not parse, the empty value makes the expectations
        // below fail instead of ending the run.
        const ns::Value info = ns::json::parse(suite->objectForKey("shareInfo").stringValue()).value_or(ns::Value());
        EXPECT_EQ(info["pflycode"].stringValue(), "HU7601");
        // The input held just the codes PEK and HGH, so the airport names must have been added on
        // the way.
        EXPECT_FALSE(info["deptAirportName"].stringValue().empty());
        EXPECT_FALSE(info["destAirportName"].stringValue().empty());
    }
    EXPECT_EQ(ui::Application::sharedApplication()->openedSystemURLs().back(), "sms:");
}

TEST_F(Manager, OlderSystemsUseTheComposer) {
    ns::Settings::shared()->setOverride("systemVersion", "9.0");
    // A marker: the iMessage road overwrites the pasteboard with the share's text, so finding
    // "kept" afterwards shows that road was not taken.
    ui::Pasteboard::generalPasteboard()->setString("kept");
    ShareManager::shareImage(picture, "t", "c", "", root, false, {"短信分享"});
    choose("短信分享");
    // The dynamic cast gives null both when nothing is presented and when it is another screen,
    // and the ASSERT catches either.
    auto composer = std::dynamic_pointer_cast<mf::MessageComposeViewController>(presentedOver(root));
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->body(), "");
    EXPECT_EQ(ui::Pasteboard::generalPasteboard()->string(), "kept");
    // The test plays the composer here and reports the failure itself. The alert needs the clock
    // to move before it shows.
    manager()->messageComposeViewControllerDidFinishWithResult(*composer, mf::MessageComposeResult::Failed);
    ui::testing::advance(1);
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"短信发送失败！"}));
}

TEST_F(Manager, TheEditorKeepsTheEarlierLinkAndTheMentionFollowsTheService) {
    // The true turns on editing, which sends the share to the editor instead of posting it. Both
    // this flag and the link stay in the manager for the next share.
    ShareManager::shareImage(picture, "https://m.zelvane.com/s", "标题", "内容", "看航班", root, true, {"新浪微博分享"});
    choose("新浪微博分享");
    ASSERT_EQ(topClass(), "ShareDetailViewController");
    nav->popViewControllerAnimated(false);
    // The first variant keeps enableEdit and the link of the share before it.
    ShareManager::shareImage(picture, "标题", "内容", "再看", root);
    choose("新浪微博分享");
    EXPECT_EQ(topClass(), "ShareDetailViewController");
    nav->popViewControllerAnimated(false);
    auto sina = WeiboServiceManager::weiboServiceByType(0);
    sina->setIs_at(true);
    // The text is built as words, link, mention: "再看", then the address, then " @云翼行记" with its
    // leading space. Here is_at is on and the service is Sina.
    EXPECT_EQ(manager()->getShareData(sina), std::optional<std::string>("再看https://m.zelvane.com/s @云翼行记"));
    sina->setIs_at(false);
    EXPECT_EQ(manager()->getShareData(sina), std::optional<std::string>("再看https://m.zelvane.com/s"));
    // Type 1 gets the link but no mention.
    EXPECT_EQ(manager()->getShareData(WeiboServiceManager::weiboServiceByType(1)),
              std::optional<std::string>("再看https://m.zelvane.com/s"));
    // Without a service the link is left off too, although the manager still holds it.
    EXPECT_EQ(manager()->getShareData(nullptr), std::optional<std::string>("再看"));
}

TEST_F(Manager, ASinaPostLandsThenTheBlockRunsOnce) {
    // The account and the token are both in place before the share, so it posts at once and opens
    // no authorisation page.
    logIn();
    holdSinaToken();
    ShareManager::shareImage(picture, "标题", "内容", "一起飞", root, false, std::vector<std::string>{"新浪微博分享"});
    // Settle 0 keeps the post in flight, so the adapter and the loading view can still be seen.
    choose("新浪微博分享", 0);
    EXPECT_TRUE(manager()->weiboRequestAdapter);
    EXPECT_TRUE(LoadingView::getInstance()->isLoading());
    ASSERT_TRUE(posted());
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{""}));  // titled 分享成功
    const ns::Value log = peerLog("sina");
    // The log runs from oldest to newest, so the last entry is this post. A share with a picture
    // goes to the upload call.
    EXPECT_EQ(log[log.count() - 1]["path"].stringValue(), "/social/sina/2/statuses/upload.json");
    EXPECT_NE(lastBody("sina").find("一起飞 @云翼行记"), std::string::npos);

    int runs = 0;
    // The block takes the place of the success alert and is dropped after one run. It holds a
    // reference to the local runs, so it must not outlive the test; the third share shows that it
    // is gone.
    manager()->setCallbackBlock([&runs] { ++runs; });
    // This variant names the service itself, so no sheet appears and choose is not needed.
    ShareManager::shareImage(nullptr, "", "", "", "第二次", root, std::string("新浪微博分享"), false);
    ASSERT_TRUE(posted());
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(alertMessages().empty());
    // %40 is the percent-encoded form of @.
    EXPECT_EQ(lastBody("sina").find("%40"), std::string::npos);  // no mention with is_at NO
    ShareManager::shareImage(nullptr, "", "", "", "第三次", root, std::string("新浪微博分享"), false);
    ASSERT_TRUE(posted());
    EXPECT_EQ(runs, 1);
    // With the block used up, the success alert is back while runs stays at 1.
    EXPECT_EQ(alertMessages().size(), 1U);
}

// Nobody logged in: 授权 on the authorisation page logs in with the token. When
// the login cannot be written down (here the cache database no longer opens),
// the share says so instead of ending silently.
TEST_F(Manager, ASinaLoginThatCannotBeKeptSaysSoAndPostsNothing) {
    LocalDataManager::logout();
    // The file is overwritten with 4096 bytes of x, which is not a database, so the login that
    // follows has nowhere to be written.
    ASSERT_TRUE(ns::FileManager::defaultManager()->writeString(std::string(4096, 'x'), DbHelper().pathToDatabase()));
    ShareManager::shareImage(picture, "标题", "内容", "一起飞", root, false, std::vector<std::string>{"新浪微博分享"});
    choose("新浪微博分享");
    auto sina = std::static_pointer_cast<SinaWeiboService>(WeiboServiceManager::weiboServiceByType(0));
    // Checked before authController is used, because that is null when no authorisation is open.
    ASSERT_TRUE(sina->authorizationPending());
    auto auth = std::dynamic_pointer_cast<WeiboAuthViewController>(sina->authController()->viewControllers().front());
    ASSERT_TRUE(auth);
    const std::string ok = link(fetch(auth->loadedURL()), "授权");
    // link returns an empty string when the page has no such anchor, and this is where that would
    // show.
    ASSERT_NE(ok.find("#access_token="), std::string::npos);
    // Counted after the page was fetched, so a higher number later can come only from the login or
    // the share.
    const std::size_t postsBefore = peerLog("sina").count();
    // Stands in for the user's tap on 授权. The answer false means the service took the address for
    // itself and the web view must not load it.
    EXPECT_EQ(sina->webViewShouldStartLoadWithRequest(*wk::WebView::create(), ns::URLRequest(ok),
                                                      wk::NavigationType::LinkClicked),
              std::optional<bool>(false));
    // Waits for the login's calls to end, then gives the alert a second to appear.
    ns::Clock::runUntil([] { return ZelRequestAdapter::liveCount() == 0; }, 10);
    ui::testing::advance(1);

    EXPECT_EQ(WeiboLoginHelper::sharedInstance()->lastFailure(), WeiboLoginHelper::Failure::NotStored);
    auto shown = ui::AlertView::visibleAlerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->title(), ShareManager::kNotStoredTitle);
    EXPECT_EQ(shown[0]->message(), ShareManager::kNotStoredMessage);
    EXPECT_EQ(shown[0]->buttonTitleAtIndex(0), "确定");
    takeAlerts();
    // The failed login must leave nothing behind: no user, no adapter, no post, no loading view
    // and no open authorisation page.
    EXPECT_FALSE(LocalDataManager::getActiveUser());
    EXPECT_FALSE(manager()->weiboRequestAdapter);
    EXPECT_EQ(peerLog("sina").count(), postsBefore);
    EXPECT_FALSE(LoadingView::getInstance()->isLoading());
    EXPECT_EQ(sina->authController(), nullptr);

    // A cancelled authorisation stays quiet.
    std::filesystem::remove(DbHelper().pathToDatabase());
    // With the spoilt file removed, the same share is started again, so the cancel is the only
    // thing that can end it.
    ShareManager::shareImage(picture, "标题", "内容", "一起飞", root, false, std::vector<std::string>{"新浪微博分享"});
    choose("新浪微博分享");
    ASSERT_TRUE(sina->authorizationPending());
    sina->cancelAuthotication();
    ui::testing::advance(1);
    EXPECT_TRUE(alertMessages().empty());
}

TEST_F(Manager, FailuresShowTheirTextsAndAnExpiredSinaTokenAuthorisesOnce) {
    // This adapter sends nothing. It serves as the sender, from which the manager tells one
    // service from another.
    auto adapter = WeiboRequestAdapter::make<SinaRequestAdapter>("publishMessage", {});
    auto m = manager();
    // A transport failure shows a fixed title, while a service's own error code shows the text
    // that came with it, as the next call does with 分享内容重复.
    m->weiboAdapterFailedError(*adapter, ns::Error("NSURLErrorDomain", -1004));
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1U);
    EXPECT_EQ(ui::AlertView::visibleAlerts()[0]->title(), "分享失败");
    takeAlerts();
    m->weiboAdapterFailedErrorCode(*adapter, 4, "分享内容重复");
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1U);
    EXPECT_EQ(ui::AlertView::visibleAlerts()[0]->title(), "分享内容重复");
    takeAlerts();
    // Code 1 from another service: nothing.
    auto tqq = WeiboRequestAdapter::make<TencentRequestAdapter>("publishMessage", {});
    m->weiboAdapterFailedErrorCode(*tqq, 1, "授权已过期");
    EXPECT_TRUE(alertMessages().empty());
    // From Sina Weibo: one fresh authorisation per share, then the text.
    ShareManager::shareImage(nullptr, "", "", "x", root, false, std::vector<std::string>{"微信分享"});
    // The first code 1 of this share starts an authorisation through the login helper instead of
    // showing the text.
    m->weiboAdapterFailedErrorCode(*adapter, 1, "授权已过期");
    EXPECT_EQ(WeiboLoginHelper::sharedInstance()->lastType(), 0);
    ui::testing::advance(1);
    ASSERT_TRUE(WeiboServiceManager::weiboServiceByType(0)->authorizationPending());
    // Cancelled so that nothing is pending. The share has then used its one fresh authorisation,
    // and a second code 1 shows its text instead of asking again without end.
    WeiboServiceManager::weiboServiceByType(0)->cancelAuthotication();
    ui::testing::advance(1);
    m->weiboAdapterFailedErrorCode(*adapter, 1, "授权已过期");
    ASSERT_EQ(ui::AlertView::visibleAlerts().size(), 1U);
    EXPECT_EQ(ui::AlertView::visibleAlerts()[0]->title(), "授权已过期");
}

TEST_F(Manager, QzoneWithoutTheQQAppShowsOnlyItsAlert) {
    ShareManager::shareImage(picture, "t", "c", "s", root, false, std::vector<std::string>{"QQ空间"});
    choose("QQ空间");
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"对不起，您未安装qq客户端，请先使用云翼账户登录!"}));
    // The alert ends the share: no adapter was made and no loading view is left covering the
    // screen.
    EXPECT_FALSE(manager()->weiboRequestAdapter);
    EXPECT_FALSE(LoadingView::getInstance()->isLoading());
}

// With the QQ app: its consent page opens carrying the authorisation's state,
// its 授权 comes back through the program's scheme, and the share reaches the
// peer; an answer forged without that state is not taken.
TEST_F(Manager, AQzoneShareCompletesThroughTheQQApp) {
    // Set before the share, because a missing app leads to the alert of the previous test.
    // TearDown sets it back.
    tencent::TencentOAuth::setInstalledForTesting(true);
    logIn();
    auto app = ui::Application::sharedApplication();
    // The list of opened addresses may hold earlier entries, so the test compares sizes instead of
    // expecting exactly one.
    const std::size_t opened = app->openedSystemURLs().size();
    ShareManager::shareImage(picture, "t", "c", "一起飞", root, false, std::vector<std::string>{"QQ空间"});
    choose("QQ空间");
    ASSERT_EQ(app->openedSystemURLs().size(), opened + 1);
    const std::string consent = app->openedSystemURLs().back();
    EXPECT_TRUE(ns::hasPrefix(consent, origin() + "/social/qzone/oauth2.0/authorize?")) << consent;
    auto qzone = WeiboServiceManager::weiboServiceByType(2);
    ASSERT_TRUE(qzone->authorizationPending());
    const std::string ok = link(fetch(consent), "授权");
    ASSERT_NE(ok.find("#access_token="), std::string::npos) << consent;

    std::string forged = ok;
    // The 6 is the length of "state=". Everything from there to the end is replaced, so an ending
    // "state=abc" becomes "state=0000" while the token stays genuine.
    forged.replace(forged.find("state=") + 6, std::string::npos, "0000");
    app->deliverOpenURL(forged);
    ui::testing::advance(0.5);
    // The forged answer must not end the authorisation either, or the genuine one below would find
    // nobody waiting.
    EXPECT_TRUE(qzone->authorizationPending());
    EXPECT_FALSE(qzone->isLogined());

    app->deliverOpenURL(ok);
    ASSERT_TRUE(ns::Clock::runUntil([] { return !ui::AlertView::visibleAlerts().empty(); }, 10));
    EXPECT_EQ(alertTitle(), "分享成功");
    takeAlerts();
    const ns::Value log = peerLog("qzone");
    ASSERT_GE(log.count(), 1u);
    EXPECT_EQ(log[log.count() - 1]["path"].stringValue(), "/social/qzone/share/add_share");
    // The comment is 一起飞 as percent-encoded UTF-8, three bytes a character: E4 B8 80, E8 B5 B7, E9
    // A3 9E.
    EXPECT_NE(lastBody("qzone").find("comment=%E4%B8%80%E8%B5%B7%E9%A3%9E"), std::string::npos) << lastBody("qzone");
    // The token is the account's binding now.
    auto user = LocalDataManager::getActiveUser();
    ASSERT_EQ(user->userTwitters.size(), 1u);
    EXPECT_EQ(user->userTwitters[0]->twitterType, 2);
    EXPECT_EQ(user->userTwitters[0]->twitterKey, qzone->accessToken());
}

TEST_F(Manager, TheChatRoadsCarryThePictureAndTheLinkOnlyFromTheSheet) {
    wx::Api::registerApp("wx5e7b0c0d0e0f1a2b");
    ShareManager::shareImage(picture, "https://m.zelvane.com/s", "标题", "描述", "文字", root, false,
                             {"微信分享", "微信朋友圈分享"});
    choose("微信分享");
    // Called directly, past the sheet, so this second request must go without the link that the
    // manager still holds.
    manager()->shareToWeixinFriends();
    const auto sent = wx::Api::sentRequests();
    ASSERT_EQ(sent.size(), 2U);
    // The sheet's request goes to scene 0 as a link with a small picture; the direct one goes to
    // scene 1 as a full picture with no webpageUrl at all.
    EXPECT_EQ(sent[0]["scene"].intValue(), 0);
    EXPECT_EQ(sent[0]["webpageUrl"].stringValue(), "https://m.zelvane.com/s");
    EXPECT_FALSE(sent[0]["thumbData"].asData().empty());
    EXPECT_EQ(sent[1]["scene"].intValue(), 1);
    EXPECT_FALSE(sent[1]["webpageUrl"].exists());
    EXPECT_FALSE(sent[1]["imageData"].asData().empty());
    EXPECT_EQ(sent[1]["title"].stringValue(), "标题");
}

}  // namespace share_manager_test
