#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "ns/NotificationCenter.h"
#include "ui/Pasteboard.h"
#include "ui/RefreshControl.h"
#include "ui/ScrollView.h"
#include "ui/Testing.h"

namespace refresh_control_test {

using ui::testing::advance;

struct PullFixture : ::testing::Test {
    ui::WindowPtr window = uikit_test::keyWindow();
    ui::ScrollViewPtr scroll = ui::ScrollView::createWithFrame({0, 64, 320, 504});
    ui::RefreshControlPtr refresh = ui::RefreshControl::create();
    int changes = 0;

    PullFixture() {
        scroll->setContentSize({320, 1200});
        window->addSubview(scroll);
        scroll->addSubview(refresh);
        refresh->addTarget([this](ui::Control&, const ui::EventPtr&) { ++changes; }, ui::ControlEventValueChanged);
    }
    void pull(double distance) {
        ui::testing::drag({160, 120}, {160, 120 + distance}, 1.0, 20);
        advance(1);
    }
};

TEST_F(PullFixture, APullPastTheDistanceRefreshesOnceAndEndingLetsTheContentBack) {
    EXPECT_EQ(scroll->refreshControl(), refresh);
    EXPECT_EQ(refresh->frame(), (cg::Rect{0, -ui::RefreshControl::kHeight, 320, ui::RefreshControl::kHeight}));
    pull(60);  // short: nothing
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(refresh->isRefreshing());
    EXPECT_EQ(scroll->contentOffset().y, 0);

    pull(300);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(refresh->isRefreshing());
    // Kept in view while it refreshes.
    EXPECT_EQ(scroll->contentOffset().y, -ui::RefreshControl::kHeight);
    pull(300);  // already refreshing: no second request
    EXPECT_EQ(changes, 1);

    refresh->endRefreshing();
    advance(1);
    EXPECT_FALSE(refresh->isRefreshing());
    EXPECT_EQ(scroll->contentInset().top, 0);
    EXPECT_EQ(scroll->contentOffset().y, 0);

    // Begun by the program: no actions, the room kept all the same.
    refresh->beginRefreshing();
    EXPECT_EQ(scroll->contentInset().top, ui::RefreshControl::kHeight);
    EXPECT_EQ(changes, 1);
    refresh->endRefreshing();
    scroll->setRefreshControl(nullptr);
    EXPECT_FALSE(refresh->superview());
    pull(300);
    EXPECT_EQ(changes, 1);
}

TEST(Pasteboard, KeepsTheLastTextOrPictureAndCountsChanges) {
    auto board = ui::Pasteboard::generalPasteboard();
    EXPECT_EQ(board->string(), "");
    EXPECT_FALSE(board->hasStrings());
    int heard = 0;
    auto token = ns::NotificationCenter::defaultCenter()->addObserverForName(
        ui::kPasteboardChangedNotification, nullptr, [&](const ns::Notification&) { ++heard; });
    board->setString("邀请码 ZV88");
    EXPECT_EQ(ui::Pasteboard::generalPasteboard()->string(), "邀请码 ZV88");

    // With a desktop clipboard the text goes there too, and what was copied
    // elsewhere comes back.
    std::string desktop;
    ui::Pasteboard::setDesktopClipboard(
        {[&]() -> std::optional<std::string> { return desktop; }, [&](const std::string& t) { desktop = t; }});
    board->setString("http://127.0.0.1:8600/web/download.html");
    EXPECT_EQ(desktop, "http://127.0.0.1:8600/web/download.html");
    desktop = "copied in another program";
    EXPECT_EQ(board->string(), "copied in another program");
    ui::Pasteboard::setDesktopClipboard({});
    EXPECT_EQ(board->string(), "http://127.0.0.1:8600/web/download.html");
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(board->changeCount(), 2);
    ns::NotificationCenter::defaultCenter()->removeObserver(token);
}

}  // namespace refresh_control_test
