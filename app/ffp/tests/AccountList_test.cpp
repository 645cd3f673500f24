// The account centre's card list against the sample back end: masking from
// the server's flags, the strips by status, the unlimited but single poll,
// and deleting after the question.

#include <gtest/gtest.h>

#include "FfpTestSupport.h"
#include "app/ffp/FfpCalls.h"
#include "app/ffp/FfpDataManager.h"
#include "app/ffp/FfpMileViewController.h"
#include "app/ffp/MyFfpListTableViewCell.h"
#include "app/ffp/MyFfpListViewController.h"
#include "app/profile/ZelAccountCenterViewController.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ns/Json.h"
#include "ns/UserDefaults.h"

namespace ffp_account_list_test {

class AccountListTest : public ffp_testing::FfpTest {
protected:
    std::shared_ptr<MyFfpListViewController> open() {
        auto screen = MyFfpListViewController::create();
        push(screen);
        return screen;
    }
    static MyFfpListTableViewCellPtr cell(MyFfpListViewController& screen, long index) {
        return std::dynamic_pointer_cast<MyFfpListTableViewCell>(
            screen.tableView()->cellForRowAtIndexPath({index + 1, 0}));
    }
    static std::string stripText(MyFfpListViewController& screen, long index) {
        auto c = cell(screen, index);
        return c ? c->statusButton()->titleForState(ui::ControlStateNormal).value_or("") : "";
    }
};

TEST_F(AccountListTest, NumbersAreMaskedByTheServersFlagsAndStripsColouredByStatus) {
    logIn();
    auto screen = open();
    ASSERT_EQ(screen->myFfpListArray().size(), 3u);
    EXPECT_EQ(sent(ffpCalls::kFfpList)[0]["screenWidth"], ns::Value(320.0));
    EXPECT_EQ(cell(*screen, 0)->cardNumberLabel()->text(), "**********");
    EXPECT_EQ(cell(*screen, 1)->cardNumberLabel()->text(), "660012345678");
    EXPECT_TRUE(FfpDataManager::sharedInstance()->needEncryptFfpNo(9001));
    EXPECT_FALSE(FfpDataManager::sharedInstance()->needEncryptFfpNo(9002));
    EXPECT_EQ(stripText(*screen, 1), "密码错误，点击重新输入");
    EXPECT_EQ(cell(*screen, 1)->statusButton()->titleColorForState(ui::ControlStateNormal),
              qorinColor::hexColor("FF0000"));
    EXPECT_EQ(cell(*screen, 2)->statusButton()->titleColorForState(ui::ControlStateNormal),
              qorinColor::hexColor("484848"));
    EXPECT_EQ(FfpDataManager::storedList().count(), 3u);
    // The first row is no card: 0 high, not editable.
    EXPECT_EQ(screen->tableViewHeightForRowAtIndexPath(*screen->tableView(), {0, 0}), 0);
    EXPECT_EQ(screen->tableViewCanEditRowAtIndexPath(*screen->tableView(), {0, 0}), false);
    shot("ffp-account-list");
}

TEST_F(AccountListTest, AFilteredReplyChangesNothingNotEvenTheFlags) {
    logIn("SIDFFPFILTERED");
    FfpDataManager::sharedInstance()->saveFfpList(*ns::json::parse(R"([{"ffpId": 9001, "ffpNo": "A1", "status": 4}])"));
    auto screen = open();
    ASSERT_EQ(screen->myFfpListArray().size(), 1u);
    EXPECT_EQ(screen->myFfpListArray()[0]->status, 4);
    EXPECT_FALSE(FfpDataManager::sharedInstance()->needEncryptFfpNo(9001));
    EXPECT_EQ(cell(*screen, 0)->cardNumberLabel()->text(), "A1");
    wait(MyFfpListViewController::kRepollSeconds);
    EXPECT_EQ(count(ffpCalls::kFfpList), 1u);
}

TEST_F(AccountListTest, ThePollGoesOnWithoutLimitButNeverTwiceAtOnceAndStopsWhenTheScreenGoes) {
    logIn("SIDFFPUPDATING");
    auto screen = open();
    EXPECT_EQ(count(ffpCalls::kFfpList), 1u);
    // The card in status 5 refreshes; its reply (status 2) asks for the list too.
    tap(cell(*screen, 1)->statusButton());
    ASSERT_EQ(count(ffpCalls::kFfpMileSyn), 1u);
    EXPECT_EQ(screen->myFfpListArray()[1]->status, 2);
    EXPECT_EQ(stripText(*screen, 1), "查询中，请稍候");
    for (int i = 1; i <= 12; ++i) {
        ui::testing::advance(MyFfpListViewController::kRepollSeconds);
        // A silent repeat: no indicator while it runs.
        EXPECT_FALSE(ui::Application::sharedApplication()->isNetworkActivityIndicatorVisible()) << i;
        settle();
        EXPECT_EQ(count(ffpCalls::kFfpList), static_cast<std::size_t>(1 + i));
    }
    nav->pushViewController(ui::ViewController::create(), false);
    ui::testing::advance(0.5);
    for (int i = 0; i < 3; ++i) wait(MyFfpListViewController::kRepollSeconds);
    EXPECT_EQ(count(ffpCalls::kFfpList), 13u);
}

TEST_F(AccountListTest, StripsAndRowsActByStatus) {
    logIn("SIDFFPUPDATING");
    auto screen = open();
    // Status 2 only logs; a row tap does what its strip does.
    tap(cell(*screen, 0)->statusButton());
    EXPECT_EQ(topClass(), "MyFfpListViewController");
    screen->tableViewDidSelectRowAtIndexPath(*screen->tableView(), {3, 0});
    EXPECT_EQ(takeAlert(), "是否要删除此常客卡");  // status 10 asks first
    EXPECT_EQ(count(ffpCalls::kDeleteFfp), 0u);

    logIn();
    auto own = open();
    tap(cell(*own, 1)->statusButton());  // status 3: the card password
    auto form = std::dynamic_pointer_cast<FfpMileViewController>(top());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->userFfp()->fid, 9002);
}

TEST_F(AccountListTest, ASwipedDeleteAsksFirstAndTheCardGoesOnlyWithTheNextList) {
    logIn();
    auto screen = open();
    auto& table = *screen->tableView();
    screen->tableViewCommitEditingStyle(table, ui::TableViewCellEditingStyle::Delete, {3, 0});
    EXPECT_EQ(alertText(), "是否要删除此常客卡");
    answerAlert("取消");
    EXPECT_EQ(count(ffpCalls::kDeleteFfp), 0u);

    screen->tableViewCommitEditingStyle(table, ui::TableViewCellEditingStyle::Delete, {3, 0});
    answerAlert("确定");
    ASSERT_EQ(count(ffpCalls::kDeleteFfp), 1u);
    EXPECT_EQ(sent(ffpCalls::kDeleteFfp)[0]["ffpId"], ns::Value(9003));  // a number here
    EXPECT_EQ(count(ffpCalls::kFfpList), 2u);
    ASSERT_EQ(screen->myFfpListArray().size(), 2u);
    EXPECT_EQ(screen->myFfpListArray()[1]->ffpAirline, "MU");
}

TEST_F(AccountListTest, AnEmptyListShowsThePanelAndForgetsTheStoredOne) {
    logIn("SIDFFPEMPTY");
    FfpDataManager::sharedInstance()->saveFfpList(*ns::json::parse(R"([{"ffpId": 1}])"));
    auto screen = open();
    EXPECT_FALSE(screen->noDataView()->isHidden());
    EXPECT_TRUE(ui::testing::findViewWithText("查看自己的常客卡里程"));
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->objectForKey(FfpDataManager::kListKey).exists());
}

TEST_F(AccountListTest, TheAccountCentreOpensTheListOnlyForAVerifiedUser) {
    auto centre = ZelAccountCenterViewController::create();
    logIn("", 0);
    push(centre);
    tap(centre->ffpButton());
    EXPECT_EQ(takeAlert(), "请先进行用户认证");
    EXPECT_EQ(topClass(), "ZelAccountCenterViewController");
    logIn();
    tap(centre->ffpButton());
    EXPECT_EQ(topClass(), "MyFfpListViewController");
}

}  // namespace ffp_account_list_test
