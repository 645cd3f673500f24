/*
 * Drives a table view through a mutable data source and checks what it shows, reuses, selects,
 * deletes and recounts. A test fills Rows, calls show() to attach it as data source and delegate,
 * then scrolls, taps or edits the table and reads back cells, rectangles and the log written by
 * the delegate callbacks. Test and table share the one Rows object, so its data has to change
 * before the table is told of an insertion or deletion, or the counts disagree. Layout and
 * animation are moved on by hand, with a run loop turn or advance().
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "UIKitTestSupport.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "ui/Testing.h"
#include "ui/TestingLists.h"
#include "ui/UIKitClasses.h"

namespace table_view_test {

// A cell that counts how often it was handed out again.
class CountingCell : public ui::TableViewCell {
    ZEL_VIEW(CountingCell, ui::TableViewCell)
public:
    int reuses = 0;
    std::string identifierAtInit;
    void initWithStyle(ui::TableViewCellStyle style, std::string identifier) override {
        // Copied before the base call, which moves the argument away.
        identifierAtInit = identifier;
        TableViewCell::initWithStyle(style, std::move(identifier));
    }
    void prepareForReuse() override {
        TableViewCell::prepareForReuse();
        ++reuses;
    }
};

}  // namespace table_view_test

// The namespace is closed around this line, so the macro stands at global scope and takes the
// qualified class name.
ZEL_DEFINE_CLASS(table_view_test::CountingCell)

namespace table_view_test {
namespace uikit_tableview_test {

using ui::IndexPath;
using ui::testing::advance;

// Sections of row texts, answering both roles.
class Rows : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    std::vector<std::vector<std::string>> sections;
    std::vector<std::string> headers;  // titles, or none
    std::vector<std::string> index;    // section index titles
    std::string identifier = "row";
    // Picks the dequeue form in tableViewCellForRowAtIndexPath. Set it once a class is registered
    // for the identifier; before that the indexPath form returns null.
    bool registered = false;  // use the registered-class dequeue
    bool editable = false;    // answers canEdit with true
    std::optional<std::string> deleteTitle;
    std::function<double(const IndexPath&)> height;
    // Counted on the unregistered path alone; with registered set both stay as they were.
    int made = 0, reused = 0;
    std::vector<std::string> log;
    ui::TableView* table = nullptr;

    // The section is not range-checked, so the table may ask just for sections below
    // sections.size().
    long tableViewNumberOfRowsInSection(ui::TableView&, long s) override {
        return long(sections[std::size_t(s)].size());
    }
    std::optional<long> numberOfSectionsInTableView(ui::TableView&) override { return long(sections.size()); }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tv, const IndexPath& p) override {
        ui::TableViewCellPtr cell;
        if (registered) {
            cell = tv.dequeueReusableCellWithIdentifier(identifier, p);
        } else {
            // Gives null when no free cell has this identifier, and the data source then has to
            // make one itself.
            cell = tv.dequeueReusableCellWithIdentifier(identifier);
            if (cell) {
                ++reused;
            } else {
                cell = CountingCell::createWithStyle<CountingCell>(ui::TableViewCellStyle::Default, identifier);
                ++made;
            }
        }
        // Set on new and reused cells alike, since a reused cell still carries the text of its
        // former row.
        if (cell) cell->textLabel()->setText(sections[std::size_t(p.section)][std::size_t(p.row)]);
        return cell;
    }
    std::optional<std::string> tableViewTitleForHeaderInSection(ui::TableView&, long s) override {
        // A headers list shorter than sections is fine: the sections past its end have no title.
        if (std::size_t(s) < headers.size()) return headers[std::size_t(s)];
        return std::nullopt;
    }
    std::optional<std::vector<std::string>> sectionIndexTitlesForTableView(ui::TableView&) override {
        if (index.empty()) return std::nullopt;
        return index;
    }
    std::optional<bool> tableViewCanEditRowAtIndexPath(ui::TableView&, const IndexPath&) override {
        // No answer is not the same as false here: a swipe is refused, yet the table's editing
        // mode still offers the delete control.
        if (!editable) return std::nullopt;
        return true;
    }
    void tableViewCommitEditingStyle(ui::TableView& tv, ui::TableViewCellEditingStyle style,
                                     const IndexPath& p) override {
        if (style != ui::TableViewCellEditingStyle::Delete) return;
        // The order matters: the text is read while the row still exists, then the data shrinks,
        // then the table is told. Committing row 2 of r0 to r29 logs "commit r2" and leaves 29
        // rows for the table to count.
        log.push_back("commit " + sections[std::size_t(p.section)][std::size_t(p.row)]);
        sections[std::size_t(p.section)].erase(sections[std::size_t(p.section)].begin() + p.row);
        tv.deleteRowsAtIndexPaths({p}, ui::TableViewRowAnimation::Fade);
    }
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const IndexPath& p) override {
        // Without a height function the table falls back to its own row height, 44 in these tests.
        if (height) return height(p);
        return std::nullopt;
    }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const IndexPath& p) override {
        log.push_back("select " + p.description());
    }
    void tableViewDidDeselectRowAtIndexPath(ui::TableView&, const IndexPath& p) override {
        log.push_back("deselect " + p.description());
    }
    std::optional<std::string> tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(ui::TableView&,
                                                                                          const IndexPath&) override {
        return deleteTitle;
    }
};

// numbered("r", 3) gives r0, r1, r2, so a text names the row's original index even after rows have
// moved. Zero or less gives an empty list.
std::vector<std::string> numbered(const std::string& prefix, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
    return out;
}

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::registerClasses();
        window = uikit_test::keyWindow();
        rows = std::make_shared<Rows>();
    }
    // Fill rows before calling this: the closing loop turn lays the table out and asks the data
    // source for cells. The frame is 568 high, which the visible-row counts in the tests depend
    // on.
    void show(ui::TableViewStyle style = ui::TableViewStyle::Plain) {
        table = ui::TableView::createWithFrame({0, 0, 320, 568}, style);
        rows->table = table.get();
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
        ui::testing::runLoopTurn();
    }
    // The texts of the visible rows, in order.
    std::vector<std::string> visibleTexts() {
        std::vector<std::string> out;
        for (auto& c : table->visibleCells()) out.push_back(c->textLabel()->text());
        return out;
    }

    ui::WindowPtr window;
    std::shared_ptr<Rows> rows;
    ui::TableViewPtr table;
};

TEST_F(TableViewTest, CellsAreReusedByIdentifier) {
    rows->sections = {numbered("r", 100)};
    show();
    // 568 / 44: rows 0 to 12 are on screen, all new (nothing was free to dequeue).
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 13u);
    EXPECT_EQ(rows->made, 13);
    EXPECT_EQ(rows->reused, 0);
    const auto first = table->cellForRowAtIndexPath({0, 0});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->reuseIdentifier(), "row");

    // A row scrolled off goes to the pool and comes back for a new row.
    table->setContentOffset({0, 44 * 3});
    // The visible span is now 132 to 700, rows 3 to 15. Rows 0, 1 and 2 leave and 13, 14 and 15
    // arrive, hence three reuses and no new cell.
    ui::testing::runLoopTurn();
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr);
    EXPECT_EQ(rows->made, 13);
    EXPECT_EQ(rows->reused, 3);
    bool firstCameBack = false;
    for (auto& c : table->visibleCells())
        if (c == first) firstCameBack = true;
    EXPECT_TRUE(firstCameBack);
    EXPECT_EQ(static_cast<CountingCell&>(*first).reuses, 1);
    // Row 0's cell lands on the last of the three new rows, as when the cell freed last is handed
    // out first: 13 takes row 2's, 14 takes row 1's, 15 takes row 0's.
    EXPECT_EQ(table->indexPathForCell(*first), (IndexPath{0, 15}));
    EXPECT_EQ(first->textLabel()->text(), "r15");

    // A far jump keeps to the same thirteen cells.
    table->scrollToRowAtIndexPath({0, 80}, ui::TableViewScrollPosition::Top, false);
    // Row 80 starts at 80 * 44 = 3520 and the view ends at 4088, so rows 80 to 92 show: thirteen
    // again.
    EXPECT_EQ(visibleTexts().front(), "r80");
    EXPECT_EQ(rows->made, 13);
}

TEST_F(TableViewTest, ARegisteredClassAlwaysGivesACell) {
    rows->sections = {numbered("r", 30)};
    rows->identifier = "reg";
    show();
    // Nothing registered yet: the forIndexPath form has nothing to make.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("other", {0, 0}), nullptr);

    // Registration comes before the switch to the registered path, which would otherwise get null
    // cells from the table.
    table->registerClass(&CountingCell::classObject(), "reg");
    rows->registered = true;
    table->reloadData();
    ui::testing::runLoopTurn();
    auto cells = table->visibleCells();
    ASSERT_EQ(cells.size(), 13u);
    for (auto& c : cells) {
        auto* counting = dynamic_cast<CountingCell*>(c.get());
        ASSERT_NE(counting, nullptr);
        // Shows that the table built the cell through the overridden initWithStyle, passing on the
        // registered identifier.
        EXPECT_EQ(counting->identifierAtInit, "reg");
        EXPECT_EQ(c->reuseIdentifier(), "reg");
    }
    // The old form still gives nothing while every cell is on screen.
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("reg"), nullptr);
    // A reload puts them all back in the pool.
    table->reloadData();
    // Asked before the loop turns again; once the rows are laid out the cells are on screen and
    // the pool is empty, as checked above.
    EXPECT_NE(table->dequeueReusableCellWithIdentifier("reg"), nullptr);
}

TEST_F(TableViewTest, RowsFollowTheirHeightsHeadersAndTheTableHeader) {
    rows->sections = {numbered("a", 3), numbered("b", 40)};
    rows->headers = {"A", "B"};
    // Uneven heights in section 0 (30, 40, 50) make a wrong running sum visible; section 1 has 50
    // throughout.
    rows->height = [](const IndexPath& p) { return p.section == 0 ? 30.0 + 10 * double(p.row) : 50.0; };
    show();
    auto header = ui::View::createWithFrame({0, 0, 320, 100});
    table->setTableHeaderView(header);

    struct Case {
        IndexPath path;
        cg::Rect rect;
    };
    // Table header 100, section header 22 (a title), rows 30, 40, 50, then the next header.
    const Case cases[] = {
        {{0, 0}, {0, 122, 320, 30}},
        {{0, 2}, {0, 192, 320, 50}},
        {{1, 0}, {0, 264, 320, 50}},
        {{1, 39}, {0, 264 + 39 * 50, 320, 50}},
    };
    // Section 0 rows start at 100 + 22 = 122, so row 2 is at 122 + 30 + 40 = 192. They end at 242,
    // where header B takes 22 more, so section 1 rows start at 264.
    for (const auto& c : cases) EXPECT_EQ(table->rectForRowAtIndexPath(c.path), c.rect) << c.path.description();
    // Section 1 has rows 0 to 39; an index one past the end gives the null rectangle.
    EXPECT_TRUE(table->rectForRowAtIndexPath({1, 40}).isNull());
    EXPECT_EQ(table->rectForHeaderInSection(1), (cg::Rect{0, 242, 320, 22}));
    EXPECT_EQ(table->contentSize().height, 264 + 40 * 50);
    // Row 1 covers 152 to 192, so y 160 falls in it.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 160}), (IndexPath{0, 1}));
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 250}), std::nullopt);  // on header B
    // 264 + 350 + 1 = 615, one point into row 7, which starts at 614.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 264 + 50 * 7 + 1}), (IndexPath{1, 7}));

    // Setting the header again with a new height moves every row.
    header->setFrame({0, 0, 320, 40});
    table->setTableHeaderView(header);
    // The table header is now 40: 40 + 22 = 62 for the first row. Section 1 rows start at 62 + 120
    // + 22 = 204, from which the content height below is counted.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}), (cg::Rect{0, 62, 320, 30}));
    EXPECT_EQ(table->contentSize().height, 204 + 40 * 50);
}

TEST_F(TableViewTest, PlainHeadersStayOnTopAndTheIndexJumpsToItsSection) {
    // Cities by the initial of their pinyin.
    rows->sections = {{"安庆", "鞍山"}, {"北京", "包头", "保定"}, numbered("城市", 20), {"大连", "丹东"}};
    // Replaces the first three of the twenty filler rows, so the first text of section C can be
    // told from the rest.
    rows->sections[2][0] = "成都";
    rows->sections[2][1] = "重庆";
    rows->sections[2][2] = "长沙";
    rows->headers = {"A", "B", "C", "D"};
    rows->index = {"A", "B", "C", "D"};
    show();
    ASSERT_TRUE(table->sectionIndexView());
    EXPECT_EQ(table->sectionIndexView()->frame().maxX(), 320);
    // Cells leave room for the index.
    EXPECT_LT(table->cellForRowAtIndexPath({0, 0})->contentView()->frame().maxX(), 320 - 10);

    ASSERT_TRUE(ui::testing::tapSectionIndexTitle(*table, "C"));
    // The jump goes to the section's start, header included: A takes 22 + 2 * 44 = 110 and B 22 +
    // 3 * 44 = 154, so C starts at 264.
    EXPECT_EQ(table->contentOffset().y, table->rectForSection(2).minY());
    EXPECT_EQ(visibleTexts().front(), "成都");

    // Halfway through C its header is pinned at the top of the visible area.
    table->setContentOffset({0, table->rectForSection(2).minY() + 300});
    ui::testing::runLoopTurn();
    auto headerC = table->headerViewForSection(2);
    ASSERT_TRUE(headerC);
    // The offset is 264 + 300 = 564, while C runs on to 264 + 22 + 20 * 44 = 1166. Its header
    // would have scrolled away if it kept its place, and D's is too far down to push it.
    EXPECT_EQ(headerC->frame().minY(), table->contentOffset().y);
    EXPECT_TRUE(ui::testing::findViewWithText("C", headerC.get()));

    // The last title jumps as far as the content allows.
    ASSERT_TRUE(ui::testing::tapSectionIndexTitle(*table, "D"));
    // D starts at 1166, but the content is 1276 high in a view of 568, so the offset stops at 708
    // and D's header does not reach the top.
    EXPECT_EQ(table->contentOffset().y, table->maximumContentOffset().y);
}

TEST_F(TableViewTest, TappingRowsSelectsThemButNotThroughAButtonInTheCell) {
    rows->sections = {numbered("r", 40)};
    show();
    ASSERT_TRUE(ui::testing::tapRow(*table, {0, 2}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    ASSERT_TRUE(ui::testing::tapRow(*table, {0, 30}));  // scrolled into view first
    // The old row is deselected before the new one is selected.
    EXPECT_EQ(rows->log, (std::vector<std::string>{"select {0, 2}", "deselect {0, 2}", "select {0, 30}"}));
    table->deselectRowAtIndexPath({0, 30}, true);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 30})->isSelected());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);

    // Row 29 is on screen because tapping row 30 scrolled there; cellForRowAtIndexPath gives null
    // for a row out of sight.
    auto cell = table->cellForRowAtIndexPath({0, 29});
    auto button = ui::Button::buttonWithType(ui::ButtonType::System);
    button->setTitle("详情", ui::ControlStateNormal);
    button->setFrame({200, 5, 80, 34});
    int taps = 0;
    button->addTarget([&] { ++taps; }, ui::ControlEventTouchUpInside);
    cell->contentView()->addSubview(button);
    // Drops the lines of the earlier taps, so any line found afterwards comes from the button tap.
    rows->log.clear();
    ASSERT_TRUE(ui::testing::tap(*button));
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(rows->log.empty());
}

TEST_F(TableViewTest, ASwipeShowsTheDeleteButtonWithItsTitleAndTappingItCommits) {
    rows->sections = {numbered("r", 30)};
    rows->editable = true;
    rows->deleteTitle = "取消关注";
    show();
    ASSERT_TRUE(ui::testing::swipeToDelete(*table, {0, 2}));
    EXPECT_EQ(rows->log, (std::vector<std::string>{"commit r2"}));
    // The count changes at once. The cells need the half second below to slide into place before
    // their frames can match the row rectangles.
    EXPECT_EQ(table->numberOfRowsInSection(0), 29);
    advance(0.5);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->textLabel()->text(), "r3");
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 2}), table->cellForRowAtIndexPath({0, 2})->frame());

    // The button shows the custom title; a touch elsewhere only puts it away.
    auto cell = table->cellForRowAtIndexPath({0, 5});
    // A plain swipe opens the button without tapping it, unlike swipeToDelete, which also commits.
    ASSERT_TRUE(ui::testing::swipe(*cell, ui::testing::SwipeDirection::Left, 120));
    advance(0.5);
    EXPECT_TRUE(cell->showingDeleteConfirmation());
    EXPECT_TRUE(ui::testing::findViewWithText("取消关注", cell.get()));
    ASSERT_TRUE(ui::testing::tapRow(*table, {0, 8}));
    advance(0.5);
    EXPECT_FALSE(cell->showingDeleteConfirmation());
    EXPECT_EQ(table->indexPathForSelectedRow(), std::nullopt);  // that tap selected nothing
    EXPECT_EQ(table->numberOfRowsInSection(0), 29);

    // A data source that does not say rows can be edited gets no swipe.
    rows->editable = false;
    EXPECT_FALSE(ui::testing::swipeToDelete(*table, {0, 4}));
    // The one line is still "commit r2": neither the put-away button nor the refused swipe
    // committed anything.
    EXPECT_EQ(rows->log.size(), 1u);
}

TEST_F(TableViewTest, EditingShowsControlsAndChoosesSeveralRows) {
    rows->sections = {numbered("r", 10)};
    show();
    table->setAllowsMultipleSelectionDuringEditing(true);
    table->setEditing(true, true);
    advance(0.5);
    auto cell = table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell->isEditing());
    ASSERT_TRUE(cell->editingControl());
    EXPECT_EQ(cell->editingStyle(), ui::TableViewCellEditingStyle::MultipleSelection);
    // The content moves right by 38 to make room for the editing control, and returns to 0 when
    // editing ends.
    EXPECT_EQ(cell->contentView()->frame().minX(), 38);
    ASSERT_TRUE(ui::testing::tapRow(*table, {0, 1}));
    ASSERT_TRUE(ui::testing::tapRow(*table, {0, 4}));
    ASSERT_TRUE(ui::testing::tapRow(*table, {0, 6}));
    ASSERT_TRUE(ui::testing::tapRow(*table, {0, 4}));  // chosen again: let go
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 1}, {0, 6}}));
    table->setEditing(false, false);
    ui::testing::runLoopTurn();
    // Leaving editing mode drops the rows chosen in it.
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 1})->isEditing());
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->contentView()->frame().minX(), 0);

    // With the delete style the control opens the delete button.
    table->setAllowsMultipleSelectionDuringEditing(false);
    table->setEditing(true, false);
    ui::testing::runLoopTurn();
    // Fetched again after the loop turn, so the check does not depend on the earlier pointer still
    // being the cell of a visible row.
    cell = table->cellForRowAtIndexPath({0, 3});
    ASSERT_TRUE(cell->editingControl());
    ASSERT_TRUE(ui::testing::tap(*cell->editingControl()));
    advance(0.5);
    ASSERT_TRUE(cell->showingDeleteConfirmation());
    ASSERT_TRUE(ui::testing::tap(*cell->deleteConfirmationView()));
    // Compares the last line alone, because the row taps earlier in this test write to the same
    // log.
    EXPECT_EQ(rows->log.back(), "commit r3");
}

TEST_F(TableViewTest, UpdatesCountTheRowsAgain) {
    rows->sections = {numbered("r", 5), numbered("s", 2)};
    show();
    // Insertions by their new index.
    rows->sections[0].insert(rows->sections[0].begin() + 1, "new1");
    rows->sections[0].insert(rows->sections[0].begin() + 3, "new3");
    // Both indices count in the finished list. Data r0, new1, r1, new3, r2 and so on has the new
    // rows at 1 and 3, although new3 went in before the old index 2.
    table->insertRowsAtIndexPaths({{0, 1}, {0, 3}}, ui::TableViewRowAnimation::Right);
    EXPECT_EQ(table->numberOfRowsInSection(0), 7);
    advance(0.5);
    EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"r0", "new1", "r1", "new3", "r2", "r3", "r4", "s0", "s1"}));
    for (auto& c : table->visibleCells()) {
        // With the animation over, cells must sit exactly on their rows and be fully opaque, with
        // nothing left half moved or faded.
        EXPECT_EQ(c->frame(), table->rectForRowAtIndexPath(*table->indexPathForCell(*c)));
        EXPECT_EQ(c->alpha(), 1);
    }

    // Deletions by the old index and insertions by the new one, together.
    table->selectRowAtIndexPath(IndexPath{0, 6}, false, ui::TableViewScrollPosition::None);  // "r4"
    rows->sections[0].erase(rows->sections[0].begin());                                      // r0
    rows->sections[0].push_back("end");
    rows->sections.insert(rows->sections.begin() + 1, {"t0"});
    // Between begin and end the calls describe one change: row 0 is deleted by its old index,
    // while row 6 ("end") and section 1 ("t0") are inserted by their new ones. The data already
    // holds the final state.
    table->beginUpdates();
    table->deleteRowsAtIndexPaths({{0, 0}}, ui::TableViewRowAnimation::Fade);
    table->insertRowsAtIndexPaths({{0, 6}}, ui::TableViewRowAnimation::Fade);
    table->insertSections({1}, ui::TableViewRowAnimation::None);
    table->endUpdates();
    advance(0.5);
    EXPECT_EQ(visibleTexts(),
              (std::vector<std::string>{"new1", "r1", "new3", "r2", "r3", "r4", "end", "t0", "s0", "s1"}));
    // r4 was row 6; with r0 gone from above it, it is row 5.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 5}));  // the selection moved with its row

    table->deleteSections({1}, ui::TableViewRowAnimation::Fade);  // the data still has it: a mismatch
    EXPECT_EQ(table->numberOfSections(), 3);                      // read again from the data source
    // Now the data drops the section first, so the same call agrees with it and the count falls
    // from 3 to 2.
    rows->sections.erase(rows->sections.begin() + 1);
    table->deleteSections({1}, ui::TableViewRowAnimation::Fade);
    EXPECT_EQ(table->numberOfSections(), 2);
    advance(0.5);
    EXPECT_EQ(visibleTexts(), (std::vector<std::string>{"new1", "r1", "new3", "r2", "r3", "r4", "end", "s0", "s1"}));
}

}  // namespace table_view_test

}  // namespace uikit_tableview_test
