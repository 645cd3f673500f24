/*
 * Tests the helpers that the app's screens share: field validators, showing and hiding the tab
 * bar, weekday names, error alerts, the login screen and logging out. Most of them act on state
 * that belongs to the whole process, such as the current locale, registered classes, user defaults
 * and open alerts. The tests therefore set what they depend on themselves, and those that raise
 * alerts dismiss them before going on. The fixture registers the app's classes and mixes in the
 * helpers that list and dismiss alerts; the tab bar tests build a window with two tabs on top of
 * it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZelCore/Network/qorinReq.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "app/AppClasses.h"
#include "app/profile/UserInfo.h"
#include "app/sharing/WeiboServiceManager.h"
#include "app/storage/DbHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/ZelCache.h"
#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "ns/Locale.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "ui/AlertView.h"
#include "ui/TabBarController.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace screen_helpers_test {

namespace q = qorinUIViewController;

struct ScreenHelpers : ::testing::Test, app_testing::ScreenHelpers {
    void SetUp() override {
        appRegisterClasses();
    }
};

// ---- validators ----

struct ValidatorCase {
    const char* name;
    bool (*judge)(std::optional<std::string_view>);
    std::vector<std::string> accepted;
    std::vector<std::string> rejected;
};

TEST_F(ScreenHelpers, ValidatorsAcceptWholeTextsOfTheirFieldOnly) {
    // With one more character this makes an 18-character card number, whose last place takes a
    // digit, x or X. The 15-character form takes digits only, so the same x is refused there. A
    // star may replace a digit in the long form, while a bar may not.
    const std::string digits17 = "11010519491231002";
    // Most lengths are pinned from both sides. A user name has 4 to 16 characters and starts with
    // a letter, a password has 6 to 20 letters or digits, and another document has 5 to 30
    // characters. Real names run from 2 to 10 characters, counted as characters and not as UTF-8
    // bytes, of which ten take 30. The mail rule wants a lower-case ending of two or three
    // letters, so .comm and .COM fail although capitals pass before the dot. A passport may be
    // empty.
    const ValidatorCase cases[] = {
        {"mail",
         q::mailJudgeWithString,
         {"user@example.com", "a.b_c%d+e-f@mail-1.example.cn", "X9@Y.org"},
         {"", "user@example", "user@example.comm", "USER@EXAMPLE.COM", "user@@example.com", " user@example.com"}},
        {"identity card",
         q::identyCardJudgeWithString,
         {digits17 + "x", digits17 + "X", digits17 + "1", "1101051949123*002X", "110105491231002"},
         {"", "1101051949123|002|", "1101051949123|0021", "1101051949123100", digits17 + "a", digits17 + "12",
          "11010549123100x", "11010549123100"}},
        {"passport",
         q::huzhaoCardJudgeWithString,
         {"", "E12345678", "ABCDEFGHIJ1234"},
         {"ABCDEFGHIJ12345", "ABCDEFGHIJ123456", "E1234-567", "护照1234"}},
        {"user name",
         q::usernameJudgeWithString,
         {"abcd", "a_b1c2", "a123456789012345"},
         {"", "abc", "1abc", "_abc", "a1234567890123456", "ab-cd"}},
        {"mobile", q::mobileJudgeWithString, {"13800138000"}, {"", "138001380001", "+1380013800", "1380013800"}},
        {"ticket", q::ticketJudgeWithString, {"7812345678901"}, {"781234567890", "78123456789012", "781234567890a"}},
        {"verification code", q::validateCodeJudgeWithString, {"123456"}, {"12345", "1234567", "12345a"}},
        {"code", q::codeJudgeWithString, {"1234", "0000"}, {"", "123", "12345", "12a4"}},
        {"real name",
         q::realnameJudgeWithString,
         {"张三", "欧阳娜娜", "一二三四五六七八九十"},
         {"", "张", "张a三", "张 三", "一二三四五六七八九十一", "Zhang"}},
        {"password",
         q::pwdJudgeWithString,
         {"abc123", "ABCDEFGHIJ0123456789"},
         {"abc12", "ABCDEFGHIJ01234567890", "abc_123", "密码abcdef"}},
        {"letters or digits", q::letterOrNumJudgeWithString, {"a", "abc123XYZ0"}, {"", "abc123XYZ01", "ab c"}},
        {"check-in code", q::checkinJudgeWithString, {"AB", "A/1-b", "ABCDEF"}, {"A", "ABCDEFG", "AB_12"}},
        {"seat", q::seatJudgeWithString, {"1A", "12c"}, {"A1", "123A", "1AB", "1"}},
        {"cabin", q::cabinJudgeWithString, {"Y", "f"}, {"", "YY", "1"}},
        {"other document",
         q::otherCardJudgeWithString,
         {"AB123", "A|*12", std::string(30, '7')},
         {"AB12", std::string(31, '7'), "AB-123"}},
        {"English name",
         q::engnameJudgeWithString,
         {"Smith", std::string(30, 'a')},
         {"", std::string(31, 'a'), "O'Brien", "Li Na"}},
    };
    for (const auto& c : cases) {
        for (const auto& text : c.accepted) EXPECT_TRUE(c.judge(text)) << c.name << ": " << text;
        for (const auto& text : c.rejected) EXPECT_FALSE(c.judge(text)) << c.name << ": " << text;
        // A missing text matches nothing, even where the empty text passes.
        EXPECT_FALSE(c.judge(std::nullopt)) << c.name;
    }
}

TEST_F(ScreenHelpers, OnlyAFourDigitTextThatIsNothingElseGetsTheCodeNotice) {
    // These are a password, a mobile number, a mail address, a text too short for a code and a
    // real name. None of them is four digits, so none may raise the alert.
    for (const char* quiet : {"abc123", "13800138000", "user@example.com", "12", "张三"}) {
        q::validateInfoWithString(quiet);
        EXPECT_TRUE(alerts().empty()) << quiet;
    }
    // Four digits fit the code rule and are too short for a password or a mobile number.
    q::validateInfoWithString("1234");
    auto shown = alerts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->message(), "验证码输入错误，请重新输入");
    EXPECT_EQ(shown[0]->numberOfButtons(), 1);
    EXPECT_EQ(shown[0]->buttonTitleAtIndex(0), "确定");
    dismissAlerts();
}

// ---- tab bar ----

struct TabBarScreens : ScreenHelpers {
    ui::WindowPtr window;
    std::shared_ptr<ui::TabBarController> tabs;
    ui::ViewControllerPtr screen;

    void SetUp() override {
        ScreenHelpers::SetUp();
        useScreen(320, 568);
        window = ui::Window::create();
        tabs = ui::TabBarController::create();
        screen = ui::ViewController::create();
        // The helpers under test are handed a child screen, not the tab bar controller, so they
        // have to find the controller through it.
        tabs->setViewControllers({screen, ui::ViewController::create()});
        ui::setRootViewController(*window, tabs);
        window->makeKeyAndVisible();
        // Lets the window lay itself out before a test reads any heights.
        ui::testing::advance(0.1);
    }
    double contentHeight() { return tabs->contentView()->frame().size.height; }
};

TEST_F(TabBarScreens, HidingGivesTheContentTheBarsHeightOnceAndShowingTakesItBack) {
    const double full = tabs->view()->bounds().size.height;
    const double bar = tabs->tabBar()->frame().size.height;
    // The starting point for the rest: the content ends where the bar begins.
    ASSERT_EQ(contentHeight(), full - bar);

    q::hiddenTabbar(*screen);
    EXPECT_TRUE(tabs->tabBar()->isHidden());
    EXPECT_EQ(contentHeight(), full);
    // Hiding twice must not add the bar's height twice. With a view of 568 and a bar of 49, say,
    // the content goes from 519 to 568 and has to stay there, not grow to 617. The wait that
    // follows shows that a later layout does not undo it.
    q::hiddenTabbar(*screen);
    ui::testing::advance(0.1);
    EXPECT_EQ(contentHeight(), full);

    q::showTabbar(*screen);
    EXPECT_FALSE(tabs->tabBar()->isHidden());
    EXPECT_EQ(contentHeight(), full - bar);
    // The same holds the other way: a second show must not take the height off again.
    q::showTabbar(*screen);
    EXPECT_EQ(contentHeight(), full - bar);
}

TEST_F(TabBarScreens, NothingChangesWithoutAContentViewOrATabBarController) {
    // These controllers are in no tab bar controller, and the calls have to return without doing
    // anything.
    q::hiddenTabbar(*ui::ViewController::create());
    q::showTabbar(*ui::ViewController::create());

    tabs->contentView()->removeFromSuperview();
    q::hiddenTabbar(*screen);
    // Without a content view to resize the bar stays visible too, so the helper changes both or
    // neither.
    EXPECT_FALSE(tabs->tabBar()->isHidden());
}

// ---- weekdays ----

TEST_F(ScreenHelpers, WeekdaysInChinese) {
    // The device language is English here, yet the names come out in Chinese, so they are
    // translated and not just formatted for the locale.
    ns::Locale::setCurrentLocale(ns::Locale("en_US"));
    const char* expected[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    // Seven days in a row from a Monday, running over the end of a month.
    const char* dates[] = {"2015-09-28", "2015-09-29", "2015-09-30", "2015-10-01",
                           "2015-10-02", "2015-10-03", "2015-10-04"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(q::weekFromDate(dates[i]), expected[i]) << dates[i];
    // A month of 13 and a text that is no date give no value at all, not an empty name.
    EXPECT_EQ(q::weekFromDate("2015-13-01"), std::nullopt);
    EXPECT_EQ(q::weekFromDate("tomorrow"), std::nullopt);

    // Another language's name comes back as the device formats it.
    ns::Locale::setCurrentLocale(ns::Locale("de_DE"));
    EXPECT_EQ(q::weekFromDate("2015-10-01"), "Donnerstag");
    ns::Locale::setCurrentLocale(ns::Locale("zh_CN"));
    EXPECT_EQ(q::weekFromDate("2015-10-01"), "星期四");
}

// ---- small helpers ----

TEST_F(ScreenHelpers, SmallHelpers) {
    // A lookup that finds nothing returns null, so callers have to check before they use the
    // result.
    EXPECT_EQ(q::getFlightIncWithName("C"), nullptr);
    EXPECT_EQ(q::getFlightIncWithName(""), nullptr);
    EXPECT_EQ(q::imageName("no-such-picture", "png"), nullptr);
    // The argument is a tag and not an error's pcode. 10000 comes back unchanged, while 2, the
    // pcode that handleCommonError turns into tag 10000, gives 0 here.
    EXPECT_EQ(q::alertViewTag(10000), 10000);
    EXPECT_EQ(q::alertViewTag(2), 0);
    const std::string path = q::getPathFileWithFileName("a.txt");
    // The folder name is lower-case "documents", directly under the home directory.
    EXPECT_EQ(path, ns::pathByAppending(ns::pathByAppending(ns::homeDirectory(), "documents"), "a.txt"));
}

TEST_F(ScreenHelpers, CommonErrorShowsItsMessageTaggedForASessionError) {
    struct Case {
        ns::Value pcode;
        long tag;
    };
    // The pcode may arrive as a number or as text: 2 and "2" both give the tag 10000, and 1 gives
    // 0.
    for (const Case& c : {Case{ns::Value(2), 10000}, Case{ns::Value("2"), 10000}, Case{ns::Value(1), 0}}) {
        ns::Dictionary error;
        error.set("pmessage", ns::Value("登录已失效"));
        error.set("pcode", c.pcode);
        q::handleCommonError(ns::Value(error));
        auto shown = alerts();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0]->message(), "登录已失效");
        EXPECT_EQ(shown[0]->title(), "");
        EXPECT_EQ(shown[0]->buttonTitleAtIndex(0), "确定");
        EXPECT_EQ(shown[0]->tag(), c.tag);
        // The next round expects exactly one alert, so this one must not stay open.
        dismissAlerts();
    }
}

// ---- login ----

// Stands in for the login screen, which lives in a folder of its own.
class LoginStandIn : public ui::ViewController {
    ZEL_OBJECT(LoginStandIn, ui::ViewController)
};
ZEL_DEFINE_CLASS_NAMED(LoginStandIn, "JourneyLoginInViewController")

TEST_F(ScreenHelpers, AgainLoginPresentsTheLoginScreenByNameWhenThereIsOne) {
    auto window = ui::Window::create();
    auto screen = ui::ViewController::create();
    ui::setRootViewController(*window, screen);
    window->makeKeyAndVisible();
    ui::testing::advance(0.1);

    if (!ns::Class::named("JourneyLoginInViewController")) {
        q::againLogin(*screen);
        ui::testing::advance(1);
        EXPECT_EQ(screen->presentedViewController(), nullptr);
    }

    LoginStandIn::classObject();
    q::againLogin(*screen);
    // The screen is presented with a transition, which is given a second to finish before the
    // result is read.
    ui::testing::advance(1);
    const auto& login = screen->presentedViewController();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->className(), "JourneyLoginInViewController");
    EXPECT_EQ(login->modalTransitionStyle(), ui::ModalTransitionStyle::FlipHorizontal);
    EXPECT_EQ(login->modalPresentationStyle(), ui::ModalPresentationStyle::FullScreen);
    screen->dismissViewControllerAnimated(false);
}

// ---- logout ----

// A service that counts its sign-outs.
class CountingClient : public WeiboService {
    ZEL_OBJECT(CountingClient, WeiboService)
public:
    // Matches slot 0, where the test installs this client.
    int serviceType() const override { return 0; }
    std::shared_ptr<int> count = std::make_shared<int>(0);
    void logout() override { ++*count; }
};

// The screens' logout is the whole one: besides the user's keys and session,
// what the widget and the watch were handed of the account goes too.
TEST_F(ScreenHelpers, LogOutIsTheWholeLogout) {
    // Copies in every database named here before anything else, and stops the test at the first
    // one that fails.
    for (int type : {DbHelper::kCacheDB, DbHelper::kActivityDB, DbHelper::kMyJourneyDB, DbHelper::kNewMessageDB,
                     DbHelper::kPrimaryDB})
        ASSERT_TRUE(DbHelper().copyDatabase(type)) << "database " << type;
    const char* keys[] = {"tripamount", "triptotaltime", "triptotalmileage", "tripopenamount",
                          "ruserkey",   "ruserpwd",      "friends",          "FfpListData"};
    auto defaults = ns::UserDefaults::standardUserDefaults();
    for (const char* key : keys) defaults->setObject(ns::Value("x"), key);
    // The counterpart to the keys above: it has to survive, which shows that logging out removes
    // chosen keys and does not empty the defaults.
    defaults->setObject(ns::Value("kept"), "saveAirport");
    // The group is named before the first save, as the data handed to the widget and the watch
    // goes through this manager.
    ExtensionDataManager::setGroups("group.ZelvanePro");
    auto user = UserInfo::create();
    user->sid = "SID-10086";
    ASSERT_TRUE(LocalDataManager::saveUserInfoWithModel(user));
    ExtensionDataManager::saveSubFlightArray(ns::Value::array({ns::Value::dictionary({{"flightNo", "CA1501"}})}));
    // Saving the user has also handed the sid on, without a separate call. These two checks come
    // before the logout because the expectations after it would otherwise pass on data that was
    // never stored.
    ASSERT_EQ(ExtensionDataManager::getIphoneSID(), "SID-10086");
    ASSERT_EQ(ExtensionDataManager::getSubFlightArray().count(), 1u);
    qorinReq::getQorinReq()->setRsid("session-1");
    auto client = CountingClient::create();
    WeiboServiceManager::setServiceForTesting(0, client);

    q::logOutSystem();
    for (const char* key : keys) EXPECT_FALSE(defaults->objectForKey(key).exists()) << key;
    EXPECT_EQ(defaults->objectForKey("saveAirport").stringValue(), "kept");
    EXPECT_FALSE(ZelCache::sharedCache()->objectForKey(ZelCache::kUserInfo).exists());
    // The session id is judged by whether it still counts as an identifier, so the test does not
    // fix what value a cleared one has.
    EXPECT_FALSE(LocalDataManager::isIdentifierPresent(qorinReq::getQorinReq()->rsid()));
    EXPECT_EQ(ExtensionDataManager::getIphoneSID(), std::nullopt);
    EXPECT_EQ(ExtensionDataManager::getSubFlightArray().count(), 0u);
    EXPECT_EQ(*client->count, 1);

    // With nothing to remove the session still goes.
    qorinReq::getQorinReq()->setRsid("session-2");
    q::logOutSystem();
    EXPECT_EQ(defaults->objectForKey("saveAirport").stringValue(), "kept");
    EXPECT_FALSE(LocalDataManager::isIdentifierPresent(qorinReq::getQorinReq()->rsid()));
    EXPECT_EQ(*client->count, 2);
}

}  // namespace screen_helpers_test

// The macro stands outside the namespace, so the class is given with its full name; the runtime
// name is a separate, flat one.
ZEL_DEFINE_CLASS_NAMED(screen_helpers_test::CountingClient, "ScreenHelpersCountingClient")
