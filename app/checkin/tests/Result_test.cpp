// The check-in result and the failure reasons.

#include <gtest/gtest.h>

#include "CheckinTestSupport.h"
#include "app/checkin/CheckinFailureReasonViewController.h"
#include "app/checkin/CheckinResultInfoViewController.h"
#include "app/checkin/CheckinResultTableViewCell.h"
#include "ui/ActionSheet.h"

namespace checkin_result_test {

// Builds the result page from hand-made passengers and checks how it sorts, shows and acts on
// them. The result code alone puts a passenger in the succeeded or the failed section; the two
// sections after them hold one row each, and row 3-0 is the boarding pass. From there the tests
// follow a tap to the failure reason, to the choice of passenger or to the contact request. All
// data is set before the push, so the page has it when its view is built.
class ResultTest : public checkin_testing::CheckinTest {
protected:
    // Every passenger gets a seat and an error text, whatever the code, so a test that passes
    // can't owe its sorting to those fields. A code of nullopt means that the reply held none.
    static PassengerInfoPtr outcome(const char* name, std::optional<std::string> code, const char* ffp = "") {
        auto p = PassengerInfo::create();
        p->passengerName = std::string(name);
        p->resultCode = std::move(code);
        p->paSeatNum = std::string("33C");
        p->ffpNum = std::string(ffp);
        p->tktNum = std::string("880-") + name;
        p->coupon = std::string("1");
        p->errorDes = std::string(name) + "的客票状态异常";
        return p;
    }
    std::shared_ptr<CheckinResultInfoViewController> open(std::vector<PassengerInfoPtr> results, long support = 1,
                                                          long favorite = 0) {
        auto r = CheckinResultInfoViewController::create();
        r->setResultArray(std::move(results));
        r->setBoardingPass(BoardingPassModel::createWithOffer(
            ns::Value::dictionary({{"isSupport", support}, {"title", "电子登机牌"}, {"des", "点击查看"}})));
        r->setPaAttention("请于起飞前45分钟到达登机口");
        r->setIsNeedAddFavorite(favorite);
        push(r);
        return r;
    }
    // Any name other than "name" and "ffp" reads the number label. A row without a result cell
    // gives an empty text, so the comparison fails instead of reading through null.
    static std::string text(ui::TableView& table, long section, long row, std::string_view which) {
        auto cell = std::dynamic_pointer_cast<CheckinResultTableViewCell>(table.cellForRowAtIndexPath({section, row}));
        if (!cell) return "";
        if (which == "name") return cell->nameLabel->text();
        if (which == "ffp") return cell->ffpLabel->text();
        return cell->numLabel->text();
    }
};

TEST_F(ResultTest, SectionsFollowWhoSucceeded) {
    // A section with passengers has a heading row on top of them, and an empty section has no rows
    // at all. Two successes therefore give 3 and 0, and one of each gives 2 and 2. A missing code
    // counts as failed.
    struct Case {
        std::vector<std::optional<std::string>> codes;
        long success, failed;
    } cases[] = {{{"0", "00"}, 3, 0}, {{"1", std::nullopt}, 0, 3}, {{"0", "1"}, 2, 2}};
    for (const auto& c : cases) {
        std::vector<PassengerInfoPtr> list;
        for (const auto& code : c.codes) list.push_back(outcome("甲", code));
        auto r = open(list);
        auto& table = *r->tableView();
        EXPECT_EQ(r->tableViewNumberOfRowsInSection(table, 0), c.success);
        EXPECT_EQ(r->tableViewNumberOfRowsInSection(table, 1), c.failed);
        EXPECT_EQ(r->tableViewNumberOfRowsInSection(table, 2), 1);
        EXPECT_EQ(r->tableViewNumberOfRowsInSection(table, 3), 1);
        // Each case pushes a page of its own, so the stack is cleared before the next one.
        nav->popToRootViewControllerAnimated(false);
    }
}

TEST_F(ResultTest, TheBoardingPassAndAttentionTextsAreWhollyShown) {
    // Both texts are long enough to need more than one line in a narrow cell, which a fixed row
    // height would cut off.
    const std::string des = "本航班支持电子登机牌，点击可查看并添加到Wallet";
    auto r = CheckinResultInfoViewController::create();
    r->setResultArray({outcome("甲", "0")});
    r->setBoardingPass(BoardingPassModel::createWithOffer(
        ns::Value::dictionary({{"isSupport", 1}, {"title", "电子登机牌"}, {"des", des}})));
    r->setPaAttention("1. 请于航班起飞前45分钟到达登机口。\n2. 国内航班停止办理乘机手续时间为起飞前30分钟，请合理安排时间。");
    push(r);
    for (const std::string& text : {des, r->paAttention()}) {
        auto label = std::dynamic_pointer_cast<ui::Label>(ui::testing::findViewWithText(text));
        ASSERT_TRUE(label) << text;
        // The label is asked for the height its text needs at its present width, with 10000 as a
        // height no text here reaches. The half point in the check below allows for rounding.
        const double needed = label->sizeThatFits({label->bounds().size.width, 10000}).height;
        EXPECT_GE(label->bounds().size.height + 0.5, needed) << text;
    }
}

TEST_F(ResultTest, RowsShowTheCardOrDashesAndTheFailedOpenTheirReasons) {
    auto r = open({outcome("旅客小周", "0", "HU123"), outcome("周小雨", "1"), outcome("王大明", "9")});
    auto& table = *r->tableView();
    // Row 0 is the heading, so passengers start at row 1.
    EXPECT_EQ(text(table, 0, 0, "name"), "乘客姓名");
    EXPECT_EQ(text(table, 0, 1, "ffp"), "HU123");
    // This passenger's card number is present but empty, and the row shows dashes in its place.
    EXPECT_EQ(text(table, 1, 1, "ffp"), "--");
    // The numbering starts again in each section: the third passenger overall is the second failed
    // one.
    EXPECT_EQ(text(table, 1, 2, "num"), "2");
    shot("checkin-result");
    auto cell = std::dynamic_pointer_cast<CheckinResultTableViewCell>(table.cellForRowAtIndexPath({1, 2}));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->failInfoButton->isHidden());
    tap(cell->failInfoButton);
    auto reasons = std::dynamic_pointer_cast<CheckinFailureReasonViewController>(top());
    ASSERT_TRUE(reasons);
    // The name in the text proves that the button passed on its own row's passenger and not the
    // first failed one.
    EXPECT_EQ(reasons->descriptionLabel()->text(), "王大明的客票状态异常");
    // outcome gives an error text only, so the solution stays empty.
    EXPECT_EQ(reasons->solutionLabel()->text(), "");
    shot("checkin-failure-reason");
}

TEST_F(ResultTest, TwoSuccessesAskWhoseBoardingPass) {
    auto r = open({outcome("旅客小周", "0"), outcome("周小雨", "0")});
    r->tableViewDidSelectRowAtIndexPath(*r->tableView(), {3, 0});
    auto sheets = ui::testing::findViewsOfClass("UIActionSheet");
    ASSERT_FALSE(sheets.empty());
    auto sheet = std::dynamic_pointer_cast<ui::ActionSheet>(sheets.back());
    EXPECT_EQ(sheet->title(), "选择乘客");
    // One button for each succeeded passenger comes first, in list order, and the cancel button
    // follows. With two passengers the cancel index is therefore 2.
    ASSERT_EQ(sheet->numberOfButtons(), 3);
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), "周小雨");
    EXPECT_EQ(sheet->buttonTitleAtIndex(2), "取消");
    // The sheet is closed through its cancel button, and the animation time is let run out before
    // the stack is changed.
    sheet->dismissWithClickedButtonIndex(2, false);
    ui::testing::advance(0.5);
    // Without the pass on offer the row does nothing.
    nav->popToRootViewControllerAnimated(false);
    auto none = open({outcome("旅客小周", "0")}, 0);
    none->tableViewDidSelectRowAtIndexPath(*none->tableView(), {3, 0});
    // One passenger has succeeded here, so the missing offer is the only thing that keeps the row
    // from acting.
    EXPECT_EQ(top(), none);
}

TEST_F(ResultTest, TheFrequentContactOfferComesOnce) {
    logIn();
    auto r = open({outcome("旅客小周", "0")}, 1, 1);
    EXPECT_EQ(alertTitle(), "您添加了新的乘客信息,是否将新乘客自动添加至常用联系人");
    answerAlert("确定");
    ASSERT_EQ(count(207), 1u);
    EXPECT_EQ(sent(207)[0], ns::Value::dictionary({{"operatorType", 4}}));
    // Pushing another page and popping it makes the result page appear a second time, which is
    // when a repeated offer would come up.
    push(CheckinFailureReasonViewController::create());
    nav->popViewControllerAnimated(false);
    ui::testing::advance(0.5);
    // An empty title means that no alert is showing.
    EXPECT_EQ(alertTitle(), "");
    (void)r;
}

}  // namespace checkin_result_test
