// A card's pages against the sample back end: the newer page with its
// gauge and status line, the masking settings, the older page with its
// re-poll, and the privileges by tier.

#include <gtest/gtest.h>

#include "FfpTestSupport.h"
#include "app/ffp/EditFfpCardViewController.h"
#include "app/ffp/FfpCalls.h"
#include "app/ffp/FfpCardInfoViewController.h"
#include "app/ffp/FfpDataManager.h"
#include "app/ffp/FfpDetailViewController.h"
#include "app/ffp/FfpMileViewController.h"
#include "app/ffp/FfpSetViewController.h"
#include "app/ffp/NewFfpCardInfoViewController.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelTitleContentCell.h"
#include "ns/Json.h"
#include "ns/Reachability.h"

namespace ffp_card_page_test {

UserFfpPtr card(const char* json) { return UserFfp::createWithDict(*ns::json::parse(json)); }

// The sample user's gold card as the account list has it.
const char* kGold = R"({"ffpId": 9001, "ffpNo": "1234567890", "ffpAirlineCode": "CA", "ffpUserName": "小周",
    "cardType": "金卡", "clazz": 2, "status": 4, "upDate": "earlier", "ffpMileage": 12345, "expireDate": "2027-12-31",
    "upStageMileage": "12,345", "keepStageMileage": "3000", "ffpToUpStageMileage": 0.6,
    "keepToUpStageMileage": 0.2, "isNewVersion": "1", "displayMsg": "可用里程"})";

class CardPageTest : public ffp_testing::FfpTest {};

TEST(FfpGauge, ArcsForTheTierSharesAtTheEdges) {
    struct Case {
        float p, k;
        double upgradeEnd, keepEnd;
    };
    for (const Case& c : {Case{0, 0, -210, -210}, Case{1, 0, 0, 0}, Case{0.5f, 0.25f, -105, -52.5},
                          Case{1, 0.5f, 0, 30}, Case{-0.3f, 2, -210, 0}, Case{1.5f, 1, 0, 30}}) {
        const auto a = FfpDetailViewController::gaugeArcs(c.p, c.k);
        EXPECT_DOUBLE_EQ(a.start, -210) << c.p << "," << c.k;
        EXPECT_DOUBLE_EQ(a.upgradeEnd, c.upgradeEnd) << c.p << "," << c.k;
        EXPECT_DOUBLE_EQ(a.keepEnd, c.keepEnd) << c.p << "," << c.k;
    }
    EXPECT_TRUE(FfpDetailViewController::arcPath({0, 0}, 10, -210, -210).isEmpty());
    // The track ends at 30 degrees, below the centre on the right (the screen's y grows downwards).
    const auto end = FfpDetailViewController::arcPath({0, 0}, 10, -210, 30).currentPoint();
    EXPECT_NEAR(end.x, 8.660, 0.01);
    EXPECT_NEAR(end.y, 5, 0.01);
}

TEST_F(CardPageTest, TheNewerPageRefreshesAtEveryAppearanceAndCopiesSixMembers) {
    logIn();
    auto gold = card(kGold);
    FfpDataManager::sharedInstance()->setNeedEncryptFfpNo("1", 9001);
    auto page = open<FfpDetailViewController>(gold);
    ASSERT_EQ(count(ffpCalls::kFfpMileSyn), 1u);
    EXPECT_EQ(sent(ffpCalls::kFfpMileSyn)[0], ns::Value::dictionary({{"ffpId", "9001"}}));
    // The sample airline answers at once (status 4); upDate and the upgrade share stay.
    EXPECT_EQ(gold->status, 4);
    EXPECT_EQ(gold->upStageMileage, "8000");
    EXPECT_EQ(gold->ffpMileage, "12345");
    EXPECT_FLOAT_EQ(gold->ffpToUpStageMileage, 0.6f);
    EXPECT_EQ(gold->upDate, "earlier");
    EXPECT_EQ(page->statusButton()->titleForState(ui::ControlStateNormal), "最近更新：earlier  点击更新");
    EXPECT_EQ(page->numberLabel()->text(), "**********");
    EXPECT_EQ(page->centreFigureLabel()->text(), "12345");
    EXPECT_EQ(page->endFigureLabel()->text(), "8000");
    EXPECT_EQ(page->reminderLabel()->text(), "提醒:12345里程将于" + gold->expireDate + "过期");
    EXPECT_FALSE(page->trackLayer1()->path().isEmpty());
    shot("ffp-card-page");
    gold->upStageMileage = "12,345";
    page->updateUI();
    EXPECT_EQ(page->endFigureLabel()->text(), "12");
    EXPECT_EQ(page->upgradeValueLabel()->text(), "12,345");

    // The miles masked: both values show one "*"; without a number the upgrade value stays.
    FfpDataManager::sharedInstance()->setNeedEncryptMileage("1", 9001);
    page->updateUI();
    EXPECT_EQ(page->upgradeValueLabel()->text(), "*");
    EXPECT_EQ(page->keepValueLabel()->text(), "*");
    EXPECT_EQ(page->centreFigureLabel()->text(), "12345");
    gold->ffpNum.clear();
    page->updateUI();
    EXPECT_EQ(page->upgradeValueLabel()->text(), "12,345");
    EXPECT_EQ(page->keepValueLabel()->text(), "*");

    // A return refreshes again.
    push(ui::ViewController::create());
    nav->popViewControllerAnimated(false);
    ui::testing::advance(0.3);
    settle();
    EXPECT_EQ(count(ffpCalls::kFfpMileSyn), 2u);
}

TEST_F(CardPageTest, TheStatusLineActsByTheCardsStatus) {
    logIn();
    auto c = card(R"({"ffpId": 9002, "ffpAirlineCode": "MU", "status": 3, "displayMsg": "密码错误"})");
    auto page = open<FfpDetailViewController>(c);
    // The airline refuses the password: the reply's status (-1) and text are taken; the line is red.
    EXPECT_EQ(c->status, -1);
    EXPECT_EQ(page->statusButton()->titleForState(ui::ControlStateNormal), "密码错误，点击重新输入");
    EXPECT_EQ(page->statusButton()->titleColorForState(ui::ControlStateNormal), qorinColor::hexColor("FF0000"));
    EXPECT_EQ(page->statusButton()->imageForState(ui::ControlStateNormal), ui::Image::imageNamed("ffp_failed"));
    c->status = 3;
    tap(page->statusButton());
    EXPECT_EQ(topClass(), "FfpMileViewController");
    nav->popViewControllerAnimated(false);
    ui::testing::advance(0.3);
    settle();

    const std::size_t before = count(ffpCalls::kFfpMileSyn);
    c->status = 2;
    page->refreshData();
    EXPECT_EQ(count(ffpCalls::kFfpMileSyn), before);
    c->status = 10;
    page->refreshData();
    EXPECT_EQ(alertText(), "确定要删除吗？");
    answerAlert("确定");
    ASSERT_EQ(count(ffpCalls::kDeleteFfp), 1u);
    EXPECT_EQ(sent(ffpCalls::kDeleteFfp)[0]["ffpId"], ns::Value(9002));
    EXPECT_NE(top(), page);  // deleted: the page closed
}

TEST_F(CardPageTest, SettingsStoreOnlyAConfirmedChangeAndPutBothSwitchesBackOtherwise) {
    logIn();
    auto gold = card(kGold);
    FfpDataManager::sharedInstance()->setNeedEncryptFfpNo("1", 9001);
    auto set = FfpSetViewController::create();
    set->setFfp(gold);
    push(set);
    ASSERT_TRUE(set->numberSwitch() && set->mileageSwitch());
    EXPECT_TRUE(set->numberSwitch()->isOn());
    EXPECT_FALSE(set->mileageSwitch()->isOn());

    set->numberSwitch()->setOn(false);
    set->mileageSwitch()->setOn(true);
    set->switchAction();
    ASSERT_TRUE(settle());
    EXPECT_EQ(sent(ffpCalls::kUpdateFfpSet).back(),
              ns::Value::dictionary({{"needEnFfpNo", "0"}, {"needEnMileage", "1"}, {"ffpAirline", "CA"}}));
    EXPECT_FALSE(FfpDataManager::sharedInstance()->needEncryptFfpNo(9001));
    EXPECT_TRUE(FfpDataManager::sharedInstance()->needEncryptMileage(9001));
    EXPECT_TRUE(alerts().empty());

    // Without a network the switches go back too.
    sc::Reachability::simulateNetwork(true);
    set->mileageSwitch()->setOn(false);
    set->switchAction();
    sc::Reachability::simulateNetwork(std::nullopt);
    EXPECT_TRUE(set->mileageSwitch()->isOn());
    EXPECT_EQ(takeAlert(), "修改常客卡设置失败");

    // An airline that refuses ("success" "0"): back, and the alert.
    auto mu = card(R"({"ffpId": 9002, "ffpNo": "660012345678", "ffpAirlineCode": "MU"})");
    auto refused = FfpSetViewController::create();
    refused->setFfp(mu);
    push(refused);
    refused->numberSwitch()->setOn(true);
    refused->switchAction();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(refused->numberSwitch()->isOn());
    EXPECT_EQ(takeAlert(), "修改常客卡设置失败");
    EXPECT_FALSE(FfpDataManager::sharedInstance()->needEncryptFfpNo(9002));

    // A card without number shows the number switch off whatever its flag.
    FfpDataManager::sharedInstance()->setNeedEncryptFfpNo("1", 9004);
    auto bare = FfpSetViewController::create();
    bare->setFfp(card(R"({"ffpId": 9004, "ffpAirlineCode": "HU"})"));
    push(bare);
    EXPECT_FALSE(bare->numberSwitch()->isOn());
    tapText("编辑常客卡");
    EXPECT_EQ(topClass(), "EditFfpCardViewController");
}

TEST_F(CardPageTest, PrivilegesShowEachTiersOwnRowsAndTheCardsTierFirst) {
    logIn();
    auto rights = open<NewFfpCardInfoViewController>(card(kGold));
    auto& p = *rights->privilegesView();
    EXPECT_EQ(sent(ffpCalls::kPrivilege)[0], ns::Value::dictionary({{"airlineCode", "CA"}}));
    EXPECT_EQ(p.keys(), (std::vector<std::string>{"0", "1", "2"}));
    ASSERT_EQ(p.segmentedControl()->array4Btn().size(), 3u);
    EXPECT_EQ(p.segmentedControl()->array4Btn()[2]->titleForState(ui::ControlStateNormal), "金卡");
    EXPECT_TRUE(p.segmentedControl()->array4Btn()[2]->isSelected());
    EXPECT_EQ(p.dataArray().count(), 4u);
    EXPECT_TRUE(alerts().empty());
    // Row marks and value lines.
    auto row = [&](long r) {
        return std::dynamic_pointer_cast<ZelTitleContentCell>(p.tableView()->cellForRowAtIndexPath({0, r}));
    };
    EXPECT_FALSE(row(0)->arrowImg()->isHidden());
    EXPECT_EQ(row(2)->subLabel()->text(), "20公斤");
    EXPECT_GT(row(3)->subLabel()->frame().size.height, row(2)->subLabel()->frame().size.height);
    EXPECT_LT(row(3)->subLabel()->frame().origin.y, row(2)->subLabel()->frame().origin.y);
    // The two-line value fits its row; one-line rows keep their height.
    const double tall = *p.tableViewHeightForRowAtIndexPath(*p.tableView(), {0, 3});
    EXPECT_LE(row(3)->subLabel()->frame().maxY(), tall);
    EXPECT_GT(tall, *p.tableViewHeightForRowAtIndexPath(*p.tableView(), {0, 2}));
    shot("ffp-privileges");
    p.hySegmentedControlSelectAtIndex(0);
    EXPECT_TRUE(row(0)->arrowImg()->isHidden());

    // Tiers 0, 2, 3: the gold tab shows tier 2's rows; a silver card stays on the first tab, without alert.
    auto mu = card(R"({"ffpId": 9002, "ffpAirlineCode": "MU", "clazz": 2})");
    auto muRights = open<NewFfpCardInfoViewController>(mu);
    auto& q = *muRights->privilegesView();
    EXPECT_EQ(q.keys(), (std::vector<std::string>{"0", "2", "3"}));
    EXPECT_EQ(q.dataArray(), q.privilegeDic()["2"]);
    auto silver = open<NewFfpCardInfoViewController>(card(R"({"ffpId": 9002, "ffpAirlineCode": "MU", "clazz": 1})"));
    EXPECT_EQ(silver->privilegesView()->dataArray(), silver->privilegesView()->privilegeDic()["0"]);
    EXPECT_TRUE(alerts().empty());
}

TEST_F(CardPageTest, TheOlderPageRepollsWithoutOverlayAndStopsWhenItGoes) {
    logIn();
    auto cz = card(R"x({"ffpId": 9003, "ffpNo": "880099887766", "ffpAirlineCode": "CZ", "status": 1, "clazz": 1,
                        "displayMsg": "点击刷新", "ffpMileage": "(null)"})x");
    auto page = open<FfpCardInfoViewController>(cz);
    EXPECT_EQ(page->typeLabel()->text(), "CZ银卡");
    EXPECT_TRUE(page->mileLabel()->isHidden());
    tap(page->statusButton());
    ASSERT_EQ(count(ffpCalls::kFfpMileSyn), 1u);
    EXPECT_EQ(cz->status, 2);
    EXPECT_FALSE(page->needLoadingView());
    ui::testing::advance(FfpCardInfoViewController::kRepollSeconds);
    EXPECT_FALSE(LoadingView::getInstance()->isLoading());
    settle();
    EXPECT_EQ(count(ffpCalls::kFfpMileSyn), 2u);
    nav->popViewControllerAnimated(false);
    ui::testing::advance(0.3);
    for (int i = 0; i < 3; ++i) wait(FfpCardInfoViewController::kRepollSeconds);
    EXPECT_EQ(count(ffpCalls::kFfpMileSyn), 2u);

    // Status 8: a refresh and the password form on one tap.
    auto eight = card(R"({"ffpId": 9001, "ffpAirlineCode": "CA", "status": 8})");
    auto other = open<FfpCardInfoViewController>(eight);
    tap(other->statusButton());
    EXPECT_EQ(count(ffpCalls::kFfpMileSyn), 3u);
    EXPECT_EQ(topClass(), "FfpMileViewController");
}

}  // namespace ffp_card_page_test
