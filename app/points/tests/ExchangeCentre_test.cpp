// The exchange centre: its two requests, the banner's filter, the gift and
// task rows, the one-time hint and where rows lead; the records screen.

#include <gtest/gtest.h>

#include "app/points/ExchangeCenterViewController.h"
#include "app/points/ExchangeRecordViewController.h"
#include "app/points/tests/ExchangeTestSupport.h"
#include "app/storage/LocalDataManager.h"
#include "ns/UserDefaults.h"

namespace {

using exchange_testing::ExchangeTest;

// Drives the exchange centre and the records screen through their own table methods and checks
// what they fetched, show and open. openCentre() picks the tab and then pushes the screen. After
// that, row() reads a cell straight from the data source and select() taps it and lets the outcome
// finish, so topClass() can name the screen reached. The gift and earn lists start at row 1, so
// row r shows entry r - 1. The logged-in user decides the outcome: the fixture's user goes
// straight to a gift, while "SID10087" meets the hint and has no records.
class ExchangeCentreTest : public ExchangeTest {
protected:
    std::shared_ptr<ExchangeCenterViewController> openCentre(long tab = 0) {
        auto s = ExchangeCenterViewController::create();
        s->setSelectIndex(tab);
        push(s);
        return s;
    }
    template <class Cell>
    std::shared_ptr<Cell> row(const std::shared_ptr<ExchangeCenterViewController>& s, long r) {
        return std::dynamic_pointer_cast<Cell>(s->tableViewCellForRowAtIndexPath(*s->tableView(), ui::IndexPath{0, r}));
    }
    void select(const std::shared_ptr<ExchangeCenterViewController>& s, long r) {
        s->tableViewDidSelectRowAtIndexPath(*s->tableView(), ui::IndexPath{0, r});
        ui::testing::advance(0.5);
        settle();
    }
};

TEST_F(ExchangeCentreTest, GiftsBannerAndStoredAdvertisements) {
    auto centre = openCentre();
    // Exactly one advertisement request may go out when the screen opens, and the next line needs
    // it to exist before taking element 0.
    ASSERT_EQ(count(223), 1u);
    EXPECT_EQ(sent(223)[0]["positionId"].stringValue(), "1501");
    ASSERT_EQ(centre->giftsArray().count(), 5u);
    EXPECT_EQ(centre->tableViewNumberOfRowsInSection(*centre->tableView(), 0), 6);
    // "func" 20 is dropped; the "url", "func" 16 and unknown items stay.
    EXPECT_EQ(centre->banner()->arrOfDatas().count(), 3u);
    EXPECT_TRUE(ns::UserDefaults::standardUserDefaults()->objectForKey(ExchangeCenterViewController::kAdDataKey).isDictionary());

    auto tag = row<ExchangeGiftCell>(centre, 1);
    EXPECT_DOUBLE_EQ(tag->picture()->frame().height(), 41);
    // Small and large pictures share one centre line: 19.5 + 41 / 2 and 8.5 + 63 / 2 both give 40.
    EXPECT_DOUBLE_EQ(tag->picture()->frame().origin.y, 19.5);
    EXPECT_TRUE(tag->auctionBadge()->isHidden());
    EXPECT_EQ(tag->unitLabel()->text(), "旅豆");
    auto bank = row<ExchangeGiftCell>(centre, 3);
    EXPECT_FALSE(bank->auctionBadge()->isHidden());
    // An auction gift shows its badge and adds "起" to the unit, because the price is a starting
    // bid. The same kind of row opens the auction screen below instead of the ordinary detail.
    EXPECT_EQ(bank->unitLabel()->text(), "旅豆起");
    auto mug = row<ExchangeGiftCell>(centre, 5);
    EXPECT_DOUBLE_EQ(mug->picture()->frame().height(), 63);
    EXPECT_DOUBLE_EQ(mug->picture()->frame().origin.y, 8.5);
    EXPECT_EQ(mug->countLabel()->text(), "0已兑换");

    select(centre, 3);
    EXPECT_EQ(topClass(), "AuctionDetailViewController");
    // The pop puts the centre back on top, so the next topClass() can't pass on a screen left from
    // the previous tap.
    nav->popViewControllerAnimated(false);
    select(centre, 1);
    EXPECT_EQ(topClass(), "BetGiftDetailController");
}

TEST_F(ExchangeCentreTest, EarnTabRows) {
    auto centre = openCentre(1);
    EXPECT_EQ(centre->segment()->selectedSegmentIndex(), 1);
    // Two tasks, the invitation and the share rows; type 3 is not shown.
    ASSERT_EQ(centre->dataArray().count(), 4u);
    EXPECT_DOUBLE_EQ(*centre->tableViewHeightForRowAtIndexPath(*centre->tableView(), ui::IndexPath{0, 1}), 85);
    struct Row {
        long r;
        const char* gain;
        const char* button;
    } rows[] = {{1, "赠送旅豆：随机", "抽奖"}, {2, "最高送50旅豆", ""}, {3, "赠送旅豆：500", "邀请"}, {4, "赠送旅豆：10", "查看"}};
    for (const auto& r : rows) {
        auto cell = row<ExchangeEarnCell>(centre, r.r);
        EXPECT_EQ(cell->gainLabel()->text(), r.gain);
        // An empty button text in the table stands for a hidden button, as in row 2, so the title
        // is compared just for the rows that have one.
        EXPECT_EQ(cell->actionButton()->isHidden(), r.button[0] == 0);
        if (r.button[0]) {
            EXPECT_EQ(cell->actionButton()->titleForState(ui::ControlStateNormal).value_or(""), r.button);
        }
    }
    select(centre, 3);
    EXPECT_EQ(topClass(), "BetInviteViewController");
    nav->popViewControllerAnimated(false);
    select(centre, 4);
    EXPECT_EQ(topClass(), "BetShareViewController");
}

// A traveller who never guessed sees the hint once until the next logout.
TEST_F(ExchangeCentreTest, HintOncePerLogout) {
    logIn("SID10087");
    auto centre = openCentre();
    // The hint depends on this flag, so the test stops here if the sample user no longer has it.
    ASSERT_EQ(centre->presentFlag(), 1);
    select(centre, 1);
    // The tap is held back: the detail opens after "继续" is answered, not behind the alert.
    EXPECT_EQ(topClass(), "ExchangeCenterViewController");
    ASSERT_TRUE(centre->presentAlertView());
    answerAlert("继续");
    EXPECT_EQ(topClass(), "BetGiftDetailController");
    nav->popViewControllerAnimated(false);
    select(centre, 2);
    EXPECT_EQ(topClass(), "BetGiftDetailController");
    EXPECT_TRUE(alerts().empty());
    nav->popViewControllerAnimated(false);
    LocalDataManager::logout();
    logIn("SID10087");
    // The same centre is used again without reopening it, so the logout has to reset the hint for
    // a screen that is already on the stack.
    select(centre, 2);
    EXPECT_EQ(alerts().size(), 1u);
}

TEST_F(ExchangeCentreTest, RecordsEmptyStateAndRows) {
    auto records = ExchangeRecordViewController::create();
    push(records);
    // contentView is the empty-state notice: hidden while there are records, shown with its text
    // for the user who has none.
    EXPECT_TRUE(records->contentView()->isHidden());
    ASSERT_EQ(records->dataArray().count(), 3u);
    // Flag 2 opens nothing; flag 1 the result.
    records->tableViewDidSelectRowAtIndexPath(*records->tableView(), ui::IndexPath{0, 2});
    // The row that opens nothing is tried first, while the records screen is still on top. After
    // the other row the result covers it.
    EXPECT_EQ(topClass(), "ExchangeRecordViewController");
    records->tableViewDidSelectRowAtIndexPath(*records->tableView(), ui::IndexPath{0, 1});
    ui::testing::advance(0.5);
    settle();
    EXPECT_EQ(topClass(), "BetExchangeResultController");

    // The user changes before the second screen is created, so its first fetch is already made for
    // the user without records.
    logIn("SID10087");
    auto empty = ExchangeRecordViewController::create();
    push(empty);
    EXPECT_FALSE(empty->contentView()->isHidden());
    EXPECT_EQ(empty->contentLabel()->text(), "您还没有任何兑换券!");
}

}  // namespace
