// The beans history: the whole list from API 335, signed amounts and their
// colours, the pull to refresh, the paged request no screen sends, and the
// two unused tab components.
#include <gtest/gtest.h>

#include "app/points/PeasDetailModels.h"
#include "app/points/ZELBeanDetailHistoryViewController.h"
#include "app/points/tests/BeansTestSupport.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ns/Json.h"

namespace beans_history_test {

using beans_testing::BeansTest;

// Follows the beans history from request 335 through the list and record models to the cells'
// labels, and checks when the pull-to-refresh header starts and ends. The plain tests fill a cell,
// the models and the tab components by hand, without a server. HistoryTest pushes the real screen
// over the sample back end, and the rows are there once openHistory() returns. pull() just starts
// a reload, so settle() has to run before the new rows, the request count or the header's final
// state are read.
class HistoryTest : public BeansTest {
protected:
    std::shared_ptr<ZELBeanDetailHistoryViewController> openHistory() {
        auto h = ZELBeanDetailHistoryViewController::create();
        push(h);
        return h;
    }
    // Does not scroll, so it serves rows already on screen, and gives null for a row without a
    // cell.
    std::shared_ptr<ZELBeanDetailHistoryCell> cellAt(ZELBeanDetailHistoryViewController& h, long row) {
        return std::dynamic_pointer_cast<ZELBeanDetailHistoryCell>(h.tableView()->cellForRowAtIndexPath({0, row}));
    }
    // Pulls the list down beyond the header's threshold and lets go.
    void pull(ZELBeanDetailHistoryViewController& h) {
        // The offset and the two scroll calls follow the order of a real drag: the list moves, the
        // screen hears of it, then the finger lifts. The release is what starts the load, and
        // false says that the list does not glide on.
        auto& table = *h.tableView();
        table.setContentOffset({0, -80});
        h.scrollViewDidScroll(table);
        h.scrollViewDidEndDragging(table, false);
    }
};

// The sign is taken from the text, not from its value as a number: "1-2" has a minus inside, so it
// counts as a spend and stays unchanged. Zero has none and becomes "+0" in the gain colour.
TEST(HistoryCell, GainsGetAPlusInGreenSpendsStayAsSent) {
    const struct {
        const char* change;
        const char* shown;
        const char* colour;
    } cases[] = {{"85", "+85", "53ab3a"}, {"0", "+0", "53ab3a"}, {"-25", "-25", "f35f23"}, {"1-2", "1-2", "f35f23"}};
    // All cases share this cell, so a colour or plus sign left from the previous amount would show
    // in the next.
    auto cell = ZELBeanDetailHistoryCell::createWithStyle<ZELBeanDetailHistoryCell>(ui::TableViewCellStyle::Default,
                                                                                    "identifier");
    for (const auto& c : cases) {
        auto m = PeasDetailNewModel::createWithDictionary(ns::Value::dictionary(
            {{"title", "延误猜一猜"}, {"createdate", "2026-12-17 09:00"}, {"peaschange", c.change}}));
        cell->fillData(*m);
        EXPECT_EQ(cell->beanCount()->text(), c.shown);
        EXPECT_EQ(cell->beanCount()->textColor(), qorinColor::hexColor(c.colour)) << c.change;
        // Right edge 20 from the screen's, centred in the 67-point row (375 design on 320).
        const double s = 320.0 / 375;
        // The scale is 320 / 375, about 0.853, so the margin of 20 becomes about 17.07 and the
        // right edge lies near 302.93. That edge holds for amounts of different widths. The
        // fractions don't come out even, hence the tolerance.
        EXPECT_NEAR(cell->beanCount()->frame().maxX(), 320 - 20 * s, 1e-9);
        EXPECT_NEAR(cell->beanCount()->frame().midY(), 67 * s / 2, 1e-9);
    }
    // No title or date: empty labels, the row keeps its height.
    cell->fillData(*PeasDetailNewModel::createWithDictionary(ns::Value::dictionary({{"peaschange", "-1"}})));
    // The cell still held the title and date of the last case, so empty texts here mean that
    // missing members overwrite the old ones.
    EXPECT_EQ(cell->name()->text(), "");
    EXPECT_EQ(cell->timeLabel()->text(), "");
    EXPECT_NEAR(ZELBeanDetailHistoryCell::rowHeight(), 67 * 320.0 / 375, 1e-9);
}

TEST(HistoryModels, RecordsReadTheirMembersAndSkipTheRest) {
    // Members arrive in mixed types: a balance as text, a change as a number, a flag as text. Each
    // is converted to the type of its field.
    auto list = PeasDetailListNewModel::createWithDic(*ns::json::parse(R"J({"bean_num": "520", "introUrl": "u",
        "pointslist": [{"title": "a", "peaschange": -3, "is_activity": "1", "other": 1}, 7, {"createdate": null}]})J"));
    EXPECT_EQ(list->beannum, 520);
    EXPECT_EQ(list->introUrl, "u");
    // The bare 7 is no record and is dropped, so the third element of the list ends up at index 1.
    ASSERT_EQ(list->pointslist.size(), 2u);
    EXPECT_EQ(list->pointslist[0]->peaschange, "-3");
    EXPECT_EQ(list->pointslist[0]->is_activity, 1);
    // A JSON null reads as empty text, the same as a missing member would.
    EXPECT_EQ(list->pointslist[1]->createdate, "");
    EXPECT_TRUE(PeasDetailListNewModel::createWithDic(ns::Value::emptyDictionary())->pointslist.empty());
    auto page = DetailGetBeansModel::createWithDic(*ns::json::parse(R"J({"bean_num": 9000000000, "nextPage": 1,
        "pointslist": [{"title": "a"}]})J"));
    // Nine billion is beyond the 2147483647 of a 32-bit integer, so the balance has to be kept in
    // 64 bits.
    EXPECT_EQ(page->beannum, 9000000000LL);
    EXPECT_EQ(page->nextPage, 1);
    // The paged model keeps "pointslist" as the raw value under month, without building records
    // from it, and leaves pointDetailList nil.
    EXPECT_EQ(page->month, *ns::json::parse(R"J([{"title": "a"}])J"));
    EXPECT_TRUE(page->pointDetailList.isNil());
}

TEST_F(HistoryTest, TheWholeHistoryShowsInTheServersOrder) {
    auto h = openHistory();
    EXPECT_EQ(h->title(), "历史明细");
    EXPECT_EQ(sent(335).size(), 1u);
    // The request carries no parameters, neither page nor size, since one reply brings the
    // complete list.
    EXPECT_EQ(sent(335)[0], ns::Value::emptyDictionary());
    ASSERT_EQ(h->dataAry().size(), 12u);
    EXPECT_EQ(h->tableView()->numberOfRowsInSection(0), 12);
    auto first = cellAt(*h, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name()->text(), h->dataAry()[0]->title);
    EXPECT_EQ(first->beanCount()->text(), "-25");
    EXPECT_EQ(cellAt(*h, 1)->beanCount()->text(), "+85");
    ASSERT_TRUE(h->refreshHeaderView());
    // The header is a subview of the table placed above its first row, at a negative y, so it
    // stays out of sight until the list is pulled down and moves along with it.
    EXPECT_EQ(h->refreshHeaderView()->frame().origin.y, -160);
    EXPECT_EQ(h->refreshHeaderView()->superview(), h->tableView().get());
}

TEST_F(HistoryTest, APullAsksAgainAndEndsWhateverTheReply) {
    auto h = openHistory();
    pull(*h);
    // Read before settle(), as the header returns to normal once the reply has been handled.
    EXPECT_EQ(h->refreshHeaderView()->refreshState(), CustomPullRefreshView::kLoading);
    settle();
    EXPECT_EQ(count(335), 2u);
    EXPECT_EQ(h->refreshHeaderView()->refreshState(), CustomPullRefreshView::kNormal);
    EXPECT_EQ(h->dataAry().size(), 12u);
    EXPECT_FALSE(h->reLoading());

    // A reply without data (no session) keeps the rows and still ends the pull.
    LocalDataManager::logout();
    // The request still goes out after the logout, which makes it the third. The reply lacks data,
    // and that leaves the 12 rows alone, unlike the failed call in the next test.
    pull(*h);
    settle();
    EXPECT_EQ(count(335), 3u);
    EXPECT_EQ(h->dataAry().size(), 12u);
    EXPECT_EQ(h->refreshHeaderView()->refreshState(), CustomPullRefreshView::kNormal);
}

TEST_F(HistoryTest, AFailedReloadClearsTheRows) {
    auto h = openHistory();
    ASSERT_FALSE(h->dataAry().empty());
    // Switched after the screen has loaded, so there are rows to lose. A call that fails outright
    // empties the rows and drops the list model, yet the header must still return to normal.
    service_testing::useServer("http://127.0.0.1:1");  // nobody listens: the call fails
    pull(*h);
    settle();
    EXPECT_TRUE(h->dataAry().empty());
    EXPECT_FALSE(h->detailListModel());
    EXPECT_EQ(h->refreshHeaderView()->refreshState(), CustomPullRefreshView::kNormal);
}

TEST_F(HistoryTest, OrdinaryScrollingLeavesTheHeaderAlone) {
    auto h = openHistory();
    auto& table = *h->tableView();
    // The same calls as in pull(), but with the list moved up instead of down, so the release must
    // not start a second request.
    table.setContentOffset({0, 200});
    h->scrollViewDidScroll(table);
    h->scrollViewDidEndDragging(table, false);
    EXPECT_EQ(h->refreshHeaderView()->refreshState(), CustomPullRefreshView::kNormal);
    EXPECT_EQ(count(335), 1u);
}

TEST_F(HistoryTest, ThePagedRequestSendsItsPage) {
    DetailGetBeansModelPtr got;
    DetailGetBeansModel::apiRequestWithPageNo(2, 6, 0, [&](const DetailGetBeansModelPtr& m) { got = m; });
    // The callback writes to a local variable, so the reply has to arrive here, while that
    // variable still exists.
    settle();
    ASSERT_EQ(sent(334).size(), 1u);
    EXPECT_EQ(sent(334)[0]["pageNo"].intValue(), 2);
    EXPECT_EQ(sent(334)[0]["pageSize"].intValue(), 6);
    EXPECT_EQ(sent(334)[0]["type"].intValue(), 0);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->nextPage, 0);
    // Six records match the page size asked for, and a nextPage of 0 comes with them.
    EXPECT_EQ(got->month.count(), 6u);
}

TEST(HistoryTabs, TheBarMovesItsColourNotItsLine) {
    auto bar = ZELBeanDetailTabBar::createWithFrame<ZELBeanDetailTabBar>({0, 0, 320, 44});
    ASSERT_EQ(bar->btnAry().size(), 5u);
    const char* titles[] = {"全部", "预测", "猜一猜", "兑换", "其他"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(bar->btnAry()[i]->titleForState(ui::ControlStateNormal).value_or(""), titles[i]);
        // Five buttons share the width of 320, 64 each, so the last one starts at 256.
        EXPECT_EQ(bar->btnAry()[i]->frame().origin.x, 64.0 * double(i));
    }
    const cg::Rect line = bar->selectLine()->frame();
    bar->updateSelectStateWithIndex(3);
    EXPECT_EQ(bar->selectIndex(), 3);
    EXPECT_EQ(bar->btnAry()[3]->titleColorForState(ui::ControlStateNormal), qorinColor::hexColor("53ab3a"));
    EXPECT_EQ(bar->btnAry()[0]->titleColorForState(ui::ControlStateNormal), qorinColor::hexColor("5e5e5e"));
    // Selecting the fourth button recolours the titles, while the line stays exactly where it was.
    EXPECT_EQ(bar->selectLine()->frame(), line);

    auto tabs = ZELBeanDetailTabView::createWithFrame<ZELBeanDetailTabView>({0, 0, 320, 400});
    ASSERT_EQ(tabs->tables().size(), 5u);
    // The tables lie side by side, one screen width each: the fifth starts at 1280 and the
    // scrolled content is 1600 wide.
    EXPECT_EQ(tabs->tables()[4]->frame().origin.x, 4 * 320.0);
    EXPECT_EQ(tabs->scrollView()->contentSize().width, 5 * 320.0);
    EXPECT_TRUE(tabs->tableListAry().empty());
}

}  // namespace beans_history_test
