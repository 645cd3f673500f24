// The medal row of the user card: three slots laid out across the screen,
// filled, hidden and targeted by the card as it uses the row.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/points/UserMedalTableViewCell.h"
#include "app/testing/ScreenTesting.h"
#include "ns/testing/Fixture.h"
#include "ui/Image.h"
#include "ui/Testing.h"

namespace medal_test {

// What the user card does with its medals: ceil(n / 3) rows, row r shows
// medals 3r, 3r + 1 and 3r + 2 where they exist.
void fillRow(UserMedalTableViewCell& cell, const std::vector<std::string>& medals, long row) {
    const ui::ButtonPtr buttons[] = {cell.leftMedalButton(), cell.middleMedalButton(), cell.rightMedalButton()};
    const ui::LabelPtr labels[] = {cell.leftMedalTitleLabel(), cell.middleMedalTitleLabel(),
                                   cell.rightMedalTitleLabel()};
    // A reused cell still shows its last row, so the two slots that may stay empty are hidden
    // first. The left one isn't, because a row counted by rowsFor() has at least one medal.
    buttons[1]->setHidden(true);
    buttons[2]->setHidden(true);
    for (long slot = 0; slot < 3; ++slot) {
        const long index = 3 * row + slot;
        // With four medals, row 1 starts at index 3, which exists, and slot 1 gives index 4, which
        // doesn't. Later slots lie further out still, so the loop can end here.
        if (index >= long(medals.size())) break;
        buttons[slot]->setHidden(false);
        // The tag is the place in the whole list, not the slot, so a tapped button identifies its
        // medal without knowing the row.
        buttons[slot]->setTag(index);
        labels[slot]->setText(medals[std::size_t(index)]);
        buttons[slot]->setImage(ui::Image::imageNamed("bet_beens"), ui::ControlStateNormal);
    }
}

// The division must be done in double: 4 / 3 as integers is 1 and would lose the last medal, while
// 1.33 rounds up to 2. No medals give no rows.
long rowsFor(std::size_t n) { return long(std::ceil(double(n) / 3)); }

// On a width of 320, three buttons of 72 leave 104, or four gaps of 26. The buttons therefore
// start at 26, 124 and 222, and the last ends at 294, one gap from the edge.
TEST(MedalRow, ThreeSlotsShareTheWidthInFourGaps) {
    auto cell = UserMedalTableViewCell::createWithStyle<UserMedalTableViewCell>(ui::TableViewCellStyle::Default,
                                                                                UserMedalTableViewCell::kIdentifier);
    EXPECT_EQ(cell->leftMedalButton()->frame(), cg::Rect(26, 0, 72, 127));
    EXPECT_EQ(cell->middleMedalButton()->frame(), cg::Rect(72 + 52, 0, 72, 127));
    EXPECT_EQ(cell->rightMedalButton()->frame(), cg::Rect(144 + 78, 0, 72, 127));
    // The insets leave the icon 127 - 16 - 40 = 71 in height, from 16 down to 87. The name band
    // starts at that 87 and fills the remaining 40.
    EXPECT_EQ(cell->leftMedalButton()->imageEdgeInsets(), (ui::EdgeInsets{16, 0, 40, 0}));
    // The name band overhangs its icon by 7 on each side and wraps by characters.
    EXPECT_EQ(cell->leftMedalTitleLabel()->frame(), cg::Rect(-7, 87, 86, 40));
    // The title is a child of its button, so its frame is measured from the button and hiding the
    // button hides the title too. That is why fillRow() never hides a label.
    EXPECT_EQ(cell->leftMedalTitleLabel()->superview(), cell->leftMedalButton().get());
    EXPECT_EQ(cell->leftMedalTitleLabel()->numberOfLines(), 0);
    EXPECT_EQ(cell->leftMedalTitleLabel()->lineBreakMode(), ui::LineBreakMode::ByCharWrapping);
    EXPECT_EQ(UserMedalTableViewCell::rowHeight(), 127);
}

TEST(MedalRow, RowsShowOnlyTheSlotsTheirMedalsFill) {
    const std::vector<std::string> four = {"常旅客", "点评达人", "预测高手", "延误之王"};
    EXPECT_EQ(rowsFor(1), 1);
    EXPECT_EQ(rowsFor(4), 2);
    // One, four and seven medals are each one more than full rows hold, the case where rounding
    // down would lose a row.
    EXPECT_EQ(rowsFor(7), 3);
    auto cell = UserMedalTableViewCell::createWithStyle<UserMedalTableViewCell>(ui::TableViewCellStyle::Default,
                                                                                UserMedalTableViewCell::kIdentifier);
    // The full row comes first on purpose: the second fill then has two visible slots to hide,
    // which a new cell would not prove.
    fillRow(*cell, four, 0);
    EXPECT_FALSE(cell->rightMedalButton()->isHidden());
    EXPECT_EQ(cell->rightMedalButton()->tag(), 2);
    EXPECT_EQ(cell->middleMedalTitleLabel()->text(), "点评达人");
    // The same row reused for the second row: only the left slot.
    fillRow(*cell, four, 1);
    EXPECT_FALSE(cell->leftMedalButton()->isHidden());
    EXPECT_EQ(cell->leftMedalButton()->tag(), 3);
    EXPECT_EQ(cell->leftMedalTitleLabel()->text(), "延误之王");
    // The middle title still holds "点评达人" from the first fill, since fillRow() doesn't clear it.
    // The hidden button keeps it out of sight.
    EXPECT_TRUE(cell->middleMedalButton()->isHidden());
    EXPECT_TRUE(cell->rightMedalButton()->isHidden());
}

TEST(MedalRow, TheSampleMedalsInTheirRow) {
    // For people to look at: the sample back end's medal icons in one row.
    const std::string source = ns::testing::sourceDir();
    using app_testing::ScreenHelpers;
    // The skip leaves the test at this point, so an ordinary run without a picture folder neither
    // loads the icons nor writes anything.
    if (ScreenHelpers::shotsDir().empty()) GTEST_SKIP() << "ZEL_SHOTS_DIR names the folder of the pictures";
    auto cell = UserMedalTableViewCell::createWithStyle<UserMedalTableViewCell>(ui::TableViewCellStyle::Default,
                                                                                UserMedalTableViewCell::kIdentifier);
    // The cell isn't in a table here, so nothing else gives it a size before the picture is taken.
    cell->setFrame({0, 0, 320, UserMedalTableViewCell::rowHeight()});
    const std::pair<const char*, const char*> medals[] = {{"常旅客", "medal_flyer_96_96.png"},
                                                          {"点评达人", "medal_reviewer_96_96.png"},
                                                          {"预测高手", "medal_predictor_96_96.png"}};
    const ui::ButtonPtr buttons[] = {cell->leftMedalButton(), cell->middleMedalButton(), cell->rightMedalButton()};
    const ui::LabelPtr labels[] = {cell->leftMedalTitleLabel(), cell->middleMedalTitleLabel(),
                                   cell->rightMedalTitleLabel()};
    // Three medals fill the three slots exactly, so nothing has to be hidden and fillRow() with
    // its single stock icon isn't used.
    for (int i = 0; i < 3; ++i) {
        auto icon = ui::Image::imageWithContentsOfFile(source + "/resources/sample-replies/images/" +
                                                       medals[i].second);
        // A missing or unreadable icon stops the test with the file's name instead of producing a
        // picture with an empty slot.
        ASSERT_TRUE(icon) << medals[i].second;
        buttons[i]->setImage(icon, ui::ControlStateNormal);
        labels[i]->setText(medals[i].first);
    }
    // Layout is brought up to date before the shot, so the new frame, icons and titles are in
    // their places in the picture.
    cell->layoutIfNeeded();
    EXPECT_TRUE(ScreenHelpers::shot(*cell, "medal-row"));
}

}  // namespace medal_test
