/*
 * Tests the airline picker by opening it on a screen, reading its rows, typing in its search bar
 * and choosing a row. Each test goes through open(), which configures the screen and then pushes
 * it. type() filters the list, names() reads it back, and the recorder collects what the delegate
 * is handed. SetUp copies the database before a screen is opened.
 */
#include <memory>
#include <string>
#include <vector>

#include "PickersTestSupport.h"
#include "app/storage/DbHelper.h"
#include "app/widgets/ChooseAirLineViewController.h"
#include "ui/TableViewCell.h"

namespace airline_picker_test {

using ui::testing::advance;

class AirlineRecorder : public ChooseAirLineDelegate {
public:
    void getAirLine(const std::shared_ptr<AirLine>& a) override { picks.push_back(a); }
    std::vector<std::shared_ptr<AirLine>> picks;
};

class AirlinePickerTest : public pickers_testing::PickerScreenTest {
protected:
    void SetUp() override {
        PickerScreenTest::SetUp();
        ASSERT_TRUE(DbHelper().CopyPrimaryDB());
    }
    // Delegate, type and current choice are set before push(), so the screen has them when it is
    // shown. The fixture holds the recorder in a member, which keeps it alive for the whole test.
    ChooseAirLineViewControllerPtr open(const std::string& type, const std::string& current) {
        auto s = ChooseAirLineViewController::create();
        s->setDelegate(recorder);
        s->setType(type);
        s->setSelectIndexpath(current);
        push(s);
        return s;
    }
    static std::vector<std::string> names(const ChooseAirLineViewController& s) {
        std::vector<std::string> out;
        for (const auto& a : s.airlineList()) out.push_back(a->name.value_or(""));
        return out;
    }
    void type(ChooseAirLineViewController& s, const std::string& text) {
        s.searchBar()->setText(text);
        s.searchBarTextDidChange(*s.searchBar(), text);
    }
    std::shared_ptr<AirlineRecorder> recorder = std::make_shared<AirlineRecorder>();
};

TEST_F(AirlinePickerTest, ListsMarksSearchAndPick) {
    auto s = open("", "东方航空");
    EXPECT_EQ(s->title(), "选择航空公司");
    ASSERT_GT(s->airlineList().size(), 2u);
    EXPECT_EQ(names(*s)[0], "不限制");
    EXPECT_EQ(names(*s)[1], "中国国航");
    // Row 0 and an airline with the code QQ both get morenairline.png, while row 1 has a picture
    // of its own, CA.png.
    EXPECT_EQ(ChooseAirLineViewController::logoNameForAirline(*s->airlineList()[0]), "morenairline.png");
    EXPECT_EQ(ChooseAirLineViewController::logoNameForAirline(*s->airlineList()[1]), "CA.png");
    auto unknown = AirLine::create();
    unknown->code = "QQ";
    unknown->name = "某航空";
    EXPECT_EQ(ChooseAirLineViewController::logoNameForAirline(*unknown), "morenairline.png");

    // Exactly the rows of the current choice carry the check mark.
    for (long i = 0; i < static_cast<long>(s->airlineList().size()); ++i) {
        auto cell = s->tableViewCellForRowAtIndexPath(*s->chooseairlineTableView(), {0, i});
        const bool current = s->airlineList()[static_cast<std::size_t>(i)]->name == "东方航空";
        EXPECT_EQ(cell->accessoryType() == ui::TableViewCellAccessoryType::Checkmark, current) << i;
    }

    // Lower-case letters find an airline by its code MU, and 南方 finds a longer name that contains
    // it.
    type(*s, "mu");
    EXPECT_EQ(names(*s), std::vector<std::string>{"东方航空"});
    type(*s, "南方");
    EXPECT_EQ(names(*s), std::vector<std::string>{"南方航空"});
    // The quotes count as search text, so the OR part does not widen the result and no row is
    // left.
    type(*s, "x' OR '1'='1");
    EXPECT_TRUE(s->airlineList().empty());
    type(*s, "");
    EXPECT_EQ(names(*s)[0], "不限制");

    type(*s, "china eastern");
    // Row 0 is counted in the filtered list, so the pick has to be the MU airline and not the row
    // that heads the full list.
    s->tableViewDidSelectRowAtIndexPath(*s->chooseairlineTableView(), {0, 0});
    ASSERT_EQ(recorder->picks.size(), 1u);
    EXPECT_EQ(recorder->picks[0]->code, "MU");
    advance(0.5);
    EXPECT_FALSE(isShown(s));
}

TEST_F(AirlinePickerTest, TheUnrestrictedTypeLeavesItsRowOut) {
    auto s = open("不限制", "不限制");
    EXPECT_EQ(names(*s)[0], "中国国航");
    // Cancelling the search brings back the row that the type left out at opening, and that row
    // then carries the check mark.
    s->searchBarCancelButtonClicked(*s->searchBar());
    EXPECT_EQ(names(*s)[0], "不限制");
    auto cell = s->tableViewCellForRowAtIndexPath(*s->chooseairlineTableView(), {0, 0});
    EXPECT_EQ(cell->accessoryType(), ui::TableViewCellAccessoryType::Checkmark);
}

TEST_F(AirlinePickerTest, Screenshot) {
    open("", "中国国航");
    advance(0.5);
    EXPECT_TRUE(ui::testing::renderToPNG(*window, app_testing::ScreenHelpers::shotPath("airlinepicker")));
}

}  // namespace airline_picker_test
