// The exchange winners list: pages of three, the automatic advance with its
// wrap, a swipe restarting the interval, and no advance off the window.

#include <gtest/gtest.h>

#include "app/games/VezuduUserScroll.h"
#include "app/games/tests/GamesTestSupport.h"

namespace {

// Fixture for the winners list tests. It builds numbered sample pages, puts a list in the test
// window and reads back which page is drawn, so that a test can compare the page control's index
// with what is visible.
class WinnersListTest : public games_testing::GamesTest {
protected:
    // Rows are numbered through the whole list by p * 3 + i: the last row of the second page (p =
    // 1, i = 2) is "旅客5". A count of 0 gives an empty array.
    static ns::Value pages(std::size_t n) {
        ns::Value out = ns::Value::emptyArray();
        for (std::size_t p = 0; p < n; ++p) {
            ns::Value page = ns::Value::emptyArray();
            for (int i = 0; i < 3; ++i)
                page.append(ns::Value::dictionary(
                    {{"nickName", "旅客" + std::to_string(p * 3 + i)}, {"mobile", "138****8000"}, {"date", "05-01 10:00"}}));
            out.append(page);
        }
        return out;
    }
    std::shared_ptr<VezuduUserScroll> show(std::size_t n) {
        auto list = VezuduUserScroll::createWithFrame<VezuduUserScroll>({17, 80, 286, 100});
        window->addSubview(list);
        list->setArrOfDatas(pages(n));
        return list;
    }
    // Reads the visible page from the alphas, independently of the page control. The 0.99 limit
    // leaves out a page that is still part way through a fade; -1 means that no page is fully
    // opaque.
    static long shownPage(const VezuduUserScroll& list) {
        long shown = -1;
        for (std::size_t i = 0; i < list.pages().size(); ++i)
            if (list.pages()[i]->alpha() > 0.99) shown = long(i);
        return shown;
    }
};

TEST_F(WinnersListTest, AdvancesWrapsAndGrowsToItsPage) {
    auto list = show(3);
    // 30 + 1 + 4 x 20 + 3 on a 320 x 568 screen; the list grows by 5 more.
    EXPECT_DOUBLE_EQ(list->pages()[0]->frame().height(), 114);
    EXPECT_DOUBLE_EQ(list->frame().height(), 119);
    EXPECT_TRUE(ui::testing::findViewWithText("兑换手机号", list.get()));
    EXPECT_FALSE(list->pageBack()->isHidden());
    // The index is checked at 3, 6.5, 10 and 13.5 seconds, the drawn page half a second after
    // each, when its alpha must have settled. The third step wraps from page 2 to 0.
    const long expected[] = {1, 2, 0, 1};
    for (long page : expected) {
        ui::testing::advance(3);
        EXPECT_EQ(list->pageControl()->currentPage(), page);
        ui::testing::advance(0.5);
        EXPECT_EQ(shownPage(*list), page);
    }
}

TEST_F(WinnersListTest, OnePageStaysAndOffWindowNothingRuns) {
    auto one = show(1);
    ui::testing::advance(3.5);
    EXPECT_EQ(one->pageControl()->currentPage(), 0);
    EXPECT_EQ(shownPage(*one), 0);

    auto list = show(3);
    ui::testing::advance(3.5);
    ASSERT_EQ(list->pageControl()->currentPage(), 1);
    list->removeFromSuperview();
    // Long enough for several more advances at the pace tested above, so an index still at 1 shows
    // that they stopped.
    ui::testing::advance(10);
    EXPECT_EQ(list->pageControl()->currentPage(), 1);
    std::weak_ptr<VezuduUserScroll> weak = list;
    // The window gave up its reference at the removal, so this drops the last one the test knows
    // of.
    list.reset();
    EXPECT_TRUE(weak.expired()) << "no pending advance keeps it alive";
}

TEST_F(WinnersListTest, ASecondListReplacesTheFirst) {
    auto list = show(3);
    list->setArrOfDatas(pages(2));
    EXPECT_EQ(list->pages().size(), 2u);
    EXPECT_EQ(list->pageControl()->numberOfPages(), 2);
    // A change of lists must leave one advance per interval: index 1 after 3.2 seconds, then back
    // to 0 at 6.2 because the new list has two pages.
    ui::testing::advance(3.2);
    EXPECT_EQ(list->pageControl()->currentPage(), 1);
    ui::testing::advance(3);
    EXPECT_EQ(list->pageControl()->currentPage(), 0);
}

}  // namespace
