// The beans reminder: its box, its three buttons and the dimmed area that
// keeps taps from the screen beneath.
#include <gtest/gtest.h>

#include <memory>

#include "app/AppClasses.h"
#include "app/points/ZelBeanRemindView.h"
#include "ui/Button.h"
#include "ui/Testing.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace beans_remind_test {

// Puts the beans reminder over a window whose whole area is one button, and counts who receives
// each tap: the delegate or the button beneath. Counting records the two delegate calls, and the
// fixture builds a fresh window, button and delegate for each test. show() adds the pop-up to the
// window itself, above the screen's view, and waits a moment so that frames can be read and taps
// land. The tests then compare the layout with worked-out frames, or tap and check both the
// counters and whether the pop-up still has a superview.
struct Counting : ZelBeanRemindViewDelegate {
    int attend = 0, about = 0;
    void zelBeanAttend() override { ++attend; }
    void zelBeanAbout() override { ++about; }
};

class RemindTest : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        window = ui::Window::create();
        auto screen = ui::ViewController::create();
        ui::setRootViewController(*window, screen);
        window->makeKeyAndVisible();
        beneath = ui::Button::buttonWithType(ui::ButtonType::Custom);
        // The button fills the window, so a tap that gets past the pop-up raises beneathTaps
        // wherever it lands.
        beneath->setFrame(window->bounds());
        beneath->addTarget([this](ui::Control&) { ++beneathTaps; }, ui::ControlEventTouchUpInside);
        screen->view()->addSubview(beneath);
        delegate = std::make_shared<Counting>();
        ui::testing::advance(0.1);
    }
    void TearDown() override { window->setHidden(true); }

    std::shared_ptr<ZelBeanRemindView> show(const ns::Value& dic) {
        auto remind = ZelBeanRemindView::createWithFrame(window->bounds(), dic);
        remind->setDelegate(delegate);
        window->addSubview(remind);
        ui::testing::advance(0.1);
        return remind;
    }
    static ns::Value gift() {
        return ns::Value::dictionary({{"flag", 0}, {"title", "恭喜您获得新手礼包"}, {"gainpeas", 25}});
    }

    ui::WindowPtr window;
    ui::ButtonPtr beneath;
    int beneathTaps = 0;
    std::shared_ptr<Counting> delegate;
};

TEST_F(RemindTest, TheBoxShowsTheGiftAsTheLayoutSays) {
    auto r = show(gift());
    EXPECT_EQ(r->mainView()->frame(), cg::Rect(40, 164, 240, 300));  // 320 x 568: (568 - 240) / 2
    EXPECT_TRUE(ui::testing::findViewWithText("旅豆提醒", r.get()));
    EXPECT_EQ(r->titleLabel()->text(), "恭喜您获得新手礼包");
    EXPECT_EQ(r->titleLabel()->frame().origin.y, 10);
    // The parts are stacked, each placed from the bottom of the one above, so a taller title
    // pushes the picture and the gift line down.
    EXPECT_EQ(r->beansImageView()->frame().origin.y, r->titleLabel()->frame().maxY() + 10);
    EXPECT_EQ(r->beansImageView()->frame().size, cg::Size(108, 60));
    EXPECT_TRUE(r->beansImageView()->image());
    EXPECT_EQ(r->giftLabel()->text(), "系统赠送您:25旅豆");
    EXPECT_EQ(r->giftLabel()->frame().origin.y, r->beansImageView()->frame().maxY());
    // The content area lies under the 50-point bar and is 120 high.
    EXPECT_EQ(r->attendButton()->frame(), cg::Rect(25, 50 + 120 + 20, 190, 35));
    EXPECT_EQ(r->aboutButton()->frame(), cg::Rect(25, 190 + 35 + 15, 190, 35));
    EXPECT_EQ(r->attendButton()->titleForState(ui::ControlStateNormal).value_or(""), "参   加");
    EXPECT_TRUE(r->attendButton()->backgroundImageForState(ui::ControlStateHighlighted));
    // Hangs over the corner: from 226 to 247 it passes the box's right edge at 240 by 7, and it
    // begins 6 above the top.
    EXPECT_EQ(r->closeButton()->frame(), cg::Rect(240 - 14, -6, 21, 21));
    // The last subview is drawn on top, so the close button is not covered by the rest of the box.
    EXPECT_EQ(r->mainView()->subviews().back(), r->closeButton());
    EXPECT_TRUE(r->closeButton()->backgroundImageForState(ui::ControlStateNormal));
}

TEST_F(RemindTest, WithoutATitleThePictureKeepsItsPlace) {
    auto r = show(ns::Value::dictionary({{"gainpeas", "30"}}));
    EXPECT_EQ(r->titleLabel()->text(), "");
    // An empty title takes no height: it starts at 10, and the gap of 10 follows directly, giving
    // 20.
    EXPECT_EQ(r->beansImageView()->frame().origin.y, 20);
    EXPECT_EQ(r->giftLabel()->text(), "系统赠送您:30旅豆");
    // No amount: no gift line rather than a made-up one.
    auto bare = show(ns::Value::dictionary({{"title", "礼包"}}));
    EXPECT_EQ(bare->giftLabel()->text(), "");
}

TEST_F(RemindTest, EachButtonRemovesThePopUpAndTheMainOnesTellTheDelegateOnce) {
    auto r = show(gift());
    ui::testing::tap(*r->attendButton());
    ui::testing::advance(0.1);
    EXPECT_FALSE(r->superview());
    EXPECT_EQ(delegate->attend, 1);
    EXPECT_EQ(delegate->about, 0);

    // The first pop-up is gone from the window, so each button needs a new one. The delegate is
    // the same throughout, and its counts add up.
    r = show(gift());
    ui::testing::tap(*r->aboutButton());
    ui::testing::advance(0.1);
    EXPECT_FALSE(r->superview());
    EXPECT_EQ(delegate->about, 1);
    EXPECT_EQ(delegate->attend, 1);

    r = show(gift());
    ui::testing::tap(*r->closeButton());
    ui::testing::advance(0.1);
    EXPECT_FALSE(r->superview());
    // Still one call of each kind, so the close button told the delegate nothing.
    EXPECT_EQ(delegate->attend + delegate->about, 2);
    EXPECT_EQ(beneathTaps, 0);
}

TEST_F(RemindTest, TheDimmedAreaTakesTapsAndKeepsThePopUp) {
    auto r = show(gift());
    // Both points miss the box, which spans 40 to 280 across and 164 to 464 down: the first is
    // above and left of it, the second below.
    ui::testing::tapAt({12, 40});
    ui::testing::tapAt({160, 540});
    ui::testing::advance(0.1);
    EXPECT_EQ(beneathTaps, 0);
    EXPECT_TRUE(r->superview());
    r->closeClicked();
    ui::testing::tapAt({12, 40});
    // The same point now reaches the button beneath, which shows that the zero before came from
    // the dimmed area and not from a badly chosen spot.
    EXPECT_EQ(beneathTaps, 1);
}

TEST_F(RemindTest, WithoutADelegateTheMainButtonsOnlyClose) {
    auto r = show(gift());
    delegate.reset();
    ui::testing::tap(*r->attendButton());
    // Just the closing can be checked, as no counter is left to read.
    EXPECT_FALSE(r->superview());
}

}  // namespace beans_remind_test
