/*
 * Drives three custom-drawn views on the test clock and checks their state, their colours and some
 * rendered pixels. The wave tests set a level, advance time and read the rate, the water line and
 * the colour reports, and they follow the timer as the view leaves and re-enters the window. The
 * star and circle tests set a fraction, render the view and sample points on both sides of the
 * dividing line.
 */
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "WidgetsTestSupport.h"
#include "app/widgets/CircleView.h"
#include "app/widgets/StarView.h"
#include "app/widgets/WaveView.h"
#include "ns/Timer.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace animated_views_test {

struct ColourLog : WaveViewDelegate {
    std::vector<ui::Color> heard;
    void waveColorChanged(const ui::Color& c) override { heard.push_back(c); }
};

struct AnimatedViews : widgets_testing::WindowTest {
    const ui::Color base = ui::Color::fromRGB(0x76bc55), high = ui::Color::fromRGB(0xf35050);
    // Builds a 60 x 60 wave, already in the window, that uses the base colour below 0.6 and the
    // high colour from there on. Tests that need other thresholds replace the dictionary
    // afterwards.
    std::shared_ptr<WaveView> wave() {
        auto w = WaveView::createWithFrame(cg::Rect(20, 20, 60, 60));
        w->setBaseColor(base);
        w->setWaveColorDic({{0.6, high}});
        window->addSubview(w);
        return w;
    }
};

TEST_F(AnimatedViews, WaveRisesAndChangesColourOnceItPassesTheThreshold) {
    auto w = wave();
    EXPECT_DOUBLE_EQ(w->layer()->cornerRadius(), 30);
    EXPECT_TRUE(w->clipsToBounds());
    auto log = std::make_shared<ColourLog>();
    w->setDelegate(log);

    w->setRateWithAnimation(0.8, true);
    EXPECT_EQ(w->currentRate(), 0);
    EXPECT_EQ(w->currentLinePointY(), 60);  // starts empty
    ASSERT_TRUE(w->timer());
    ui::testing::advance(1);
    EXPECT_NEAR(w->currentRate(), 0.25, 0.02);  // 0.005 a frame, a frame a tick
    EXPECT_EQ(w->backgroundColor(), base);
    // At about 50 steps of 0.005 a second, the remaining 0.55 takes some 2.2 s, so 3 s is enough.
    // The rate must then stop at 0.8 exactly instead of stepping past it.
    ui::testing::advance(3);
    EXPECT_DOUBLE_EQ(w->currentRate(), 0.8);
    EXPECT_EQ(w->backgroundColor(), high);
    // The line is measured from the top, so it lies at (1 - rate) x 60: 12 for a rate of 0.8 and
    // 42 for 0.3.
    EXPECT_NEAR(w->currentLinePointY(), 0.2 * 60, 1e-9);
    // Many ticks pass, yet the delegate hears two colours: it is told of a change, not of each
    // step.
    EXPECT_EQ(log->heard, (std::vector<ui::Color>{base, high}));

    // A level set at once shows at once; the timer keeps waving.
    w->setRateWithAnimation(0.3, false);
    EXPECT_DOUBLE_EQ(w->currentRate(), 0.3);
    EXPECT_NEAR(w->currentLinePointY(), 42, 1e-9);
    EXPECT_EQ(w->backgroundColor(), base);
    EXPECT_TRUE(w->timer());
}

TEST_F(AnimatedViews, WaveThresholdsAndNegativeLevels) {
    auto w = wave();
    w->setWaveColorDic({{0.3, ui::Color::blueColor()}, {0.6, high}});
    struct Case {
        double level;
        ui::Color colour;
    };
    // A threshold belongs to the colour it starts: 0.3 is already blue, 0.59 is still blue and 0.6
    // is high. Below the lowest threshold the base colour applies.
    for (auto c : {Case{0.1, base}, Case{0.3, ui::Color::blueColor()}, Case{0.59, ui::Color::blueColor()},
                   Case{0.6, high}, Case{1.0, high}}) {
        w->setCurrentRate(c.level);
        EXPECT_EQ(w->getWaveColor(), c.colour) << c.level;
    }
    // With no thresholds there is no wave colour at all, not even the base colour.
    w->setWaveColorDic({});
    EXPECT_FALSE(w->getWaveColor());

    // A negative level draws nothing, so the level never moves.
    w->setRateWithAnimation(-0.5, true);
    ui::testing::advance(0.5);
    EXPECT_EQ(w->currentRate(), 0);
}

TEST_F(AnimatedViews, WaveTimerStopsOutsideItsWindow) {
    auto w = wave();
    w->setRateWithAnimation(0.5, true);
    ui::testing::advance(0.1);
    // The test holds the timer weakly so that it does not keep it alive itself. After removal the
    // timer may be gone or merely invalid.
    std::weak_ptr<ns::Timer> timer = w->timer();
    w->removeFromSuperview();
    EXPECT_FALSE(w->timer());
    EXPECT_TRUE(timer.expired() || !timer.lock()->isValid());
    ui::testing::runLoopTurn();
    // The level is read after one run-loop turn, so a change made in that turn does not count
    // against the second of rest that follows.
    const double level = w->currentRate();
    ui::testing::advance(1);
    EXPECT_EQ(w->currentRate(), level);
    // Back in a window it waves on.
    window->addSubview(w);
    EXPECT_TRUE(w->timer());
    ui::testing::advance(0.5);
    EXPECT_GT(w->currentRate(), level);
}

TEST_F(AnimatedViews, StarIsFilledFromTheLeft) {
    auto star = StarView::createWithFrame(cg::Rect(10, 10, 32, 32), std::nullopt);
    window->addSubview(star);
    star->setPercent(0.5);
    auto img = ui::testing::renderImage(*star);
    ASSERT_TRUE(img);
    // The image has two pixels to a point. Half of 32 points puts the divide at x = 16, so x = 12
    // samples the filled side and x = 20 the empty one.
    const auto left = img->CGImage()->pixelAt(2 * 12, 2 * 16), right = img->CGImage()->pixelAt(2 * 20, 2 * 16);
    EXPECT_GT(left.r, 200);  // the orange filled star
    EXPECT_LT(left.b, 100);
    EXPECT_NEAR(right.r, right.b, 8);  // the grey empty one
    EXPECT_GT(right.r, 150);

    auto full = ui::Image::imageNamed("Star_highlight.png");
    auto part = StarView::segmentImage(full, 0.25, true);
    ASSERT_TRUE(part);
    // A quarter of a 16-point width is 4, at full height. A fraction of 0 gives no image instead
    // of an empty one.
    EXPECT_EQ(part->size(), (cg::Size{4, 16}));
    EXPECT_FALSE(StarView::segmentImage(full, 0, true));
}

TEST_F(AnimatedViews, CircleArrowTravelsClockwiseFromTheTop) {
    auto c = CircleView::createWithFrame(cg::Rect(0, 0, 100, 100), ui::Color::grayColor());
    window->setBackgroundColor(ui::Color::whiteColor());
    window->addSubview(c);
    EXPECT_EQ(c->arrow()->frame(), cg::Rect(42, 0, 16, 16));
    EXPECT_TRUE(c->arrow()->image());
    c->setProgress(0.25f);
    // The arrow's centre starts at (50, 8), 42 points above the middle of the circle. A quarter
    // turn on that radius takes it to (50 + 42, 50).
    EXPECT_NEAR(c->arrow()->center().x, 92, 1e-9);
    EXPECT_NEAR(c->arrow()->center().y, 50, 1e-9);
    EXPECT_NEAR(c->arrow()->transform().b, 1, 1e-9);  // a quarter turn
    // The sector still to go is filled; the part travelled is clear.
    auto img = ui::testing::renderImage(*c);
    ASSERT_TRUE(img);
    EXPECT_NEAR(img->CGImage()->pixelAt(2 * 30, 2 * 70).r, 128, 2);  // lower left: still to go
    EXPECT_EQ(img->CGImage()->pixelAt(2 * 70, 2 * 25).r, 255);       // upper right: travelled
}

}  // namespace animated_views_test
