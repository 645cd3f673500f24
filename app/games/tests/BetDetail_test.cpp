/*
 * Drives the bet detail screen through its states and checks the texts, panels, timers and
 * requests that result. Each test logs in and pushes the screen, which makes it fetch a status;
 * most then hand further replies straight to getUserPointStatusSuccess or betSuccess, so a state
 * can be set up without a request. Time is moved by wait and ui::testing::advance, and requests
 * are counted per API number. Expected values of the first status and of the drawer come from the
 * shared fixture's replies.
 */
#include "GamesTestSupport.h"

#include "app/games/BetDetailViewController.h"
#include "ns/Json.h"

namespace {

using games_testing::GamesTest;

class BetDetail : public GamesTest {
protected:
    std::shared_ptr<BetDetailViewController> openDetail() {
        auto d = BetDetailViewController::create();
        push(d);
        return d;
    }
    // Wraps the data in the envelope of a successful reply, code 0 with "pdata" inside. The parse
    // result is dereferenced unchecked, so the text passed in must be valid JSON.
    static ns::Value reply(const char* pdata) {
        return ns::Value::dictionary(
            {{"presp", ns::Value::dictionary({{"perrcode", 0}, {"pdata", *ns::json::parse(pdata)}})}});
    }
};

// Follows one bet from offer to placed: flag 2 shows betResultView, the bet swaps it for playView,
// and the next status brings flag 3. The stake of 25 comes off the total at once, 520 - 25 = 495,
// before any new status has arrived.
TEST_F(BetDetail, BetThenWaitForTakeOff) {
    logIn();
    auto d = openDetail();
    ASSERT_EQ(count(BetDetailViewController::kStatusApi), 1u);
    EXPECT_EQ(d->flag(), 2);
    ASSERT_TRUE(d->betResultView());
    auto& panel = *d->betResultView();
    EXPECT_EQ(panel.discountLabel()->text(), "9.5折");
    EXPECT_FALSE(panel.discountLabel()->isHidden());
    EXPECT_EQ(panel.getBeensSubTitleLabel()->text(), "延误3分钟就能盈利哦！");
    EXPECT_EQ(panel.numberOfBeenLabel()->text(), "旅豆总数:520 本次需投注:25");
    EXPECT_EQ(panel.numberOfGotBeenLabel()->text(), "025");
    EXPECT_EQ(d->lastResultLabel()->text(), "请期待下次行程");
    EXPECT_EQ(d->flightInfoView()->airlineAndFlightNoLabel()->text(), "海南航空  HU7601");
    EXPECT_EQ(d->flightInfoView()->startAirportLabel()->text(), "首都国际机场");
    EXPECT_EQ(d->flightInfoView()->endAirportLabel()->text(), "萧山国际机场");
    EXPECT_EQ(d->flightInfoView()->flightStatusLabel()->text(), "计划");
    EXPECT_FALSE(d->betListView()->isHidden());  // hasOrders 1
    EXPECT_EQ(d->refreshTime(), 60);            // 0 becomes 60
    EXPECT_FALSE(d->refreshTimer());
    EXPECT_EQ(d->pendingDelayedCalls(), 1u);    // just after the planned departure
    shot("bet-detail");

    tap(panel.joinButton());
    ASSERT_EQ(count(BetDetailViewController::kBetApi), 1u);
    ASSERT_TRUE(d->playView());
    EXPECT_FALSE(d->betResultView());
    EXPECT_EQ(d->paypeas(), 25);
    EXPECT_EQ(d->playView()->numberOfbeenLabel()->text(), "旅豆总数：495 本次已投注:25");
    // The repeating refresh starts with the bet; before it there was only the single delayed call
    // for the departure.
    ASSERT_TRUE(d->refreshTimer());
    // The next status shows the bet as placed.
    wait(60);
    EXPECT_EQ(d->flag(), 3);
    EXPECT_TRUE(d->playView());
    EXPECT_EQ(d->lastResultLabel()->text(), "已投注HU7601，请等待起飞");
    // On 320 x 568 the countdown's digits end above the two buttons.
    const auto& clock = d->playView()->numberFlipView();
    ASSERT_TRUE(clock);
    // Both rectangles are converted to the same outer space, since edges of views with different
    // parents can't be compared directly.
    const cg::Rect digits = clock->convertRectToView(clock->bounds(), nullptr);
    const cg::Rect button = d->ruleButton()->convertRectToView(d->ruleButton()->bounds(), nullptr);
    EXPECT_LE(digits.maxY(), button.minY());
    EXPECT_NEAR(digits.midX(), d->view()->bounds().width() / 2, 1);
}

// Feeds one screen a row of replies, so it also shows that each status replaces what the one
// before it had set up.
TEST_F(BetDetail, StatusFormsFromReplies) {
    logIn();
    auto d = openDetail();
    // Delayed: the clock and the beans count up, a bean every 20 s at 3 a minute.
    d->getUserPointStatusSuccess(reply(R"({"flag": 4, "bean_num": 300, "bean_init": 20, "delayTime": 600000,
        "numPerMin": 3, "limitedNum": 32, "flightNo": "CZ3101", "refreshTime": -5})"));
    ASSERT_TRUE(d->betResultView());
    EXPECT_EQ(d->betResultView()->numberOfGotBeenLabel()->text(), "030");
    EXPECT_EQ(d->flightInfoView()->flightStatusLabel()->text(), "延误");
    EXPECT_EQ(d->refreshTime(), 60);
    ui::testing::advance(20);
    EXPECT_EQ(d->betResultView()->numberOfGotBeenLabel()->text(), "031");
    ui::testing::advance(20);
    EXPECT_EQ(d->betResultView()->numberOfGotBeenLabel()->text(), "032");
    EXPECT_EQ(d->betResultView()->getBeensTitleLabel()->text(), "已达获取上限...");
    EXPECT_EQ(d->betResultView()->numberFlipView()->displayText().substr(0, 7), "00:10:3") << "600 s and 40 counted";

    // Without a limit: the limit state at once.
    d->getUserPointStatusSuccess(reply(R"({"flag": 4, "delayTime": 600000, "numPerMin": 3})"));
    EXPECT_EQ(d->betResultView()->numberOfGotBeenLabel()->text(), "000");
    EXPECT_EQ(d->betResultView()->getBeensTitleLabel()->text(), "已达获取上限...");

    // A rate of nothing counts nothing.
    d->getUserPointStatusSuccess(reply(R"({"flag": 4, "delayTime": 600000, "numPerMin": 0, "limitedNum": 50})"));
    EXPECT_FALSE(d->betResultView()->increaseBeanTimer());

    // No trip: the no-trip panel with the server's title, no header.
    d->getUserPointStatusSuccess(reply(R"({"flag": 1, "bean_num": 88, "flightDesc": "登录后查看可猜航班", "hasOrders": 0})"));
    ASSERT_TRUE(d->noJourneyView());
    EXPECT_FALSE(d->betResultView());
    EXPECT_EQ(d->noJourneyView()->beenLabel()->text(), "您的云翼豆：88个");
    EXPECT_EQ(d->noJourneyView()->noFlightTitleLabel()->text(), "登录后查看可猜航班");
    EXPECT_TRUE(d->flightInfoView()->isHidden());
    EXPECT_TRUE(d->betListView()->isHidden());
}

// The minutes in the hint are bean_init / 10 rounded up: 25 and 30 give 3, 31 gives 4 and 0 gives
// 0. The badge appears for 9.5 and 9, the latter without a decimal, and is absent for 0 and for
// 10.
TEST_F(BetDetail, DiscountAndHintTable) {
    logIn();
    auto d = openDetail();
    struct Case {
        const char* data;
        const char* badge;  // "" for none
        const char* hint;
    };
    const Case cases[] = {
        {R"({"flag": 2, "bean_init": 25, "discount": 9.5})", "9.5折", "延误3分钟就能盈利哦！"},
        {R"({"flag": 2, "bean_init": 30, "discount": 9})", "9折", "延误3分钟就能盈利哦！"},
        {R"({"flag": 2, "bean_init": 0, "discount": 0})", "", "延误0分钟就能盈利哦！"},
        {R"({"flag": 2, "bean_init": 31, "discount": 10})", "", "延误4分钟就能盈利哦！"},
    };
    for (const auto& c : cases) {
        d->getUserPointStatusSuccess(reply(c.data));
        ASSERT_TRUE(d->betResultView());
        const auto& badge = *d->betResultView()->discountLabel();
        // A hidden badge is read as empty text, so one column of the table covers both its text
        // and its absence.
        EXPECT_EQ(badge.isHidden() ? "" : badge.text(), c.badge) << c.data;
        EXPECT_EQ(d->betResultView()->getBeensSubTitleLabel()->text(), c.hint);
    }
}

// A departure 4500 ms ahead must cause one extra status call soon after it: none yet at 4 s, one
// after the next wait. The refreshTime of 600 keeps the periodic refresh out of this span, so the
// extra call can only come from the departure.
TEST_F(BetDetail, RefreshJustAfterDeparture) {
    logIn();
    auto d = openDetail();
    d->getUserPointStatusSuccess(reply(R"({"flag": 3, "deptTimeStamp": 4500, "bean_init": 25, "refreshTime": 600})"));
    const std::size_t before = count(BetDetailViewController::kStatusApi);
    wait(3);  // 4 s with the settling
    EXPECT_EQ(count(BetDetailViewController::kStatusApi), before);
    wait(2);
    EXPECT_EQ(count(BetDetailViewController::kStatusApi), before + 1);
    // Counted again here because the calls above have already run or been booked; only the reply
    // with the past departure may make a difference.
    const std::size_t pending = d->pendingDelayedCalls();
    d->getUserPointStatusSuccess(reply(R"({"flag": 3, "deptTimeStamp": -1})"));
    EXPECT_EQ(d->pendingDelayedCalls(), pending);  // none added for a past departure
}

// Covering the screen with another one must end its timer and remove its panel. The 120 s wait
// spans four periods of 30 s, so a timer left running would show up in the count.
TEST_F(BetDetail, LeavingStopsEverything) {
    logIn();
    auto d = openDetail();
    d->getUserPointStatusSuccess(reply(R"({"flag": 4, "delayTime": 600000, "numPerMin": 3, "limitedNum": 300,
        "refreshTime": 30})"));
    ASSERT_TRUE(d->refreshTimer());
    push(ui::ViewController::create());
    EXPECT_FALSE(d->refreshTimer());
    EXPECT_FALSE(d->betResultView());
    const std::size_t left = count(BetDetailViewController::kStatusApi);
    wait(120);
    EXPECT_EQ(count(BetDetailViewController::kStatusApi), left);
}

// Three failures with their texts: a refusal shows the server's own message, while a status or a
// bet with code 0 but no data shows a fixed one. The second refusal arrives while the first alert
// is still up and adds none.
TEST_F(BetDetail, ErrorsAndAtMostOneAlert) {
    logIn();
    auto d = openDetail();
    const ns::Value refused = *ns::json::parse(R"({"presp": {"perrcode": 9, "perrmsg": "系统繁忙"}})");
    d->getUserPointStatusSuccess(refused);
    d->getUserPointStatusSuccess(refused);
    EXPECT_EQ(alerts().size(), 1u);
    EXPECT_EQ(alertText(), "系统繁忙");
    // Each alert is cleared before the next reply; one left standing would keep the following
    // message from appearing.
    dismissAlerts();
    d->getUserPointStatusSuccess(*ns::json::parse(R"({"presp": {"perrcode": 0}})"));
    EXPECT_EQ(alertText(), "未能获取旅豆数据");
    dismissAlerts();
    d->betSuccess(*ns::json::parse(R"({"presp": {"perrcode": 0}})"));
    EXPECT_EQ(alertText(), "投注失败");
    EXPECT_TRUE(ui::testing::findViewWithText("好", alerts().back().get()));
    dismissAlerts();
    // A failed bet leaves the state as it was, so the traveller can still place one.
    EXPECT_EQ(d->flag(), 2);  // unchanged
}

// The rules button depends on the "beanIntroduction" of the latest reply: the first address opens
// the web page, while a missing one and one on another host leave the detail screen on top.
TEST_F(BetDetail, RulesOnlyWithATrustedAddress) {
    logIn();
    auto d = openDetail();
    EXPECT_FALSE(d->betData()["beanIntroduction"].stringValue().empty());
    d->getUserPointStatusSuccess(reply(R"({"flag": 2, "beanIntroduction": "https://www.zelvane.com/web/bean-rules.html"})"));
    tap(d->ruleButton());
    EXPECT_EQ(top()->className(), "ActivitiesWebViewController");
    // Back to the detail screen first, otherwise the checks below that it is on top would fail
    // whatever the button did.
    nav->popViewControllerAnimated(false);
    settle();
    // A bet reply without the address: nothing until the next status.
    d->betSuccess(reply(R"({"flag": 3, "bean_init": 25, "deptTimeStamp": 100000})"));
    tap(d->ruleButton());
    EXPECT_EQ(top(), d);
    d->getUserPointStatusSuccess(reply(R"({"flag": 2, "beanIntroduction": "https://elsewhere.example/rules"})"));
    tap(d->ruleButton());
    EXPECT_EQ(top(), d);
}

// The list is fetched on opening, not once for the screen: the second opening makes the second
// request, and the closing in between makes none.
TEST_F(BetDetail, DrawerListsTheOpenBetsOnEveryOpening) {
    logIn();
    auto d = openDetail();
    auto drawer = d->betListView();
    EXPECT_FALSE(drawer->isOpen());
    tap(drawer->touchRect());
    EXPECT_TRUE(drawer->isOpen());
    ASSERT_EQ(count(BetListDrawerView::kApi), 1u);
    ASSERT_EQ(drawer->dataArray().size(), 2u);
    // The card is found by its tag inside the cell. A row without a cell, or a view of another
    // type, gives null, which the ASSERT below catches before the labels are read.
    auto card = [&](long row) {
        auto cell = drawer->tableView()->cellForRowAtIndexPath({0, row});
        return cell ? std::dynamic_pointer_cast<FlightInfoForBetView>(cell->contentView()->viewWithTag(7001)) : nullptr;
    };
    auto today = card(0), later = card(1);
    ASSERT_TRUE(today && later);
    // A flight leaving today puts its text in daysLabel and hides the status label; a later one
    // splits it into the number of days and the caption.
    EXPECT_EQ(today->daysLabel()->text(), "今日起飞");
    EXPECT_TRUE(today->flightStatusLabel()->isHidden());
    EXPECT_EQ(later->daysLabel()->text(), "3 天");
    EXPECT_EQ(later->flightStatusLabel()->text(), "距离起飞");
    EXPECT_EQ(today->betStatusLabel()->text(), "已投注");
    EXPECT_EQ(today->airlineAndFlightNoLabel()->text(), "中国国航  CA1501");
    EXPECT_EQ(today->startAirportLabel()->text(), "首都国际机场");
    shot("bet-drawer-open");
    // The list covers the upper part of the open strip: its lower edge is what a finger reaches.
    auto bottomOfStrip = [&] {
        const cg::Rect r = drawer->touchRect()->convertRectToView(drawer->touchRect()->bounds(), nullptr);
        const cg::Rect d = drawer->convertRectToView(drawer->bounds(), nullptr);
        // Taps 5 points above the lower edge of the strip or of the drawer, whichever is higher,
        // so the point lies inside both. The 0.6 s let the slide finish before isOpen or the count
        // is read.
        ui::testing::tapAt({r.midX(), std::min(r.maxY(), d.maxY()) - 5});
        ui::testing::advance(0.6);
        settle();
    };
    bottomOfStrip();
    EXPECT_FALSE(drawer->isOpen());
    bottomOfStrip();
    EXPECT_EQ(count(BetListDrawerView::kApi), 2u);
}

}  // namespace
