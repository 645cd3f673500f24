#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "WidgetsTestSupport.h"
#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/widgets/ZelDateCountdownFlipView.h"
#include "app/widgets/ZelFlipNumberView.h"
#include "app/widgets/ZelGroupedFlipNumberView.h"
#include "ns/Clock.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace flip_numbers_test {

struct DigitLog : ZelFlipNumberViewDelegate {
    std::vector<std::uint64_t> will;
    std::vector<std::pair<std::uint64_t, bool>> did;
    void flipNumberViewWillChangeToValue(ZelFlipNumberView&, std::uint64_t v) override { will.push_back(v); }
    void flipNumberViewDidChangeValue(ZelFlipNumberView&, std::uint64_t v, bool animated) override {
        did.emplace_back(v, animated);
    }
};

struct GroupLog : ZelGroupedFlipNumberViewDelegate {
    std::vector<std::uint64_t> will, did;
    void groupedFlipNumberViewWillChangeToValue(ZelGroupedFlipNumberView&, std::uint64_t v) override {
        will.push_back(v);
    }
    void groupedFlipNumberViewDidChangeValue(ZelGroupedFlipNumberView&, std::uint64_t v, bool) override {
        did.push_back(v);
    }
};

struct FlipNumbers : widgets_testing::WindowTest {};

TEST_F(FlipNumbers, DigitCutsItsPicturesAndWraps) {
    auto d = ZelFlipNumberView::createWithIntValue(12, "blueNumber");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->intValue(), 2u);  // 12 wrapped into 0..9
    EXPECT_EQ(d->topImages().size(), 10u);
    EXPECT_EQ(d->bottomImages().size(), 10u);
    EXPECT_EQ(d->frame().size, (cg::Size{35, 51}));
    EXPECT_EQ(d->topImages()[0]->size(), (cg::Size{35, 25.5}));
    EXPECT_EQ(d->bottomView()->frame().origin.y, 25.5);
    EXPECT_TRUE(d->flipView()->isHidden());
    EXPECT_DOUBLE_EQ(d->layer()->sublayerTransform().m34, -1.0 / 153);  // 6 x the half height

    struct Case {
        std::int64_t in;
        std::uint64_t out;
    };
    for (auto c : {Case{-1, 9}, Case{10, 0}, Case{-10, 0}, Case{-15, 5}, Case{7, 7}})
        EXPECT_EQ(d->validValueFromInt(c.in), c.out) << c.in;

    // A missing picture set makes no digit.
    EXPECT_FALSE(ZelFlipNumberView::createWithNumberImage("noSuchNumber"));
    // The layout keeps the picture's aspect and does not grow past it.
    d->setFrame(cg::Rect(5, 6, 100, 60));
    EXPECT_EQ(d->frame(), cg::Rect(5, 6, 35, 51));
    d->setFrame(cg::Rect(0, 0, 20, 60));
    EXPECT_NEAR(d->frame().size.height, 20 * 51.0 / 35, 1e-9);
    EXPECT_NEAR(d->bottomView()->frame().origin.y, 10 * 51.0 / 35, 1e-9);
}

TEST_F(FlipNumbers, DigitFlipsInTwoStagesAndReportsOnce) {
    auto d = ZelFlipNumberView::createWithIntValue(9, "orangeNumber");
    auto log = std::make_shared<DigitLog>();
    d->setDelegate(log);
    window->addSubview(d);

    d->animateToNextNumberWithDuration(1);  // each stage at most 0.35 s
    EXPECT_EQ(log->will, (std::vector<std::uint64_t>{0}));
    EXPECT_FALSE(d->flipView()->isHidden());
    const auto* anim =
        dynamic_cast<const ca::BasicAnimation*>(d->flipView()->layer()->animationForKey("kFlipAnimationKey").get());
    ASSERT_TRUE(anim);
    EXPECT_DOUBLE_EQ(anim->duration(), 0.35);
    EXPECT_EQ(d->flipView()->layer()->anchorPoint(), (cg::Point{0.5, 1}));
    EXPECT_EQ(d->topView()->image(), d->topImages()[0]);  // the new value's top already shows behind the flap

    ui::testing::advance(0.36);
    EXPECT_EQ(d->currentState(), 1);
    EXPECT_EQ(d->flipView()->layer()->anchorPoint(), (cg::Point{0.5, 0}));
    EXPECT_EQ(d->flipView()->image(), d->bottomImages()[0]);
    EXPECT_EQ(d->intValue(), 9u);
    EXPECT_TRUE(log->did.empty());

    ui::testing::advance(0.36);
    EXPECT_EQ(d->currentState(), 0);
    EXPECT_EQ(d->intValue(), 0u);  // up from the maximum wraps
    EXPECT_TRUE(d->flipView()->isHidden());
    EXPECT_EQ(log->did, (std::vector<std::pair<std::uint64_t, bool>>{{0, true}}));

    // Down from 0 shows the maximum.
    d->animateToPreviousNumber();
    ui::testing::advance(0.4);
    EXPECT_EQ(d->intValue(), 9u);
}

TEST_F(FlipNumbers, ShortDurationChangesWithoutMotionAndReportsTwice) {
    auto d = ZelFlipNumberView::createWithIntValue(3, "d");
    auto log = std::make_shared<DigitLog>();
    d->setDelegate(log);
    window->addSubview(d);
    d->animateToNextNumberWithDuration(0.04);
    EXPECT_TRUE(d->flipView()->isHidden());
    EXPECT_EQ(log->will, (std::vector<std::uint64_t>{4}));
    ui::testing::advance(0.05);
    EXPECT_EQ(d->intValue(), 4u);
    EXPECT_EQ(log->did, (std::vector<std::pair<std::uint64_t, bool>>{{4, false}, {4, false}}));
}

TEST_F(FlipNumbers, StepTimerMaximumAndStop) {
    auto d = ZelFlipNumberView::createWithIntValue(8, "blueNumber");
    window->addSubview(d);
    d->setMaxValue(5);
    EXPECT_EQ(d->intValue(), 8u);  // a plain store
    d->animateUpWithTimeInterval(1.0);
    EXPECT_DOUBLE_EQ(d->defaultAnimationDuration(), 1.0 / 3);
    ui::testing::advance(1.0 + 2.0 / 3 + 0.01);
    EXPECT_EQ(d->intValue(), 3u);  // 9 modulo 6
    d->animateDownWithTimeInterval(0);
    EXPECT_TRUE(d->hasStepTimer());
    d->stopAnimation();
    EXPECT_FALSE(d->hasStepTimer());
    EXPECT_DOUBLE_EQ(d->defaultAnimationDuration(), 0.15);
    ui::testing::advance(2);
    EXPECT_EQ(d->intValue(), 3u);  // stopped: no change
    // Removing the digit stops its timer too.
    d->animateUpWithTimeInterval(1);
    d->removeFromSuperview();
    EXPECT_FALSE(d->hasStepTimer());
}

TEST_F(FlipNumbers, GroupSetsMaximaCarriesAndBorrows) {
    // Fewer than two digits make two.
    EXPECT_EQ(ZelGroupedFlipNumberView::createWithFlipNumberViewCount(1, "blueNumber")->flipNumberViews().size(), 2u);

    auto g = ZelGroupedFlipNumberView::createWithNumberImage("blueNumber");
    auto log = std::make_shared<GroupLog>();
    g->setDelegate(log);
    window->addSubview(g);
    EXPECT_EQ(g->frame().size, (cg::Size{70, 51}));

    g->setIntValue(123);
    EXPECT_EQ(g->intValue(), 23u);  // only the lowest places
    g->setIntValue(7);
    EXPECT_EQ(g->intValue(), 7u);
    EXPECT_EQ(g->flipNumberViews()[0]->intValue(), 0u);
    EXPECT_EQ(log->did.back(), 7u);

    g->setMaximumValue(59);
    EXPECT_EQ(g->flipNumberViews()[0]->maxValue(), 5u);
    EXPECT_EQ(g->flipNumberViews()[1]->maxValue(), 9u);

    // 10 down to 09: the units borrow from the tens.
    g->setIntValue(10);
    log->will.clear();
    g->animateToPreviousNumber();
    EXPECT_EQ(log->will, (std::vector<std::uint64_t>{9}));
    ui::testing::advance(1);
    EXPECT_EQ(g->intValue(), 9u);

    // 59 up to 00 with maximum 59, the coming value wrapping to 0.
    g->setIntValue(59);
    log->will.clear();
    g->animateToNextNumber();
    EXPECT_EQ(log->will, (std::vector<std::uint64_t>{0}));
    ui::testing::advance(1);
    EXPECT_EQ(g->intValue(), 0u);
}

TEST_F(FlipNumbers, GroupRunsToATargetAndReportsAnImpossiblePace) {
    auto g = ZelGroupedFlipNumberView::createWithFlipNumberViewCount(2, "orangeNumber");
    window->addSubview(g);
    g->setIntValue(5);
    EXPECT_FALSE(g->animateToValue(8, 3));  // a step a second
    EXPECT_TRUE(g->isTargetMode());
    ui::testing::advance(3.8);
    EXPECT_EQ(g->intValue(), 8u);
    EXPECT_FALSE(g->isTargetMode());
    ui::testing::advance(2);
    EXPECT_EQ(g->intValue(), 8u);

    // A target equal to the value starts nothing.
    EXPECT_FALSE(g->animateToValue(8, 1));
    EXPECT_FALSE(g->flipNumberViews().back()->hasStepTimer());

    // Too fast: an error, no exception, and the run still ends on the target.
    auto err = g->animateToValue(2, 0.001);
    ASSERT_TRUE(err);
    EXPECT_EQ(err->localizedDescription(), "Actual animation duration will be: 0.01 seconds");
    ui::testing::advance(1);
    EXPECT_EQ(g->intValue(), 2u);
}

TEST_F(FlipNumbers, MissingPicturesShowDigitsAsText) {
    auto g = ZelGroupedFlipNumberView::createWithFlipNumberViewCount(3, "noSuchNumber");
    ASSERT_EQ(g->flipNumberViews().size(), 3u);
    g->setIntValue(42);
    EXPECT_EQ(g->intValue(), 42u);
    EXPECT_TRUE(g->flipNumberViews()[2]->topView()->image());
}

TEST_F(FlipNumbers, MadeByClassNameWithoutPicturesTheyStayQuiet) {
    auto d = ZelFlipNumberView::create();
    d->setIntValue(3);
    d->animateToNextNumber();
    ui::testing::advance(0.5);
    EXPECT_EQ(d->intValue(), 4u);  // stepped without motion
    auto g = ZelGroupedFlipNumberView::create();
    g->animateUpWithTimeInterval(1);
    g->stopAnimation();
    EXPECT_FALSE(g->animateToValue(4, 1));
    EXPECT_EQ(g->intValue(), 0u);
}

TEST_F(FlipNumbers, DigitPicturesOfTheThreeColours) {
    for (const char* prefix : {"blueNumber", "orangeNumber", "d"})
        for (int i = 0; i < 10; ++i)
            EXPECT_TRUE(ui::Image::imageNamed(std::string(prefix) + "_" + std::to_string(i) + ".png")) << prefix << i;
    EXPECT_EQ(ZelDateCountdownFlipView::numberImageForColor(qorinColor::hexColor("#39a5f1")), "blueNumber");
    EXPECT_EQ(ZelDateCountdownFlipView::numberImageForColor(qorinColor::hexColor("#ffffff")), "d");
    EXPECT_EQ(ZelDateCountdownFlipView::numberImageForColor(qorinColor::hexColor("#e46c1a")), "orangeNumber");
}

// ---- the countdown

struct CountdownLog : ZelGroupedFlipNumberViewDelegate {
    int heard58 = 0;
    void groupedFlipNumberViewDidChangeValue(ZelGroupedFlipNumberView&, std::uint64_t v, bool) override {
        if (v == 58) ++heard58;
    }
};

struct Countdown : FlipNumbers {
    ZelDateCountdownFlipViewPtr make(double ms) {
        auto v = ZelDateCountdownFlipView::createWithTargetCountdown(ms, cg::Rect(10, 10, 300, 60),
                                                                     qorinColor::hexColor("#e46c1a"));
        window->addSubview(v);
        return v;
    }
};

TEST_F(Countdown, OneSecondCountsToZeroAndStops) {
    auto v = make(1000);
    EXPECT_EQ(v->displayText(), "00:00:01");
    EXPECT_EQ(v->frame().size.width, 3 * 70 + 2 * 15.0);
    EXPECT_EQ(v->leftSpaceLabel()->text(), ":");
    ui::testing::advance(1.8);
    EXPECT_EQ(v->displayText(), "00:00:00");
    EXPECT_FALSE(v->mFlipNumberViewSecond()->flipNumberViews().back()->hasStepTimer());
    ui::testing::advance(5);
    EXPECT_EQ(v->displayText(), "00:00:00");  // no wrap to 59
}

TEST_F(Countdown, SpansPickTheirDisplay) {
    struct Case {
        double ms;
        const char* shown;
    };
    for (auto c : {Case{86'399'000, "23:59:59"}, Case{86'400'000, "1天"}, Case{3 * 86'400'000.0 + 5000, "3天"},
                   Case{-5000, "00:00:00"}, Case{3'723'000, "01:02:03"}}) {
        auto v = make(c.ms);
        EXPECT_EQ(v->displayText(), c.shown) << c.ms;
        if (std::string(c.shown).find("天") != std::string::npos) {
            ASSERT_TRUE(v->dayLabel());
            EXPECT_EQ(v->dayLabel()->text(), "天");
            EXPECT_TRUE(v->mFlipNumberViewSecond() == nullptr || v->mFlipNumberViewSecond()->isHidden());
        }
        v->removeFromSuperview();
    }
    // A negative span stays at zero.
    auto v = make(-1);
    ui::testing::advance(3);
    EXPECT_EQ(v->displayText(), "00:00:00");
}

TEST_F(Countdown, BorrowsAcrossTenMinutesAndFollowsItsEnd) {
    auto v = make((10 * 60 + 2) * 1000.0);
    EXPECT_EQ(v->displayText(), "00:10:02");
    ui::testing::advance(3.9);
    EXPECT_EQ(v->displayText(), "00:09:59");
    // The run loop is held up for 5 s: the steps missed are made up from the end time.
    ns::Clock::useVirtualTime(ns::Date::now().dateByAddingTimeInterval(5));
    ui::testing::advance(0.5);
    EXPECT_EQ(v->displayText(), "00:09:53");
    ui::testing::advance(1.4);
    EXPECT_EQ(v->displayText(), "00:09:52");
}

TEST_F(Countdown, DayDisplayHandsOverAtItsLastDay) {
    auto v = make(86'400'000 + 2000);  // 1 day and 2 s
    EXPECT_EQ(v->displayText(), "1天");
    ui::testing::advance(2.9);
    EXPECT_EQ(v->displayText(), "23:59:59");
    ui::testing::advance(1);
    EXPECT_EQ(v->displayText(), "23:59:58");
}

TEST_F(Countdown, ReportsFiftyEightSeconds) {
    auto log = std::make_shared<CountdownLog>();
    auto v = make(60'000);
    v->setDelegate(log);
    ui::testing::advance(1.9);
    EXPECT_EQ(v->displayText(), "00:00:59");
    EXPECT_EQ(log->heard58, 0);
    ui::testing::advance(1);
    EXPECT_EQ(v->displayText(), "00:00:58");
    EXPECT_EQ(log->heard58, 1);
}

TEST_F(Countdown, CountsUpPastAMinute) {
    auto v = make(1000);
    v->setTargetTime(58'000);
    EXPECT_TRUE(v->isCountingUp());
    EXPECT_EQ(v->displayText(), "00:00:58");
    ui::testing::advance(4.9);
    EXPECT_EQ(v->displayText(), "00:01:02");
    ui::testing::advance(60);
    EXPECT_EQ(v->displayText(), "00:02:02");
}

TEST_F(Countdown, SpansWithAFractionOfASecondNeitherHoldNorSkip) {
    // The seconds shown, sampled every tenth of a second, in the order they came.
    auto shownOver = [](ZelDateCountdownFlipView& v, double seconds) {
        std::vector<std::string> shown{v.displayText()};
        for (double t = 0; t < seconds; t += 0.1) {
            ui::testing::advance(0.1);
            if (v.displayText() != shown.back()) shown.push_back(v.displayText());
        }
        return shown;
    };
    // 10.5 s to go: every second from 10 down to 0, and 0 well before 11.5 s.
    auto down = make(10'500);
    const auto downShown = shownOver(*down, 11);
    ASSERT_EQ(downShown.size(), 11u);
    for (std::size_t i = 0; i < downShown.size(); ++i) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "00:00:%02zu", 10 - i);
        EXPECT_EQ(downShown[i], expected);
    }
    down->removeFromSuperview();
    // Counting up from 59.6 s: the seconds go 59, 00, 01, 02 (the minute's
    // carry may show a moment before the seconds turn).
    auto up = make(1000);
    up->setTargetTime(59'600);
    const auto upShown = shownOver(*up, 3.9);
    std::vector<std::string> seconds;
    for (const auto& text : upShown)
        if (seconds.empty() || text.substr(6) != seconds.back()) seconds.push_back(text.substr(6));
    EXPECT_EQ(seconds, (std::vector<std::string>{"59", "00", "01", "02"}));
    EXPECT_EQ(upShown.back(), "00:01:02");
}

// The picture for people: a digit, enlarged, late in its first stage (the
// upper flap falls towards the viewer, wider at its near edge).
TEST_F(FlipNumbers, PictureOfADigitMidTurn) {
    auto panel = ui::View::createWithFrame(cg::Rect(0, 0, 220, 280));
    panel->setBackgroundColor(ui::Color::whiteColor());
    window->addSubview(panel);
    auto d = ZelFlipNumberView::createWithIntValue(3, "orangeNumber");
    d->setFrameAllowUpscaling(cg::Rect(40, 38, 140, 204), true);
    EXPECT_EQ(d->frame().size, (cg::Size{140, 204}));
    panel->addSubview(d);
    d->animateToNextNumberWithDuration(0.3);
    ui::testing::advance(0.25);
    auto img = ui::testing::renderImage(*panel);
    ASSERT_TRUE(img);
    // Above the falling flap the next digit's upper half shows: the card's
    // colour at the top centre is that of the upper leaf, and the flap's top
    // corners reach out past the card's sides.
    const auto& px = *img->CGImage();
    EXPECT_EQ(px.pixelAt(2 * 110, 2 * 45).a, 255);
    EXPECT_GT(px.pixelAt(2 * 38, 2 * 120).a, 0);  // left of the card: the near edge of the flap
    EXPECT_TRUE(app_testing::ScreenHelpers::shot(*panel, "flip_digit_mid_turn"));
}

}  // namespace flip_numbers_test
