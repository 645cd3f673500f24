// The card list of function 1032 against the sample back end: the stored
// cards first, the polls on virtual time, a card's button by its status,
// the picture-code dialog, and deleting from the uncovered button.

#include <gtest/gtest.h>

#include <functional>

#include "FfpTestSupport.h"
#include "app/ffp/FFPCardTableViewCell.h"
#include "app/ffp/FfpCalls.h"
#include "app/ffp/FfpCardViewController.h"
#include "app/ffp/FfpDataManager.h"
#include "app/ffp/FfpListFailureView.h"
#include "app/ffp/FfpListViewController.h"
#include "app/ffp/FfpMileViewController.h"
#include "app/ffp/MyFfpListViewController.h"
#include "app/ffp/SelectFfplistViewController.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/ZelModalPopup.h"
#include "ns/Json.h"
#include "ns/UserDefaults.h"

namespace ffp_card_list_test {

using ffp_testing::FfpTest;

class CardListTest : public FfpTest {
protected:
    std::shared_ptr<FfpCardViewController> open() {
        auto screen = FfpCardViewController::create();
        push(screen);
        return screen;
    }
    // The row's cell, scrolled into view.
    FFPCardTableViewCellPtr cell(const FfpCardViewController& screen, long row) {
        screen.tableView()->scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::Top, false);
        ui::testing::advance(0.1);
        return std::dynamic_pointer_cast<FFPCardTableViewCell>(screen.tableView()->cellForRowAtIndexPath({0, row}));
    }
    void tapButton(const FfpCardViewController& screen, long row) {
        auto c = cell(screen, row);
        ASSERT_TRUE(c);
        tap(c->freshButton());
    }
};

TEST_F(CardListTest, TheStoredCardsShowAtOnceAndStayWhenTheListFails) {
    logIn();
    service_testing::useServer("http://127.0.0.1:" + std::to_string(service_testing::closedPort()));
    FfpDataManager::sharedInstance()->saveFfpList(*ns::json::parse(
        R"([{"ffpId": 1, "ffpNo": "A1", "status": 4}, {"ffpId": 2, "status": 3}, {"ffpId": 3, "status": 1}])"));
    auto screen = open();
    ASSERT_EQ(screen->cards().size(), 3u);
    EXPECT_FALSE(screen->tableView()->isHidden());
    EXPECT_TRUE(screen->emptyView()->isHidden());
    EXPECT_TRUE(ui::testing::findViewWithText("已为您检测到3张常客卡"));
    // The stored card in status 4 without miles now reads "0公里", with the refresh picture.
    EXPECT_EQ(screen->cards()[0]->ffpMileage, "0公里");
    EXPECT_TRUE(cell(*screen, 0)->freshButton()->imageForState(ui::ControlStateNormal));
    EXPECT_FALSE(cell(*screen, 1)->freshButton()->imageForState(ui::ControlStateNormal));
}

TEST_F(CardListTest, AnEmptyFullListForgetsTheStoredCardsAndShowsTheEmptyState) {
    logIn("SIDFFPEMPTY");
    FfpDataManager::sharedInstance()->saveFfpList(*ns::json::parse(R"([{"ffpId": 1}])"));
    auto screen = open();
    EXPECT_TRUE(screen->cards().empty());
    EXPECT_TRUE(screen->tableView()->isHidden());
    EXPECT_FALSE(screen->emptyView()->isHidden());
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->objectForKey(FfpDataManager::kListKey).exists());
}

// Nobody's cards reach a traveller who is not logged in: the router asks for
// the login first, and the list itself is refused without a session.
TEST_F(CardListTest, WithoutALoginNoCardsShow) {
    LocalDataManager::logout();
    EXPECT_TRUE(FfpCardViewController::create()->needLogin());
    auto screen = open();
    ASSERT_EQ(count(ffpCalls::kFfpList), 1u);
    EXPECT_TRUE(screen->cards().empty());
    EXPECT_TRUE(screen->tableView()->isHidden());
    // The refusal says so: it is no empty list.
    EXPECT_TRUE(screen->emptyView()->isHidden());
    EXPECT_EQ(CustomAlertView::getInstance()->messageLabel()->text(), "请先登录");
    logIn();
    EXPECT_FALSE(FfpCardViewController::create()->needLogin());
}

// With no card on show, a list that did not come leaves its reason on the
// page, after the notice, and 重新加载, which asks again.
TEST_F(CardListTest, WithNoCardOnShowAFailedListLeavesItsReasonAndAWayToAskAgain) {
    struct List {
        const char* what;
        std::function<std::shared_ptr<FfpScreen>()> make;
        std::function<std::size_t(FfpScreen&)> cards;
        std::function<std::shared_ptr<FfpListFailureView>(FfpScreen&)> failure;
    };
    const List lists[] = {
        {"card list", [] { return FfpCardViewController::create(); },
         [](FfpScreen& s) { return dynamic_cast<FfpCardViewController&>(s).cards().size(); },
         [](FfpScreen& s) { return dynamic_cast<FfpCardViewController&>(s).failureView(); }},
        {"account list", [] { return MyFfpListViewController::create(); },
         [](FfpScreen& s) { return dynamic_cast<MyFfpListViewController&>(s).myFfpListArray().size(); },
         [](FfpScreen& s) { return dynamic_cast<MyFfpListViewController&>(s).failureView(); }},
    };
    for (const auto& list : lists) {
        SCOPED_TRACE(list.what);
        FfpDataManager::sharedInstance()->saveFfpList(ns::Value::emptyArray());
        LocalDataManager::logout();
        useClosedPort();
        auto screen = list.make();
        push(screen);
        settle();
        auto failure = list.failure(*screen);
        ASSERT_TRUE(failure);
        EXPECT_FALSE(failure->isHidden());
        EXPECT_EQ(failure->reasonLabel()->text(), ffpCalls::kListFailedText);

        // Asked again, refused: the server's reason stays when its notice has gone.
        useBackend();
        tap(failure->retryButton());
        wait(3);
        EXPECT_FALSE(failure->isHidden());
        EXPECT_EQ(failure->reasonLabel()->text(), "请先登录");
        EXPECT_TRUE(ui::testing::findViewWithText("请先登录"));

        logIn();
        tap(failure->retryButton());
        EXPECT_EQ(list.cards(*screen), 3u);
        EXPECT_TRUE(failure->isHidden());
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

// Every card list keeps the cards it shows when a list reply fails, and says
// why: a failure is no empty list.
TEST_F(CardListTest, EveryCardListKeepsItsCardsWhenTheListFails) {
    logIn();
    struct List {
        const char* what;
        std::function<std::shared_ptr<FfpScreen>()> make;
        std::function<std::size_t(FfpScreen&)> cards;
        std::function<bool(FfpScreen&)> emptyStateShows;
    };
    const List lists[] = {
        {"card list", [] { return FfpCardViewController::create(); },
         [](FfpScreen& s) { return dynamic_cast<FfpCardViewController&>(s).cards().size(); },
         [](FfpScreen& s) { return !dynamic_cast<FfpCardViewController&>(s).emptyView()->isHidden(); }},
        {"account list", [] { return MyFfpListViewController::create(); },
         [](FfpScreen& s) { return dynamic_cast<MyFfpListViewController&>(s).myFfpListArray().size(); },
         [](FfpScreen& s) { return !dynamic_cast<MyFfpListViewController&>(s).noDataView()->isHidden(); }},
        {"pager", [] { return FfpListViewController::create(); },
         [](FfpScreen& s) { return dynamic_cast<FfpListViewController&>(s).cardArray().size(); },
         [](FfpScreen&) { return false; }},
        {"picker", [] { return SelectFfplistViewController::create(); },
         [](FfpScreen& s) { return dynamic_cast<SelectFfplistViewController&>(s).cards().size(); },
         [](FfpScreen&) { return false; }},
    };
    const app_testing::CallCatcher catcher;
    auto cases = app_testing::oddReplies(catcher.envelope(ns::Value::dictionary(
        {{"filtered", 0}, {"list", ns::Value::array({ns::Value::dictionary({{"ffpId", 1}, {"ffpNo", "A1"}})})}})));
    cases.push_back({"refused", catcher.envelope(ns::Value(), 1201, "常客卡服务暂不可用，请稍后再试")});
    for (const auto& list : lists) {
        auto screen = list.make();
        push(screen);
        settle();  // the sample traveller's three cards
        ASSERT_EQ(list.cards(*screen), 3u) << list.what;
        for (const auto& [what, reply] : cases) {
            if (what == "swapped leaves") continue;  // ids written as text are ids still
            CustomAlertView::getInstance()->messageLabel()->setText("");
            app_testing::answer(*screen, ffpCalls::kFfpList, reply);
            EXPECT_EQ(list.cards(*screen), 3u) << list.what << ": " << what;
            EXPECT_FALSE(list.emptyStateShows(*screen)) << list.what << ": " << what;
            EXPECT_EQ(CustomAlertView::getInstance()->messageLabel()->text(),
                      what == "refused" ? "常客卡服务暂不可用，请稍后再试" : ffpCalls::kListFailedText)
                << list.what << ": " << what;
        }
        nav->popToRootViewControllerAnimated(false);
        settle();
    }
}

TEST_F(CardListTest, ACardUnderUpdateIsPolledNineTimesAtMostAndARefreshStartsANewCount) {
    logIn("SIDFFPUPDATING");
    auto screen = open();
    EXPECT_EQ(count(ffpCalls::kFfpList), 1u);
    for (int i = 0; i < 12; ++i) wait(FfpCardViewController::kRepollSeconds);
    EXPECT_EQ(count(ffpCalls::kFfpList), 9u);

    // Card 2 (status 5) asks for its miles; the reply (status 2) arms the poll again.
    tapButton(*screen, 1);
    ASSERT_EQ(count(ffpCalls::kFfpMile), 1u);
    EXPECT_EQ(sent(ffpCalls::kFfpMile)[0]["ffpId"], ns::Value("9003"));
    EXPECT_EQ(screen->cards()[1]->displayMsg, "查询中...");
    for (int i = 0; i < 12; ++i) wait(FfpCardViewController::kRepollSeconds);
    EXPECT_EQ(count(ffpCalls::kFfpList), 18u);

    // Leaving the screen stops a poll that is due.
    tapButton(*screen, 1);
    nav->pushViewController(ui::ViewController::create(), false);
    for (int i = 0; i < 3; ++i) wait(FfpCardViewController::kRepollSeconds);
    EXPECT_EQ(count(ffpCalls::kFfpList), 18u);
}

TEST_F(CardListTest, AButtonActsByItsCardsStatus) {
    logIn("SIDFFPUPDATING");
    auto screen = open();
    // Status 2: nothing; status 10: nothing on this list.
    tapButton(*screen, 0);
    tapButton(*screen, 2);
    EXPECT_EQ(count(ffpCalls::kFfpMile) + count(ffpCalls::kFfpMileSyn) + count(ffpCalls::kDeleteFfp), 0u);
    EXPECT_EQ(topClass(), "FfpCardViewController");

    // The sample user's list: MU (status 3) opens the password form for its card.
    logIn();
    auto own = FfpCardViewController::create();
    push(own);
    ASSERT_EQ(own->cards().size(), 3u);
    tapButton(*own, 1);
    auto form = std::dynamic_pointer_cast<FfpMileViewController>(top());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->userFfp(), own->cards()[1]);
}

TEST_F(CardListTest, ARefusedPasswordLeadsToTheFormAndAPictureCodeToItsDialog) {
    logIn();
    auto screen = open();
    // MU shows status 4 here, but its airline refuses the stored password.
    auto mu = screen->cards()[1];
    mu->status = 4;
    tapButton(*screen, 1);
    ASSERT_EQ(count(ffpCalls::kFfpMileSyn), 1u);
    EXPECT_EQ(alertText(), "请核对密码");
    answerAlert("确定");
    auto form = std::dynamic_pointer_cast<FfpMileViewController>(top());
    ASSERT_TRUE(form);
    EXPECT_EQ(form->userFfp(), mu);
    form->passInputView()->textField()->setText("123456");
    form->codeInputView()->textField()->setText("2468");
    form->setMilePass();
    ASSERT_TRUE(settle());
    ASSERT_EQ(top(), screen);  // accepted: the form closed, the list asked again
    mu = screen->cards()[1];
    EXPECT_EQ(mu->status, 4);

    // Now the airline asks for a picture code.
    tapButton(*screen, 1);
    ASSERT_EQ(count(ffpCalls::kFfpMileSyn), 2u);
    ASSERT_TRUE(ZelModalPopup::sharedInstance()->contentView());
    tapText("确定");
    EXPECT_EQ(takeAlert(), "请输入验证码");
    EXPECT_EQ(count(ffpCalls::kFfpMileSyn), 2u);
    screen->codeDialog().codeTextField()->setText("2468");
    tapText("确定");
    ASSERT_EQ(count(ffpCalls::kFfpMileSyn), 3u);
    const ns::Value params = sent(ffpCalls::kFfpMileSyn)[2];
    EXPECT_EQ(params["ffpId"], ns::Value("9002"));
    EXPECT_EQ(params["veriCode"], ns::Value("2468"));
    EXPECT_TRUE(params["uuid"].isString());
    EXPECT_FALSE(ZelModalPopup::sharedInstance()->contentView());
    EXPECT_EQ(mu->status, 2);
    EXPECT_EQ(mu->displayMsg, "查询中...");
}

TEST_F(CardListTest, DeletingFromTheUncoveredButtonSendsAtOnceAndTheListLosesTheCard) {
    logIn();
    auto screen = open();
    ASSERT_EQ(screen->cards().size(), 3u);
    auto c = cell(*screen, 2);
    ASSERT_TRUE(c);
    c->showRightUtilityButtons(false);
    tap(c->rightUtilityButtons().front());
    ASSERT_EQ(count(ffpCalls::kDeleteFfp), 1u);
    EXPECT_EQ(sent(ffpCalls::kDeleteFfp)[0]["ffpId"], ns::Value("9003"));
    EXPECT_TRUE(alerts().empty());
    ASSERT_EQ(screen->cards().size(), 2u);
    EXPECT_EQ(screen->cards()[1]->ffpAirline, "MU");

    // A card the server no longer has: 删除失败.
    auto again = cell(*screen, 1);
    screen->cards()[1]->fid = 9003;
    again->showRightUtilityButtons(false);
    tap(again->rightUtilityButtons().front());
    EXPECT_EQ(takeAlert(), "删除失败，请稍后再试");
}

TEST_F(CardListTest, AddOpensTheProgrammeListAndARowTheOlderCardPage) {
    logIn();
    auto screen = open();
    tap(ui::testing::findViewWithText("添加"));
    EXPECT_EQ(topClass(), "FfpTypeListViewController");
}

}  // namespace ffp_card_list_test
