/*
 * Checks the parts a prediction is made with: the models read from server replies, the
 * BetControlView that picks minutes or beans, and the CustomDelayBetAlert whose two cards each
 * hold such a control. Limits from a PredictInitModel set the range, the starting value and the
 * usable buttons of a control, and the minutes picked on the time card reappear in the subtitle of
 * the bean card. The cards only report taps to their delegates; the test plays the host, which
 * switches cards and closes the alert.
 */
#include <gtest/gtest.h>

#include "app/AppClasses.h"
#include "app/games/BetControlView.h"
#include "app/games/CustomDelayBetAlert.h"
#include "app/games/PredictModels.h"
#include "ns/Json.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace {

class PredictControls : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        // The alert is given no parent and shows itself on the key window, so a window must be key
        // before any test calls showWithTag.
        key = ui::Window::create();
        key->makeKeyAndVisible();
    }
    void TearDown() override { key->setHidden(true); }
    // Negative minutes mean early and positive ones late. The two descriptions differ so that a
    // test can tell which card shows which: bonusDesc belongs to the time card, winDesc to the
    // bean card.
    static PredictInitModelPtr limits(int minTime, int maxTime, long long minPeas, long long maxPeas,
                                      long long userPeas) {
        auto m = PredictInitModel::create();
        m->minTime = minTime;
        m->maxTime = maxTime;
        m->minPeas = minPeas;
        m->maxPeas = maxPeas;
        m->userPeas = userPeas;
        m->winDesc = "赢取说明";
        m->bonusDesc = "奖池说明";
        return m;
    }
    // The number is set before any limits are known, so setContentForBetControlView has to bring
    // it into the range afterwards.
    static BetControlViewPtr control(int start) {
        auto c = BetControlView::createWithFrame({0, 0, 335, 223});
        c->setSelectedNumber(start);
        return c;
    }
    ui::WindowPtr key;
};

TEST_F(PredictControls, DetailFlagPicksTheScreenState) {
    // Flags 4 and 5 share state 5. Flags outside 1 to 7 give no state at all rather than a
    // default, which lets a caller tell an unknown flag from a real one.
    const std::pair<long long, std::optional<long long>> table[] = {
        {0, std::nullopt}, {1, 1}, {2, 2}, {3, 3}, {4, 5}, {5, 5}, {6, 6}, {7, 7}, {8, std::nullopt}, {-1, std::nullopt}};
    for (const auto& [flag, state] : table) EXPECT_EQ(predictModels::statusForDetailFlag(flag), state) << flag;
}

TEST_F(PredictControls, StateReplyReadsListsEmptyAndNumbersFromText) {
    auto m = PredictFlightDetailModel::initWithDic(*ns::json::parse(R"({"detailFlag": "6", "nobodyDesc": "无人"})"));
    EXPECT_EQ(m->detailFlag, 6);
    EXPECT_TRUE(m->topTimeArray.empty());
    EXPECT_TRUE(m->topUserArray.empty());
    EXPECT_EQ(m->nobodyDesc, "无人");
    EXPECT_FALSE(m->introUrl);
    EXPECT_FALSE(m->orderDetail);
    // Conversion works both ways: num and totalPeasGet arrive as numbers and are kept as text,
    // while orderId and peasbet arrive as text and are kept as integers.
    auto full = PredictFlightDetailModel::initWithDic(*ns::json::parse(
        R"({"topTime": [{"time": "延误30分钟", "num": 36}], "topUser": [{"nickname": "小周", "totalPeasGet": 120}],
            "orderDetail": {"orderId": "8801", "result": 1, "peasbet": "50"}})"));
    ASSERT_EQ(full->topTimeArray.size(), 1u);
    EXPECT_EQ(full->topTimeArray[0]->num, "36");
    ASSERT_EQ(full->topUserArray.size(), 1u);
    EXPECT_EQ(full->topUserArray[0]->totalPeasGet, "120");
    EXPECT_EQ(full->orderDetail->orderId, 8801);
    EXPECT_EQ(full->orderDetail->peasbet, 50);
    auto init = PredictInitModel::initWithDic(*ns::json::parse(
        R"({"minTime": "-30", "maxTime": 180, "minPeas": "10", "maxPeas": 5000000000, "userPeas": 520})"));
    EXPECT_EQ(init->minTime, -30);
    // 5000000000 does not fit in 32 bits, so bean amounts have to stay long long all the way from
    // the reply.
    EXPECT_EQ(init->maxPeas, 5000000000LL);
    EXPECT_EQ(init->minPeas, 10);
}

// The range offered, the value it starts on and which buttons are usable.
TEST_F(PredictControls, StakeAndRangeTable) {
    struct Case {
        const char* what;
        unsigned long long mode;
        PredictInitModelPtr model;
        int start;
        int low, high, value;
        bool minus, plus;
        const char* left;
        const char* right;
    };
    // The top stake is the smaller of balance and maxPeas, but never under minPeas: 300 and 1000
    // give 300, 520 and 200 give 200, and a balance of 5 with a least stake of 10 gives the single
    // value 10. Minutes are cut to 1440 either way. The start is then moved into the range, as 0
    // becomes 5 when the range begins at 5.
    const Case cases[] = {
        {"minutes", BetControlView::kMinutes, limits(-30, 120, 10, 1000, 300), 0, -30, 120, 0, true, true, "提前30分钟",
         "延误120分钟"},
        {"minutes start clamped up", BetControlView::kMinutes, limits(5, 120, 10, 1000, 300), 0, 5, 120, 5, false, true,
         "提前5分钟", "延误120分钟"},
        {"a million minutes", BetControlView::kMinutes, limits(-1000000, 1000000, 10, 1000, 300), 0, -1440, 1440, 0,
         true, true, "提前1440分钟", "延误1440分钟"},
        {"beans below the balance", BetControlView::kBeans, limits(-30, 120, 10, 1000, 300), 50, 10, 300, 50, true,
         true, "10旅豆", "300旅豆"},
        {"beans below maxPeas", BetControlView::kBeans, limits(-30, 120, 10, 200, 520), 50, 10, 200, 50, true, true,
         "10旅豆", "200旅豆"},
        {"start below the least stake", BetControlView::kBeans, limits(-30, 120, 100, 1000, 520), 50, 100, 520, 100,
         false, true, "100旅豆", "520旅豆"},
        {"balance equals the least stake", BetControlView::kBeans, limits(-30, 120, 50, 1000, 50), 50, 50, 50, 50,
         false, false, "50旅豆", "50旅豆"},
        {"balance below the least stake", BetControlView::kBeans, limits(-30, 120, 10, 1000, 5), 50, 10, 10, 10, false,
         false, "10旅豆", "10旅豆"},
        {"no limits yet", BetControlView::kBeans, nullptr, 50, 0, 0, 0, false, false, "0旅豆", "0旅豆"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto v = control(c.start);
        v->setContentForBetControlView(c.mode, c.model);
        EXPECT_FLOAT_EQ(v->slider()->minimumValue(), static_cast<float>(c.low));
        EXPECT_FLOAT_EQ(v->slider()->maximumValue(), static_cast<float>(c.high));
        // Number, slider and title must agree after the start was moved; a slider left at the old
        // start would show a value that is not the one picked.
        EXPECT_EQ(v->selectedNumber(), c.value);
        EXPECT_FLOAT_EQ(v->slider()->value(), static_cast<float>(c.value));
        EXPECT_EQ(v->titleLabel()->text(), std::to_string(c.value));
        // A button is off when the value sits at its end of the range. With 50 as both ends, both
        // are off.
        EXPECT_EQ(v->minusAvailable(), c.minus);
        EXPECT_EQ(v->addAvailable(), c.plus);
        EXPECT_EQ(v->minusButton()->isUserInteractionEnabled(), c.minus);
        // The end labels turn the sign into a word and drop it from the number: -30 reads as 30
        // minutes early.
        EXPECT_EQ(v->sliderLeft()->text(), c.left);
        EXPECT_EQ(v->sliderRight()->text(), c.right);
    }
}

TEST_F(PredictControls, MinutesStepAcrossZeroAndStopAtTheBound) {
    auto v = control(0);
    v->setContentForBetControlView(BetControlView::kMinutes, limits(-30, 120, 10, 1000, 300));
    v->minusTouch();
    EXPECT_EQ(v->titleLabel()->text(), "-1");
    EXPECT_EQ(v->subTitleLabel()->text(), "提前/分钟");
    v->addTouch();
    v->addTouch();
    EXPECT_EQ(v->titleLabel()->text(), "1");
    EXPECT_EQ(v->subTitleLabel()->text(), "延误/分钟");
    // Held down from 0: a step every 0.2 s, ending at -30 with the repeat stopped.
    v->setSelectedNumber(0);
    key->addSubview(v);
    v->minusButton()->setHighlighted(true);
    ASSERT_TRUE(v->minusButton()->pressingTimer());
    EXPECT_FLOAT_EQ(v->minusButton()->repeatInterval(), 0.2f);
    // 5.9 s is 29 whole intervals and half of another, so the check does not fall on the edge of a
    // step. A count of exactly 29 also shows that the press itself makes no step; the timer makes
    // them all.
    ui::testing::advance(0.2 * 29 + 0.1);
    EXPECT_EQ(v->selectedNumber(), -29);
    // One more second has room for five steps, but only the first is taken before the bound stops
    // the repeat.
    ui::testing::advance(1);
    EXPECT_EQ(v->selectedNumber(), -30);
    EXPECT_FALSE(v->minusAvailable());
    EXPECT_FALSE(v->minusButton()->pressingTimer());
    v->removeFromSuperview();
}

TEST_F(PredictControls, BeansStepByTenToTheEndsAndTheSliderCutsToWholeNumbers) {
    auto v = control(295);
    v->setContentForBetControlView(BetControlView::kBeans, limits(-30, 120, 10, 1000, 300));
    EXPECT_FLOAT_EQ(v->addButton()->repeatInterval(), 0.1f);
    // Steps of ten are cut at the ends instead of refused: 295 + 10 stops at 300, and further down
    // 15 - 10 stops at 10.
    v->addTouch();
    EXPECT_EQ(v->selectedNumber(), 300);
    EXPECT_FALSE(v->addAvailable());
    v->setSelectedNumber(15);
    v->minusTouch();
    EXPECT_EQ(v->selectedNumber(), 10);
    EXPECT_FALSE(v->minusAvailable());
    // The fraction is dropped and not rounded, so 123.9 gives 123.
    v->slider()->setValue(123.9f);
    v->changedValueForSlider();
    EXPECT_EQ(v->selectedNumber(), 123);
    EXPECT_TRUE(v->minusAvailable());
    EXPECT_TRUE(v->addAvailable());
    v->slider()->setValue(300);
    v->changedValueForSlider();
    EXPECT_FALSE(v->addAvailable());
    EXPECT_TRUE(v->minusAvailable());
}

TEST_F(PredictControls, AlertCardsKeepTheirValuesAndTellTheHost) {
    // One object listens to both cards and notes each call under its own word, so the list at the
    // end proves order as well as number.
    struct Host : TimeBetAlertViewDelegate, BeasBetAlertViewDelegate {
        std::vector<std::string> calls;
        void cancelButtonDismissTime() override { calls.push_back("cancelTime"); }
        void confirmNextAlertTime() override { calls.push_back("next"); }
        void backAlert() override { calls.push_back("back"); }
        void cancelButtonDismiss() override { calls.push_back("cancel"); }
        void confirmNextAlert() override { calls.push_back("confirm"); }
    };
    auto host = std::make_shared<Host>();
    auto alert = CustomDelayBetAlert::createWithFrame(ui::Screen::mainScreen()->bounds());
    // The cards hold their delegate weakly; the local host pointer is what keeps it alive until
    // the end of the test.
    alert->timeAlert()->setDelegate(std::weak_ptr<TimeBetAlertViewDelegate>(host));
    alert->beasAlert()->setDelegate(std::weak_ptr<BeasBetAlertViewDelegate>(host));
    alert->setPredictInitModel(limits(-30, 180, 10, 1000, 520));
    alert->showWithTag(CustomDelayBetAlert::kTimeCard);
    EXPECT_EQ(alert->superview(), key.get());
    EXPECT_FALSE(alert->timeAlert()->isHidden());
    EXPECT_TRUE(alert->beasAlert()->isHidden());
    EXPECT_EQ(alert->timeAlert()->titleLabel->text(), "预测延误时间");
    EXPECT_EQ(alert->timeAlert()->descriptionLabel->text(), "奖池说明");
    for (int i = 0; i < 25; ++i) alert->timeAlert()->betControlView->minusTouch();
    ui::testing::tap(*alert->timeAlert()->confirmButton);
    alert->dismiss();
    EXPECT_FALSE(alert->superview());
    alert->showWithTag(CustomDelayBetAlert::kBeanCard);
    EXPECT_EQ(alert->beasAlert()->subTitleLabel->text(), "您预测提前25分钟");
    EXPECT_EQ(alert->beasAlert()->betControlView->selectedNumber(), 50);
    EXPECT_EQ(alert->beasAlert()->descriptionLabel->text(), "赢取说明");
    // Raises the stake from 50 to 60, the value looked for again after the trip back to the time
    // card.
    alert->beasAlert()->betControlView->addTouch();
    ui::testing::tap(*alert->beasAlert()->backButton);
    alert->showWithTag(CustomDelayBetAlert::kTimeCard);
    // Back on the time card the minutes are as they were, sign and unit too.
    EXPECT_EQ(alert->timeAlert()->betControlView->titleLabel()->text(), "-25");
    EXPECT_EQ(alert->timeAlert()->betControlView->subTitleLabel()->text(), "提前/分钟");
    // Brings -25 back to 0. Zero counts as late, not early, in the subtitle.
    for (int i = 0; i < 25; ++i) alert->timeAlert()->betControlView->addTouch();
    alert->showWithTag(CustomDelayBetAlert::kBeanCard);
    EXPECT_EQ(alert->beasAlert()->subTitleLabel->text(), "您预测延误0分钟");
    EXPECT_EQ(alert->beasAlert()->betControlView->selectedNumber(), 60);
    ui::testing::tap(*alert->beasAlert()->confirmButton);
    ui::testing::tap(*alert->beasAlert()->cancelButton);
    EXPECT_EQ(host->calls, (std::vector<std::string>{"next", "back", "confirm", "cancel"}));
    // The alert closes only when the host says so.
    EXPECT_EQ(alert->superview(), key.get());
    alert->dismiss();
}

TEST_F(PredictControls, PoorTravellerGetsAnInertConfirmAndNoLimitsLeaveItUsable) {
    auto alert = CustomDelayBetAlert::createWithFrame(ui::Screen::mainScreen()->bounds());
    alert->setPredictInitModel(limits(-30, 180, 10, 1000, 5));
    alert->showWithTag(CustomDelayBetAlert::kBeanCard);
    EXPECT_FALSE(alert->beasAlert()->confirmButton->isUserInteractionEnabled());
    EXPECT_FALSE(alert->beasAlert()->betControlView->addAvailable());
    // The same alert gets a balance equal to the least stake. That is enough for a bet, so the
    // confirm button must come back to life.
    alert->setPredictInitModel(limits(-30, 180, 10, 1000, 10));
    alert->showWithTag(CustomDelayBetAlert::kBeanCard);
    EXPECT_TRUE(alert->beasAlert()->confirmButton->isUserInteractionEnabled());
    alert->dismiss();
    // With no limits set there is no known shortage, and only a known one makes the button inert.
    auto bare = CustomDelayBetAlert::createWithFrame(ui::Screen::mainScreen()->bounds());
    bare->showWithTag(CustomDelayBetAlert::kBeanCard);
    EXPECT_TRUE(bare->beasAlert()->confirmButton->isUserInteractionEnabled());
    EXPECT_EQ(bare->beasAlert()->descriptionLabel->text(), "");
    bare->dismiss();
    // Not on the key window: dismiss does nothing.
    bare->dismiss();
    EXPECT_FALSE(bare->superview());
}

}  // namespace
