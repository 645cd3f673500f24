/*
 * Runs single screens of the shell against a window and a navigation stack and checks what a user
 * would find there: rows, switches, alerts and the stored traveller. A test first prepares the
 * state (back end, login, reply files), then pushes the screen through the fixture, then calls the
 * screen's own handlers in place of touches. Results that depend on a server answer are waited for
 * on the main run loop, the others by advancing time a fixed step. The back end, the stored user
 * and the alerts are shared beyond one screen, so each test's teardown waits for running calls and
 * closes alerts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ShellBackend.h"
#include "app/AppClasses.h"
#include "app/profile/UserInfo.h"
#include "app/services/ZelUtil.h"
#include "app/shell/AboutViewController.h"
#include "app/shell/AttendWeiXinViewController.h"
#include "app/shell/GetmoreViewController.h"
#include "app/shell/NotificationController.h"
#include "app/shell/SettingsViewController.h"
#include "app/shell/UIMotionWindow.h"
#include "app/storage/LocalDataManager.h"
#include "app/widgets/URLImageCache.h"
#include "ns/DarwinNotificationCenter.h"
#include "ns/FileManager.h"
#include "ns/Settings.h"
#include "ui/AlertView.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/SavedPhotosAlbum.h"
#include "ui/Switch.h"
#include "ui/Testing.h"
#include "ui/TestingControllers.h"
#include "ui/Window.h"

namespace shell_pages_test {

using ui::testing::advance;

// Holds the window and the navigation stack for the length of a test. A test that needs the server
// calls useBackend itself, and one that needs a traveller calls logIn; both come before show,
// because a screen may read the login or send a call as soon as it appears.
class PagesTest : public ::testing::Test {
protected:
    // The screen size is set before the window is created, so code that reads it while the window
    // is made already gets 320 by 568.
    void SetUp() override {
        appRegisterClasses();
        screenWidth(320);
        window = UIMotionWindow::create();
        window->makeKeyAndVisible();
    }
    // The order matters: running calls end first, while the test's own replies are still in place,
    // and an alert raised by such a late answer is then still there to be closed by the loop.
    void TearDown() override {
        shell_backend::finishRunningCalls();
        shell_backend::restoreReplies();
        for (const auto& a : ui::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(0, false);
        window->setHidden(true);
    }
    // Chooses the height to go with the width: 320 gives 568, and any other width gives 667, so
    // 375 means 375 by 667.
    static void screenWidth(double w) {
        ns::Settings::shared()->setOverride("screen.width", ns::Value(w));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(w == 320 ? 568 : 667));
    }
    // Stores a traveller directly, without the login screen, so no login callback reaches a screen
    // that is already open. ASSERT_TRUE returns from this helper only; after a failure the calling
    // test still goes on.
    static void logIn() {
        auto user = UserInfo::create();
        user->sid = "SID-SHELL-1";
        user->uid = "10086";
        user->userName = std::string("旅客小周");
        ASSERT_TRUE(LocalDataManager::saveUserInfoWithModel(user));
        ASSERT_TRUE(ZelUtil::checkUserLogin());
    }
    // The screen pushed over a root screen, loaded and shown.
    template <class T>
    std::shared_ptr<T> show(std::shared_ptr<T> screen) {
        // Each call builds a new stack and makes it the window's root, so a second show in one
        // test replaces the first screen. The plain controller underneath gives the tested screen
        // something to pop back to.
        nav = ui::NavigationController::createWithRootViewController(ui::ViewController::create());
        ui::setRootViewController(*window, nav);
        advance(0.1);
        nav->pushViewController(screen, false);
        advance(0.5);
        return screen;
    }
    // The result is taken before the extra half second, so it says that the condition held once,
    // not that it still does. The extra time lets an alert or a transition finish before the test
    // answers or inspects it.
    bool until(const std::function<bool()>& p) {
        const bool ok = shell_backend::runUntil(p);
        advance(0.5);
        return ok;
    }

    ui::WindowPtr window;
    ui::NavigationControllerPtr nav;
};

// ---- settings ----

TEST_F(PagesTest, SettingsShowTwoRowsAndTheLoginButtonToGuestsAndEightRowsToUsers) {
    ASSERT_TRUE(shell_backend::useBackend());
    auto guest = show(SettingsViewController::create());
    EXPECT_EQ(guest->rows(), (std::vector<std::vector<std::string>>{{"我要评分", "关于"}}));
    ASSERT_TRUE(guest->loginButton());
    EXPECT_EQ(guest->loginButton()->titleForState(ui::ControlStateNormal), std::optional<std::string>("登  录"));
    // A login from this screen: the full set without leaving it.
    logIn();
    // logIn only wrote the stored user, so the screen has to be told by hand, as the login page
    // would tell it.
    guest->loginDidSuccess(0);
    // The button of a screen opened by a guest stays in place and is hidden. A screen opened by a
    // logged-in user has no button at all, which is why the check on member below asks for a null
    // pointer instead.
    EXPECT_TRUE(guest->loginButton()->isHidden());
    EXPECT_EQ(guest->rows().size(), 3u);

    auto member = show(SettingsViewController::create());
    EXPECT_FALSE(member->loginButton());
    ASSERT_EQ(member->rows().size(), 3u);
    // The eight rows are counted across the three sections, so moving a row from one section to
    // another would not fail here; the last section is checked by itself.
    EXPECT_EQ(member->rows()[0].size() + member->rows()[1].size() + member->rows()[2].size(), 8u);
    EXPECT_EQ(member->rows()[2], std::vector<std::string>{"退出登录"});
    EXPECT_DOUBLE_EQ(*member->tableViewHeightForRowAtIndexPath(*member->tableView(), {0, 0}), 44);
}

TEST_F(PagesTest, LogoutAsksThenTellsTheWatchAndLogsOut) {
    ASSERT_TRUE(shell_backend::useBackend());
    logIn();
    auto settings = show(SettingsViewController::create());
    int heard = 0;
    // The observer captures heard by reference, so it has to be removed before the test returns.
    auto token = ns::DarwinNotificationCenter::defaultCenter()->addObserver(LocalDataManager::kLogoutWatchNotification,
                                                                            [&](std::string_view) { ++heard; });
    settings->selectRowTitled("退出登录");
    EXPECT_EQ(ui::testing::visibleAlertTitle(), "退出登录");
    EXPECT_EQ(ui::testing::visibleAlertMessage(), "亲，您确定要退出么？");
    // The refusing branch comes first because it must leave the login untouched for the second
    // round. The short wait gives a wrongly posted notification time to arrive before heard is
    // compared with 0.
    ASSERT_TRUE(ui::testing::answerAlert("取消"));
    advance(0.3);
    EXPECT_TRUE(ZelUtil::checkUserLogin());
    EXPECT_EQ(heard, 0);

    settings->selectRowTitled("退出登录");
    ASSERT_TRUE(ui::testing::answerAlert("确定"));
    // The login is expected to be gone as soon as the alert is answered, while the notification to
    // the watch may arrive later and is waited for.
    EXPECT_FALSE(ZelUtil::checkUserLogin());
    EXPECT_TRUE(until([&] { return heard == 1; }));
    ns::DarwinNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(PagesTest, ClearingTheCacheRemovesTheDiskFilesToo) {
    auto cache = URLImageCache::sharedImageCache();
    // Three bytes are enough, as the cache is asked about stored data and not about a decoded
    // picture. The file's presence is asserted first, since its absence after clearing would
    // otherwise prove nothing.
    cache->storeData(ns::Data{1, 2, 3}, "http://127.0.0.1/a.png");
    const std::string file = URLImageCache::diskPathForKey("http://127.0.0.1/a.png");
    ASSERT_TRUE(ns::FileManager::defaultManager()->fileExistsAtPath(file));
    auto settings = show(SettingsViewController::create());
    settings->clearCache();
    EXPECT_FALSE(ns::FileManager::defaultManager()->fileExistsAtPath(file));
    // Looks past the disk: the cache itself must no longer answer for the address, so a copy left
    // in memory would fail here.
    EXPECT_FALSE(cache->hasDataForURL("http://127.0.0.1/a.png"));
    EXPECT_EQ(ui::testing::visibleAlertTitle(), "提示");
    EXPECT_EQ(ui::testing::visibleAlertMessage(), "成功清除缓存");
}

// ---- about and more ----

TEST_F(PagesTest, TheAboutPageScalesItsDesignByTheScreenWidth) {
    // The design is 375 points wide, so on this 320-point screen lengths shrink by 320/375, about
    // 0.8533. The logo's expected frame is 139, 73, 97 and 113 design points: 139 x 0.8533 gives
    // 118.61, and 113 x 0.8533 gives 96.43.
    auto about = show(AboutViewController::create());
    auto logo = ui::testing::findViewsOfClass("UIImageView", about->view().get());
    ASSERT_FALSE(logo.empty());
    const cg::Rect f = logo[0]->frame();
    EXPECT_NEAR(f.origin.x, 118.61, 0.01);
    EXPECT_NEAR(f.origin.y, 62.29, 0.01);
    EXPECT_NEAR(f.size.width, 82.77, 0.01);
    EXPECT_NEAR(f.size.height, 96.43, 0.01);
    auto version = std::dynamic_pointer_cast<ui::Label>(ui::testing::findViewWithText("版本号：", about->view().get()));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->font()->pointSize(), 11);
    const cg::Rect right = about->licenseButton()->frame();
    // The licence button is placed from the right edge, so the gap is what scales: 64 design
    // points become about 54.61.
    EXPECT_NEAR(320 - (right.origin.x + right.size.width), 64 * 320.0 / 375, 0.01);
    EXPECT_EQ(AboutViewController::statementAddress("/web/license.html"), "http://127.0.0.1:8600/web/license.html");
}

TEST_F(PagesTest, TheDutyFreeRowNeedsTheFlagOneAndAnAddress) {
    struct Case {
        ns::Value data;
        bool offered;
    };
    // The flag counts as a number or as text, 1 or "1", but another non-zero value such as 2 does
    // not. A set flag with an empty address gives no row either, as the row would have nowhere to
    // lead.
    const std::vector<Case> cases = {
        {ns::Value::dictionary({{"hasfreeTax", 1}, {"freeTaxUrl", "https://www.zelvane.com/shop"}}), true},
        {ns::Value::dictionary({{"hasfreeTax", "1"}, {"freeTaxUrl", "https://www.zelvane.com/shop"}}), true},
        {ns::Value::dictionary({{"hasfreeTax", 1}, {"freeTaxUrl", ""}}), false},
        {ns::Value::dictionary({{"hasfreeTax", 2}, {"freeTaxUrl", "https://www.zelvane.com/shop"}}), false},
        {ns::Value::dictionary({}), false},
    };
    // Each case gets a new controller with its data set before it is shown, so no row is left from
    // the case before. The page has one row of its own, and the duty-free row makes it two.
    for (const auto& c : cases) {
        auto more = GetmoreViewController::create();
        more->setData(c.data);
        show(more);
        EXPECT_EQ(more->titles().size(), c.offered ? 2u : 1u) << ns::Value(c.data).stringValue();
    }
}

// ---- message settings and the reminder level ----

TEST_F(PagesTest, ASwitchSavedGoesOnAndARefusedOrUnsentSaveTurnsItBack) {
    ASSERT_TRUE(shell_backend::useBackend());
    logIn();
    auto screen = show(NotificationController::create());
    // The server's settings came in: night notices on (do-not-disturb off), level 2.
    ASSERT_TRUE(until([&] { return screen->notificationType() == 2; }));
    ASSERT_TRUE(screen->sendAtNightSwitch());
    // This switch means do-not-disturb, so it is the reverse of the stored field: switch off goes
    // with night notices on, and switching it on below stores ifSendAtNight as 0.
    EXPECT_FALSE(screen->sendAtNightSwitch()->isOn());
    EXPECT_TRUE(screen->messageSwitch()->isOn());

    // Setting the switch in code does not stand for a user's touch by itself, so switchAction is
    // called after it to start the save.
    screen->sendAtNightSwitch()->setOn(true, false);
    screen->switchAction();
    EXPECT_TRUE(until([] { return ui::testing::visibleAlertMessage() == "保存成功"; }));
    EXPECT_EQ(LocalDataManager::getActiveUser()->ifSendAtNight, 0);
    ASSERT_TRUE(ui::testing::answerAlert("确定"));

    // Declined, or answered with the code and no data: said so, and turned back.
    for (const char* reply : {R"({"presp":{"perrcode":0,"perrmsg":"","pdata":{"status":0}}})",
                              R"({"presp":{"perrcode":0,"perrmsg":""}})"}) {
        // Both replies carry perrcode 0, so a zero code alone must not count as saved: the first
        // has status 0 and the second has no pdata. Both switches must then show the last saved
        // state, which is on for both.
        shell_backend::setReply("API_MSGCUSTOMMODIFY", reply);
        screen->messageSwitch()->setOn(false, false);
        screen->switchAction();
        EXPECT_TRUE(until([] { return ui::testing::visibleAlertMessage() == "保存失败"; })) << reply;
        EXPECT_TRUE(screen->messageSwitch()->isOn());
        EXPECT_TRUE(screen->sendAtNightSwitch()->isOn());
        ASSERT_TRUE(ui::testing::answerAlert("确定"));
    }

    // Not sent at all: the back end is gone from this address.
    ns::Settings::shared()->setOverride("api.baseURL", "http://127.0.0.1:9/zelvane");
    // With no server to answer, the screen has to undo the flip on its own. The wait ends when the
    // switch is on again, that is, back at the value saved earlier in this test.
    screen->sendAtNightSwitch()->setOn(false, false);
    screen->switchAction();
    EXPECT_TRUE(until([&] { return screen->sendAtNightSwitch()->isOn(); }));
}

TEST_F(PagesTest, TheReminderLevelMovesItsMarkOnlyWhenSaved) {
    ASSERT_TRUE(shell_backend::useBackend());
    logIn();
    auto level = ZelNotificationTypeViewController::create();
    level->setIsSendAtNight(1);
    show(level);
    EXPECT_EQ(level->markedRow(), 3);
    // Rows count from 0 and levels from 1, so row 1 is level 2, the value expected in noticeLevel.
    // The mark moves from row 3 only after the server's answer.
    level->tableViewDidSelectRowAtIndexPath(*level->contentTableView(), {0, 1});
    EXPECT_TRUE(until([] { return ui::testing::visibleAlertMessage() == "保存成功"; }));
    EXPECT_EQ(level->markedRow(), 1);
    EXPECT_EQ(LocalDataManager::getActiveUser()->noticeLevel, 2);
    // Closing the alert pops the screen.
    ASSERT_TRUE(ui::testing::answerAlert("确定"));
    advance(0.5);
    // The top controller is the first one of the stack again, so the reminder screen is gone and
    // not merely covered.
    EXPECT_EQ(nav->topViewController(), nav->viewControllers().front());

    // The sample back end refuses level 1, saying why: the mark and the choice stay on level 2.
    nav->pushViewController(level, false);
    advance(0.5);
    level->tableViewDidSelectRowAtIndexPath(*level->contentTableView(), {0, 0});
    EXPECT_TRUE(until([] { return ui::testing::visibleAlertMessage() == "提醒设置保存失败"; }));
    EXPECT_EQ(level->markedRow(), 1);
    EXPECT_EQ(level->selectRow(), 1);
    // The code without data is no save either, and is said to be none.
    ASSERT_TRUE(ui::testing::answerAlert("确定"));
    shell_backend::setReply("API_MSGCUSTOMMODIFY", R"({"presp":{"perrcode":0,"perrmsg":""}})");
    level->tableViewDidSelectRowAtIndexPath(*level->contentTableView(), {0, 2});
    // An answer without data brings no reason of its own, so the general failure text appears
    // instead of the server's sentence seen above.
    EXPECT_TRUE(until([] { return ui::testing::visibleAlertMessage() == "保存失败"; }));
    EXPECT_EQ(level->markedRow(), 1);
    EXPECT_EQ(level->selectRow(), 1);
}

TEST_F(PagesTest, TheReminderLevelOpenedWithoutInputKeepsTheTravellersNightChoice) {
    ASSERT_TRUE(shell_backend::useBackend());
    logIn();
    auto user = LocalDataManager::getActiveUser();
    // The choice is written to the user's file before the screen is created, so it can only come
    // from the stored traveller; the test passes no input to the screen.
    user->ifSendAtNight = 0;  // do not disturb at night
    user->saveToFile();
    // The server refuses a save that would turn night notices on.
    shell_backend::setReply("API_MSGCUSTOMMODIFY", R"({"cases": [
        {"when": {"rparams.isSendAtNight": "1"}, "reply": {"presp": {"perrcode": 3009, "perrmsg": ""}}},
        {"reply": {"presp": {"perrcode": 0, "perrmsg": "", "pdata": {"status": 1}}}}]})");
    // As a push or a message record opens it: by its page, with no input.
    auto level = show(ZelNotificationTypeViewController::create());
    level->tableViewDidSelectRowAtIndexPath(*level->contentTableView(), {0, 1});
    EXPECT_TRUE(until([] { return ui::testing::visibleAlertMessage() == "保存成功"; }))
        << ui::testing::visibleAlertMessage();
}

// Every label under root shows its whole text: it fits the label's width on
// one line, or its lines fit the label's height.
void expectWholeTexts(const ui::View& root) {
    for (const auto& v : root.subviews()) {
        if (auto label = std::dynamic_pointer_cast<ui::Label>(v); label && !label->text().empty()) {
            const cg::Size box = label->frame().size;
            // A width of 1e6 stands for no limit, so this measures the text on one line. Half a
            // point is allowed for rounding: a text of 100.4 points passes in a label of 100.
            const bool oneLine = label->sizeThatFits({1e6, 1e6}).width <= box.width + 0.5;
            // A label limited to one line cannot pass by height, because its text would be cut
            // however tall the box is.
            const bool lines = label->numberOfLines() != 1 && label->sizeThatFits({box.width, 1e6}).height <= box.height + 0.5;
            EXPECT_TRUE(oneLine || lines) << label->text();
        }
        // Descends into every subview, labels included, so a text deep inside a table cell is
        // checked as well. Hidden views are not skipped.
        expectWholeTexts(*v);
    }
}

TEST_F(PagesTest, TheFollowPageAndTheReminderLevelsShowTheirWholeTexts) {
    // Uses the fixture's 320-point width, where a line has less room than on the 375-point design.
    auto page = show(AttendWeiXinViewController::create());
    expectWholeTexts(*page->view());
    auto level = show(ZelNotificationTypeViewController::create());
    expectWholeTexts(*level->view());
}

// ---- the follow page and the album ----

TEST_F(PagesTest, TheCodeIsSavedToTheAlbumBeforeTheAlertAndARefusalIsShown) {
    auto page = show(AttendWeiXinViewController::create());
    page->saveCodePhoto();
    // The save reports back later, so no alert may be up right after the call; once it is up, the
    // file must already exist.
    EXPECT_FALSE(ui::testing::isAlertShowing());
    advance(0.3);
    EXPECT_EQ(ui::testing::visibleAlertMessage(), "二维码图片已成功保存到相册");
    // The number in the name counts the album's pictures, so this expects an album that was empty
    // when the test began.
    const std::string first = ui::SavedPhotosAlbum::albumFolder() + "/IMG_0001.PNG";
    ASSERT_TRUE(ns::FileManager::defaultManager()->fileExistsAtPath(first));
    auto saved = ui::Image::imageWithContentsOfFile(first);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size().width, 158);
    ASSERT_TRUE(ui::testing::answerAlert("确定"));

    // The refusal comes after a successful save, so a picture written in spite of it would be the
    // second one, and the check for IMG_0002 would find it.
    ui::SavedPhotosAlbum::setAuthorizationStatus(ui::PhotoAuthorizationStatus::Denied);
    page->saveCodePhoto();
    advance(0.3);
    EXPECT_NE(ui::testing::visibleAlertMessage().find("无法访问相册"), std::string::npos);
    EXPECT_FALSE(
        ns::FileManager::defaultManager()->fileExistsAtPath(ui::SavedPhotosAlbum::albumFolder() + "/IMG_0002.PNG"));
}

}  // namespace shell_pages_test
