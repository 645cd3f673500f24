// The bound social-service accounts screen and the helper's chat-service
// roads, against the sample back end and the local peers.

#include "SharingTestSupport.h"
#include "app/login/SNSBindingController.h"
#include "app/login/WeiboLoginHelper.h"
#include "app/services/ZelUtil.h"
#include "app/sharing/SinaWeiboService.h"
#include "app/sharing/WeiboServiceManager.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/ViewControllerManager.h"
#include "app/uifoundation/ZelTitleContentCell.h"
#include "ns/Bundle.h"
#include "ns/FileManager.h"
#include "ns/Json.h"
#include "ZelCore/Network/ZelService.h"

namespace social_accounts_test {

using sharing_testing::SharingTest;

// Exercises the account binding screen from its table rows down to the stored user record. A test
// logs in, opens the screen, waits with settle for the list the screen asks for, then taps rows
// through select, or hands it made-up replies through answer and reply. Whether a tap asks to
// release or starts a binding depends on the last list the screen accepted, so tests set that list
// first. Results are read from the row texts, the alerts and the bindings kept for the active
// user.
class Binding : public SharingTest {
protected:
    std::shared_ptr<SNSBindingController> open() {
        auto screen = SNSBindingController::create();
        nav->pushViewController(screen, false);
        // Asking for the view makes it load, so the screen is ready to be questioned without being
        // drawn.
        screen->view();
        return screen;
    }
    static bool settle() {
        // No live adapter means that every call has been answered, including a list asked for
        // again after a binding. The extra half second lets alerts and rows catch up, and false
        // means that 10 seconds were not enough.
        const bool ok = ns::Clock::runUntil([] { return ZelRequestAdapter::liveCount() == 0; }, 10);
        ui::testing::advance(0.5);
        return ok;
    }
    // The content texts of the rows, in order.
    static std::vector<std::string> states(SNSBindingController& screen) {
        std::vector<std::string> out;
        auto& table = *screen.tableView();
        // The rows are asked of the screen as the table's data source, so the result does not
        // depend on what is laid out or visible.
        for (long row = 0; row < screen.tableViewNumberOfRowsInSection(table, 0); ++row) {
            auto cell = std::dynamic_pointer_cast<ZelTitleContentCell>(
                screen.tableViewCellForRowAtIndexPath(table, ui::IndexPath::indexPathForRowInSection(row, 0)));
            // A row reads as title, colon, state, as in "新浪微博:已绑定". Nothing after the colon means
            // the state is unknown, and "?" marks a cell of another class.
            out.push_back(cell ? cell->titleLabel()->text() + ":" + cell->contLabel()->text() : "?");
        }
        return out;
    }
    // A reply handed to the screen as if it came from the server.
    static void answer(SNSBindingController& screen, int api, const ns::Value& pdata) {
        auto call = std::make_shared<ZelService>();
        call->setServiceType(api);
        // Wraps the data in a reply with code 0, that is, a success. The clock is not moved, so a
        // caller that expects later effects has to wait for them.
        call->setData(ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0}, {"pdata", pdata}})}}));
        screen.serviceDidFinishLoad(call);
    }
    // A whole "presp" (JSON text) handed to the screen.
    static void reply(SNSBindingController& screen, int api, const char* presp) {
        auto parsed = ns::json::parse(presp);
        // Printing the text tells which reply was malformed, as the callers run through several of
        // them.
        ASSERT_TRUE(parsed) << presp;
        auto call = std::make_shared<ZelService>();
        call->setServiceType(api);
        call->setData(ns::Value::dictionary({{"presp", *parsed}}));
        screen.serviceDidFinishLoad(call);
        ui::testing::advance(0.5);
    }
    static void select(SNSBindingController& screen, long row) {
        screen.tableViewDidSelectRowAtIndexPath(*screen.tableView(), ui::IndexPath::indexPathForRowInSection(row, 0));
        ui::testing::advance(0.5);
    }
    static std::shared_ptr<ui::AlertView> onlyAlert() {
        auto shown = ui::AlertView::visibleAlerts();
        // Null for no alert and for more than one, so a doubled alert fails a test just as a
        // missing one does.
        return shown.size() == 1 ? shown.front() : nullptr;
    }
    static std::vector<long long> storedTypes() {
        std::vector<long long> out;
        // An empty result can mean a user without bindings or no user at all.
        if (auto user = LocalDataManager::getActiveUser())
            for (const auto& t : user->userTwitters) out.push_back(t->twitterType);
        return out;
    }
};

TEST_F(Binding, TheListComesFromTheServer) {
    logIn();
    auto screen = open();
    EXPECT_EQ(screen->title(), "合作账号绑定");
    // The rows hold service types, not row numbers: type 2 (QQ) is row 1 and type 3 (微信) is row 2.
    EXPECT_EQ(screen->aryBiding(), (std::vector<long long>{0, 2, 3}));
    // Until the answer no row claims a state.
    EXPECT_EQ(states(*screen), (std::vector<std::string>{"新浪微博:", "QQ:", "微信:"}));
    ASSERT_TRUE(settle());
    // The sample server counts Sina as bound for a new session; other tests below build on this.
    EXPECT_EQ(screen->aryBidingList(), (std::vector<long long>{0}));
    EXPECT_EQ(states(*screen), (std::vector<std::string>{"新浪微博:已绑定", "QQ:未绑定", "微信:未绑定"}));
    EXPECT_EQ(screen->tableView()->separatorStyle(), ui::TableViewCellSeparatorStyle::None);
    EXPECT_EQ(screen->tableViewHeightForRowAtIndexPath(*screen->tableView(), {0, 0}).value_or(0), 48);
    EXPECT_EQ(screen->tableViewHeightForHeaderInSection(*screen->tableView(), 0).value_or(0), 10);

    // Types 0 and 3 are bound, so the first and last rows change and QQ in the middle does not.
    answer(*screen, SNSBindingController::kBoundListApi, ns::Value::dictionary({{"boundedStatus", ns::Value::array({0, 3})}}));
    EXPECT_EQ(states(*screen), (std::vector<std::string>{"新浪微博:已绑定", "QQ:未绑定", "微信:已绑定"}));
    // Tencent Weibo has no row.
    answer(*screen, SNSBindingController::kBoundListApi, ns::Value::dictionary({{"boundedStatus", ns::Value::array({1})}}));
    // A new list replaces the old one entirely: Sina and WeChat lose their state because 0 and 3
    // are no longer in it.
    EXPECT_EQ(states(*screen), (std::vector<std::string>{"新浪微博:未绑定", "QQ:未绑定", "微信:未绑定"}));
    // A reply without the list is no list: the rows keep their state, and the page says why.
    answer(*screen, SNSBindingController::kBoundListApi, ns::Value::dictionary({}));
    // The list from the reply before, with just type 1, is still in place.
    EXPECT_EQ(screen->aryBidingList(), (std::vector<long long>{1}));
    EXPECT_EQ(takeAlert(), SNSBindingController::kListRefusedText);
}

TEST_F(Binding, ReleasingAsksFirstAndDropsTheLocalRecord) {
    // Two local bindings, so that the release can be seen to remove one and leave the other.
    logIn(ns::Value::array({ns::Value::dictionary({{"ptype", 0}, {"pkey", "K0"}, {"ppwd", "U0"}}),
                            ns::Value::dictionary({{"ptype", 2}, {"pkey", "K2"}, {"ppwd", "U2"}})}));
    auto screen = open();
    ASSERT_TRUE(settle());
    select(*screen, 0);
    auto ask = onlyAlert();
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->message(), "是否解除绑定");
    EXPECT_EQ(ask->title(), "");
    // Button 0 is the cancel and button 1 the go-ahead; the clicks below depend on that order.
    EXPECT_EQ(ask->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(ask->buttonTitleAtIndex(1), "确定");
    // Cancel sends nothing.
    ask->clickButtonAtIndex(0);
    ui::testing::advance(0.5);
    // No call is under way and both bindings are still stored, so the cancel reached neither the
    // server nor the record.
    EXPECT_EQ(ZelRequestAdapter::liveCount(), 0u);
    EXPECT_EQ(storedTypes(), (std::vector<long long>{0, 2}));

    select(*screen, 0);
    ask = onlyAlert();
    ASSERT_TRUE(ask);
    ask->clickButtonAtIndex(1);
    // Covers the release and whatever the screen asks for after it.
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"第三方账号解除绑定成功!"}));
    EXPECT_EQ(storedTypes(), (std::vector<long long>{2}));
    // The record on disk holds the change.
    auto reread = UserInfo::create();
    // Reads the file into a fresh object, because the active user in memory could show the change
    // without it having been saved.
    reread->loadFromFile();
    ASSERT_EQ(reread->userTwitters.size(), 1u);
    EXPECT_EQ(reread->userTwitters[0]->twitterType, 2);
}

TEST_F(Binding, AReleaseMissingLocallyOnlyRefreshesAndARefusalSaysSo) {
    // Logged in without bindings, while the sample server still lists Sina for the session.
    logIn();
    auto screen = open();
    ASSERT_TRUE(settle());
    // Sina is bound on the server but not in the local record.
    select(*screen, 0);
    ASSERT_TRUE(onlyAlert());
    onlyAlert()->clickButtonAtIndex(1);
    ASSERT_TRUE(settle());
    // With no local record to drop, the success message is left out and the row states alone show
    // the release.
    EXPECT_TRUE(alertMessages().empty());
    // The server remembers the release.
    EXPECT_EQ(states(*screen), (std::vector<std::string>{"新浪微博:未绑定", "QQ:未绑定", "微信:未绑定"}));

    // The sample server refuses to release QQ.
    answer(*screen, SNSBindingController::kBoundListApi, ns::Value::dictionary({{"boundedStatus", ns::Value::array({2})}}));
    // Row 1 is QQ. The list handed in above marks it as bound, so the tap asks for a release and
    // not for a binding.
    select(*screen, 1);
    ASSERT_TRUE(onlyAlert());
    onlyAlert()->clickButtonAtIndex(1);
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"第三方账号解除绑定失败!"}));
}

// A refused list is no list, nor is one without its code, its data or a list
// of numbers; a refused release is no release, whatever data comes with it.
TEST_F(Binding, ARefusalChangesNoStateAndSaysWhy) {
    // Sina is bound both locally and on the server, so a wrongly accepted reply would show as a
    // change of state.
    logIn(ns::Value::array({ns::Value::dictionary({{"ptype", 0}, {"pkey", "K0"}, {"ppwd", "U0"}})}));
    auto screen = open();
    ASSERT_TRUE(settle());
    const std::vector<std::string> known{"新浪微博:已绑定", "QQ:未绑定", "微信:未绑定"};
    ASSERT_EQ(states(*screen), known);
    // Each reply would alter the rows if its data were taken: an empty list would clear Sina, and
    // [2] would mark QQ as bound. The server's own message is shown when it has one, otherwise the
    // fixed text.
    const struct {
        const char* presp;
        const char* shown;
    } refusals[] = {
        {R"({"perrcode": 1001, "perrmsg": "登录已过期，请重新登录"})", "登录已过期，请重新登录"},
        {R"({"perrcode": 1001, "perrmsg": "", "pdata": {"boundedStatus": []}})",
         SNSBindingController::kListRefusedText},
        {R"({"perrcode": "abc", "pdata": {"boundedStatus": [2]}})", SNSBindingController::kListRefusedText},
        {R"({"perrmsg": "", "pdata": {"boundedStatus": [2]}})", SNSBindingController::kListRefusedText},
        {R"({"perrcode": 0, "perrmsg": ""})", SNSBindingController::kListRefusedText},
        {R"({"perrcode": 0, "pdata": {"boundedStatus": [null]}})", SNSBindingController::kListRefusedText},
        {R"({"perrcode": 0, "pdata": {"boundedStatus": ["2"]}})", SNSBindingController::kListRefusedText},
    };
    for (const auto& r : refusals) {
        reply(*screen, SNSBindingController::kBoundListApi, r.presp);
        EXPECT_EQ(states(*screen), known) << r.presp;
        // Taking the alerts also clears them, so each round starts with none and must bring
        // exactly one.
        EXPECT_EQ(takeAlerts(), (std::vector<std::string>{r.shown})) << r.presp;
    }
    // The bound account still asks before it is released.
    select(*screen, 0);
    ASSERT_TRUE(onlyAlert());
    EXPECT_EQ(onlyAlert()->message(), "是否解除绑定");
    onlyAlert()->clickButtonAtIndex(0);
    ui::testing::advance(0.5);

    // Status 1 on its own would mean a release. The code 1001 outweighs it, so the stored binding
    // stays.
    reply(*screen, SNSBindingController::kReleaseApi, R"({"perrcode": 1001, "perrmsg": "拒绝", "pdata": {"status": 1}})");
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"第三方账号解除绑定失败!"}));
    // A refused release does not ask for the list again either.
    EXPECT_EQ(ZelRequestAdapter::liveCount(), 0u);
    EXPECT_EQ(storedTypes(), (std::vector<long long>{0}));
    EXPECT_EQ(states(*screen), known);
}

// Refused before any list (the first call failing): no state is known, and a
// row starts nothing.
TEST_F(Binding, ARefusedFirstListClaimsNoState) {
    logIn();
    // Set after the login and before the screen opens, so the screen's own first call meets a
    // closed port and no list arrives.
    service_testing::useServer("http://127.0.0.1:" + std::to_string(service_testing::closedPort()));
    auto screen = open();
    // The result is not checked, because the call is expected to fail; what matters is that it is
    // over before the reply is handed in.
    settle();
    reply(*screen, SNSBindingController::kBoundListApi, R"({"perrcode": 1001, "perrmsg": "登录已过期，请重新登录"})");
    // One alert in all: the failed first call added none of its own.
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"登录已过期，请重新登录"}));
    EXPECT_EQ(states(*screen), (std::vector<std::string>{"新浪微博:", "QQ:", "微信:"}));
    // With the state unknown, a tap could mean binding or releasing, so the screen neither asks,
    // nor authorises, nor sends a call.
    select(*screen, 0);
    EXPECT_TRUE(alertMessages().empty());
    EXPECT_FALSE(WeiboServiceManager::weiboServiceByType(0)->authorizationPending());
    EXPECT_EQ(ZelRequestAdapter::liveCount(), 0u);
}

TEST_F(Binding, QQBindsTheTokenItHolds) {
    // The record holds K2 and the service is given HELDQQ below, so the stored key shows which of
    // the two was bound.
    logIn(ns::Value::array(
        {ns::Value::dictionary({{"ptype", 2}, {"pkey", "K2"}, {"ppwd", "U2"}, {"period", "9999999999"}})}));
    auto screen = open();
    ASSERT_TRUE(settle());
    auto qq = WeiboServiceManager::weiboServiceByType(2);
    qq->setAccessToken("HELDQQ");
    // The held token is used only if the service counts as logged in, so this has to be true
    // before the tap.
    ASSERT_TRUE(qq->isLogined());
    // An empty list makes QQ unbound on the screen, so the tap starts a binding instead of asking
    // about a release.
    answer(*screen, SNSBindingController::kBoundListApi, ns::Value::dictionary({{"boundedStatus", ns::Value::emptyArray()}}));
    select(*screen, 1);
    EXPECT_EQ(WeiboLoginHelper::sharedInstance()->lastType(), WeiboLoginHelper::kHeldTokenThenServer);
    // No authorisation (the QQ app is missing: it would have shown its alert), the binding call instead.
    ASSERT_TRUE(settle());
    EXPECT_TRUE(alertMessages().empty());
    EXPECT_FALSE(qq->authorizationPending());
    auto user = LocalDataManager::getActiveUser();
    // Still one entry: the new key replaced K2 for the same type instead of adding a second
    // binding.
    ASSERT_EQ(user->userTwitters.size(), 1u);
    EXPECT_EQ(user->userTwitters[0]->twitterKey, "HELDQQ");
    // The list handed in was empty, so 0 and 2 can only have come from asking the server again
    // after the binding.
    EXPECT_EQ(screen->aryBidingList(), (std::vector<long long>{0, 2}));
}

// Needs no fixture: the decision is made from the reply alone, without a screen, a login or a
// server.
TEST(BindingReply, OnlyASuccessWithStatusOneBinds) {
    struct Case {
        const char* presp;
        bool binds;
    };
    // The code has to be the number 0. The text "0", null and a missing code are all refused even
    // though status is 1, and so is code 0 with status 0.
    const std::vector<Case> cases = {
        {R"({"perrcode": 0, "pdata": {"status": 1}})", true},
        {R"({"perrcode": 9999, "perrmsg": "x", "pdata": {"status": 1}})", false},
        {R"({"perrcode": "abc", "pdata": {"status": 1}})", false},
        {R"({"perrcode": "0", "pdata": {"status": 1}})", false},
        {R"({"perrcode": null, "pdata": {"status": 1}})", false},
        {R"({"pdata": {"status": 1}})", false},
        {R"({"perrcode": 0, "pdata": {"status": 0}})", false},
    };
    for (const auto& c : cases) {
        const auto presp = ns::json::parse(c.presp);
        ASSERT_TRUE(presp) << c.presp;
        EXPECT_EQ(WeiboLoginHelper::bindingAccepted(ns::Value::dictionary({{"presp", *presp}})), c.binds) << c.presp;
    }
}

TEST_F(Binding, SinaAlwaysAuthorisesAnewThenBinds) {
    logIn(ns::Value::array({ns::Value::dictionary({{"ptype", 0}, {"pkey", "OLD"}, {"ppwd", "U0"}})}));
    auto screen = open();
    ASSERT_TRUE(settle());
    // The server lists Sina for a new session, so the list is emptied by hand to make the tap bind
    // instead of release.
    answer(*screen, SNSBindingController::kBoundListApi, ns::Value::dictionary({{"boundedStatus", ns::Value::emptyArray()}}));
    select(*screen, 0);
    // Type 0 is the plain authorisation, in contrast to QQ, which first tries the token it holds.
    EXPECT_EQ(WeiboLoginHelper::sharedInstance()->lastType(), 0);
    auto sina = std::static_pointer_cast<SinaWeiboService>(WeiboServiceManager::weiboServiceByType(0));
    ASSERT_TRUE(sina->authorizationPending());
    ui::testing::advance(1);
    auto authNav = sina->authController();
    ASSERT_TRUE(authNav);
    auto auth = std::dynamic_pointer_cast<WeiboAuthViewController>(authNav->viewControllers().front());
    ASSERT_TRUE(auth);
    // The test fetches the page itself, so the page's own load is stopped.
    auth->stopLoading();
    const std::string ok = link(fetch(auth->loadedURL()), "授权");
    ASSERT_NE(ok.find("#access_token="), std::string::npos);
    // Stands in for the tap on 授权 and must be refused as a page load, since the service takes the
    // token out of the address.
    EXPECT_EQ(sina->webViewShouldStartLoadWithRequest(*wk::WebView::create(), ns::URLRequest(ok),
                                                      wk::NavigationType::LinkClicked),
              std::optional<bool>(false));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(alertMessages().empty());
    // The new token replaced the old binding, and the list was asked again.
    auto user = LocalDataManager::getActiveUser();
    // One entry with a key other than OLD: the binding was replaced, not added to.
    ASSERT_EQ(user->userTwitters.size(), 1u);
    EXPECT_NE(user->userTwitters[0]->twitterKey, "OLD");
    // rfind from position 0 returns 0 only when the key begins with "2.00", the start of the
    // peer's tokens.
    EXPECT_EQ(user->userTwitters[0]->twitterKey.rfind("2.00", 0), 0u) << user->userTwitters[0]->twitterKey;
    EXPECT_EQ(screen->aryBidingList(), (std::vector<long long>{0}));
}

TEST_F(Binding, AFailedBindingSaysSo) {
    logIn();
    auto screen = open();
    ASSERT_TRUE(settle());
    // Calls the login helper's failure callback directly, so the message is tested without making
    // a real binding fail.
    screen->weiboLoginFailed();
    ui::testing::advance(0.5);
    auto shown = onlyAlert();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->title(), "");
    EXPECT_EQ(shown->message(), "第三方账号绑定失败!");
    EXPECT_EQ(shown->buttonTitleAtIndex(0), "确定");
}

TEST_F(Binding, WeChatBindsTheFetchedToken) {
    logIn();
    auto screen = open();
    ASSERT_TRUE(settle());
    const std::string base = ns::Settings::shared()->value("weChat.oauthBaseURL").stringValue();
    // The address goes to the local peer through the fixture's setting. The code C42 comes back
    // inside the token and the id, which is how the expectations below can name them exactly.
    screen->httpRequestByUrl(base + "access_token?appid=wx1&secret=s&code=C42&grant_type=authorization_code");
    // The token has to arrive before the binding call can be made, so the wait is for the stored
    // record itself. The settle after it covers the renewed list.
    ASSERT_TRUE(ns::Clock::runUntil([] { return !LocalDataManager::getActiveUser()->userTwitters.empty(); }, 10));
    ASSERT_TRUE(settle());
    auto bound = LocalDataManager::getActiveUser()->userTwitters;
    ASSERT_EQ(bound.size(), 1u);
    EXPECT_EQ(bound[0]->twitterType, 3);
    // Code C42 gives the token WXTOKEN-C42 and the id oWXC42. The lifetime is kept as text, as the
    // peer gave it.
    EXPECT_EQ(bound[0]->twitterKey, "WXTOKEN-C42");
    EXPECT_EQ(bound[0]->twitterID, "oWXC42");
    EXPECT_EQ(bound[0]->twitterPeriod, "7200");
    EXPECT_TRUE(alertMessages().empty());

    // A code the chat service refuses gives a token-less binding the server refuses.
    screen->httpRequestByUrl(base + "access_token?appid=wx1&secret=s&code=&grant_type=authorization_code");
    // This road ends in an alert and not in a new record, so the alert is what to wait for.
    ASSERT_TRUE(ns::Clock::runUntil([] { return !ui::AlertView::visibleAlerts().empty(); }, 10));
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"第三方账号绑定失败!"}));
    // The refused binding must leave the earlier one in place.
    EXPECT_EQ(LocalDataManager::getActiveUser()->userTwitters.size(), 1u);
}

TEST_F(Binding, OnlyNobodyLoggedInIsAskedToLogInFirst) {
    // A new screen is made for each check, so the answer follows the login state of that moment.
    LocalDataManager::logout();
    EXPECT_TRUE(SNSBindingController::create()->needLogin());
    logIn();
    ASSERT_TRUE(ZelUtil::checkUserLogin());
    EXPECT_FALSE(SNSBindingController::create()->needLogin());
}

TEST_F(Binding, TheRouterKnowsThePage) {
    // The name and the extension, with its dot, are passed separately. The file is the table the
    // router reads page numbers from.
    auto path = ns::Bundle::main()->pathForResource("ViewControllerConfigure", ".xml");
    ASSERT_TRUE(path);
    auto text = ns::FileManager::defaultManager()->readString(*path, nullptr);
    ASSERT_TRUE(text) << *path;
    // Follows the chain a link takes: page number 110301 to a class name, the name to a registered
    // class, the class to a screen. The "-" makes a missing entry show up as a plain mismatch.
    EXPECT_EQ(ViewControllerManager::classNameInPageTable(*text, "110301").value_or("-"), "SNSBindingController") << *path;
    EXPECT_TRUE(ns::Class::named("SNSBindingController"));
    const ns::Class* cls = ViewControllerManager::shareManager()->getViewControllerClass("110301");
    ASSERT_TRUE(cls);
    // Compares addresses: the router must return the one class object, not just one with the same
    // name.
    EXPECT_EQ(cls, &SNSBindingController::classObject());
    auto screen = FunctionProxy::makeScreen("SNSBindingController");
    // makeScreen returns a general screen, and the cast is null if the name led to another class
    // or to nothing.
    EXPECT_TRUE(std::dynamic_pointer_cast<SNSBindingController>(screen));
}

}  // namespace social_accounts_test
