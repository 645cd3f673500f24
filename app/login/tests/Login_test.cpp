/*
 * Drives the login screen as its users and openers do and checks what each outcome leaves behind:
 * the alert, the delegate's events, the stored user and defaults, and the screen on top. A test
 * opens the login, fills its two rows, taps the main button and lets settle() finish the calls
 * before it looks at results. Input refused on the device is told from a refusal by the server
 * through callRunning(), which has to be read before anything settles. Later tests follow the
 * other ways in and out: the phone step, the nearby mode, the bind and root types, the page router
 * and the chat icon.
 */
#include "LoginTestSupport.h"

#include "app/login/JourneyLoginInViewController.h"
#include "app/login/NearbyDeviceSession.h"
#include "app/login/VerifyPhoneForLoginViewController.h"
#include "app/services/ZelUtil.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/HomepageTabController.h"
#include "app/shell/ViewControllerManager.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "app/storage/LocalDataManager.h"
#include "app/subscription/SubscriptionCalls.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/SingleInputView.h"
#include "ns/UserDefaults.h"
#include "services/WXApi.h"
#include "ui/NavigationItem.h"

namespace login_screen_test {

using namespace login_testing;

// GoogleTest builds a new fixture object for each test, so the delegate's event list starts empty
// every time. Within one test the list adds up over all logins that were given this delegate.
class LoginScreen : public LoginTest {
protected:
    // The login lands over root, which SetUp has put in the key window, so tests find it again
    // through root->presentedViewController(). The second of virtual time lets the presentation
    // finish before a test reads or taps anything.
    std::shared_ptr<JourneyLoginInViewController> show() {
        auto login = JourneyLoginInViewController::showLoginWithDelegate(delegate);
        ui::testing::advance(1);
        return login;
    }
    static void fill(const JourneyLoginInViewController& login, const std::string& name, const std::string& pwd) {
        login.accountRow()->textField()->setText(name);
        login.passwordRow()->textField()->setText(pwd);
    }
    // Goes through the real button, so its wiring and enabled state are covered too. After
    // settle() the alert and the delegate's events can be read. A failing ASSERT in here, or in
    // tap(), leaves only the helper: the test is marked failed but its body runs on.
    void logIn(const JourneyLoginInViewController& login, const std::string& name, const std::string& pwd) {
        fill(login, name, pwd);
        tap(login.mainButton());
        ASSERT_TRUE(settle());
    }
    std::shared_ptr<RecordingLoginDelegate> delegate = std::make_shared<RecordingLoginDelegate>();
};

TEST_F(LoginScreen, InputIsTrimmedAndCheckedBeforeAnythingIsSent) {
    struct Case {
        std::string name, password, message;
    };
    // Each row breaks one rule. A blank name gets the same message as an empty one, because it is
    // trimmed first. "abc" is too short, "1xiaozhou" starts with a digit and "1380013800" has ten
    // digits, one short of a mobile number. "zel12" has 5 characters and the long password 21,
    // just outside 6 to 20; "zel 12345" has a fitting length but a blank inside.
    const Case cases[] = {
        {"", "zel123456", "对不起，请您输入登录名"},
        {"   ", "zel123456", "对不起，请您输入登录名"},
        {"abc", "zel123456", "对不起，您输入登录名不合规范，请重新输入"},
        {"1xiaozhou", "zel123456", "对不起，您输入登录名不合规范，请重新输入"},
        {"1380013800", "zel123456", "对不起，您输入登录名不合规范，请重新输入"},
        {"xiaozhou", "", "对不起，请您输入密码"},
        {"xiaozhou", "zel12", "对不起，您输入密码有误，请重新输入"},
        {"xiaozhou", "zel1234567890abcdefgh", "对不起，您输入密码有误，请重新输入"},
        {"xiaozhou", "zel 12345", "对不起，您输入密码有误，请重新输入"},
    };
    auto login = show();
    for (const auto& c : cases) {
        fill(*login, c.name, c.password);
        tap(login->mainButton());
        // Read straight after the tap, without settling: a call that had been started would still
        // be live here, while after settle() it would be gone and the check would prove nothing.
        EXPECT_FALSE(callRunning()) << c.name << " / " << c.password;
        EXPECT_EQ(takeAlert(), c.message) << c.name << " / " << c.password;
    }
    // Blanks around the name leave the field before the check.
    fill(*login, "  xiaozhou \n", " zel123456 ");
    // The check writes the trimmed text back into the fields, so "  xiaozhou \n" can be read back
    // as "xiaozhou". The empty alert at the end shows that valid input passes silently.
    EXPECT_TRUE(login->checkUserInfo());
    EXPECT_EQ(login->accountRow()->textField()->text(), "xiaozhou");
    EXPECT_EQ(login->passwordRow()->textField()->text(), "zel123456");
    EXPECT_EQ(takeAlert(), "");
}

TEST_F(LoginScreen, ASuccessfulLoginSavesTheUserTellsTheOpenerAndCloses) {
    auto login = show();
    shot(*login, "login");
    EXPECT_EQ(login->title(), "登录");
    ASSERT_NE(root->presentedViewController(), nullptr);
    logIn(*login, " xiaozhou ", "zel123456");

    // Comparing the whole list also proves that closing after a success does not report a cancel
    // as well. The tag is 0 because this way of opening is given none.
    EXPECT_EQ(delegate->events, std::vector<std::string>{"success:0"});
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(ZelUtil::checkUserLogin());
    auto user = LocalDataManager::getActiveUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userName.value_or(""), "xiaozhou");
    // Only the name and password were typed, so the number has to come from the server's user
    // record.
    EXPECT_EQ(user->mobile, "13800138000");
    auto defaults = ns::UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults->stringForKey("lastUsername").value_or(""), "xiaozhou");
    EXPECT_EQ(defaults->stringForKey("COMPANY").value_or(""), "ZV");
    EXPECT_EQ(defaults->integerForKey("NewChatSystermFlag"), 1);
    // exists() tells a missing key from one that holds an empty value, which stringForKey() with
    // value_or("") could not.
    EXPECT_FALSE(defaults->objectForKey("Passwords").exists());
    // The login name is remembered; the password is in no file, the keychain store's neither.
    EXPECT_EQ(LocalDataManager::loginName(), std::optional<std::string>("xiaozhou"));
    EXPECT_EQ(filesHolding("zel123456"), std::vector<std::string>{});

    // The next login screen starts with the last name.
    auto again = show();
    EXPECT_EQ(again->accountRow()->textField()->text(), "xiaozhou");
    // With a user logged in nothing is asked for.
    ui::ViewController& top = *root->presentedViewController();
    // top is what root presents, the login that show() has just opened. A further login put up by
    // this call would appear over top, so that is where the next line looks for it.
    EXPECT_FALSE(JourneyLoginInViewController::needLoginWithController(top, delegate));
    EXPECT_EQ(top.presentedViewController(), nullptr);
}

// The plain-init login: presented bare, as a lapsed session's login is
// (againLogin), and in a navigation stack of the opener's.
TEST_F(LoginScreen, APlainInitLoginShownModallyClosesAndTellsItsDelegate) {
    // Both rounds use the same root and delegate. The first login is presented by itself, the
    // second inside a navigation controller, and a success has to close either one completely.
    for (const bool inStack : {false, true}) {
        SCOPED_TRACE(inStack ? "in a stack" : "bare");
        std::shared_ptr<JourneyLoginInViewController> login;
        if (inStack) {
            login = JourneyLoginInViewController::create();
            presentInStack(login);
        } else {
            qorinUIViewController::againLogin(*root);
            ui::testing::advance(1);
            // The cast succeeds only if the login itself was presented. A navigation controller
            // around it would give null and end the test at the ASSERT below.
            login = std::dynamic_pointer_cast<JourneyLoginInViewController>(root->presentedViewController());
        }
        ASSERT_TRUE(login);
        EXPECT_FALSE(login->fullScreen());
        // againLogin() takes no delegate, so it is set after the login is on screen and before
        // anything is sent.
        login->setDelegate(delegate);
        logIn(*login, "xiaozhou", "zel123456");
        EXPECT_EQ(delegate->events, std::vector<std::string>{"success:0"});
        EXPECT_EQ(root->presentedViewController(), nullptr);
        EXPECT_TRUE(ZelUtil::checkUserLogin());
        // The second round needs a logged-out user and an empty list. Without the clear it would
        // find two "success:0" events instead of one.
        LocalDataManager::logout();
        delegate->events.clear();
    }
}

TEST_F(LoginScreen, ARefusedLoginShowsTheServersMessageAndKeepsNothing) {
    auto login = show();
    logIn(*login, "xiaozhou", "wrong12345");
    EXPECT_EQ(takeAlert(), "密码错误，请重新输入");
    EXPECT_TRUE(delegate->events.empty());
    // After a refusal the login stays open, and the next attempt below is made on this same
    // screen.
    EXPECT_NE(root->presentedViewController(), nullptr);
    EXPECT_FALSE(ZelUtil::checkUserLogin());
    EXPECT_FALSE(LocalDataManager::loginName());
    EXPECT_EQ(filesHolding("wrong12345"), std::vector<std::string>{});
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->objectForKey("lastUsername").exists());

    // A success without a user record is no login.
    logIn(*login, "noRecord", "zel123456");
    EXPECT_EQ(takeAlert(), "返回数据异常");
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_FALSE(ZelUtil::checkUserLogin());

    // Closing tells the opener.
    login->navDismissClicked();
    ui::testing::advance(1);
    // The cancel is the only event, so neither of the two failed attempts told the delegate
    // anything.
    EXPECT_EQ(delegate->events, std::vector<std::string>{"cancel"});
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(LoginScreen, ALoginThatAsksForThePhoneStepCompletesThere) {
    auto login = show();
    logIn(*login, "verifyme", "zel123456");
    // The phone step is pushed onto the login's own stack, so it is found on top of it. At this
    // point the password was accepted but nothing is stored and the delegate has heard nothing;
    // the step has to finish both.
    auto step = std::dynamic_pointer_cast<VerifyPhoneForLoginViewController>(
        login->navigationController()->topViewController());
    ASSERT_TRUE(step);
    EXPECT_EQ(step->loginStatus(), 2);
    EXPECT_EQ(step->phone(), "13900139000");
    EXPECT_EQ(step->account(), "verifyme");
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->objectForKey("lastUsername").exists());
    EXPECT_FALSE(ZelUtil::checkUserLogin());

    // A wrong code is refused by the server; the code it sent logs in.
    step->getValidateCode();
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlert(), "验证码已成功发送到你手机,请准确输入相应位置!");
    // The wrong code has six digits too, so it passes as well formed and the refusal comes from
    // the server. The step stays usable afterwards and takes the second code without a new
    // request.
    step->codeField()->setText("654321");
    step->login();
    ASSERT_TRUE(settle());
    EXPECT_EQ(takeAlert(), "验证码错误或已过期");
    step->codeField()->setText("123456");
    step->login();
    ASSERT_TRUE(settle());
    EXPECT_EQ(delegate->events, std::vector<std::string>{"success:0"});
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(ZelUtil::checkUserLogin());
    // On this path the phone number is remembered as the last name, not the typed "verifyme".
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->stringForKey("lastUsername").value_or(""), "13900139000");
}

TEST_F(LoginScreen, TheNearbyModeStartsTheNearbySessionUnderTheUsersName) {
    auto login = show();
    // Input data cannot switch the mode on.
    login->setInputData(ns::Value::dictionary({{"loginType", JourneyLoginInViewController::kNearbyLoginType}}));
    EXPECT_EQ(login->loginType(), "");
    login->setLoginType(JourneyLoginInViewController::kNearbyLoginType);
    logIn(*login, "xiaozhou", "zel123456");
    EXPECT_TRUE(ZelUtil::checkUserLogin());
    // This mode ends differently from a plain login: the user and COMPANY are stored, but the
    // delegate is not told, lastUsername is not written and the screen stays open. The second
    // login below relies on it still being there.
    EXPECT_TRUE(delegate->events.empty());
    EXPECT_NE(root->presentedViewController(), nullptr);
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->objectForKey("lastUsername").exists());
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->stringForKey("COMPANY").value_or(""), "ZV");
    auto nearby = NearbyDeviceSession::shared();
    ASSERT_TRUE(nearby->session());
    EXPECT_EQ(nearby->session()->myPeerID()->displayName(), "旅客小周");
    EXPECT_EQ(mc::Browser::advertisers("zelvane"), std::vector<std::string>{nearby->advertiser()->socketName()});

    // A second login replaces the session.
    const std::string first = nearby->advertiser()->socketName();
    logIn(*login, "xiaozhou", "zel123456");
    EXPECT_NE(nearby->advertiser()->socketName(), first);
    EXPECT_EQ(mc::Browser::advertisers("zelvane").size(), 1u);
    // The session belongs to a shared object and not to the fixture, so the test has to stop it
    // itself.
    nearby->stop();
}

TEST_F(LoginScreen, TheTypesChooseTheirButtonsAndTheirEnd) {
    // Bind: its own title and button, no registration.
    auto bind = JourneyLoginInViewController::createWithType(1);
    auto nav = presentInStack(ui::ViewController::create());
    nav->pushViewController(bind, false);
    ui::testing::advance(0.5);
    EXPECT_EQ(bind->title(), "绑定");
    EXPECT_EQ(bind->mainButton()->titleForState(ui::ControlStateNormal).value_or(""), "绑 定");
    EXPECT_EQ(bind->navigationItem()->rightBarButtonItem(), nullptr);
    // Without a bound social-service account the button does nothing.
    bind->mainButton()->setEnabled(true);
    // Both rows hold input that passes the checks, which leaves the missing social-service account
    // as the one reason for sending nothing.
    bind->accountRow()->textField()->setText("xiaozhou");
    bind->passwordRow()->textField()->setText("zel123456");
    bind->bindZelvane();
    EXPECT_FALSE(callRunning());
    root->dismissViewControllerAnimated(false);
    ui::testing::advance(0.5);

    // Root: no left bar button.
    auto rootLogin = JourneyLoginInViewController::createWithType(2);
    auto rootNav = ui::NavigationController::createWithRootViewController(rootLogin);
    // The window gets a new root here while the fixture's root member still points to the old
    // screen, so the checks below ask rootLogin and not root.
    ui::setRootViewController(*window, rootNav);
    ui::testing::advance(0.5);
    EXPECT_EQ(rootLogin->navigationItem()->leftBarButtonItem(), nullptr);
    EXPECT_NE(rootLogin->navigationItem()->rightBarButtonItem(), nullptr);
}

TEST_F(LoginScreen, ThePageRoutersHeldScreenFollowsTheLogin) {
    auto nav = ui::NavigationController::createWithRootViewController(HomepageTabController::sharedHomepage());
    ui::setRootViewController(*window, nav);
    ui::testing::advance(0.5);
    auto held = ZelUIViewController::create();
    held->setNeedLogin(true);
    auto router = ViewControllerManager::shareManager();
    // Nobody is logged in and held needs a login, so the router keeps held back and presents a
    // login over nav instead. Once that login succeeds, the router closes it and pushes the very
    // same held object.
    router->pushViewController(held, *nav);
    ui::testing::advance(1);
    ASSERT_TRUE(router->isHoldingForLogin());
    auto loginNav = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
    ASSERT_TRUE(loginNav);
    auto login = std::dynamic_pointer_cast<JourneyLoginInViewController>(loginNav->topViewController());
    ASSERT_TRUE(login);
    logIn(*login, "xiaozhou", "zel123456");
    EXPECT_FALSE(router->isHoldingForLogin());
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(nav->topViewController(), held);
}

// Whichever screen opened the login, its chat icon starts the chat sign-in
// in the application delegate, with the login as the receiver.
TEST_F(LoginScreen, TheChatIconReachesTheApplicationDelegateFromEveryOpener) {
    auto app = std::make_shared<ZelvaneAppDelegate>();
    ui::Application::sharedApplication()->setDelegate(app);
    wx::Api::setAppInstalledForTesting(true);
    // Some openers present the login bare and others inside a navigation stack, where it is the
    // first screen. Anything else, or nothing presented, gives null and stops the round at the
    // ASSERT.
    const auto presentedLogin = [this]() -> std::shared_ptr<JourneyLoginInViewController> {
        auto shown = root->presentedViewController();
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(shown))
            return std::dynamic_pointer_cast<JourneyLoginInViewController>(nav->viewControllers().front());
        return std::dynamic_pointer_cast<JourneyLoginInViewController>(shown);
    };
    const std::pair<const char*, std::function<void()>> openers[] = {
        {"the account tab and the settings", [this] { ViewControllerManager::shareManager()->showLoginViewControllerFrom(*root); }},
        {"a screen that needs a login", [this] { JourneyLoginInViewController::needLoginWithController(*root, delegate); }},
        {"the key window", [this] { JourneyLoginInViewController::showLoginWithDelegate(delegate); }},
        {"a subscription screen", [this] { subscription::presentLogin(*root, delegate); }},
        {"a lapsed session", [this] { qorinUIViewController::againLogin(*root); }},
        {"the page router", [this] { presentInStack(FunctionProxy::makeScreen("JourneyLoginInViewController")); }},
    };
    for (const auto& [name, open] : openers) {
        SCOPED_TRACE(name);
        open();
        ui::testing::advance(1);
        auto login = presentedLogin();
        ASSERT_TRUE(login);
        ASSERT_TRUE(login->weixinButton());
        // The list of requests grows from round to round, so the tap is judged by the difference:
        // if the list starts empty, the third opener takes it from 2 to 3.
        const std::size_t sent = wx::Api::sentRequests().size();
        tap(login->weixinButton());
        // Must be this round's login. An application delegate that kept the first opener's login
        // would fail from the second round on.
        EXPECT_EQ(app->authViewController(), login);
        ASSERT_EQ(wx::Api::sentRequests().size(), sent + 1);
        EXPECT_EQ(wx::Api::sentRequests().back()["kind"].stringValue(), "auth");
        // The sign-in is left unanswered, so the login is still up. It has to go before the next
        // opener can present its own over the same root.
        root->dismissViewControllerAnimated(false);
        ui::testing::advance(0.5);
    }
}

}  // namespace login_screen_test
