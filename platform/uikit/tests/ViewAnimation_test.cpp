/*
 * Checks view animations by stepping a test clock and comparing two states: the view's model
 * values, which change at once, and its layer's presentation values, which move over time. Each
 * test changes views inside an animation block, a begin/commit pair or a transition, then calls
 * advance to reach a chosen moment. Completion callbacks write to local variables, so a test can
 * tell whether they have run and with which finished flag. Linear curves are used where a value
 * part way is checked, which makes it simple arithmetic.
 */
#include <gtest/gtest.h>

#include <optional>

#include "UIKitTestSupport.h"
#include "ui/Testing.h"

namespace uikit_viewanimation_test {

using ui::testing::advance;
using uikit_test::viewAt;

// Reads the frame as it is on screen now; view->frame() would give the end value during an
// animation.
cg::Rect shownFrame(const ui::View& v) { return v.layer()->presentationLayer()->frame(); }

// The values are interpolated in floating point, so they are compared within a small tolerance.
void expectRectNear(const cg::Rect& a, const cg::Rect& b) {
    EXPECT_NEAR(a.origin.x, b.origin.x, 1e-4);
    EXPECT_NEAR(a.origin.y, b.origin.y, 1e-4);
    EXPECT_NEAR(a.size.width, b.size.width, 1e-4);
    EXPECT_NEAR(a.size.height, b.size.height, 1e-4);
}

struct AnimationFixture : ::testing::Test {
    ui::WindowPtr window = uikit_test::keyWindow();
    ui::ViewPtr view = viewAt(0, 0, 100, 100);
    AnimationFixture() { window->addSubview(view); }
};

TEST_F(AnimationFixture, FrameAnimatesInVirtualTimeAndCompletesFinished) {
    // Empty means the callback has not run, which a plain bool could not tell from finishing with
    // false.
    std::optional<bool> finished;
    ui::View::animateWithDuration(
        1.0, 0, ui::ViewAnimationOptionCurveLinear,
        [&] {
            view->setFrame({100, 200, 200, 50});
        },
        [&](bool f) { finished = f; });
    // The model has the new frame at once; the screen shows the way there.
    EXPECT_EQ(view->frame(), cg::Rect(100, 200, 200, 50));
    advance(0.5);
    // Half way on a linear curve: x 0 to 100 gives 50, y 0 to 200 gives 100, width 100 to 200
    // gives 150, height 100 to 50 gives 75.
    expectRectNear(shownFrame(*view), {50, 100, 150, 75});
    EXPECT_FALSE(finished.has_value());
    // Brings the total to 1.1 s, safely past the end at 1.0 s instead of exactly on it.
    advance(0.6);
    ASSERT_TRUE(finished.has_value());
    EXPECT_TRUE(*finished);
    expectRectNear(shownFrame(*view), {100, 200, 200, 50});
}

TEST_F(AnimationFixture, ASecondAnimationOfThePropertyEndsTheFirstUnfinished) {
    std::vector<std::string> log;
    ui::View::animateWithDuration(
        1.0, [&] { view->setAlpha(0); }, [&](bool f) { log.push_back(f ? "first yes" : "first no"); });
    advance(0.3);
    // Alpha is still animating 0.3 s into its 1 s, so this animation of the same property replaces
    // the first.
    ui::View::animateWithDuration(
        0.5, 0, ui::ViewAnimationOptionBeginFromCurrentState, [&] { view->setAlpha(1); },
        [&](bool f) { log.push_back(f ? "second yes" : "second no"); });
    // A short step lets the first callback arrive while the second animation still has most of its
    // 0.5 s to run.
    advance(0.01);
    EXPECT_EQ(log, (std::vector<std::string>{"first no"}));
    advance(0.6);
    EXPECT_EQ(log, (std::vector<std::string>{"first no", "second yes"}));
}

TEST_F(AnimationFixture, ChangesOutsideAnAnimationAreImmediateAndANothingBlockCompletesNextTurn) {
    view->setFrame({10, 10, 50, 50});
    EXPECT_TRUE(view->layer()->animationKeys().empty());
    expectRectNear(shownFrame(*view), {10, 10, 50, 50});

    std::optional<bool> finished;
    // The block changes nothing, so there is no animation to wait for: the callback comes on the
    // next loop turn, not after 0.4 s and not inside this call.
    ui::View::animateWithDuration(
        0.4, [] {}, [&](bool f) { finished = f; });
    EXPECT_FALSE(finished.has_value());
    ui::testing::runLoopTurn();
    EXPECT_EQ(finished, true);

    // A zero duration changes at once.
    finished.reset();
    ui::View::animateWithDuration(
        0, [&] { view->setAlpha(0.5); }, [&](bool f) { finished = f; });
    EXPECT_TRUE(view->layer()->animationKeys().empty());
    ui::testing::runLoopTurn();
    EXPECT_EQ(finished, true);
}

// Lays out its one subview across its width.
class RowView : public ui::View {
public:
    // Made by its initializer, so it already exists when initWithFrame adds it.
    ui::ViewPtr bar = viewAt(0, 0, 10, 10);
    void initWithFrame(const cg::Rect& f) override {
        View::initWithFrame(f);
        addSubview(bar);
    }
    void layoutSubviews() override { bar->setFrame({0, 0, bounds().size.width, 10}); }
};

TEST_F(AnimationFixture, LayoutRunInsideTheBlockAnimatesWithIt) {
    auto row = ui::View::createWithFrame<RowView>({0, 0, 100, 50});
    window->addSubview(row);
    // Gives the bar its starting width of 100 outside the animation; otherwise it would start from
    // 10.
    row->layoutIfNeeded();
    ui::View::animateWithDuration(
        1.0, 0, ui::ViewAnimationOptionCurveLinear,
        [&] {
            row->setFrame({0, 0, 300, 50});
            // Layout has to run while the block is open, or the bar's change would not belong to
            // this animation.
            row->layoutIfNeeded();
        },
        nullptr);
    advance(0.5);
    // The bar goes from 100 to 300 wide, so it shows 200 half way.
    expectRectNear(shownFrame(*row->bar), {0, 0, 200, 10});
}

TEST_F(AnimationFixture, DelayRepeatAndNestingFollowTheOptions) {
    ui::View::animateWithDuration(
        1.0, 0.5, ui::ViewAnimationOptionCurveLinear,
        [&] {
            view->setCenter({150, 50});
        },
        nullptr);
    advance(0.25);
    EXPECT_NEAR(view->layer()->presentationLayer()->position().x, 50, 1e-4);  // still waiting
    // 1.0 s in all, less the 0.5 s delay, is half of the animation, so x is half way from 50 to
    // 150.
    advance(0.75);
    EXPECT_NEAR(view->layer()->presentationLayer()->position().x, 100, 1e-4);

    // Repeat with autoreverse never completes; the nested block takes the outer duration.
    bool outerDone = false, innerDone = false;
    auto other = viewAt(0, 0, 10, 10);
    window->addSubview(other);
    ui::View::animateWithDuration(
        2.0, 0, ui::ViewAnimationOptionRepeat | ui::ViewAnimationOptionAutoreverse,
        [&] {
            other->setAlpha(0);
            // The 0.1 s given here gives way to the outer 2 s: the callback is still missing after
            // 1.0 s and has run after 2.1 s. The outer repeat is not taken over, since this
            // animation does complete.
            ui::View::animateWithDuration(
                0.1, [&] { view->setAlpha(0.5); }, [&](bool) { innerDone = true; });
        },
        [&](bool) { outerDone = true; });
    advance(1.0);
    EXPECT_FALSE(innerDone);
    advance(1.1);
    EXPECT_TRUE(innerDone);
    advance(10);
    EXPECT_FALSE(outerDone);
    // The repeating animation stays on the layer after 12.1 s.
    EXPECT_FALSE(other->layer()->animationKeys().empty());
}

TEST_F(AnimationFixture, AnimatedViewsTakeNoTouchesUnlessAllowed) {
    ui::View::animateWithDuration(1.0, [&] { view->setAlpha(0.9); });
    // The point is inside view, but while view animates the hit test passes over it and returns
    // the window.
    EXPECT_EQ(window->hitTest({50, 50}, nullptr).get(), window.get());
    advance(1.1);
    EXPECT_EQ(window->hitTest({50, 50}, nullptr).get(), view.get());
    ui::View::animateWithDuration(
        1.0, 0, ui::ViewAnimationOptionAllowUserInteraction, [&] { view->setAlpha(1); }, nullptr);
    EXPECT_EQ(window->hitTest({50, 50}, nullptr).get(), view.get());
}

// Has no methods of its own because the selectors are callbacks; what counts is whether the
// delegate object is alive.
class StopListener : public ns::Object {};

TEST_F(AnimationFixture, BeginCommitCallsTheDidStopSelectorWithItsIdAndContext) {
    auto listener = std::make_shared<StopListener>();
    int context = 42;
    std::vector<std::string> log;
    // The setters that follow apply to this open block, up to commitAnimations. The context
    // pointer is handed back unchanged to the stop callback.
    ui::View::beginAnimations("slide", &context);
    ui::View::setAnimationDelegate(listener);
    ui::View::setAnimationDuration(0.3);
    ui::View::setAnimationCurve(ui::ViewAnimationCurve::Linear);
    ui::View::setAnimationWillStartSelector([&](const std::string& id, void*) { log.push_back("start " + id); });
    ui::View::setAnimationDidStopSelector([&](const std::string& id, bool finished, void* ctx) {
        log.push_back("stop " + id + (finished ? " yes" : " no"));
        EXPECT_EQ(ctx, &context);
    });
    view->setFrame({100, 0, 100, 100});
    ui::View::commitAnimations();
    advance(0.15);
    // 0.15 s is half of the 0.3 s duration, so x is half way to 100.
    expectRectNear(shownFrame(*view), {50, 0, 100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"start slide"}));
    advance(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"start slide", "stop slide yes"}));

    // Once the delegate is gone, nothing is called.
    ui::View::beginAnimations("again");
    ui::View::setAnimationDelegate(listener);
    ui::View::setAnimationDidStopSelector([&](const std::string&, bool, void*) { log.push_back("late"); });
    view->setAlpha(0.2);
    ui::View::commitAnimations();
    // Drops the test's own reference while the animation is running, so this relies on the
    // animation not keeping its delegate alive.
    listener.reset();
    advance(1);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(AnimationFixture, TransitionReplacesTheViewAndCompletes) {
    auto next = viewAt(0, 0, 100, 100);
    std::optional<bool> finished;
    ui::View::transitionFromView(view, next, 0.5, ui::ViewAnimationOptionTransitionCrossDissolve,
                                 [&](bool f) { finished = f; });
    // The views are swapped in the hierarchy during the call, before any time passes; only the
    // visual effect lasts 0.5 s.
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_EQ(next->superview(), window.get());
    // The effect runs on the layer of the container, which shows both views, under the key
    // "transition".
    EXPECT_NE(window->layer()->animationForKey("transition"), nullptr);
    EXPECT_TRUE(next->layer()->animationKeys().empty());  // no frame animation of its own
    advance(0.6);
    EXPECT_EQ(finished, true);
}

}  // namespace uikit_viewanimation_test
