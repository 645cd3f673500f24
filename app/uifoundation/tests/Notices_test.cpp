/*
 * Runs the shared CustomAlertView through its life and checks its size, its contrast, its timing
 * and the window it hangs on. The timed tests move the clock with ui::testing::advance, so each
 * checkpoint is the sum of the advances since show(). A notice fades in, is fully opaque at 1.5 s
 * and 1.9 s, is fading at 2.5 s and leaves its superview at about 3 s. As getInstance() hands out
 * a shared object, several tests show it repeatedly to see that nothing of the earlier showing
 * lingers.
 */
#include <gtest/gtest.h>

#include <string>

#include "NoticesTestSupport.h"
#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "ui/Application.h"
#include "ui/Testing.h"
#include "ui/TestingControllers.h"

namespace notices_test {

using notices_testing::shownOpacity;

// The instance is fetched on each call and not kept, so the helpers stay right after
// releaseInstance().
struct Notice : notices_testing::NoticesTest {
    std::shared_ptr<CustomAlertView> notice() { return CustomAlertView::getInstance(); }
    std::string text() { return notice()->messageLabel()->text(); }
};

TEST_F(Notice, FollowsTheScreenSize) {
    struct Case {
        double w, h;
        cg::Rect frame;
        double fontSize;
    };
    // The layout scales with the width from a base of 320: 375 / 320 = 1.171875, so x = 84 becomes
    // 98.4375 and the width 158 becomes 185.15625. The font size is a whole number, 16 rather than
    // 14 * 1.171875 = 16.40625. The last case has another height but the base frame, so height
    // plays no part.
    for (const Case& c :
         {Case{320, 568, {84, 138, 158, 60}, 14}, Case{375, 667, {98.4375, 161.71875, 185.15625, 70.3125}, 16},
          Case{320, 480, {84, 138, 158, 60}, 14}}) {
        // The old instance has to go before the screen changes, so that the next getInstance() is
        // laid out for this case's size.
        CustomAlertView::releaseInstance();
        app_testing::ScreenHelpers::useScreen(c.w, c.h);
        auto n = notice();
        EXPECT_EQ(n->frame(), c.frame) << c.w << "x" << c.h;
        EXPECT_EQ(n->messageLabel()->font()->pointSize(), c.fontSize) << c.w << "x" << c.h;
    }
}

// Over the airport board's dark grey the panel keeps a light edge, so the
// notice stands out from the board; its middle stays dark behind the text.
TEST_F(Notice, StandsOutOverADarkScreen) {
    window->setBackgroundColor(ui::Color::fromRGB(0x333333));
    notice()->show("数据获取失败");
    ui::testing::advance(1.5);
    auto shot = ui::testing::renderImage(*window);
    ASSERT_TRUE(shot && shot->CGImage());
    const auto& px = *shot->CGImage();
    const double scale = shot->scale();
    const cg::Rect f = notice()->frame();
    // Turns a position in points into a pixel and averages its three channels. At a scale of 2, x
    // = 84.25 gives 168.5, which the cast cuts to column 168.
    auto grey = [&](double x, double y) {
        const auto p = px.pixelAt(std::size_t(x * scale), std::size_t(y * scale));
        return (p.r + p.g + p.b) / 3;
    };
    // Ten points left of the panel is plain background, 0x33 or 51 per channel, so the edge has to
    // be brighter than 51 + 64 = 115. A quarter point inside the frame hits that edge, while 4
    // points in is already past it.
    const int board = grey(f.minX() - 10, f.midY());
    EXPECT_GT(grey(f.minX() + 0.25, f.midY()), board + 64);
    EXPECT_LT(grey(f.minX() + 4, f.midY()), board);
    // The notice is shared with the following tests, so it is taken down here and not left to run
    // out its time.
    notice()->hideAlert();
}

TEST_F(Notice, FadesInHoldsAndFadesOutOnTheClock) {
    notice()->show("网络好像不是很给力^-^");
    ASSERT_EQ(notice()->superview(), window.get());
    EXPECT_EQ(text(), "网络好像不是很给力^-^");

    ui::testing::advance(0.5);
    const double fadingIn = shownOpacity(*notice());
    EXPECT_GT(fadingIn, 0);
    EXPECT_LT(fadingIn, 1);
    ui::testing::advance(1.0);  // 1.5 s
    EXPECT_DOUBLE_EQ(shownOpacity(*notice()), 1);
    ui::testing::advance(0.4);  // 1.9 s
    EXPECT_DOUBLE_EQ(shownOpacity(*notice()), 1);
    ui::testing::advance(0.6);  // 2.5 s
    const double fadingOut = shownOpacity(*notice());
    EXPECT_GT(fadingOut, 0);
    EXPECT_LT(fadingOut, 1);
    // The checks at 2.95 s and 3.05 s bracket the removal: the view stays attached while it fades
    // and is detached at the end.
    ui::testing::advance(0.45);  // 2.95 s
    EXPECT_EQ(notice()->superview(), window.get());
    ui::testing::advance(0.1);  // 3.05 s
    EXPECT_EQ(notice()->superview(), nullptr);
}

TEST_F(Notice, ASecondNoticeOnlyChangesTheText) {
    notice()->show("第一条");
    ui::testing::advance(1.5);
    notice()->show("第二条");
    EXPECT_EQ(text(), "第二条");
    EXPECT_EQ(window->subviews().size(), 1u);
    EXPECT_DOUBLE_EQ(shownOpacity(*notice()), 1);  // no new fade-in
    // The second show() does not restart the clock. 1.5 + 1.55 = 3.05 s after the first one the
    // notice is gone; a restarted life would have lasted to about 4.5 s.
    ui::testing::advance(1.55);                    // 3.05 s after the first
    EXPECT_EQ(notice()->superview(), nullptr);

    // The next one starts a life of its own.
    notice()->show("第三条");
    EXPECT_EQ(notice()->superview(), window.get());
    ui::testing::advance(2.9);
    EXPECT_EQ(notice()->superview(), window.get());
    ui::testing::advance(0.2);
    EXPECT_EQ(notice()->superview(), nullptr);
}

TEST_F(Notice, GoesAwayAfterAnAlertTookTheKeyWindow) {
    notice()->show("已保存");
    // The alert's own window becomes key while the notice is up.
    UIAlertViewUtil::showAlertViewWithTitle("提示", "请先登录", {}, std::string("确定"));
    ASSERT_TRUE(ui::testing::isAlertShowing());
    // Without a change of key window the rest would prove nothing, as the notice would simply end
    // on the window it started on.
    ASSERT_NE(ui::Application::sharedApplication()->keyWindow(), window);

    ui::testing::advance(3.1);
    EXPECT_EQ(notice()->superview(), nullptr);

    // The shown mark went with it: the next notice shows again, on the
    // window that is key now.
    notice()->show("再次提示");
    auto key = ui::Application::sharedApplication()->keyWindow();
    ASSERT_TRUE(key);
    EXPECT_EQ(notice()->superview(), key.get());
    EXPECT_TRUE(ui::testing::answerAlert("确定"));
}

TEST_F(Notice, AskedForFromAnAlertsButtonItShowsOnTheScreenOnceTheAlertHasClosed) {
    // Calls show() from inside the button callback, at a moment when the alert is still being
    // dealt with.
    struct Asks : ui::AlertViewDelegate {
        void alertViewClickedButtonAtIndex(ui::AlertView&, long) override {
            CustomAlertView::getInstance()->show("无法拨打");
        }
    };
    const auto asks = std::make_shared<Asks>();
    UIAlertViewUtil::showAlertViewWithTitle("拨打电话", "010-96158", asks, std::string("取消"), {"确定"});
    ASSERT_TRUE(ui::testing::answerAlert("确定"));
    ui::testing::advance(0.5);
    // The notice must end up on the app's window, since the alert and its own window are on their
    // way out.
    EXPECT_EQ(notice()->superview(), window.get());
    EXPECT_FALSE(window->isHidden());
    EXPECT_GT(shownOpacity(*notice()), 0);

    // An alert that stays keeps the notice over it.
    ui::testing::advance(3);
    UIAlertViewUtil::showAlertViewWithTitle("提示", "请先登录", {}, std::string("确定"));
    notice()->show("已保存");
    ui::testing::advance(0.5);
    const auto key = ui::Application::sharedApplication()->keyWindow();
    ASSERT_NE(key, window);
    EXPECT_EQ(notice()->superview(), key.get());
    EXPECT_TRUE(ui::testing::answerAlert("确定"));
}

TEST_F(Notice, GoesAwayAfterAnotherWindowBecameKey) {
    notice()->show("已保存");
    // The same situation as with the alert, but with an ordinary window that stays key, so the
    // second notice has to appear on that one.
    auto other = ui::Window::create();
    other->makeKeyAndVisible();
    ui::testing::advance(3.1);
    EXPECT_EQ(notice()->superview(), nullptr);
    notice()->show("再次提示");
    EXPECT_EQ(notice()->superview(), other.get());
    other->setHidden(true);
}

}  // namespace notices_test
