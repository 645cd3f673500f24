/*
 * Drives the prediction screens on a navigation stack against the sample back end, from the
 * opening of a screen to the bet, the settlement, the detail list and the records. A screen sends
 * its first calls when it is pushed, so its inputs must be set before that; sent() and count()
 * then tell what went out. In PredictViewController the detail flag of the reply picks a state,
 * and the state decides the header, the rows and the footer. Where a test needs a reply of its
 * own, it hands one directly to the response method. Every test logs in first.
 */
#include "GamesTestSupport.h"

#include "app/games/AirInfoCell.h"
#include "app/games/PredictAndBettingViewController.h"
#include "app/games/PredictDetailViewController.h"
#include "app/games/PredictHomeViewController.h"
#include "app/games/PredictViewController.h"
#include "app/games/RecordGuessViewController.h"
#include "app/points/AccountViewController.h"
#include "app/shell/FunctionProxy.h"
#include "app/shell/ViewControllerManager.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Json.h"
#include "ui/TableView.h"

namespace {

using games_testing::GamesTest;

class PredictScreens : public GamesTest {
protected:
    // The parse result is dereferenced unchecked, so the text has to be valid JSON.
    static ns::Value json(const char* text) { return *ns::json::parse(text); }
    // Expected frames are written for a width of 375 and multiplied by this factor, which keeps
    // them right on any screen width.
    static double s() { return ZelScreenMetrics::screenWidth() / 375; }
    // An issue of 0 stands for a flight whose issue is not known yet; the detail call then leaves
    // issueId out and describes the flight instead.
    static FlightInfoModelPtr flight(const std::string& no, long long issue = 0) {
        auto f = FlightInfoModel::create();
        f->flightNo = no;
        f->issueId = issue;
        f->deptFlightDate = "2026-12-19";
        f->deptAirportCode = "PEK";
        f->destAirportCode = "HGH";
        f->deptCity = "北京";
        f->destCity = "杭州";
        f->std = "14:20";
        f->sta = "16:35";
        return f;
    }
    std::shared_ptr<PredictViewController> openPrediction(const ns::Value& inputs) {
        auto screen = std::dynamic_pointer_cast<PredictViewController>(FunctionProxy::makeScreen("PredictViewController"));
        EXPECT_TRUE(screen);
        // Keys are set one by one before the push, because the first calls are built from them as
        // the screen appears.
        for (const auto& [key, value] : inputs.asDictionary()) screen->setValueForKey(key, value);
        push(screen);
        return screen;
    }
    static long rows(const ui::TableViewPtr& table) { return table->numberOfRowsInSection(0); }
};

TEST_F(PredictScreens, FromTheStatusPageBetsThroughBothCardsAndRefreshes) {
    logIn();
    // The status page hands the record by class name.
    auto screen = openPrediction(ns::Value::dictionary(
        {{"flightModel", ns::Value(std::static_pointer_cast<ns::Object>(flight("HU7601")))}}));
    ASSERT_EQ(count(PredictViewController::kDetailApi), 1u);
    const ns::Value state = sent(PredictViewController::kDetailApi)[0];
    // No issue is known yet, so the call has to identify the flight by its number, times and
    // airports.
    EXPECT_FALSE(state["issueId"].exists());
    EXPECT_EQ(state["flightNo"].stringValue(), "HU7601");
    EXPECT_EQ(state["std"].stringValue(), "14:20");
    EXPECT_EQ(sent(PredictViewController::kInitApi)[0]["deptAirportCode"].stringValue(), "PEK");
    EXPECT_EQ(screen->title(), "全民预测");
    ASSERT_TRUE(screen->statusAndRect());
    EXPECT_EQ(screen->statusAndRect()->predictStatus, 3);
    // The record was handed over with issue 0; 7001 came with the reply and is what the bet
    // further down is placed on.
    EXPECT_EQ(screen->flightModel()->issueId, 7001);
    EXPECT_NEAR(screen->headerView()->frame().size.height, (174 + 40) * s(), 0.01);
    EXPECT_NEAR(screen->footerStaticView()->frame().size.height, 195 * s(), 0.01);
    EXPECT_EQ(rows(screen->tableView()), 5);
    EXPECT_EQ(screen->footerStaticView()->participantLabel()->text(), "128");
    EXPECT_TRUE(screen->footerStaticView()->footer()->feedbackButton()->isHidden());
    // Despite its name this timer asks for the state again every kRefreshSeconds. It must run only
    // while the screen is on top.
    ASSERT_TRUE(screen->pressingTimer());
    shot("predict-open");

    tap(screen->footerStaticView()->bottomView()->guessButton());
    auto alert = screen->timeAlert();
    ASSERT_TRUE(alert && alert->superview());
    EXPECT_FALSE(alert->timeAlert()->isHidden());
    ui::testing::advance(1);  // the bounce ends
    EXPECT_NEAR(alert->timeAlert()->frame().origin.y, CustomDelayBetAlert::isSmallScreen() ? 64 : 130, 0.01);
    // Two steps up from 0 give the 2 minutes that appear in the stake card's subtitle and later in
    // the bet.
    tap(alert->timeAlert()->betControlView->addButton());
    tap(alert->timeAlert()->betControlView->addButton());
    tap(alert->timeAlert()->confirmButton);
    EXPECT_FALSE(alert->beasAlert()->isHidden());
    EXPECT_EQ(alert->beasAlert()->subTitleLabel->text(), "您预测延误2分钟");
    shot("predict-stake");
    tap(alert->beasAlert()->confirmButton);
    ASSERT_EQ(count(PredictViewController::kBetApi), 1u);
    const ns::Value bet = sent(PredictViewController::kBetApi)[0];
    // Both numbers go out as text. The stake is the 50 the bean card starts on, since nothing
    // changed it.
    EXPECT_EQ(bet["predictTime"].stringValue(), "2");
    EXPECT_EQ(bet["betPeas"].stringValue(), "50");
    EXPECT_EQ(bet["issueId"].stringValue(), "7001");
    // With the issue known, it alone names the flight; sending both would leave two descriptions
    // of the same bet.
    EXPECT_FALSE(bet["flightNo"].exists());
    EXPECT_FALSE(alert->superview());
    // The notice, and the state asked for again: placed, waiting for the result.
    EXPECT_EQ(count(PredictViewController::kDetailApi), 2u);
    // The state moves from 3 to 5 through the second detail reply, and with an order of one's own
    // the feedback button appears.
    EXPECT_EQ(screen->statusAndRect()->predictStatus, 5);
    EXPECT_FALSE(screen->footerStaticView()->footer()->feedbackButton()->isHidden());
    // The back end tells the prediction just placed.
    EXPECT_EQ(screen->footerStaticView()->bottomView()->headline()->text(), "您已预测延误2分钟，投注50旅豆");
}

TEST_F(PredictScreens, FromTheRecordsOnlyTheIssueGoesAndAWonOrderOpensItsSettlement) {
    logIn();
    auto screen = openPrediction(ns::Value::dictionary({{"issueId", 7003}}));
    // Whole dictionaries are compared, so one extra key would fail. The issue was put in as a
    // number and goes out as text.
    EXPECT_EQ(sent(PredictViewController::kDetailApi)[0], ns::Value::dictionary({{"issueId", "7003"}}));
    // The init call describes the flight, and when only an issue was given there is none to
    // describe yet.
    EXPECT_EQ(sent(PredictViewController::kInitApi)[0], ns::Value::emptyDictionary());
    EXPECT_EQ(screen->statusAndRect()->predictStatus, 6);
    EXPECT_EQ(screen->flightModel()->flightNo, "CZ3101");
    EXPECT_EQ(rows(screen->tableView()), 3);
    auto cell = std::dynamic_pointer_cast<PredictTripleCell>(screen->tableViewCellForRowAtIndexPath(*screen->tableView(), {0, 0}));
    ASSERT_TRUE(cell);
    // Ranks count from 1, so row 0 shows 1.
    EXPECT_EQ(cell->numLabel->text(), "1");
    EXPECT_EQ(cell->content3Label->text(), "+80");
    EXPECT_EQ(screen->headerView()->titleLabel()->text(), "预测英雄榜");
    EXPECT_NEAR(screen->footerStaticView()->frame().size.height, 205 * s(), 0.01);
    const auto& strip = screen->footerStaticView()->statusShow();
    ASSERT_TRUE(strip);
    // A won order has an arrow, because its strip leads on to the settlement; the label beside it
    // is 120 wide instead of the 125 of a lost one.
    EXPECT_FALSE(strip->arrow()->isHidden());
    EXPECT_NEAR(strip->leftLabel()->frame().size.width, 120 * s(), 0.01);
    EXPECT_EQ(strip->rightValue()->text(), "+80");
    // A timer tick later the state is asked for again, with the issue only.
    wait(PredictViewController::kRefreshSeconds);
    ASSERT_EQ(count(PredictViewController::kDetailApi), 2u);
    // The first reply has filled in the flight record by now, yet the repeated call must still
    // carry the issue alone.
    EXPECT_EQ(sent(PredictViewController::kDetailApi)[1], ns::Value::dictionary({{"issueId", "7003"}}));

    tap(screen->footerStaticView()->resultButton());
    auto account = std::dynamic_pointer_cast<AccountViewController>(top());
    ASSERT_TRUE(account);
    // The settlement is on top: the prediction's timer is off.
    EXPECT_FALSE(screen->pressingTimer());
    EXPECT_EQ(account->title(), "结算详情");
    EXPECT_EQ(account->stakeLabel()->text(), "50 旅豆");
    EXPECT_EQ(account->dividendLabel()->text(), "120 旅豆");
    EXPECT_EQ(account->rewardLabel()->text(), "10 旅豆");
    // Dividend and reward less the stake: 120 + 10 - 50 = 80, the same figure as in the ranking
    // and on the strip.
    EXPECT_EQ(account->netLabel()->text(), "+80");
    EXPECT_EQ(account->resultLabel()->text(), "预测准确");
    // Right alignment lines the amounts up only if the labels also end at the same place, so both
    // are checked.
    for (const auto& l : {account->stakeLabel(), account->dividendLabel(), account->rewardLabel()}) {
        EXPECT_EQ(l->textAlignment(), ui::TextAlignment::Right);
        EXPECT_NEAR(l->frame().maxX(), 335 * s(), 0.01);
    }
    EXPECT_NEAR(account->panel()->frame().size.height, 290 * s(), 0.01);
    shot("settlement");
    nav->popViewControllerAnimated(false);
    wait(0.5);
    // Back on the prediction: state 1 until the new reply, a new timer.
    EXPECT_TRUE(screen->pressingTimer());
    // Three calls in all: the opening, the timer tick and the return from the settlement.
    EXPECT_EQ(count(PredictViewController::kDetailApi), 3u);
}

TEST_F(PredictScreens, EachDetailFlagGivesItsStateAndFrames) {
    logIn();
    auto screen = openPrediction(ns::Value::dictionary({{"issueId", 7006}}));
    EXPECT_EQ(screen->statusAndRect()->predictStatus, 1);
    EXPECT_NEAR(screen->headerView()->frame().size.height, (141 + 40) * s(), 0.01);
    // 181 is 141 + 40, the full height of the header: the title block ends flush with its lower
    // edge.
    EXPECT_NEAR(screen->headerView()->titleBlock()->frame().maxY(), 181 * s(), 0.01);
    EXPECT_FALSE(screen->headerView()->headerLabel());
    // header is given without the 40 of the title block, which the check adds. Both heights are
    // for a width of 375.
    struct Case {
        int flag;
        long long state;
        double header, footer;
        long rows;
    };
    // Each reply follows the one before it: 0 and 8 keep what the last one set.
    const Case cases[] = {{3, 3, 174, 195, 2}, {4, 5, 174, 195, 2}, {0, 5, 174, 195, 2}, {2, 2, 174, 195, 0},
                          {5, 5, 174, 195, 2}, {7, 7, 174, 205, 1},  {8, 7, 174, 205, 1}, {1, 1, 141, 317, 0},
                          {6, 6, 174, 205, 1}};
    // Every reply carries two times and one user, so the row count shows which list the state
    // uses: times in states 3 and 5, users in 6 and 7, none in 1 and 2. One screen takes all the
    // replies in turn, so the order of the table matters; flag 0 finds state 5 in place and flag 8
    // finds state 7.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        const std::string reply = R"({"presp": {"perrcode": 0, "pdata": {"detailFlag": )" + std::to_string(c.flag) +
                                  R"(, "topTime": [{"time": "30分钟", "num": "3"}, {"time": "准点", "num": "1"}],
                                  "topUser": [{"nickname": "小周", "predictTime": "30分钟", "totalPeasGet": "+8"}]}}})";
        screen->apiResponseSuccessWithData(*ns::json::parse(reply));
        EXPECT_EQ(screen->statusAndRect()->predictStatus, c.state);
        EXPECT_NEAR(screen->headerView()->frame().size.height, (c.header + 40) * s(), 0.01);
        EXPECT_NEAR(screen->footerStaticView()->frame().size.height, c.footer * s(), 0.01);
        EXPECT_EQ(rows(screen->tableView()), c.rows);
    }
    // A reply refused by the server changes nothing.
    screen->apiResponseSuccessWithData(json(R"({"presp": {"perrcode": 9, "pdata": {"detailFlag": 2}}})"));
    // Flag 2 would have given state 2; the 6 of the last table row stays because perrcode was not
    // 0.
    EXPECT_EQ(screen->statusAndRect()->predictStatus, 6);
}

TEST_F(PredictScreens, NobodyWonShowsTheNoticeAndALostOrderIsInert) {
    logIn();
    auto screen = openPrediction(ns::Value::dictionary({{"issueId", 7004}}));
    EXPECT_EQ(screen->statusAndRect()->predictStatus, 6);
    // No rows, although state 6 lists winners: the notice in the header takes the place of the
    // ranking.
    EXPECT_EQ(rows(screen->tableView()), 0);
    ASSERT_TRUE(screen->headerView()->headerLabel());
    EXPECT_EQ(screen->headerView()->headerLabel()->text(), PredictViewController::kNobodyWon);
    const auto& strip = screen->footerStaticView()->statusShow();
    EXPECT_TRUE(strip->arrow()->isHidden());
    EXPECT_NEAR(strip->leftLabel()->frame().size.width, 125 * s(), 0.01);
    // The depth of the stack is noted before the tap, since a lost order must not push a
    // settlement.
    const std::size_t depth = nav->viewControllers().size();
    tap(screen->footerStaticView()->resultButton());
    EXPECT_EQ(nav->viewControllers().size(), depth);
    // State 7 without a text leaves the notice empty; with one it shows it.
    screen->apiResponseSuccessWithData(json(R"({"presp": {"perrcode": 0, "pdata": {"detailFlag": 7}}})"));
    // The two replies in this part carry no winners either, so the notice stays up and only its
    // text changes. An old text must not survive a reply that has none.
    EXPECT_EQ(screen->headerView()->headerLabel()->text(), "");
    screen->apiResponseSuccessWithData(
        json(R"({"presp": {"perrcode": 0, "pdata": {"detailFlag": 6, "nobodyDesc": "本期无人猜中"}}})"));
    EXPECT_EQ(screen->headerView()->headerLabel()->text(), "本期无人猜中");
}

TEST_F(PredictScreens, TooFewBeansGreyTheBetButtonUntilTheScreenIsOpenedAgain) {
    logIn();
    auto screen = openPrediction(ns::Value::dictionary({{"issueId", 7006}}));
    EXPECT_TRUE(screen->allowGuess());
    screen->apiResponseSuccessWithInitData(
        json(R"({"presp": {"perrcode": 0, "pdata": {"minPeas": 10, "userPeas": 10, "maxPeas": 100}}})"));
    // A balance equal to the least stake is enough; one bean less, in the next reply, is not.
    EXPECT_TRUE(screen->allowGuess());
    EXPECT_EQ(screen->footerStaticView()->bottomView()->guessButton()->titleForState(ui::ControlStateNormal), "立刻投注");
    screen->apiResponseSuccessWithInitData(
        json(R"({"presp": {"perrcode": 0, "pdata": {"minPeas": 10, "userPeas": 9, "maxPeas": 100}}})"));
    EXPECT_FALSE(screen->allowGuess());
    const auto& button = screen->footerStaticView()->bottomView()->guessButton();
    EXPECT_EQ(button->titleForState(ui::ControlStateNormal), "旅豆不足，无法预测");
    EXPECT_FALSE(button->isUserInteractionEnabled());
    screen->apiResponseSuccessWithInitData(
        json(R"({"presp": {"perrcode": 0, "pdata": {"minPeas": 10, "userPeas": 500, "maxPeas": 100}}})"));
    // 500 beans would cover the least stake of 10, but a better reply does not lift the block once
    // it is set.
    EXPECT_FALSE(screen->allowGuess());
    // Limits without a data part: no alert.
    screen->apiResponseSuccessWithInitData(json(R"({"presp": {"perrcode": 0}})"));
    EXPECT_TRUE(alerts().empty());
}

TEST_F(PredictScreens, RefusedBetAndMissingFeedbackAddressAlert) {
    logIn();
    auto screen = openPrediction(ns::Value::dictionary({{"issueId", 7001}}));
    screen->apiResponseSuccessWithPredictionData(
        json(R"({"presp": {"perrcode": 0, "pdata": {"betStatus": 1, "betDesc": "已截止"}}})"));
    ASSERT_FALSE(alerts().empty());
    // The call itself succeeded with perrcode 0; the refusal is in betStatus. The title is read
    // before takeAlert, which returns only the message.
    EXPECT_EQ(alerts().back()->title(), "投注失败");
    EXPECT_EQ(takeAlert(), "已截止");
    // State 3 has no own order: feedback is not possible yet.
    screen->tapUserFeedBackDelegate();
    EXPECT_EQ(takeAlert(), "请稍后再试");
    // The rules open only a product page.
    screen->apiResponseSuccessWithData(json(
        R"J({"presp": {"perrcode": 0, "pdata": {"detailFlag": 3, "introUrl": "javascript:alert(1)"}}})J"));
    // Nothing may open for a script address. The literal above needs its J delimiter, because the
    // script text contains a parenthesis followed by a quote, which would end a plain raw string
    // early.
    screen->tapRuleDetailDelegate();
    EXPECT_EQ(top(), screen);
    screen->apiResponseSuccessWithData(json(
        R"({"presp": {"perrcode": 0, "pdata": {"detailFlag": 3, "introUrl": "https://www.zelvane.com/web/predict-rules.html"}}})"));
    screen->tapRuleDetailDelegate();
    settle();
    EXPECT_EQ(topClass(), "ActivitiesWebViewController");
    // The web page now covers the prediction, so its timer has to be off, just as under the
    // settlement.
    EXPECT_FALSE(screen->pressingTimer());
}

TEST_F(PredictScreens, DetailListPagesAndNamesItsThirdColumnByTheState) {
    logIn();
    auto prediction = openPrediction(ns::Value::dictionary({{"issueId", 7001}}));
    tap(prediction->footerStaticView()->detailButton());
    auto detail = std::dynamic_pointer_cast<PredictDetailViewController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "预测明细");
    // This screen sends issue and page as numbers, while the prediction's own calls send the issue
    // as text.
    EXPECT_EQ(sent(PredictDetailViewController::kDetailApi)[0],
              ns::Value::dictionary({{"issueId", 7001}, {"page", 1}}));
    EXPECT_EQ(detail->participantLabel()->text(), "128");
    EXPECT_EQ(rows(detail->tableView()), 20);
    auto cell = std::dynamic_pointer_cast<PredictTripleCell>(detail->tableViewCellForRowAtIndexPath(*detail->tableView(), {0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->content3Label->text(), "50旅豆");
    // In state 3 nothing is won yet, so the third column holds the stakes; the winners' list
    // further down puts the gains there.
    EXPECT_EQ(detail->title3Label()->text(), "投注旅豆");
    // Two triggers while a page is out fetch one page.
    detail->customPullRefreshDidTriggerRefresh(*detail->refreshFooterView());
    // The second trigger must be dropped while the first is unanswered; otherwise three calls
    // would be counted below instead of two.
    detail->customPullRefreshDidTriggerRefresh(*detail->refreshFooterView());
    settle();
    EXPECT_EQ(count(PredictDetailViewController::kDetailApi), 2u);
    EXPECT_EQ(sent(PredictDetailViewController::kDetailApi)[1]["page"], ns::Value(2));
    // The second page adds 5 rows to the first 20 and is the last, so the next trigger sends
    // nothing.
    EXPECT_EQ(rows(detail->tableView()), 25);
    EXPECT_FALSE(detail->refreshFooterView()->hasMore());
    detail->customPullRefreshDidTriggerRefresh(*detail->refreshFooterView());
    settle();
    EXPECT_EQ(count(PredictDetailViewController::kDetailApi), 2u);
    shot("predict-detail");

    // The winners' issue titles it "净赚旅豆" with the beans won.
    auto won = PredictDetailViewController::create();
    won->setFlightModel(flight("CZ3101", 7003));
    // The list learns the state from the model it is given and does not work it out itself, so the
    // model has to be set before the push.
    won->setPredictModel(PredictFlightDetailModel::initWithDic(json(R"({"detailFlag": 7})")));
    push(won);
    auto wonCell = std::dynamic_pointer_cast<PredictTripleCell>(won->tableViewCellForRowAtIndexPath(*won->tableView(), {0, 0}));
    ASSERT_TRUE(wonCell);
    EXPECT_EQ(won->title3Label()->text(), "净赚旅豆");
    EXPECT_EQ(wonCell->content3Label->text(), "+80");
}

TEST_F(PredictScreens, PredictionHomeRanksPagesAndOpensAFlight) {
    logIn();
    auto home = std::dynamic_pointer_cast<PredictHomeViewController>(FunctionProxy::makeScreen("PredictHomeViewController"));
    ASSERT_TRUE(home);
    push(home);
    EXPECT_EQ(sent(PredictHomeViewController::kSurveyApi)[0], ns::Value::dictionary({{"page", 1}}));
    EXPECT_EQ(home->airArray().size(), 10u);
    EXPECT_EQ(home->item1Label()->text(), "旅客小周 连续5次预测准确，累计赢取旅豆860个，本周预测之王当之无愧");
    EXPECT_EQ(home->item3Label()->text(), "北京的风 预测准确率88%");
    EXPECT_EQ(home->resuleLabel()->text(), "净赚旅豆 1260");
    EXPECT_TRUE(home->refreshFooterView()->hasMore());
    shot("predict-home");
    home->customPullRefreshDidTriggerRefresh(*home->refreshFooterView());
    settle();
    // The second page of 5 is added to the first 10.
    EXPECT_EQ(home->airArray().size(), 15u);
    EXPECT_FALSE(home->refreshFooterView()->hasMore());
    // No more pages: a pull-up sends nothing; a pull-down starts again.
    home->customPullRefreshDidTriggerRefresh(*home->refreshFooterView());
    settle();
    EXPECT_EQ(count(PredictHomeViewController::kSurveyApi), 2u);
    // A pull down starts over even after the last page. The first page must replace the list:
    // added to it, it would make 25 entries.
    home->customPullRefreshDidTriggerRefresh(*home->refreshAllHeaderView());
    settle();
    EXPECT_EQ(home->pageNum(), 1);
    EXPECT_EQ(home->airArray().size(), 10u);
    auto cell = std::dynamic_pointer_cast<AirInfoCell>(home->tableViewCellForRowAtIndexPath(*home->tableView(), {0, 2}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->priceLabel()->text(), "累计旅豆数 8800");
    EXPECT_FALSE(cell->attendButton()->isHidden());
    home->tableViewDidSelectRowAtIndexPath(*home->tableView(), {0, 2});
    settle();
    auto prediction = std::dynamic_pointer_cast<PredictViewController>(top());
    ASSERT_TRUE(prediction);
    EXPECT_EQ(sent(PredictViewController::kDetailApi)[0]["issueId"].stringValue(), "7003");
    nav->popViewControllerAnimated(false);
    wait(0.5);
    home->goRecord();
    settle();
    auto records = std::dynamic_pointer_cast<RecordGuessViewController>(top());
    ASSERT_TRUE(records);
    // Selecting index 1 shows the predictions, which the server knows as businessSource 2; index
    // 0, the bets, is source 1.
    EXPECT_EQ(records->selectIndex(), 1);
    EXPECT_EQ(sent(DelayRecordNewModel::kApi)[0],
              ns::Value::dictionary({{"businessSource", 2}, {"limit", 20}, {"page", 1}}));
}

TEST_F(PredictScreens, RecordsPageTheBetsAndOpenAPrediction) {
    logIn();
    auto records = RecordGuessViewController::create();
    // Set before the push, because the first call already asks for the records of the chosen
    // index.
    records->setSelectIndex(0);
    push(records);
    EXPECT_EQ(sent(DelayRecordNewModel::kApi)[0]["businessSource"], ns::Value(1));
    EXPECT_EQ(rows(records->listView()), 20);
    auto cell = std::dynamic_pointer_cast<GuessRecordCell>(records->tableViewCellForRowAtIndexPath(*records->listView(), {0, 1}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->infoLabel->text(), "投注旅豆");
    // The arrow marks rows that lead somewhere. Bets have none and ignore a tap; predictions show
    // it and open.
    EXPECT_TRUE(cell->arrow->isHidden());
    auto first = std::dynamic_pointer_cast<GuessRecordCell>(records->tableViewCellForRowAtIndexPath(*records->listView(), {0, 0}));
    EXPECT_EQ(first->infoLabel->text(), "投注旅豆 25 已结算");
    EXPECT_EQ(first->descLabel->text(), "北京 - 上海");
    // A first page without successor keeps the footer open; the second ends it.
    records->customPullRefreshDidTriggerRefresh(*records->getMoreFootView());
    settle();
    // 20 rows of the first page and 3 of the second. Only now is the footer closed, and one more
    // pull sends no call.
    EXPECT_EQ(rows(records->listView()), 23);
    EXPECT_FALSE(records->getMoreFootView()->hasMore());
    records->customPullRefreshDidTriggerRefresh(*records->getMoreFootView());
    settle();
    EXPECT_EQ(count(DelayRecordNewModel::kApi), 2u);
    // Tapping a bet does nothing.
    const std::size_t depth = nav->viewControllers().size();
    records->tableViewDidSelectRowAtIndexPath(*records->listView(), {0, 0});
    EXPECT_EQ(nav->viewControllers().size(), depth);

    records->segmentControl()->setSelectedSegmentIndex(1);
    records->segmentChanged();
    // The old rows go at once, before the reply is in. If they stayed, a tap could treat a bet as
    // a prediction.
    EXPECT_EQ(rows(records->listView()), 0);
    settle();
    EXPECT_EQ(rows(records->listView()), 6);
    // The bets had closed the footer, and it must be open again for the predictions, even though 6
    // rows are fewer than the 20 asked for.
    EXPECT_TRUE(records->getMoreFootView()->hasMore());
    auto prediction = std::dynamic_pointer_cast<GuessRecordCell>(records->tableViewCellForRowAtIndexPath(*records->listView(), {0, 2}));
    ASSERT_TRUE(prediction);
    EXPECT_FALSE(prediction->arrow->isHidden());
    EXPECT_EQ(prediction->descLabel->text(), prediction->infoLabel->text());
    shot("records-predictions");
    records->tableViewDidSelectRowAtIndexPath(*records->listView(), {0, 2});
    settle();
    auto screen = std::dynamic_pointer_cast<PredictViewController>(top());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->issueId(), 7003);
    // The list loads again on return. If the first page were added instead of replacing the rows,
    // there would be 12.
    nav->popViewControllerAnimated(false);
    wait(0.5);
    // Back from the prediction: the first page once, no repeated rows.
    EXPECT_EQ(rows(records->listView()), 6);
}

TEST_F(PredictScreens, StandAloneFormWheelKeypadAndStakeChecks) {
    logIn();
    // By its page id, with the flight as a nested record.
    const ns::Class* cls = ViewControllerManager::shareManager()->getViewControllerClass("110206");
    ASSERT_TRUE(cls);
    auto form = std::dynamic_pointer_cast<PredictAndBettingViewController>(cls->createInstance());
    ASSERT_TRUE(form);
    // Here the flight is a plain dictionary and not a record object, so the form has to build its
    // own FlightInfoModel from it.
    form->setInputData(ns::Value::dictionary(
        {{"flightModel", ns::Value::dictionary({{"flightNo", "HU7601"}, {"issueId", 7001}, {"deptCity", "北京"}})}}));
    ASSERT_TRUE(form->flightModel());
    push(form);
    EXPECT_EQ(form->title(), "预测投注");
    EXPECT_EQ(sent(PredictAndBettingViewController::kInitApi)[0]["issueId"].stringValue(), "7001");
    ASSERT_TRUE(form->delayTimePicker());
    // One entry for each minute from -30 to 180, both ends included: 180 + 30 + 1 = 211.
    EXPECT_EQ(form->delayTimeArray().size(), 211u);
    // The wheel repeats the 211 entries 100 times. Row 210, looked at below, is the last entry of
    // the first round.
    EXPECT_EQ(form->delayTimePicker()->numberOfRowsInComponent(0), 21100);
    EXPECT_EQ(form->predictTimeString(), "10");
    auto maxRow = std::dynamic_pointer_cast<ui::Label>(form->pickerViewViewForRow(*form->delayTimePicker(), 210, 0, nullptr));
    EXPECT_EQ(maxRow->text(), "≥180");
    // The server's least is 10, but a bet needs 50: the form starts where a bet goes through.
    EXPECT_EQ(form->selectPeasNumber(), 50);
    EXPECT_EQ(form->bettingView()->maxLabel->text(), "520旅豆");
    // The slider starts there too: its lowest stake is one the bet takes.
    EXPECT_EQ(form->bettingView()->minLabel->text(), "50旅豆");
    EXPECT_FLOAT_EQ(form->bettingView()->slider->minimumValue(), 50);
    // 10 lies under the slider's least value of 50, so the stake must not follow it down.
    form->bettingView()->slider->setValue(10);
    form->bettingView()->changedValueForSlider();
    EXPECT_EQ(form->selectPeasNumber(), 50);
    form->betButtonTouchedOperation();
    EXPECT_EQ(alertText(), "是否确认预测10分钟并投注50旅豆");
    answerAlert("取消");
    shot("predict-form");
    // Asked twice on purpose: after a cancelled question the button has to work again, and neither
    // question may have sent a bet.
    form->betButtonTouchedOperation();
    EXPECT_EQ(alertText(), "是否确认预测10分钟并投注50旅豆");
    answerAlert("取消");
    EXPECT_TRUE(sent(PredictAndBettingViewController::kBetApi).empty());

    auto& field = *form->bettingView()->beanTextField;
    field.setText("");
    // All the digits are sent with the same index 0, so the digit comes from the key's title. The
    // seventh is ignored, as the field holds six.
    for (const char* d : {"1", "2", "3", "4", "5", "6", "7"}) form->keyPressed(d, 0);
    EXPECT_EQ(field.text(), "123456");
    form->keyPressed("删除", 11);
    EXPECT_EQ(field.text(), "12345");
    // Too much: the field keeps it, the stake stays at the slider's end.
    form->keyPressed("完成", 9);
    EXPECT_EQ(form->selectPeasNumber(), 520);
    EXPECT_EQ(field.text(), "12345");
    // The check looks at the typed 12345 and not at the 520 where the slider stopped. Otherwise a
    // bet would be offered for a stake the traveller never typed.
    form->betButtonTouchedOperation();
    EXPECT_EQ(takeAlert(), "您的投注额超出您当前旅豆数");
    field.setText("49");
    // Text set by code has to be committed by hand before the form takes it as the stake.
    form->commitTypedStake();
    form->betButtonTouchedOperation();
    EXPECT_EQ(takeAlert(), "旅豆不足50，无法投注");
    // Moving the slider overwrites the typed 49, and the fraction is cut off, so field, stake and
    // question all say 123.
    form->bettingView()->slider->setValue(123.9f);
    form->bettingView()->changedValueForSlider();
    EXPECT_EQ(form->selectPeasNumber(), 123);
    EXPECT_EQ(field.text(), "123");
    form->betButtonTouchedOperation();
    EXPECT_EQ(alertText(), "是否确认预测10分钟并投注123旅豆");
    answerAlert("确定");
    const ns::Value bet = sent(PredictAndBettingViewController::kBetApi)[0];
    EXPECT_EQ(bet["betPeas"].stringValue(), "123");
    EXPECT_EQ(bet["predictTime"].stringValue(), "10");
    // Accepted: the form closes itself.
    EXPECT_NE(top(), form);

    // A hostile range is bounded; a refused bet keeps the form.
    auto other = PredictAndBettingViewController::create();
    push(other);
    other->apiResponseSuccessWithInitData(json(
        R"({"presp": {"perrcode": 0, "pdata": {"minTime": -1000000, "maxTime": 1000000, "minPeas": 10, "userPeas": 49}}})"));
    // The range is cut to 1440 minutes either way, which makes 2 * 1440 + 1 = 2881 entries instead
    // of two million.
    EXPECT_EQ(other->delayTimeArray().size(), 2881u);
    other->betButtonTouchedOperation();
    // One bean short of the 50 a bet needs, although the server's own least stake is 10.
    EXPECT_EQ(takeAlert(), "旅豆不足50，无法投注");
    other->apiResponseSuccessWithData(json(R"({"presp": {"perrcode": 0, "pdata": {"betStatus": 1, "betDesc": "满了"}}})"));
    EXPECT_EQ(takeAlert(), "满了");
    EXPECT_EQ(top(), other);
    // A bet the reply does not confirm with its code is no bet either.
    other->apiResponseSuccessWithData(json(R"({"presp": {"pdata": {"betStatus": 0, "betDesc": "成功"}}})"));
    // betStatus 0 and a cheerful text are not enough: without perrcode the bet counts as failed.
    ASSERT_FALSE(alerts().empty());
    EXPECT_EQ(alerts().back()->title(), "投注失败");
    takeAlert();
    other->apiResponseSuccessWithData(json(R"({"presp": {"perrcode": 3, "perrmsg": "已截止"}})"));
    // This reply has no data part, so the message comes from perrmsg beside the code.
    EXPECT_EQ(takeAlert(), "已截止");
    EXPECT_EQ(top(), other);
}

}  // namespace
