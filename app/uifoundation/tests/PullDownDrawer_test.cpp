/*
 * Checks where PullDownDrawerView rests and how it moves, on a drawer 200 points high at the top
 * of a window. y() gives the frame that has been set, while shownY() gives the position during an
 * animation, so the animated tests read the latter.
 */
#include <gtest/gtest.h>

#include "app/uifoundation/PullDownDrawerView.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace pull_down_drawer_test {

struct Drawer : ::testing::Test {
    ui::WindowPtr window = ui::Window::create();
    std::shared_ptr<PullDownDrawerView> drawer = PullDownDrawerView::createWithFrame({0, 0, 320, 200});
    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(drawer);
    }
    double y() const { return drawer->frame().origin.y; }
    // Where it is drawn now (its top edge), animations included.
    double shownY() const {
        auto p = drawer->layer()->presentationLayer();
        return p->frame().origin.y;
    }
};

TEST_F(Drawer, OpensAndClosesClearOfTheBars) {
    EXPECT_TRUE(drawer->isExpand());
    drawer->zoom(false);
    // Closed means the drawer's height plus 64 points more above the top: -(200 + 64) = -264.
    EXPECT_EQ(y(), -264);
    EXPECT_FALSE(drawer->isExpand());

    drawer->pullMessageList();
    ui::testing::advance(0.6);
    EXPECT_EQ(y(), 0);
    drawer->pullMessageList();
    ui::testing::advance(0.6);
    EXPECT_EQ(y(), -264);
}

TEST_F(Drawer, PeekShowsItsLowestEdgeThenGoesBackUp) {
    drawer->setFrameIsExpand(false);
    // The peek starts at -176, which leaves the lowest 24 of the 200 points in view.
    EXPECT_EQ(shownY(), 24 - 200);
    ui::testing::advance(0.55);
    EXPECT_EQ(shownY(), 0);  // open, and held there for 0.4 s
    ui::testing::advance(0.3);
    EXPECT_EQ(shownY(), 0);
    // 0.55 + 0.3 + 0.7 = 1.55 s after the start the drawer is back up. It rests at -200 here, its
    // bare height, and not at the -264 that zoom(false) gives.
    ui::testing::advance(0.7);
    EXPECT_EQ(shownY(), -200);
    EXPECT_FALSE(drawer->isExpand());
}

TEST_F(Drawer, DropsInFromJustAbove) {
    drawer->setFrameIsExpand(true);
    EXPECT_EQ(shownY(), -200);
    ui::testing::advance(0.25);
    EXPECT_LT(shownY(), 0);
    EXPECT_GT(shownY(), -200);
    ui::testing::advance(0.3);
    EXPECT_EQ(shownY(), 0);
    EXPECT_TRUE(drawer->isExpand());
}

}  // namespace pull_down_drawer_test
