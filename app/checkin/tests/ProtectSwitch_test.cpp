// The strict trip protection switch: read, the authentication rule, and
// only what the server confirmed stays on the switch.

#include <gtest/gtest.h>

#include "CheckinTestSupport.h"
#include "app/checkin/ScheduleLockController.h"
#include "app/shell/NotificationController.h"
#include "app/uifoundation/CustomAlertView.h"

namespace checkin_protect_switch_test {

// Drives the protection switch through the first cell of its table, with the session id given to
// logIn deciding how the requests are answered. Opening the screen sends the read (254), and
// turning the switch on as an authenticated user, or off as anyone, sends the update (255). The
// tests then compare what was sent with what the controller, the row and the footer show. The
// login has to come before openSwitch, because the read goes out as soon as the screen is pushed.
class ProtectSwitchTest : public checkin_testing::CheckinTest {
protected:
    std::shared_ptr<ScheduleLockController> openSwitch() {
        auto s = ScheduleLockController::create();
        push(s);
        return s;
    }
    // The cell is fetched from the table at each call, so a check made after a turn reads the row
    // as it stands then. The result is null if the cell has another class.
    static std::shared_ptr<NotificationPlainTableViewCell> row(ScheduleLockController& s) {
        return std::dynamic_pointer_cast<NotificationPlainTableViewCell>(s.innerTableView()->cellForRowAtIndexPath({0, 0}));
    }
    // The person turns the switch, as the row hears it.
    void turn(ScheduleLockController& s, bool on) {
        auto cell = row(s);
        // A fatal assertion here leaves only turn, not the calling test, so the caller's own
        // checks still run after it.
        ASSERT_TRUE(cell);
        // Setting the value and sending the event are two steps: the row learns of the turn only
        // through the value-changed event.
        cell->switchView()->setOn(on, false);
        cell->switchView()->sendActionsForControlEvents(ui::ControlEventValueChanged);
        settle();
    }
};

TEST_F(ProtectSwitchTest, TheSwitchKeepsOnlyWhatTheServerConfirmed) {
    struct Case {
        const char* session;
        bool on;
        size_t updates;
        long shown;
        const char* status;
    } cases[] = {
        {"SID10087", true, 0, 0, "当前为关闭状态"},           // not authenticated: flips back, nothing sent
        {"SIDPROTECTOK", true, 1, 1, "当前为开启状态"},       // accepted
        {"SIDPROTECTREFUSED", true, 1, 0, "当前为关闭状态"},  // refused ("status" 1)
        {"SIDPROTECTERROR", true, 1, 0, "当前为关闭状态"},    // an error reply without "status"
    };
    for (const auto& c : cases) {
        logIn(c.session);
        // The counters run on through all four cases, so each case is measured against the numbers
        // taken just before its screen opens.
        const size_t reads = count(254), updates = count(255);
        auto s = openSwitch();
        ASSERT_EQ(count(254), reads + 1);
        turn(*s, c.on);
        EXPECT_EQ(count(255), updates + c.updates) << c.session;
        EXPECT_EQ(s->isProtected(), c.shown) << c.session;
        EXPECT_EQ(row(*s)->segmentStatus(), c.shown == 1) << c.session;
        EXPECT_EQ(s->footerTexts()[0], c.status) << c.session;
        if (c.updates == 0) {
            EXPECT_EQ(takeAlert(), "非认证用户不支持开启行程严格保护,请进行身份认证。");
        } else {
            // The refused and the failed case also asked for 1. The request carries the wish,
            // while the screen keeps the confirmed 0.
            EXPECT_EQ(sent(255).back(), ns::Value::dictionary({{"isProtected", 1}}));
        }
        if (c.shown == 1) shot("protect-switch-on");
        dismissAlerts();
        nav->popToRootViewControllerAnimated(false);
        ui::testing::advance(0.5);
    }
}

TEST_F(ProtectSwitchTest, ARefusedReadIsAFailedReadAndLeaves) {
    logIn("SIDPROTECTREADREFUSED");
    auto settings = ui::ViewController::create();
    push(settings);
    auto s = openSwitch();
    ASSERT_EQ(count(254), 1u);
    EXPECT_EQ(CustomAlertView::getInstance()->messageLabel()->text(), "网络请求失败！");
    // The settings page is pushed first so that leaving the switch ends on a known page that is
    // not the root.
    EXPECT_EQ(top(), settings);
    EXPECT_EQ(s->isProtected(), 0);
}

TEST_F(ProtectSwitchTest, TurningOffNeedsNoAuthentication) {
    logIn("SID10087");
    auto s = openSwitch();
    EXPECT_EQ(s->isAuthen(), 0);
    // This is the session whose attempt to turn on was stopped before any request; turning off
    // goes through with isAuthen still 0.
    turn(*s, false);
    ASSERT_EQ(count(255), 1u);
    EXPECT_EQ(sent(255)[0], ns::Value::dictionary({{"isProtected", 0}}));
    EXPECT_EQ(s->footerTexts()[1], "1. 如果经常由别人帮您办理值机，建议保持关闭状态");
}

}  // namespace checkin_protect_switch_test
