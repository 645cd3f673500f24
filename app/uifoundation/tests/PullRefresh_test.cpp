/*
 * Exercises pull to refresh on a real scroll view and on a table that has a footer of its own. In
 * the first part the list reports its scrolling to Owner, which forwards it to the strip; the
 * strip then changes its state, label and the list's inset, and calls Owner back when a refresh is
 * triggered. Some tests drag with simulated touches, others set the offset and call the strip
 * directly to hit an exact threshold. The table test calls the drag hooks by hand, in the order
 * will drag, has scrolled, end dragging.
 */
#include <gtest/gtest.h>

#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/PullUpToRefreshTableView.h"
#include "ns/Object.h"
#include "ns/Settings.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace pull_refresh_test {

// The owning screen: forwards the scroll view's events, counts triggers.
struct Owner : ui::ScrollViewDelegate, CustomPullRefreshDelegate {
    // Empty until add() is called. The list gets its delegate earlier, in SetUp, so the forwarding
    // methods check for a missing strip.
    std::shared_ptr<CustomPullRefreshView> strip;
    int triggers = 0;
    std::optional<bool> loading;  // nullopt: does not answer

    void scrollViewDidScroll(ui::ScrollView& sv) override {
        if (strip) strip->refreshScrollViewDidScroll(sv);
    }
    void scrollViewDidEndDragging(ui::ScrollView& sv, bool) override {
        if (strip) strip->refreshScrollViewDidEndDragging(sv);
    }
    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView&) override { ++triggers; }
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) override { return loading; }
};

struct PullRefresh : ::testing::Test {
    ui::WindowPtr window = ui::Window::create();
    std::shared_ptr<ui::ScrollView> list = ui::ScrollView::createWithFrame({0, 64, 320, 400});
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();

    void SetUp() override {
        window->makeKeyAndVisible();
        window->addSubview(list);
        list->setContentSize({320, 1000});
        list->setDelegate(owner);
    }
    std::shared_ptr<CustomPullRefreshView> add(int type, double height = 160) {
        // A header ends where the content begins, at y = 0, and a footer starts at 1000, the
        // content height set in SetUp.
        const double y = type == CustomPullRefreshView::kHeader ? -height : 1000;
        owner->strip = CustomPullRefreshView::createWithFrame({0, y, 320, height}, type);
        owner->strip->setDelegate(owner);
        list->addSubview(owner->strip);
        return owner->strip;
    }
    // A positive dy moves the finger down and pulls the content past its top; a negative one pulls
    // it past its end. The drag starts at y = 200, inside the list, which covers 64 to 464.
    void pull(double dy) {
        ui::testing::drag({160, 200}, {160, 200 + dy}, 0.5, 20);
        ui::testing::advance(0.05);
    }
};

TEST_F(PullRefresh, HeaderLayoutKeepsToItsLowest40Points) {
    auto header = add(CustomPullRefreshView::kHeader);
    // Header parts are placed from the bottom edge: 160 - 40 = 120 for the label, with the arrow 5
    // and the spinner 10 points lower. The footer below measures from its top, hence 0 and 5.
    EXPECT_EQ(header->statusLabel()->frame().origin.y, 120);
    EXPECT_EQ(header->arrowLayer()->frame().origin.y, 125);
    EXPECT_EQ(header->activityView()->frame().origin.y, 130);
    EXPECT_EQ(header->statusLabel()->text(), "下拉即可刷新...");
    auto footer = CustomPullRefreshView::createWithFrame({0, 0, 320, 80}, CustomPullRefreshView::kFooter);
    EXPECT_EQ(footer->statusLabel()->frame().origin.y, 0);
    EXPECT_EQ(footer->arrowLayer()->frame().origin.y, 5);
    EXPECT_EQ(footer->statusLabel()->text(), "上拉即可刷新...");

    // The x positions scale with the screen width: 375 / 320 = 1.171875, so the label's 138
    // becomes 161.71875 and the arrow's 120 becomes 140.625.
    ns::Settings::shared()->setOverride("screen.width", ns::Value(375));
    auto wide = CustomPullRefreshView::createWithFrame({0, 0, 375, 60}, CustomPullRefreshView::kHeader);
    EXPECT_DOUBLE_EQ(wide->statusLabel()->frame().origin.x, 161.71875);
    EXPECT_DOUBLE_EQ(wide->arrowLayer()->frame().origin.x, 140.625);
}

TEST_F(PullRefresh, PlainCreationGivesAWorkingHeader) {
    // As the class registry or a plain create makes it: every part exists.
    CustomPullRefreshView::classObject();
    const ns::Class* cls = ns::Class::named("CustomPullRefreshView");
    ASSERT_TRUE(cls);
    auto byName = std::dynamic_pointer_cast<CustomPullRefreshView>(cls->createInstance());
    for (const auto& strip : {byName, CustomPullRefreshView::createWithFrame<>({0, -160, 320, 160})}) {
        ASSERT_TRUE(strip);
        ASSERT_TRUE(strip->statusLabel() && strip->arrowLayer() && strip->activityView());
        EXPECT_EQ(strip->type(), CustomPullRefreshView::kHeader);
        EXPECT_EQ(strip->refreshState(), CustomPullRefreshView::kNormal);
        // A header has no "no more" look: even after a scroll event its label keeps the normal
        // text. No delegate is set either, so these calls also have to work without one.
        strip->setHasMore(false);
        strip->refreshScrollViewDidScroll(*list);
        strip->refreshScrollViewDataSourceDidFinishedLoading(*list);
        EXPECT_EQ(strip->statusLabel()->text(), "下拉即可刷新...");
    }
}

TEST_F(PullRefresh, HeaderPullReleaseLoadFinish) {
    auto header = add(CustomPullRefreshView::kHeader);
    pull(80);  // not far enough: the rubber band keeps it above -65
    EXPECT_EQ(owner->triggers, 0);
    EXPECT_EQ(header->refreshState(), CustomPullRefreshView::kNormal);

    pull(400);
    EXPECT_EQ(owner->triggers, 1);
    EXPECT_EQ(header->refreshState(), CustomPullRefreshView::kLoading);
    EXPECT_EQ(header->statusLabel()->text(), "加载中...");
    EXPECT_TRUE(header->activityView()->isAnimating());
    EXPECT_TRUE(header->arrowLayer()->isHidden());

    // While loading the inset follows the offset, 60 at most, never negative.
    list->setContentOffset({0, -30});
    EXPECT_EQ(list->contentInset().top, 30);
    list->setContentOffset({0, -100});
    EXPECT_EQ(list->contentInset().top, 60);
    list->setContentOffset({0, 40});
    EXPECT_EQ(list->contentInset().top, 0);

    // A delegate that does not answer never blocks: a second pull triggers again.
    header->refreshScrollViewDataSourceDidFinishedLoading(*list);
    // Gives the inset time to animate back before it is compared with zero.
    ui::testing::advance(0.4);
    EXPECT_EQ(header->refreshState(), CustomPullRefreshView::kNormal);
    EXPECT_EQ(list->contentInset(), ui::EdgeInsetsZero);
    EXPECT_EQ(header->statusLabel()->text(), "下拉即可刷新...");
    pull(400);
    EXPECT_EQ(owner->triggers, 2);
}

TEST_F(PullRefresh, ReleaseAtTheEdgeTriggersAndALoadingDelegateBlocks) {
    auto header = add(CustomPullRefreshView::kHeader);
    // The limit is inclusive: releasing at -64.9 does nothing, releasing at -65 is enough.
    list->setContentOffset({0, -64.9});
    header->refreshScrollViewDidEndDragging(*list);
    EXPECT_EQ(owner->triggers, 0);
    list->setContentOffset({0, -65});
    // An answer of true stops the trigger at the same offset where false lets it through, so only
    // the delegate's answer differs between the two calls.
    owner->loading = true;
    header->refreshScrollViewDidEndDragging(*list);
    EXPECT_EQ(owner->triggers, 0);
    owner->loading = false;
    header->refreshScrollViewDidEndDragging(*list);
    EXPECT_EQ(owner->triggers, 1);
    EXPECT_EQ(list->contentInset().top, 60);
}

TEST_F(PullRefresh, FooterOpensABottomInsetOf40) {
    auto footer = add(CustomPullRefreshView::kFooter, 60);
    list->setContentOffset({0, 600});  // at the bottom: y + H == C
    pull(-300);
    EXPECT_EQ(owner->triggers, 1);
    EXPECT_EQ(footer->refreshState(), CustomPullRefreshView::kLoading);
    ui::testing::advance(0.3);
    EXPECT_EQ(list->contentInset().bottom, 40);
    // Unlike the header's top inset, the footer's does not follow the offset while loading; it
    // stays at 40 after the list is scrolled back.
    list->setContentOffset({0, 500});
    EXPECT_EQ(list->contentInset().bottom, 40);
}

TEST_F(PullRefresh, NoMoreTurnsTheFooterIntoAPassiveStrip) {
    auto footer = add(CustomPullRefreshView::kFooter, 60);
    footer->setNoMoreStr("没有更多了");
    footer->setHasMore(false);
    EXPECT_EQ(footer->statusLabel()->text(), "上拉即可刷新...");  // until the next scroll event
    // Setting the offset counts as a scroll event and reaches the strip through Owner, which is
    // when the label takes the new text.
    list->setContentOffset({0, 600});
    EXPECT_EQ(footer->statusLabel()->text(), "没有更多了");
    // The label moves 20 points left of its usual 138.
    EXPECT_EQ(footer->statusLabel()->frame().origin.x, 118);
    EXPECT_TRUE(footer->arrowLayer()->isHidden());
    pull(-300);
    EXPECT_EQ(owner->triggers, 0);

    // Going back needs no scroll event: position and arrow are restored by the call itself.
    footer->setHasMore(true);
    EXPECT_EQ(footer->statusLabel()->frame().origin.x, 138);
    EXPECT_FALSE(footer->arrowLayer()->isHidden());
}

TEST_F(PullRefresh, ScrollingWhileDraggingClearsAnUnrelatedInset) {
    add(CustomPullRefreshView::kHeader);
    // The inset of 20 belongs to no refresh. The finger then moves up by 50, away from the header,
    // so the clearing comes from plain scrolling while dragging and not from a load that ended.
    list->setContentInset({20, 0, 0, 0});
    ui::testing::drag({160, 300}, {160, 250});
    EXPECT_EQ(list->contentInset(), ui::EdgeInsetsZero);
}

struct StartsRefresh : PullUpToRefreshTableViewDelegate {
    int starts = 0;
    void TableViewStartRefresh() override { ++starts; }
};

TEST_F(PullRefresh, TableWithItsOwnFooter) {
    auto table = PullUpToRefreshTableView::createWithFrame({0, 0, 320, 400}, ui::TableViewStyle::Plain);
    auto d = std::make_shared<StartsRefresh>();
    table->setRefreshDelegate(d);
    table->setContentSize({320, 1000});
    EXPECT_EQ(table->refreshLabel()->text(), "上拉加载更多...");
    // The footer is put at the end of the content when a drag begins, so the content size has to
    // be set before this call.
    table->selfWillDragging();
    EXPECT_EQ(table->refreshFooterView()->frame().origin.y, 1000);
    // The visible end is at 653 + 400 = 1053 for a content of 1000, so the table is 53 points past
    // its end, one more than the 52 that the inset keeps open while loading.
    table->setContentOffset({0, 653});  // 53 past the end
    table->selfHasScroll();
    EXPECT_EQ(table->refreshLabel()->text(), "释放开始刷新...");
    table->selfEndDragging();
    EXPECT_EQ(d->starts, 1);
    EXPECT_TRUE(table->isLoading());
    EXPECT_EQ(table->contentInset().bottom, 52);
    table->stopLoading();
    // The inset closes with an animation, so it is compared with zero only after this wait.
    ui::testing::advance(0.4);
    EXPECT_FALSE(table->isLoading());
    EXPECT_EQ(table->refreshLabel()->text(), "上拉加载更多...");
    EXPECT_EQ(table->contentInset(), ui::EdgeInsetsZero);
}

}  // namespace pull_refresh_test
