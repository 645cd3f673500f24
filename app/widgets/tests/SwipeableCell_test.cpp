// The swipeable cell in a real table: a drag to the left uncovers its
// button, a short one slides back, and taps reach the table's delegate as
// selections or close the uncovered button.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "app/AppClasses.h"
#include "app/widgets/ZelSwipeableCell.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace swipeable_cell_test {

struct Rows : ui::TableViewDataSource, ui::TableViewDelegate, ZelSwipeableCellDelegate {
    std::vector<long> selected;
    std::vector<long> buttons;
    std::vector<ZelSwipeableCellPtr> cells;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 3; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
        auto cell = ZelSwipeableCell::createWithStyle<ZelSwipeableCell>(ui::TableViewCellStyle::Default, "");
        cell->setRightUtilityButtons({ZelSwipeableCell::utilityButton("删除", ui::Color::redColor())});
        cell->setDelegate(delegateSelf);
        // A control of the cell's own, which keeps its touches.
        auto own = ui::Button::buttonWithType(ui::ButtonType::Custom);
        own->setFrame({10, 10, 40, 40});
        own->setTag(path.row + 100);
        cell->slidingContentView()->addSubview(own);
        cells.push_back(cell);
        return cell;
    }
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return 100;
    }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) override {
        selected.push_back(path.row);
    }
    void swipeableCellDidTriggerRightUtilityButton(ZelSwipeableCell& cell, long index) override {
        (void)cell;
        buttons.push_back(index);
    }
    std::weak_ptr<ZelSwipeableCellDelegate> delegateSelf;
};

class SwipeableCellTest : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        window = ui::Window::create();
        window->setFrame({0, 0, 320, 568});
        rows = std::make_shared<Rows>();
        rows->delegateSelf = rows;
        table = ui::TableView::createWithFrame({0, 0, 320, 568}, ui::TableViewStyle::Plain);
        table->setAllowsSelection(false);
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>(rows));
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>(rows));
        window->addSubview(table);
        window->makeKeyAndVisible();
        table->reloadData();
        ui::testing::advance(0.1);
    }
    ZelSwipeableCellPtr cell(long row) {
        return std::dynamic_pointer_cast<ZelSwipeableCell>(table->cellForRowAtIndexPath({0, row}));
    }

    ui::WindowPtr window;
    ui::TableViewPtr table;
    std::shared_ptr<Rows> rows;
};

TEST_F(SwipeableCellTest, ADragPastHalfTheButtonUncoversItAndAShortOneSlidesBack) {
    ui::testing::drag({300, 150}, {260, 150});
    ui::testing::advance(1);
    EXPECT_FALSE(cell(1)->isShowingUtilityButtons());
    EXPECT_EQ(cell(1)->cellScrollView()->contentOffset().x, 0);

    ui::testing::drag({300, 150}, {180, 150});
    ui::testing::advance(1);
    ASSERT_TRUE(cell(1)->isShowingUtilityButtons());
    EXPECT_EQ(cell(1)->cellScrollView()->contentOffset().x, ZelSwipeableCell::kButtonWidth);
    EXPECT_EQ(table->contentOffset().y, 0);  // the table stayed

    // The uncovered button reports; opening another row closes this one.
    ui::testing::tap(*cell(1)->rightUtilityButtons().front());
    EXPECT_EQ(rows->buttons, std::vector<long>{0});
    ui::testing::drag({300, 250}, {150, 250});
    ui::testing::advance(1);
    EXPECT_TRUE(cell(2)->isShowingUtilityButtons());
    EXPECT_FALSE(cell(1)->isShowingUtilityButtons());
}

TEST_F(SwipeableCellTest, ATapSelectsTheRowOrClosesItsButtonAndLeavesControlsTheirTouches) {
    ui::testing::tapAt({200, 50});
    ui::testing::advance(0.5);
    EXPECT_EQ(rows->selected, std::vector<long>{0});

    cell(0)->showRightUtilityButtons(false);
    ui::testing::tapAt({100, 50});
    ui::testing::advance(0.5);
    EXPECT_EQ(rows->selected, std::vector<long>{0});  // closed, not selected
    EXPECT_FALSE(cell(0)->isShowingUtilityButtons());

    bool ownTapped = false;
    auto own = std::dynamic_pointer_cast<ui::Button>(ui::testing::findViewsWithTag(100).front());
    own->addTarget([&](ui::Control&) { ownTapped = true; }, ui::ControlEventTouchUpInside);
    ui::testing::tap(*own);
    ui::testing::advance(0.5);
    EXPECT_TRUE(ownTapped);
    EXPECT_EQ(rows->selected, std::vector<long>{0});
}

}  // namespace swipeable_cell_test
