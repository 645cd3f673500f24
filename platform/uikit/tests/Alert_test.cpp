/*
 * Checks how alerts and action sheets number their buttons, report to their delegate and leave the
 * screen. A recorder implements both delegate interfaces and writes the callbacks as strings into
 * one log, so a single comparison covers which calls came, their order and their indices. The
 * tests answer through the ui::testing helpers, by button title or by a tap at a point, and clear
 * the log between two dialogs in the same test.
 */
#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Testing.h"
#include "ui/TestingControllers.h"

namespace uikit_alert_test {

// The clicked entries include the title looked up by index, so a right index with the wrong button
// still fails the comparison.
struct Recorder : ui::AlertViewDelegate, ui::ActionSheetDelegate {
    std::vector<std::string> log;
    void alertViewClickedButtonAtIndex(ui::AlertView& a, long i) override {
        log.push_back("clicked " + std::to_string(i) + " " + a.buttonTitleAtIndex(i));
    }
    void alertViewWillDismissWithButtonIndex(ui::AlertView&, long i) override {
        log.push_back("willDismiss " + std::to_string(i));
    }
    void alertViewDidDismissWithButtonIndex(ui::AlertView&, long i) override {
        log.push_back("didDismiss " + std::to_string(i));
    }
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& s, long i) override {
        log.push_back("sheet clicked " + std::to_string(i) + " " + s.buttonTitleAtIndex(i));
    }
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, long i) override {
        log.push_back("sheet didDismiss " + std::to_string(i));
    }
};

struct AlertFixture : ::testing::Test {
    ui::WindowPtr window = uikit_test::keyWindow();
    std::shared_ptr<Recorder> delegate = std::make_shared<Recorder>();
};

TEST_F(AlertFixture, TappedButtonReportsItsIndexAndTheAlertLivesWhileShown) {
    std::weak_ptr<ui::AlertView> weak;
    {
        auto alert = ui::AlertView::createWithTitle("提示", "确定要退出登录吗？", delegate, "取消", {"确定"});
        // The cancel button takes 0 and the listed title 1, so a button added later gets 2. An
        // index past the end, such as 5 below, gives an empty title.
        EXPECT_EQ(alert->addButtonWithTitle("稍后"), 2);
        EXPECT_EQ(alert->numberOfButtons(), 3);
        EXPECT_EQ(alert->cancelButtonIndex(), 0);
        EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
        EXPECT_EQ(alert->buttonTitleAtIndex(5), "");
        alert->setTag(7);
        alert->show();
        weak = alert;
    }
    // The local pointer went out of scope above, so only the act of showing can be keeping the
    // alert alive. Once it is answered, the weak pointer must expire and the key state return to
    // the fixture's window.
    ASSERT_FALSE(weak.expired());
    EXPECT_TRUE(weak.lock()->alertWindow()->isKeyWindow());
    EXPECT_EQ(ui::testing::visibleAlertTitle(), "提示");
    // An unknown title answers nothing and leaves the alert up, which is why the next call can
    // still succeed.
    EXPECT_FALSE(ui::testing::answerAlert("没有"));
    EXPECT_TRUE(ui::testing::answerAlert("确定"));
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"clicked 1 确定", "willDismiss 1", "didDismiss 1"}));
    EXPECT_FALSE(ui::testing::isAlertShowing());
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_TRUE(weak.expired());
}

TEST_F(AlertFixture, CancelIsIndexZeroAndProgrammaticDismissSkipsTheClick) {
    auto alert = ui::AlertView::createWithTitle("", "网络不给力", delegate, "知道了");
    alert->show();
    EXPECT_TRUE(ui::testing::answerAlert("知道了"));
    EXPECT_EQ(delegate->log.front(), "clicked 0 知道了");
    delegate->log.clear();
    // Without a cancel title the cancel index is -1 and the other buttons start at 0, so index 1
    // is the second of the two.
    auto other = ui::AlertView::createWithTitle("A", "", delegate, std::nullopt, {"一", "二"});
    EXPECT_EQ(other->cancelButtonIndex(), -1);
    other->show();
    // Dismissing from code logs both dismiss calls but no click, unlike a tapped button.
    other->dismissWithClickedButtonIndex(1, false);
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"willDismiss 1", "didDismiss 1"}));
}

TEST_F(AlertFixture, TextInputStylesGiveTheirFields) {
    auto alert = ui::AlertView::createWithTitle("登录", "", delegate, "取消", {"登录"});
    EXPECT_FALSE(alert->textFieldAtIndex(0));
    alert->setAlertViewStyle(ui::AlertViewStyle::LoginAndPasswordInput);
    ASSERT_TRUE(alert->textFieldAtIndex(1));
    EXPECT_TRUE(alert->textFieldAtIndex(1)->isSecureTextEntry());
    EXPECT_FALSE(alert->textFieldAtIndex(0)->isSecureTextEntry());
    EXPECT_FALSE(alert->textFieldAtIndex(2));
    // Changing the style replaces the set of fields: the login style has indices 0 and 1, the
    // plain one only 0.
    alert->setAlertViewStyle(ui::AlertViewStyle::PlainTextInput);
    EXPECT_TRUE(alert->textFieldAtIndex(0));
    EXPECT_FALSE(alert->textFieldAtIndex(1));
}

TEST_F(AlertFixture, ActionSheetIndicesAndTapsOutsideCancel) {
    auto sheet = ui::ActionSheet::createWithTitle("分享到", delegate, "取消", "删除", {"微信", "微博"});
    // A sheet counts from the destructive button at 0, through the others at 1 and 2, to cancel at
    // 3. In an alert, cancel comes first instead.
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    sheet->setTag(3);
    sheet->showInView(window.get());
    EXPECT_TRUE(ui::testing::answerActionSheet("微博"));
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"sheet clicked 2 微博", "sheet didDismiss 2"}));
    EXPECT_FALSE(ui::testing::isActionSheetShowing());

    delegate->log.clear();
    // The same sheet can be shown again after its dismissal.
    sheet->showInView(window.get());
    // The point lies outside the sheet, yet the tap is reported as a click on cancel, index 3, and
    // not as a silent dismissal.
    ui::testing::tapAt({160, 40});
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"sheet clicked 3 取消", "sheet didDismiss 3"}));
}

}  // namespace uikit_alert_test
