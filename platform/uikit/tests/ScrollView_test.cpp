#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UIKitTestSupport.h"
#include "ns/RunLoop.h"
#include "ns/Timer.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/ScrollView.h"
#include "ui/Testing.h"
#include "ui/TestingLists.h"

namespace scroll_view_test {

using ui::testing::advance;

// Records what the scroll view tells its delegate.
class ScrollLog : public ui::ScrollViewDelegate {
public:
    std::vector<std::string> events;
    std::vector<double> draggedY;  // offsets seen while dragging
    cg::Point velocity, target;
    cg::Point endDragOffset;
    bool willDecelerate = false;
    bool sawDraggingInBounce = false;
    int scrolls = 0;
    std::function<void(ui::ScrollView&, cg::Point&)> adjustTarget;
    std::function<void(ui::ScrollView&)> onEndDragging, onScroll;
    ui::ViewPtr zoomed;
    double zoomEndScale = 0;

    void scrollViewDidScroll(ui::ScrollView& s) override {
        ++scrolls;
        if (s.isDragging()) draggedY.push_back(s.contentOffset().y);
        if (s.isDecelerating() && s.isDragging()) sawDraggingInBounce = true;
        if (onScroll) onScroll(s);
    }
    void scrollViewWillBeginDragging(ui::ScrollView&) override { events.push_back("willBeginDragging"); }
    void scrollViewWillEndDragging(ui::ScrollView& s, cg::Point v, cg::Point& t) override {
        events.push_back("willEndDragging");
        velocity = v;
        if (adjustTarget) adjustTarget(s, t);
        target = t;
    }
    void scrollViewDidEndDragging(ui::ScrollView& s, bool decelerate) override {
        events.push_back(decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
        endDragOffset = s.contentOffset();
        willDecelerate = decelerate;
        if (onEndDragging) onEndDragging(s);
    }
    void scrollViewWillBeginDecelerating(ui::ScrollView&) override { events.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(ui::ScrollView&) override { events.push_back("didEndDecelerating"); }
    void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override { events.push_back("didEndScrollingAnimation"); }
    ui::ViewPtr viewForZoomingInScrollView(ui::ScrollView&) override { return zoomed; }
    void scrollViewDidEndZooming(ui::ScrollView&, ui::View*, double scale) override {
        events.push_back("didEndZooming");
        zoomEndScale = scale;
    }
    void scrollViewDidScrollToTop(ui::ScrollView&) override { events.push_back("didScrollToTop"); }
};

// The platform's rubber band for a pull of x over a dimension d.
double band(double x, double d) { return (1 - 1 / ((x * 0.55 / d) + 1)) * d; }

class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = uikit_test::keyWindow();
        scroll = ui::ScrollView::createWithFrame({0, 0, 320, 568});
        scroll->setContentSize({320, 5000});
        log = std::make_shared<ScrollLog>();
        scroll->setDelegate(log);
        window->addSubview(scroll);
        ui::testing::runLoopTurn();
    }

    ui::WindowPtr window;
    ui::ScrollViewPtr scroll;
    std::shared_ptr<ScrollLog> log;
};

TEST_F(ScrollViewTest, APullPastTheTopRubberBandsAndSpringsBack) {
    // The finger moves down by pull; the content follows by the band's share.
    struct Case {
        double pull;
        double expectedY;  // (1 - 1 / (x * 0.55 / 568 + 1)) * 568, negated
    };
    const Case cases[] = {{130, -63.505}, {140, -67.807}, {40, -21.180}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pull);
        scroll->setContentOffset({0, 0});
        log->events.clear();
        log->draggedY.clear();
        ASSERT_TRUE(ui::testing::dragScrollView(*scroll, {0, c.pull}, 0.5));
        EXPECT_NEAR(log->endDragOffset.y, c.expectedY, 0.01);
        EXPECT_NEAR(-band(c.pull, 568), c.expectedY, 0.01);
        // The deepest offset the delegate saw while the finger was down.
        ASSERT_FALSE(log->draggedY.empty());
        EXPECT_NEAR(*std::min_element(log->draggedY.begin(), log->draggedY.end()), c.expectedY, 0.01);
        EXPECT_TRUE(log->willDecelerate);  // it has to come back
        advance(1.5);
        EXPECT_EQ(scroll->contentOffset().y, 0);
        EXPECT_FALSE(scroll->isDecelerating());
        EXPECT_FALSE(log->sawDraggingInBounce);
        const std::vector<std::string> expected{"willBeginDragging", "willEndDragging", "didEndDragging(decelerate)",
                                                "willBeginDecelerating", "didEndDecelerating"};
        EXPECT_EQ(log->events, expected);
    }
}

TEST_F(ScrollViewTest, APullRefreshHeaderCanHoldTheContentOpenWithAnInsetAndCloseItAgain) {
    // What a pull-to-refresh header does: past -65 at release it opens a top
    // inset of 60 in a 0.2 s animation; when loading ends it animates it away.
    bool triggered = false;
    log->onEndDragging = [&](ui::ScrollView& s) {
        if (s.contentOffset().y > -65) return;
        triggered = true;
        ui::View::animateWithDuration(0.2, [&s] { s.setContentInset({60, 0, 0, 0}); });
    };
    ASSERT_TRUE(ui::testing::dragScrollView(*scroll, {0, 140}, 0.5));
    EXPECT_TRUE(triggered);
    advance(1.5);
    EXPECT_EQ(scroll->contentOffset().y, -60);  // rests on the open inset, not at 0

    ui::View::animateWithDuration(0.3, [&] { scroll->setContentInset({}); });
    EXPECT_EQ(scroll->contentOffset().y, 0);  // the model value moves at once, the picture animates
    advance(0.5);

    // A short pull does not reach the threshold.
    triggered = false;
    ASSERT_TRUE(ui::testing::dragScrollView(*scroll, {0, 100}, 0.5));
    EXPECT_FALSE(triggered);
}

TEST_F(ScrollViewTest, AFlickDeceleratesAtThePlatformRateAndEndsOnTheReportedTarget) {
    struct Case {
        double rate;
        double distance;  // v / -ln(rate) for v = 2 points per millisecond
    };
    const Case cases[] = {{ui::ScrollView::kDecelerationRateNormal, 999.0},
                          {ui::ScrollView::kDecelerationRateFast, 199.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        scroll->setDecelerationRate(c.rate);
        scroll->setContentOffset({0, 1000});
        log->events.clear();
        // 200 points up in 0.1 s: the content moves down at 2 points a millisecond.
        ASSERT_TRUE(ui::testing::flick(*scroll, {0, -200}, 0.1));
        EXPECT_NEAR(log->velocity.y, 2.0, 0.05);
        EXPECT_EQ(log->velocity.x, 0);
        EXPECT_TRUE(log->willDecelerate);
        EXPECT_NEAR(log->target.y - log->endDragOffset.y, c.distance, 2);
        EXPECT_TRUE(scroll->isDecelerating());
        advance(0.2);
        EXPECT_TRUE(scroll->isDecelerating());
        EXPECT_GT(scroll->contentOffset().y, log->endDragOffset.y);
        advance(6);
        EXPECT_FALSE(scroll->isDecelerating());
        EXPECT_EQ(scroll->contentOffset().y, log->target.y);
        ASSERT_FALSE(log->events.empty());
        EXPECT_EQ(log->events.back(), "didEndDecelerating");
        EXPECT_EQ(std::count(log->events.begin(), log->events.end(), "didEndDecelerating"), 1);
    }
}

TEST_F(ScrollViewTest, TheDelegateMayMoveTheTargetAndASlowReleaseDoesNotDecelerate) {
    log->adjustTarget = [](ui::ScrollView&, cg::Point& t) { t.y = std::round(t.y / 100) * 100; };
    scroll->setContentOffset({0, 1000});
    ASSERT_TRUE(ui::testing::flick(*scroll, {0, -150}, 0.1));
    advance(6);
    EXPECT_EQ(std::fmod(scroll->contentOffset().y, 100.0), 0.0);
    EXPECT_EQ(scroll->contentOffset().y, log->target.y);

    log->adjustTarget = nullptr;
    log->events.clear();
    ASSERT_TRUE(ui::testing::dragScrollView(*scroll, {0, -80}, 0.5));  // the finger rests before lifting
    EXPECT_NEAR(log->velocity.y, 0, 1e-9);
    EXPECT_FALSE(log->willDecelerate);
    const double y = scroll->contentOffset().y;
    advance(1);
    EXPECT_EQ(scroll->contentOffset().y, y);
    EXPECT_EQ(std::count(log->events.begin(), log->events.end(), "didEndDecelerating"), 0);
}

TEST_F(ScrollViewTest, AFlickIntoTheEndSpringsBackToTheLastOffset) {
    scroll->setContentOffset({0, 5000 - 568 - 100});
    ASSERT_TRUE(ui::testing::flick(*scroll, {0, -300}, 0.1));
    EXPECT_EQ(log->target.y, 5000 - 568);  // reported clamped
    double deepest = 0;
    log->onScroll = [&](ui::ScrollView& s) { deepest = std::max(deepest, s.contentOffset().y); };
    advance(4);
    EXPECT_GT(deepest, 5000 - 568);                    // it overshot ...
    EXPECT_EQ(scroll->contentOffset().y, 5000 - 568);  // ... and came back
}

TEST_F(ScrollViewTest, PagingLandsOnPageBoundaries) {
    scroll->setContentSize({320 * 5, 568});
    scroll->setPagingEnabled(true);
    struct Case {
        const char* name;
        double startX;
        double move;  // finger, horizontal
        bool fast;
        double expectedX;
    };
    const Case cases[] = {
        {"slow, under half a page", 0, -100, false, 0},
        {"slow, past half a page", 0, -200, false, 320},
        {"flick, a short way", 0, -60, true, 320},
        {"flick back", 640, 60, true, 320},
        {"flick past the last page", 1280, -100, true, 1280},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scroll->setContentOffset({c.startX, 0});
        const bool ok = c.fast ? ui::testing::flick(*scroll, {c.move, 0}, 0.05)
                               : ui::testing::dragScrollView(*scroll, {c.move, 0}, 0.5);
        ASSERT_TRUE(ok);
        EXPECT_EQ(log->target.x, c.expectedX);
        advance(3);
        EXPECT_EQ(scroll->contentOffset().x, c.expectedX);
        EXPECT_EQ(scroll->contentOffset().y, 0);
    }
}

TEST_F(ScrollViewTest, ATimerOfTheDefaultModeWaitsWhileTheFingerDrags) {
    int defaultFired = 0, commonFired = 0;
    auto defaultTimer = ns::Timer::scheduledTimerWithTimeInterval(0.2, false, [&](ns::Timer&) { ++defaultFired; });
    auto commonTimer = ns::Timer::timerWithTimeInterval(0.2, false, [&](ns::Timer&) { ++commonFired; });
    ns::RunLoop::main().addTimer(commonTimer, ns::RunLoop::kCommonModes);

    std::vector<std::string> modes;
    int defaultFiredWhileDragging = 0;
    log->onScroll = [&](ui::ScrollView& s) {
        if (!s.isDragging()) return;
        modes.push_back(ui::Application::sharedApplication()->currentRunLoopMode());
        defaultFiredWhileDragging = std::max(defaultFiredWhileDragging, defaultFired);
    };
    ASSERT_TRUE(ui::testing::dragScrollView(*scroll, {0, -300}, 1.0));
    ASSERT_FALSE(modes.empty());
    EXPECT_EQ(modes.front(), ns::RunLoop::kTrackingMode);
    EXPECT_EQ(defaultFiredWhileDragging, 0);
    EXPECT_EQ(commonFired, 1);
    EXPECT_EQ(ui::Application::sharedApplication()->currentRunLoopMode(), ns::RunLoop::kDefaultMode);
    advance(0.01);
    EXPECT_EQ(defaultFired, 1);
}

TEST_F(ScrollViewTest, ADragThatStartsOnContentScrollsAndTakesTheTouchFromIt) {
    std::vector<std::string> touches;
    auto content = uikit_test::recordingView({0, 100, 320, 200}, "content", &touches);
    scroll->addSubview(content);
    auto button = ui::Button::buttonWithType(ui::ButtonType::System);
    button->setFrame({20, 400, 200, 44});
    button->setTitle("按钮", ui::ControlStateNormal);
    int pressed = 0;
    button->addTarget([&] { ++pressed; }, ui::ControlEventTouchUpInside);
    scroll->addSubview(button);
    ui::testing::runLoopTurn();

    // A quick tap reaches the content, began and ended together.
    ASSERT_TRUE(ui::testing::tap(*content));
    EXPECT_EQ(touches, (std::vector<std::string>{"content began", "content ended"}));
    ASSERT_TRUE(ui::testing::tap(*button));
    EXPECT_EQ(pressed, 1);

    // A drag that starts at once never reaches the content.
    touches.clear();
    ASSERT_TRUE(ui::testing::dragScrollView(*scroll, {0, -100}, 0.3));
    EXPECT_TRUE(touches.empty());
    EXPECT_NEAR(scroll->contentOffset().y, 100, 1e-9);

    // So does one that starts on the button: the view scrolls, the button is not pressed.
    scroll->setContentOffset({0, 0}, false);
    ASSERT_TRUE(ui::testing::drag({120, 422}, {120, 322}, 0.3, 18));
    EXPECT_GT(scroll->contentOffset().y, 90);
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_EQ(pressed, 1);

    // A finger that rests first gives the content its touch; the drag then cancels it.
    scroll->setContentOffset({0, 0}, false);
    touches.clear();
    auto app = ui::Application::sharedApplication();
    app->handleTouch(1, ui::TouchPhase::Began, {160, 200});
    advance(0.3);
    EXPECT_EQ(touches, (std::vector<std::string>{"content began"}));
    for (int i = 1; i <= 10; ++i) {
        advance(1.0 / 60);
        app->handleTouch(1, ui::TouchPhase::Moved, {160, 200 - 8.0 * i});
    }
    app->handleTouch(1, ui::TouchPhase::Ended, {160, 120});
    // The first move, within the slop, still went to the content.
    EXPECT_EQ(touches, (std::vector<std::string>{"content began", "content moved", "content cancelled"}));
    EXPECT_GT(scroll->contentOffset().y, 70);

    // A control that already has the touch keeps it: no scrolling.
    scroll->setContentOffset({0, 0}, false);  // stops the deceleration, which a touch would only stop
    app->handleTouch(1, ui::TouchPhase::Began, {60, 420});
    advance(0.3);
    EXPECT_TRUE(button->isHighlighted());
    for (int i = 1; i <= 10; ++i) {
        advance(1.0 / 60);
        app->handleTouch(1, ui::TouchPhase::Moved, {60, 420 - 3.0 * i});
    }
    app->handleTouch(1, ui::TouchPhase::Ended, {60, 390});
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_EQ(pressed, 2);
}

TEST_F(ScrollViewTest, AnimatedOffsetsAndScrollToTopEndWithTheirCallbacks) {
    scroll->setContentOffset({0, 800}, true);
    EXPECT_EQ(scroll->contentOffset().y, 0);
    advance(0.1);
    const double mid = scroll->contentOffset().y;
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 800);
    advance(0.5);
    EXPECT_EQ(scroll->contentOffset().y, 800);
    EXPECT_EQ(log->events, (std::vector<std::string>{"didEndScrollingAnimation"}));
    EXPECT_GT(log->scrolls, 3);

    scroll->setContentInset({64, 0, 0, 0});
    log->events.clear();
    ASSERT_TRUE(ui::testing::tapStatusBar());
    advance(0.5);
    EXPECT_EQ(scroll->contentOffset().y, -64);
    EXPECT_EQ(log->events, (std::vector<std::string>{"didScrollToTop"}));

    // Two scroll views that both want the status bar: neither moves.
    auto other = ui::ScrollView::createWithFrame({0, 0, 100, 100});
    window->addSubview(other);
    scroll->setContentOffset({0, 500});
    EXPECT_FALSE(ui::testing::tapStatusBar());
    EXPECT_EQ(scroll->contentOffset().y, 500);
}

TEST_F(ScrollViewTest, ZoomStaysWithinItsLimits) {
    auto image = ui::View::createWithFrame({0, 0, 200, 200});
    scroll->addSubview(image);
    scroll->setContentSize({200, 200});
    log->zoomed = image;
    scroll->setMinimumZoomScale(0.5);
    scroll->setMaximumZoomScale(3);

    scroll->setZoomScale(10);
    EXPECT_EQ(scroll->zoomScale(), 3);
    EXPECT_EQ(scroll->contentSize(), (cg::Size{600, 600}));
    EXPECT_EQ(image->frame(), (cg::Rect{0, 0, 600, 600}));
    scroll->setZoomScale(0.1);
    EXPECT_EQ(scroll->zoomScale(), 0.5);

    // zoomToRect asks for 6.4 times; the limit gives 3.
    log->events.clear();
    scroll->zoomToRect({50, 50, 50, 50}, true);
    advance(0.5);
    EXPECT_EQ(scroll->zoomScale(), 3);
    EXPECT_EQ(log->events, (std::vector<std::string>{"didEndZooming"}));

    // A pinch may pass the limit for a while and comes back to it.
    scroll->setZoomScale(1);
    log->events.clear();
    ASSERT_TRUE(ui::testing::pinch(*scroll, 5));
    advance(0.5);
    EXPECT_EQ(scroll->zoomScale(), 3);
    EXPECT_EQ(log->zoomEndScale, 3);
    EXPECT_EQ(log->events, (std::vector<std::string>{"didEndZooming"}));

    // Without a view to zoom nothing changes.
    log->zoomed = nullptr;
    scroll->setZoomScale(2);
    EXPECT_EQ(scroll->zoomScale(), 3);
}

TEST_F(ScrollViewTest, GesturesOfTheContentSeeItsTouchesUntilTheDragTakesThem) {
    std::vector<std::string> touches;
    auto content = uikit_test::recordingView({0, 100, 320, 200}, "content", &touches);
    scroll->addSubview(content);
    int taps = 0, presses = 0;
    content->addGestureRecognizer(
        ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { ++taps; }));
    content->addGestureRecognizer(ui::GestureRecognizer::createWithAction<ui::LongPressGestureRecognizer>(
        [&](ui::GestureRecognizer& g) { presses += g.state() == ui::GestureRecognizerState::Began; }));
    ui::testing::runLoopTurn();

    // A tap on the content is the content's tap: the recogniser fires and the view hears the touch cancelled.
    ASSERT_TRUE(ui::testing::tap(*content));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(touches, (std::vector<std::string>{"content began", "content cancelled"}));
    EXPECT_EQ(scroll->contentOffset().y, 0);

    // A drag past the slop is the scroll view's: the content's gestures fail, the content never hears of it.
    touches.clear();
    ASSERT_TRUE(ui::testing::drag({160, 200}, {160, 100}, 0.3, 18));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(touches.empty());
    EXPECT_GT(scroll->contentOffset().y, 90);

    // A press held still is the content's long press, and the finger moving afterwards does not scroll.
    scroll->setContentOffset({0, 0}, false);
    auto app = ui::Application::sharedApplication();
    app->handleTouch(1, ui::TouchPhase::Began, {160, 200});
    advance(0.6);
    EXPECT_EQ(presses, 1);
    for (int i = 1; i <= 10; ++i) {
        advance(1.0 / 60);
        app->handleTouch(1, ui::TouchPhase::Moved, {160, 200 - 8.0 * i});
    }
    app->handleTouch(1, ui::TouchPhase::Ended, {160, 120});
    EXPECT_EQ(scroll->contentOffset().y, 0);
    EXPECT_FALSE(scroll->isDragging());
    EXPECT_EQ(taps, 1);
}

TEST_F(ScrollViewTest, ANestedScrollViewTakesDragsAlongItsAxisAndLeavesTheOthersToTheOuterOne) {
    auto inner = ui::ScrollView::createWithFrame({0, 100, 320, 150});
    inner->setContentSize({1280, 150});
    scroll->addSubview(inner);
    auto tile = ui::View::createWithFrame({0, 0, 1280, 150});
    inner->addSubview(tile);
    int taps = 0;
    tile->addGestureRecognizer(
        ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>([&](ui::GestureRecognizer&) { ++taps; }));
    ui::testing::runLoopTurn();

    ASSERT_TRUE(ui::testing::drag({250, 170}, {100, 170}, 0.3, 18));
    EXPECT_GT(inner->contentOffset().x, 140);
    EXPECT_EQ(scroll->contentOffset().y, 0);

    ASSERT_TRUE(ui::testing::drag({160, 220}, {160, 120}, 0.3, 18));
    EXPECT_GT(scroll->contentOffset().y, 90);
    advance(3);
    EXPECT_EQ(taps, 0);

    // A tap on the inner content is the tile's.
    scroll->setContentOffset({0, 0}, false);
    ASSERT_TRUE(ui::testing::tapAt({160, 175}));
    EXPECT_EQ(taps, 1);
}

}  // namespace scroll_view_test
