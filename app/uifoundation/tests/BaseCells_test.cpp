/*
 * Checks the layout of the base table cells and the background chosen for a row's place in its
 * section. The cell helper makes a cell 44 high and lays it out once, so a test can read finished
 * frames at once. The layout tests set the screen size before they make the cell, because the
 * expected lengths scale with it.
 */
#include <gtest/gtest.h>

#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/CustomizedTableViewCell.h"
#include "app/uifoundation/ZelBaseTableCell.h"
#include "app/uifoundation/ZelTitleContentCell.h"
#include "ns/Settings.h"

namespace base_cells_test {

template <class Cell>
std::shared_ptr<Cell> cell(double width = 375) {
    auto c = ui::TableViewCell::createWithStyle<Cell>(ui::TableViewCellStyle::Default, "row");
    c->setFrame({0, 0, width, 44});
    c->layoutSubviews();
    return c;
}

TEST(BaseCells, ArrowAndDotOnA375x667Screen) {
    app_testing::ScreenHelpers::useScreen(375, 667);
    auto c = cell<ZelBaseTableCell>();
    const auto arrow = c->arrowImg()->frame();
    // The fractions are lengths for a 320 wide screen times 375 / 320 = 1.171875: 20 gives
    // 23.4375, 7 gives 8.203125, 14 gives 16.40625 and the gap of 10 gives 11.71875. The y centres
    // the arrow in the row: (44 - 16.40625) / 2 = 13.796875.
    EXPECT_DOUBLE_EQ(arrow.origin.x, 375 - 23.4375);
    EXPECT_DOUBLE_EQ(arrow.origin.y, 13.796875);
    EXPECT_DOUBLE_EQ(arrow.size.width, 8.203125);
    EXPECT_DOUBLE_EQ(arrow.size.height, 16.40625);
    EXPECT_DOUBLE_EQ(arrow.origin.x - c->iconImageView()->frame().origin.x, 11.71875);
    EXPECT_TRUE(c->iconImageView()->isHidden());
    EXPECT_EQ(c->line()->frame(), (cg::Rect{0, 43.5, 375, 0.5}));
    EXPECT_EQ(c->titleLabel()->frame().size.height, 44);
}

TEST(BaseCells, ConfiguredArrowSurvivesLayoutAndAMissingArrowMovesTheDot) {
    app_testing::ScreenHelpers::useScreen(320, 568);
    auto c = cell<ZelBaseTableCell>(320);
    c->arrowImg()->setFrame({200, 5, 10, 10});
    c->setIsConfig(true);
    // Laid out twice, so that a frame kept only for the first pass would be noticed.
    c->layoutSubviews();
    c->layoutSubviews();
    EXPECT_EQ(c->arrowImg()->frame(), (cg::Rect{200, 5, 10, 10}));

    c->arrowImg()->removeFromSuperview();
    c->layoutSubviews();
    // With no arrow to measure from, the dot is placed its gap of 10 to the left of zero.
    EXPECT_EQ(c->iconImageView()->frame().origin.x, -10);
}

TEST(BaseCells, OnlyTheNewestLineIsTheSeparator) {
    app_testing::ScreenHelpers::useScreen(320, 568);
    auto c = cell<ZelBaseTableCell>(320);
    auto first = c->line();
    // From here line() answers the new line. The first one stays in the cell, but layout no longer
    // moves it, so it keeps the y of 7 given below while the new one goes to 44 - 0.5 = 43.5.
    c->addLineWithHeight(20);
    first->setFrame({0, 7, 320, 0.5});
    c->layoutSubviews();
    EXPECT_NE(c->line(), first);
    EXPECT_EQ(first->superview(), c.get());
    EXPECT_EQ(c->line()->frame().origin.y, 43.5);
    EXPECT_EQ(first->frame().origin.y, 7);
}

TEST(BaseCells, TitleContentCellScalesItsFlightFieldBy320Over375) {
    app_testing::ScreenHelpers::useScreen(320, 568);
    auto c = cell<ZelTitleContentCell>(320);
    const auto f = c->flightNoTextField()->frame();
    // Here the design width is 375, so lengths shrink on this screen: 100 becomes about 85.33.
    EXPECT_DOUBLE_EQ(f.origin.x, 100 * 320 / 375.0);
    EXPECT_DOUBLE_EQ(f.origin.y, 10 * 320 / 375.0);
    EXPECT_DOUBLE_EQ(f.size.width, 200 * 320 / 375.0);
    EXPECT_DOUBLE_EQ(f.size.height, 40 * 320 / 375.0);
    EXPECT_TRUE(c->flightNoTextField()->isHidden());
    // Unlike the flight field, this label is not scaled.
    EXPECT_EQ(c->contLabel()->frame(), (cg::Rect{115, 0, 180, 44}));
    EXPECT_EQ(c->contLabel()->textAlignment(), ui::TextAlignment::Right);
}

TEST(BaseCells, PositionInSection) {
    auto c = cell<CustomizedTableViewCell>();
    struct Case {
        long index, count;
        std::int64_t position;
        const char* image;
    };
    // A count of 1 is decided before the index is looked at, so index 2 of 1 is still a single
    // cell. Otherwise index 0 is the top and count - 1 the bottom.
    const Case cases[] = {
        {0, 1, CustomizedTableViewCell::kSingle, "tableview_singlecell"},
        {2, 1, CustomizedTableViewCell::kSingle, "tableview_singlecell"},
        {0, 3, CustomizedTableViewCell::kTop, "tableview_topcell"},
        {1, 3, CustomizedTableViewCell::kMiddle, "tableview_middlecell"},
        {2, 3, CustomizedTableViewCell::kBottom, "tableview_bottomcell"},
    };
    for (const auto& k : cases) {
        // One cell is used for all the cases, as a reused row would be, so each call has to
        // replace the position left by the one before.
        c->updateCellIndex(k.index, k.count);
        EXPECT_EQ(c->position(), k.position) << k.index << "/" << k.count;
        EXPECT_EQ(CustomizedTableViewCell::backgroundImageName(c->position()), k.image);
    }
    EXPECT_TRUE(c->needHighlightCell());
    EXPECT_EQ(c->selectionStyle(), ui::TableViewCellSelectionStyle::None);
}

}  // namespace base_cells_test
