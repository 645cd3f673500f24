/*
 * Checks a view that stacks cells of unequal height in columns, by reading its placements, visible
 * cells and content size after it is built, scrolled, appended to or tapped. Flow is both data
 * source and recorder: the view asks it for columns, count, heights and cells, and reports scrolls
 * and selections back to it. WaterFlow puts the view in a shown window and joins the two in
 * make(), which already builds the flow, so each test sets its heights first. Later changes to the
 * heights take effect through reloadData() or reloadAppendData().
 */
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "WidgetsTestSupport.h"
#include "app/widgets/ZELWaterFlowView.h"
#include "ui/Button.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace water_flow_test {

struct Flow : ZELWaterFlowViewDelegate, ui::ScrollViewDelegate {
    int columns = 2;
    std::vector<double> heights;
    // Weak, so the delegate does not keep the view alive.
    std::weak_ptr<ZELWaterFlowView> view;
    // made counts cells built from scratch; a cell taken from the reuse queue does not raise it.
    int made = 0, scrolls = 0;
    std::vector<std::int64_t> selected;
    bool withButton = false;
    int numberOfColumnsInFlowView(ZELWaterFlowView&) override { return columns; }
    std::int64_t numberOfCellInFlowView(ZELWaterFlowView&) override { return std::int64_t(heights.size()); }
    // The count above comes from the same vector, so i stays in range as long as heights does not
    // shrink without a reload.
    double flowViewHeightForCellAtIndex(ZELWaterFlowView&, std::int64_t i) override { return heights[std::size_t(i)]; }
    ZELWaterFlowCellPtr flowViewCellAtDataIndex(ZELWaterFlowView& v, std::int64_t) override {
        // Asking the queue first is what lets the reuse test put a limit on made.
        if (auto cell = v.dequeueReusableCellWithIdentifier("topic")) return cell;
        ++made;
        auto cell = ZELWaterFlowCell::createWithIdentifier(
            "topic", std::weak_ptr<ZELWaterFlowCellDelegate>(v.self<ZELWaterFlowView>()));
        // Added only to new cells; a reused cell keeps the button it was made with.
        if (withButton) cell->addSubview(ui::Button::buttonWithType(ui::ButtonType::Custom));
        return cell;
    }
    void flowViewDidSelectCell(ZELWaterFlowView&, ZELWaterFlowCell& cell) override {
        selected.push_back(cell.dataIndex());
    }
    void scrollViewDidScroll(ui::ScrollView&) override { ++scrolls; }
};

struct WaterFlow : widgets_testing::WindowTest {
    std::shared_ptr<Flow> flow = std::make_shared<Flow>();
    std::shared_ptr<ZELWaterFlowView> make(double height = 400) {
        auto v = ZELWaterFlowView::createWithFrame(cg::Rect(0, 0, 320, height));
        window->addSubview(v);
        flow->view = v;
        // Set last: the tests read placements right after make(), with no reload of their own.
        v->setFlowdelegate(flow);
        return v;
    }
    // Turns one column's placements into plain pairs that compare and print easily. Here row holds
    // the data index and section the cell's bottom edge, so {2, 130} means cell 2 ends at 130.
    static std::vector<std::pair<long, long>> column(const ZELWaterFlowView& v, std::size_t j) {
        std::vector<std::pair<long, long>> out;
        for (const auto& p : v.arrCellHeight()[j]) out.emplace_back(p.row, p.section);
        return out;
    }
};

TEST_F(WaterFlow, PlacesEachCellInTheColumnThatEndsHighest) {
    flow->heights = {100, 50, 80};
    auto v = make();
    using P = std::vector<std::pair<long, long>>;
    EXPECT_EQ(column(*v, 0), (P{{0, 100}}));
    // Cell 2 goes under cell 1 because 50 is higher up than 100; its bottom is 50 + 80 = 130.
    EXPECT_EQ(column(*v, 1), (P{{1, 50}, {2, 130}}));
    // Short content: one point taller than the view, so it still scrolls.
    EXPECT_EQ(v->contentSize(), (cg::Size{320, 401}));
    // Cells sit in their column at their placement, half the screen's width wide.
    ASSERT_EQ(v->arrVisibleCells()[1].size(), 2u);
    EXPECT_EQ(v->arrVisibleCells()[1][1]->frame(), cg::Rect(160, 50, 160, 80));
    // A cell's index path differs from the pairs above: row is its place within the column and
    // section is the column. The data index is kept apart, hence 2 below.
    EXPECT_EQ(v->arrVisibleCells()[1][1]->indexPath(), ui::IndexPath::indexPathForRowInSection(1, 1));
    EXPECT_EQ(v->arrVisibleCells()[1][1]->dataIndex(), 2);

    // Equal bottoms: the leftmost wins; fractions are cut.
    flow->heights = {100, 100, 10.7, 5};
    v->reloadData();
    // Cell 2 meets a tie at 100 and goes left, ending at 110.7, cut to 110. Cell 3 then finds
    // column 1 higher, at 100, and ends at 105.
    EXPECT_EQ(column(*v, 0), (P{{0, 100}, {2, 110}}));
    EXPECT_EQ(column(*v, 1), (P{{1, 100}, {3, 105}}));

    // The start line moves every column at the next build.
    v->setOriginY(40);
    v->reloadData();
    // Both bottoms are the earlier 100 and 110 moved down by 40.
    EXPECT_EQ(column(*v, 0), (P{{0, 140}, {2, 150}}));
}

TEST_F(WaterFlow, KeepsOnlyTheVisibleCellsAndReusesTheOthers) {
    flow->heights.assign(60, 100);
    auto v = make(400);
    // 60 cells over 2 columns make 30 rows of 100.
    EXPECT_EQ(v->contentSize().height, 3000);
    std::size_t shown = 0;
    for (const auto& c : v->arrVisibleCells()) shown += c.size();
    EXPECT_EQ(shown, 10u);  // 4 a column fill 400 points, and one just below
    const int madeAtFirst = flow->made;

    // 2600 is the last full page (3000 - 400). A step of 130 is more than a cell's height, so each
    // step pushes at least one row out at the top of both columns.
    for (double y = 0; y <= 2600; y += 130) v->setContentOffset({0, y});
    EXPECT_GT(flow->scrolls, 0);  // passed on to the delegate
    for (std::size_t j = 0; j < 2; ++j) {
        const auto& cells = v->arrVisibleCells()[j];
        ASSERT_FALSE(cells.empty());
        EXPECT_LE(cells.size(), 5u);
        // Together with the next check, this shows that the kept cells still cover the whole
        // visible span, 2600 to 3000.
        EXPECT_LE(cells.front()->frame().origin.y, 2600);
        EXPECT_GE(cells.back()->frame().maxY(), 3000);
        std::set<std::int64_t> rows;
        // A row shown twice would collapse in the set and make it smaller than the cell list.
        for (const auto& c : cells) rows.insert(c->indexPath().row);
        EXPECT_EQ(rows.size(), cells.size());
    }
    EXPECT_LE(flow->made, madeAtFirst + 4);  // the rest came from the reuse queue
    std::size_t subviews = 0;
    // Counts only cells, since a scroll view may hold other subviews. Queued cells must have left
    // the view, or the count would grow with the distance scrolled.
    for (const auto& s : v->subviews()) subviews += dynamic_cast<ZELWaterFlowCell*>(s.get()) ? 1 : 0;
    EXPECT_LE(subviews, 10u);

    // A jump back to the top shows the first cells again.
    v->setContentOffset({0, 0});
    EXPECT_EQ(v->arrVisibleCells()[0].front()->dataIndex(), 0);
    EXPECT_EQ(v->arrVisibleCells()[1].front()->dataIndex(), 1);
}

TEST_F(WaterFlow, AppendKeepsEarlierPlacements) {
    flow->heights = {100, 60};
    auto v = make();
    // A copy, so the append below cannot change what it is compared with.
    const auto before = v->arrCellHeight();
    v->reloadAppendData();  // nothing new: nothing placed
    EXPECT_EQ(v->arrCellHeight(), before);
    flow->heights = {500, 500, 30, 40};  // earlier heights are not asked again
    v->reloadAppendData();
    using P = std::vector<std::pair<long, long>>;
    EXPECT_EQ(column(*v, 0), (P{{0, 100}}));
    // Cells 2 and 3 both go under cell 1: 60 + 30 = 90, then 90 + 40 = 130, still above or level
    // with no other choice than column 0's 100 at the time of each placement. Had the new 500s
    // been read, the columns would have tied and cell 2 would have gone left.
    EXPECT_EQ(column(*v, 1), (P{{1, 60}, {2, 90}, {3, 130}}));
    EXPECT_EQ(v->numberOfCells(), 4);
    // The appended cells show at once, without a scroll.
    EXPECT_EQ(v->arrVisibleCells()[1].size(), 3u);
}

TEST_F(WaterFlow, ReuseQueueOrderAndDequeue) {
    flow->heights = {100};
    auto v = make();
    EXPECT_FALSE(v->dequeueReusableCellWithIdentifier("never"));
    EXPECT_FALSE(v->dequeueReusableCellWithIdentifier(""));
    auto cell = [&](long column, const std::string& id) {
        auto c = ZELWaterFlowCell::createWithIdentifier(id, {});
        // The queue is ordered by column, which the index path carries as its section.
        c->setIndexPath(ui::IndexPath::indexPathForRowInSection(0, column));
        return c;
    };
    v->addCellToReuseQueue(cell(0, ""));  // no identifier: not kept
    EXPECT_FALSE(v->dequeueReusableCellWithIdentifier(""));
    auto a = cell(0, "x"), b = cell(1, "x"), c = cell(2, "x"), d = cell(1, "x");
    for (const auto& q : {a, b, c, d}) v->addCellToReuseQueue(q);
    // Each of a later column goes in front of the last of a lower one: b, c, d, a.
    EXPECT_EQ(v->dequeueReusableCellWithIdentifier("x"), a);
    EXPECT_EQ(v->dequeueReusableCellWithIdentifier("x"), d);
    EXPECT_EQ(v->dequeueReusableCellWithIdentifier("x"), c);
    EXPECT_EQ(v->dequeueReusableCellWithIdentifier("x"), b);
    EXPECT_FALSE(v->dequeueReusableCellWithIdentifier("x"));
}

TEST_F(WaterFlow, TapSelectsTheCellButNotThroughAControl) {
    flow->heights = {100, 100};
    flow->withButton = true;
    auto v = make();
    auto& button = v->arrVisibleCells()[0][0]->subviews().back();
    // Covers only the top left of the first cell, which spans 160 by 100, and leaves room below it
    // for a tap on the cell itself.
    button->setFrame(cg::Rect(0, 0, 100, 40));
    // The view sits at the window's origin and is not scrolled, so window points equal cell
    // positions: this one is in cell 0 below the button, and x = 240 is in cell 1.
    ui::testing::tapAt({80, 70});
    EXPECT_EQ(flow->selected, (std::vector<std::int64_t>{0}));
    ui::testing::tapAt({240, 70});
    EXPECT_EQ(flow->selected, (std::vector<std::int64_t>{0, 1}));
    ui::testing::tapAt({50, 20});  // on the button
    // Unchanged: the button took the tap, so the cell under it was not selected a second time.
    EXPECT_EQ(flow->selected, (std::vector<std::int64_t>{0, 1}));
}

}  // namespace water_flow_test
