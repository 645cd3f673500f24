/*
 * Checks the panels that show the state of a bet, built straight from records made in the test,
 * with no server or screen around them. The first tests feed guess and predict records to a
 * GuessInfoView and compare its height, visible rows and texts. Later ones run the bean counters
 * of GuessInfoView and BetResultView: the settings go in before start(), then ui::testing::advance
 * moves the clock, so every expected number can be worked out. The last compares the forms
 * BetResultView takes by status.
 */
#include <gtest/gtest.h>

#include "app/AppClasses.h"
#include "app/games/BetStatePanels.h"
#include "app/games/GuessInfoView.h"
#include "app/games/PredictedStatusShow.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Screen.h"
#include "ui/Testing.h"

namespace {

class Panels : public ::testing::Test {
protected:
    void SetUp() override { appRegisterClasses(); }
    // Every text and number is filled in whatever the flag is, so a row missing from the panel is
    // missing because of the flag and not because its content was empty.
    static DelayGuessModelPtr guess(long long flag) {
        auto m = DelayGuessModel::create();
        m->guessFlag = flag;
        m->beanNum = 520;
        m->noGuessReason = "航班已起飞";
        m->noGuessAdvice = "下次行程再来";
        m->premiumDesc = "本次投注旅豆";
        m->premiumBean = 25;
        m->betAdviceDesc = "航班每延误1分钟赢1旅豆";
        return m;
    }
    static DelayPredictModelPtr predict(long long flag) {
        auto m = DelayPredictModel::create();
        m->predictFlag = flag;
        m->predictDesc = "预测准确瓜分奖池";
        m->noPredictReason = "已截止预测";
        m->bonusDesc = "奖池旅豆";
        m->bonus = 6400;
        m->predictTime = "35分钟";
        m->betPeas = "50";
        m->betStatus = "待开奖";
        return m;
    }
    static GuessInfoViewPtr panel() { return GuessInfoView::createWithFrame({0, 0, 375, 213}); }
};

TEST_F(Panels, HeightAndButtonByState) {
    struct Case {
        ns::ObjectPtr model;
        float height;
        bool body, tip, button;
        const char* buttonTitle;
    };
    // The unscaled heights add up from rows: 213 - 154 = 59 for the tip, 213 - 116 = 97 for the
    // body, and 57 for what is left. A hidden button takes nothing off: guess(4) has none and
    // still measures 213.
    const Case cases[] = {
        {guess(1), 116, false, true, false, "猜一猜"},
        {guess(2), 154, true, false, false, "猜一猜"},
        {guess(3), 213, true, true, true, "猜一猜"},
        {guess(4), 213, true, true, false, "猜一猜"},
        {guess(5), 213, true, true, false, "猜一猜"},
        {predict(1), 116, false, true, true, "换一批"},
        {predict(2), 213, true, true, true, "查看详情"},
        {predict(3), 213, true, true, true, "去预测"},
        {predict(4), 213, true, true, true, "查看详情"},
        {guess(9), 213, true, true, true, "猜一猜"},  // unexpected: all rows counted
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(GuessInfoView::heightForViewWithModel(c.model), c.height * ZelScreenMetrics::length375(1), 0.01);
        auto p = panel();
        p->updateView(c.model);
        if (std::dynamic_pointer_cast<DelayGuessModel>(c.model) &&
            std::dynamic_pointer_cast<DelayGuessModel>(c.model)->guessFlag == 9)
            continue;  // only the title row is drawn
        EXPECT_EQ(!p->bodyView()->isHidden(), c.body) << c.height;
        EXPECT_EQ(!p->tipRow()->isHidden(), c.tip);
        EXPECT_EQ(!p->submmitButton()->isHidden(), c.button);
        // The title is compared for hidden buttons too, so a state without a button must still set
        // it.
        EXPECT_EQ(p->submmitButton()->titleForState(ui::ControlStateNormal).value_or(""), c.buttonTitle);
    }
    EXPECT_FLOAT_EQ(GuessInfoView::heightForViewWithModel(nullptr), 0);
    EXPECT_FLOAT_EQ(GuessInfoView::heightForViewWithModel(FlightInfoModel::create()), 0);
}

// One panel goes through all the states, so each update has to undo what the one before it hid,
// enlarged or added.
TEST_F(Panels, TextsOfTheBetStates) {
    auto p = panel();
    p->updateView(guess(2));
    EXPECT_EQ(p->titleLabel()->text(), "延误猜一猜");
    EXPECT_EQ(p->subtitleLabel()->text(), "旅豆总数：520");
    EXPECT_EQ(p->infoLabel()->text(), "航班已起飞");
    EXPECT_EQ(p->subinfoLabel()->text(), "下次行程再来");
    // premiumBean is 25 in this record as well; the label is hidden because of the state.
    EXPECT_TRUE(p->beanLabel()->isHidden());
    p->updateView(guess(3));
    EXPECT_EQ(p->beanLabel()->plainText(), "25 \n旅豆");
    EXPECT_TRUE(p->subinfoLabel()->isHidden());
    // State 3 does not keep state 2's large reason font.
    EXPECT_LT(p->infoLabel()->font()->pointSize(), 20);
    p->updateView(predict(4));
    ASSERT_TRUE(p->waitView());
    auto strip = p->waitView();
    EXPECT_EQ(strip->leftValue()->text(), "35分钟");
    EXPECT_EQ(strip->rightLabel()->text(), "状态");
    p->updateView(predict(4));
    EXPECT_EQ(p->waitView(), strip);  // reused
    p->updateView(predict(3));
    EXPECT_TRUE(p->waitView()->isHidden());
    EXPECT_EQ(p->beanLabel()->plainText(), "6400 \n旅豆");
    // Anything but a record changes nothing.
    p->updateView(nullptr);
    EXPECT_EQ(p->titleLabel()->text(), "全民预测");
}

TEST_F(Panels, CounterOnVirtualTime) {
    struct Case {
        long long perMin, cap;
        int start;
        double after;     // seconds
        int expected;
    };
    // The interval is 60 / perMin seconds, and start() makes one step at once. At 120 a minute
    // that would be half a second, so the step grows instead: 12 at once and 10 more steps of 12
    // in ten seconds make 132.
    const Case cases[] = {
        {10, 50, 48, 0, 49},      // the first step at once
        {10, 50, 48, 6, 50},      // then one bean each 6 s, to the cap
        {10, 50, 48, 60, 50},
        {10, 300, 250, 60, 261},  // 1 now, then 10 steps in a minute
        {5, 300, 100, 30, 100},   // under 10 a minute: no growth
        {0, 300, 100, 30, 100},   // a rate of nothing counts nothing
        {120, 300, 0, 10, 132},   // 12 a step, a step a second (not 0 s)
        {10, 50, 80, 12, 50},     // above the cap: the cap, and no growth
    };
    for (const auto& c : cases) {
        auto p = panel();
        p->updateView(guess(5));
        p->setMaxNumberOfbeen(c.cap);
        p->setNumPerMin(c.perMin);
        p->setBeanNum(c.start);
        p->start();
        ui::testing::advance(c.after);
        EXPECT_EQ(p->beanNum(), c.expected) << c.perMin << " " << c.start << " +" << c.after;
        EXPECT_EQ(p->numString(), std::to_string(c.expected));
        // Reaching the cap must also drop the timer. Nothing is claimed about the timer of a case
        // that stays below it.
        if (c.expected >= c.cap) {
            EXPECT_FALSE(p->increaseBeanTimer());
        }
        p->stop();
    }
}

TEST_F(Panels, StartWhileCountingNeitherRestartsNorFires) {
    auto p = panel();
    p->setMaxNumberOfbeen(300);
    p->setNumPerMin(10);
    p->setBeanNum(10);
    p->start();
    EXPECT_EQ(p->beanNum(), 11);
    auto timer = p->increaseBeanTimer();
    // A restart would step at once and show 12, or put a new timer in place of the old one; the
    // checks below rule out both.
    p->start();
    EXPECT_EQ(p->beanNum(), 11);
    EXPECT_EQ(p->increaseBeanTimer(), timer);
    EXPECT_DOUBLE_EQ(p->timeInterval(), 6);
    p->stop();
}

TEST_F(Panels, ResultCountUpToTheLimit) {
    auto r = BetResultView::createWithFrame({0, 0, 320, 418}, 4);
    EXPECT_EQ(r->getBeensTitleLabel()->text(), "获取旅豆中......");
    r->setBeanNum(25);
    EXPECT_EQ(r->numberOfGotBeenLabel()->text(), "025");  // limit 9999 until set
    r->setMaxNumberOfbeen(40);
    r->setBeanNum(38);
    r->setTimeInterval(20);
    r->start();
    // Here the first bean comes only after a full interval, unlike in GuessInfoView: 38 becomes 39
    // at 20 s and 40 at 40 s. A step at once would already show 040 here.
    ui::testing::advance(20);
    EXPECT_EQ(r->numberOfGotBeenLabel()->text(), "039");
    ui::testing::advance(20);
    EXPECT_EQ(r->numberOfGotBeenLabel()->text(), "040");
    EXPECT_EQ(r->getBeensTitleLabel()->text(), "已达获取上限...");
    EXPECT_TRUE(r->limitImageView());
    EXPECT_FALSE(r->increaseBeanTimer());
    // A raised limit lets the number grow again. Zeros fill it up to three digits, and a fourth
    // digit is not cut off.
    r->setMaxNumberOfbeen(5000);
    r->setBeanNum(1234);
    EXPECT_EQ(r->numberOfGotBeenLabel()->text(), "1234");
}

TEST_F(Panels, ResultLimitBelowTheCountAndNoRate) {
    auto r = BetResultView::createWithFrame({0, 0, 320, 418}, 4);
    r->setBeanNum(30);
    // A limit set after the number still cuts it, and 0 is a real limit, not a missing one.
    r->setMaxNumberOfbeen(0);
    EXPECT_EQ(r->numberOfGotBeenLabel()->text(), "000");
    EXPECT_EQ(r->getBeensTitleLabel()->text(), "已达获取上限...");

    auto idle = BetResultView::createWithFrame({0, 0, 320, 418}, 4);
    const double noRate = 0;
    // Dividing by a floating-point zero gives infinity, the interval of a rate of nothing. start()
    // must make no timer from it.
    idle->setTimeInterval(60.0 / noRate);
    idle->setBeanNum(3);
    idle->start();
    EXPECT_FALSE(idle->increaseBeanTimer());
    ui::testing::advance(120);
    EXPECT_EQ(idle->numberOfGotBeenLabel()->text(), "003");
}

TEST_F(Panels, ResultFormsByStatus) {
    auto bet = BetResultView::createWithFrame({0, 0, 320, 418}, 2);
    EXPECT_TRUE(bet->joinButton());
    EXPECT_TRUE(bet->numberFlipView());
    EXPECT_EQ(bet->getBeensTitleLabel()->text(), "投注数根据航班历史数据得出");
    auto delaying = BetResultView::createWithFrame({0, 0, 320, 418}, 4);
    EXPECT_FALSE(delaying->joinButton());
    EXPECT_TRUE(delaying->increaseBeenImageView()) << "the animated picture plays";
    EXPECT_GT(delaying->increaseBeenImageView()->animationImages().size(), 1u);
    auto plain = BetResultView::createWithFrame({0, 0, 320, 418}, 7);
    EXPECT_EQ(plain->numberOfGotBeenLabel()->text(), "000");
    EXPECT_EQ(plain->getBeensTitleLabel()->text(), "");
    EXPECT_FALSE(plain->numberFlipView());
    EXPECT_FALSE(plain->joinButton());
}

}  // namespace
