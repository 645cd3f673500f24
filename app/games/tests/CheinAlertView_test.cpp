/*
 * Shows the alert over a visible window, taps its buttons by their text and checks the answer, the
 * card's size and the window it lands on. The fixture registers the app's classes and makes a key
 * window before each test, so showing an alert has a window to use. The tests move time on by 0.2
 * s after showing the alert, then tap a button or answer it directly.
 */
#include <gtest/gtest.h>

#include "app/AppClasses.h"
#include "app/games/CheinAlertView.h"
#include "app/shell/UIMotionWindow.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace {

class CheinAlert : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        key = ui::Window::create();
        key->makeKeyAndVisible();
    }
    void TearDown() override { key->setHidden(true); }
    ui::WindowPtr key;
};

TEST_F(CheinAlert, EachButtonAnswersOnceThenTheAlertGoes) {
    for (long expected : {0L, 1L}) {
        // The callback holds this vector by reference, so the alert has to be answered within the
        // same pass of the loop.
        std::vector<long> answers;
        auto alert = CheinAlertView::showAlertWithTitl("选座服务费", "6旅豆可直接兑换", [&](long a) {
            // The alert is still there while the answer is told.
            EXPECT_TRUE(ui::testing::findViewsOfClass("CheinAlertView").size() > 0);
            answers.push_back(a);
        });
        ASSERT_TRUE(alert);
        ui::testing::advance(0.2);
        EXPECT_TRUE(ui::testing::findViewWithText("云翼为您买单！", alert.get()));
        auto button = ui::testing::findViewWithText(expected == 1 ? "兑 换" : "取 消", alert.get());
        ASSERT_TRUE(button);
        ui::testing::tap(*button);
        ui::testing::advance(0.2);
        // The whole vector is compared, so a second call of the callback would fail here as surely
        // as a wrong answer.
        EXPECT_EQ(answers, std::vector<long>{expected});
        EXPECT_FALSE(alert->superview());
    }
}

TEST_F(CheinAlert, CardScalesWithTheScreenAndStaysCentred) {
    auto alert = CheinAlertView::showAlertWithTitl("a", "b", nullptr);
    ui::testing::advance(0.2);
    const double W = ui::Screen::mainScreen()->bounds().size.width;
    // Widths up to 320 keep the 256 by 180 card; a 375 wide screen gives k = 1.171875 and a card
    // of 300 by 210.94.
    const double k = W > 320 ? W / 320 : 1;
    EXPECT_NEAR(alert->card()->frame().size.width, 256 * k, 0.01);
    EXPECT_NEAR(alert->card()->frame().size.height, 180 * k, 0.01);
    EXPECT_NEAR(alert->card()->center().x, alert->bounds().size.width / 2, 0.01);
    // No action: a button only closes it.
    ui::testing::tap(*ui::testing::findViewWithText("兑 换", alert.get()));
    EXPECT_FALSE(alert->superview());
}

TEST_F(CheinAlert, ShownOnTheMainWindowEvenWhenAnotherIsKey) {
    auto main = UIMotionWindow::create();
    main->setHidden(false);
    // Made key after the other window is shown, so that the key window and the expected one
    // differ.
    key->makeKeyAndVisible();
    auto alert = CheinAlertView::showAlertWithTitl("a", "b", nullptr);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->window(), main.get());
    alert->answer(0);
    // TearDown hides just the fixture's key window, so this one is hidden here.
    main->setHidden(true);
}

}  // namespace
