// Animations on the virtual clock: presentation values, timing curves,
// delegates, transactions and the display link.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ca/Animation.h"
#include "ca/DisplayLink.h"
#include "ca/Layer.h"
#include "ca/ShapeLayer.h"
#include "ca/Transaction.h"
#include "ns/Clock.h"
#include "ns/RunLoop.h"

namespace animation_test {

using ca::AnimationPtr;
using ca::BasicAnimation;
using ca::Layer;
using ca::LayerPtr;
using ca::MediaTimingFunction;
using ca::TimingFunctionName;

constexpr double kPi = std::numbers::pi;

// Collects the delegate calls in the order they arrive. Stops also keep the virtual time of the
// report, so a test can check when an animation ended and not just that it did.
struct Recorder : ca::AnimationDelegate {
    struct Stop {
        AnimationPtr anim;
        bool finished;
        double at;
    };
    std::vector<AnimationPtr> started;
    std::vector<Stop> stopped;
    void animationDidStart(const AnimationPtr& a) override { started.push_back(a); }
    void animationDidStop(const AnimationPtr& a, bool finished) override {
        stopped.push_back({a, finished, ns::Clock::mediaTime()});
    }
};

// Sets no timing function; the tests below count on that giving a straight ramp, so half the
// duration shows half the way.
std::shared_ptr<BasicAnimation> fade(double from, double to, double duration) {
    auto a = BasicAnimation::animationWithKeyPath("opacity");
    a->setFromValue(from);
    a->setToValue(to);
    a->setDuration(duration);
    return a;
}

// Asks for the presentation layer anew on each call, so the value belongs to the present virtual
// time.
double opacityShown(const LayerPtr& l) { return l->presentationLayer()->opacity(); }

TEST(Animation, TimingCurvesMatchTheirBezier) {
    struct Case {
        TimingFunctionName name;
        double x, expected;
        int compare;  // 0: equal, -1: below expected, +1: above
    } cases[] = {
        {TimingFunctionName::Linear, 0.25, 0.25, 0},
        {TimingFunctionName::EaseInEaseOut, 0.5, 0.5, 0},
        {TimingFunctionName::EaseInEaseOut, 0.25, 0.25, -1},
        {TimingFunctionName::EaseInEaseOut, 0.75, 0.75, +1},
        {TimingFunctionName::EaseIn, 0.5, 0.5, -1},
        {TimingFunctionName::EaseOut, 0.5, 0.5, +1},
        {TimingFunctionName::Default, 0, 0, 0},
        {TimingFunctionName::Default, 1, 1, 0},
    };
    // The ease curves are checked for their side of the diagonal, not for exact values: below it
    // while slow to start, above it while slow to end. Exact results are asked for just where
    // symmetry or the end points fix them.
    for (const auto& c : cases) {
        const double y = MediaTimingFunction::functionWithName(c.name).solve(c.x);
        if (c.compare == 0) {
            EXPECT_NEAR(y, c.expected, 1e-9) << int(c.name) << " at " << c.x;
        } else if (c.compare < 0) {
            EXPECT_LT(y, c.expected) << int(c.name) << " at " << c.x;
        } else {
            EXPECT_GT(y, c.expected) << int(c.name) << " at " << c.x;
        }
    }
    // Against the curve itself: for parameters t, solve(x(t)) is y(t).
    auto f = MediaTimingFunction::functionWithControlPoints(0.1, 0.9, 0.2, 1.0);
    // Walks the curve by its own parameter, with end points (0, 0) and (1, 1). At t = 0.25, x is
    // about 0.086 and y about 0.536, so solve(0.086) must give about 0.536; taking t itself for
    // the input would fail here.
    for (double t = 0.05; t < 1; t += 0.1) {
        const double mt = 1 - t;
        const double x = 3 * mt * mt * t * 0.1 + 3 * mt * t * t * 0.2 + t * t * t;
        const double y = 3 * mt * mt * t * 0.9 + 3 * mt * t * t * 1.0 + t * t * t;
        EXPECT_NEAR(f.solve(x), y, 1e-9) << t;
    }
}

TEST(Animation, PresentationValueHalfWayAndCompletionInVirtualTime) {
    auto layer = Layer::create();
    auto rec = std::make_shared<Recorder>();
    auto linear = fade(0, 1, 1);
    linear->setDelegate(rec);
    layer->addAnimation(linear, "fade");
    EXPECT_DOUBLE_EQ(layer->opacity(), 1);  // the model is untouched
    // The from value shows as soon as the animation is added, before the clock has moved.
    EXPECT_NEAR(opacityShown(layer), 0, 1e-6);
    ns::Clock::advanceBy(0.5);
    EXPECT_NEAR(opacityShown(layer), 0.5, 1e-6);
    ASSERT_EQ(rec->started.size(), 1u);
    EXPECT_EQ(rec->started[0], layer->animationForKey("fade"));
    EXPECT_TRUE(rec->stopped.empty());

    // The clock has moved 0.5 s since the animation was added, so its start is found by going back
    // that far, and the stop is due one second after it.
    const double start = ns::Clock::mediaTime() - 0.5;
    ns::Clock::advanceBy(0.5);
    ASSERT_EQ(rec->stopped.size(), 1u);
    EXPECT_TRUE(rec->stopped[0].finished);
    EXPECT_NEAR(rec->stopped[0].at, start + 1, 1e-5);
    EXPECT_EQ(layer->animationForKey("fade"), nullptr);
    // With the animation gone, the presentation shows the model's own opacity again, which was 1
    // throughout.
    EXPECT_DOUBLE_EQ(opacityShown(layer), 1);

    // Ease in and out: half-way is half, a quarter is less than a quarter.
    auto eased = fade(0, 1, 1);
    eased->setTimingFunction(MediaTimingFunction::functionWithName(TimingFunctionName::EaseInEaseOut));
    layer->addAnimation(eased, "fade");
    ns::Clock::advanceBy(0.25);
    EXPECT_LT(opacityShown(layer), 0.25);
    // The lower bound makes sure that the curve has left zero, without fixing its exact value at a
    // quarter.
    EXPECT_GT(opacityShown(layer), 0.05);
    ns::Clock::advanceBy(0.25);
    EXPECT_NEAR(opacityShown(layer), 0.5, 1e-5);
}

// Covers three ways to end: replaced under the same key, removed by key, and run to the end. The
// stops therefore arrive in the order first, third, second, and only the last one is finished.
TEST(Animation, ReplacingOrRemovingStopsUnfinished) {
    auto layer = Layer::create();
    auto rec = std::make_shared<Recorder>();
    auto first = fade(0, 1, 1), second = fade(1, 0, 1), third = fade(0, 0.5, 1);
    for (auto& a : {first, second, third}) a->setDelegate(rec);
    layer->addAnimation(first, "k");
    ns::Clock::advanceBy(0.25);
    layer->addAnimation(second, "k");
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"k"});
    EXPECT_NEAR(opacityShown(layer), 1, 1e-6);  // the new one shows at once
    // Advancing by zero moves no time but lets posted work run, so the stop report is read after
    // this call and not straight after the replacement. Other tests here use the same step.
    ns::Clock::advanceBy(0);
    ASSERT_EQ(rec->stopped.size(), 1u);
    EXPECT_FALSE(rec->stopped[0].finished);

    layer->addAnimation(third, "other");
    layer->removeAnimationForKey("other");
    ns::Clock::advanceBy(0);
    ASSERT_EQ(rec->stopped.size(), 2u);
    EXPECT_FALSE(rec->stopped[1].finished);

    // The second animation was added at 0.25 s and the clock has stood still since, so one more
    // second takes it exactly to its end.
    ns::Clock::advanceBy(1);
    ASSERT_EQ(rec->stopped.size(), 3u);
    EXPECT_TRUE(rec->stopped[2].finished);
    EXPECT_TRUE(layer->animationKeys().empty());
}

TEST(Animation, FillForwardsKeepsTheFinalValue) {
    auto layer = Layer::create();
    auto rec = std::make_shared<Recorder>();
    auto a = BasicAnimation::animationWithKeyPath("position.x");
    a->setFromValue(0);
    a->setToValue(100);
    a->setDuration(0.5);
    // Both settings are needed for the end value to stay: this one keeps the animation on the
    // layer after it ends, and the fill mode makes it go on supplying 100. The model's position
    // remains 0 all the while.
    a->setRemovedOnCompletion(false);
    a->setFillMode(ca::FillMode::Forwards);
    a->setDelegate(rec);
    layer->addAnimation(a, "move");
    ns::Clock::advanceBy(2);
    ASSERT_EQ(rec->stopped.size(), 1u);
    EXPECT_TRUE(rec->stopped[0].finished);
    ASSERT_NE(layer->animationForKey("move"), nullptr);
    EXPECT_DOUBLE_EQ(layer->presentationLayer()->position().x, 100);
    EXPECT_DOUBLE_EQ(layer->position().x, 0);
    // Removing a finished animation reports nothing more.
    layer->removeAnimationForKey("move");
    ns::Clock::advanceBy(0);
    EXPECT_EQ(rec->stopped.size(), 1u);
    EXPECT_DOUBLE_EQ(layer->presentationLayer()->position().x, 0);
}

TEST(Animation, AutoreverseRepeatAndCumulative) {
    auto layer = Layer::create();
    auto rec = std::make_shared<Recorder>();
    auto a = fade(0, 1, 1);
    a->setAutoreverses(true);
    a->setRepeatCount(2);
    a->setDelegate(rec);
    layer->addAnimation(a, "pulse");
    // Up, down, up, down: 0.25 s, 0.75 s, 1.25 s, 1.75 s, 2.75 s, 3.25 s.
    const double samples[][2] = {{0.25, 0.25}, {0.5, 0.75}, {0.5, 0.75}, {0.5, 0.25}, {1.0, 0.75}, {0.5, 0.75}};
    // The first number is a step from the previous sample, not a time, so the steps add up to the
    // times listed above. At 1.25 s the fade is a quarter of the way back down and shows 0.75; at
    // 2.75 s it is on its second way up and shows 0.75 again.
    for (const auto& s : samples) {
        ns::Clock::advanceBy(s[0]);
        EXPECT_NEAR(opacityShown(layer), s[1], 1e-5);
    }
    EXPECT_TRUE(rec->stopped.empty());
    ns::Clock::advanceBy(0.75);  // four cycles of one second in all
    ASSERT_EQ(rec->stopped.size(), 1u);
    EXPECT_TRUE(rec->stopped[0].finished);

    auto forever = fade(0, 1, 0.3);
    forever->setRepeatCount(ca::kRepeatForever);
    forever->setAutoreverses(true);
    forever->setDelegate(rec);
    layer->addAnimation(forever, "dots");
    // A round trip takes 0.6 s, so this spans more than 1600 of them. The stop count stays at the
    // one left by the pulse.
    ns::Clock::advanceBy(1000);
    EXPECT_EQ(rec->stopped.size(), 1u);
    EXPECT_NE(layer->animationForKey("dots"), nullptr);

    auto step = BasicAnimation::animationWithKeyPath("position.x");
    step->setByValue(10);
    step->setDuration(1);
    step->setRepeatCount(3);
    // Lets a repeat build on the end of the one before: after 1.5 s the first pass has added 10
    // and half of the second adds 5, making 15. Without it the second pass would start from 0
    // again and show 5.
    step->setCumulative(true);
    layer->addAnimation(step, "step");
    ns::Clock::advanceBy(1.5);
    EXPECT_NEAR(layer->presentationLayer()->position().x, 15, 1e-5);
}

TEST(Animation, TransformKeyPathsAndInterpolation) {
    auto layer = Layer::create();
    auto spin = BasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->setFromValue(0);
    spin->setToValue(kPi);
    spin->setDuration(1);
    layer->addAnimation(spin, "spin");
    // A quarter of the way to pi is pi / 4, which is the matrix built for comparison.
    ns::Clock::advanceBy(0.25);
    auto shown = layer->presentationLayer()->transform();
    const auto quarter = ca::Transform3D::makeRotation(kPi / 4, 0, 0, 1);
    EXPECT_NEAR(shown.m11, quarter.m11, 1e-5);
    EXPECT_NEAR(shown.m12, quarter.m12, 1e-5);
    layer->removeAllAnimations();

    // A whole matrix rotates through the angle, not through a shrunken blend.
    auto flip = BasicAnimation::animationWithKeyPath("transform");
    // Half-way, blending the entries one by one would give m22 = 0.5 and m23 = -0.5. A real turn
    // by -pi / 4 gives about 0.707 and -0.707, which the checks below tell apart.
    flip->setFromValue(ca::Transform3D::identity());
    flip->setToValue(ca::Transform3D::makeRotation(-kPi / 2, 1, 0, 0));
    flip->setDuration(1);
    layer->addAnimation(flip, "flip");
    ns::Clock::advanceBy(0.5);
    shown = layer->presentationLayer()->transform();
    const auto half = ca::Transform3D::makeRotation(-kPi / 4, 1, 0, 0);
    EXPECT_NEAR(shown.m22, half.m22, 1e-5);
    EXPECT_NEAR(shown.m23, half.m23, 1e-5);
    EXPECT_NEAR(shown.m33, half.m33, 1e-5);
    layer->removeAllAnimations();

    auto slide = BasicAnimation::animationWithKeyPath("transform.translation.x");
    slide->setFromValue(0);
    // With a from value and a by value the end is their sum, here 0 - 50 = -50, so half the time
    // shows -25.
    slide->setByValue(-50);
    slide->setDuration(1);
    layer->setTransform(ca::Transform3D::makeScale(2, 2, 1));
    layer->addAnimation(slide, "slide");
    ns::Clock::advanceBy(0.5);
    shown = layer->presentationLayer()->transform();
    // The key path sets the translation entry itself. Were the move put in front of the scale by
    // 2, as translated() does, m41 would be -50.
    EXPECT_NEAR(shown.m41, -25, 1e-5);
    EXPECT_NEAR(shown.m11, 2, 1e-9);  // the model's scale stays
}

TEST(Animation, KeyframeModes) {
    struct Case {
        ca::CalculationMode mode;
        std::vector<double> keyTimes;
        double at, expected;
    } cases[] = {
        {ca::CalculationMode::Linear, {0, 0.5, 1}, 0.25, 5}, {ca::CalculationMode::Linear, {0, 0.5, 1}, 0.75, 20},
        {ca::CalculationMode::Linear, {}, 0.25, 5},          {ca::CalculationMode::Linear, {0, 0.8, 1}, 0.4, 5},
        {ca::CalculationMode::Discrete, {}, 0.5, 10},        {ca::CalculationMode::Discrete, {}, 0.2, 0},
        {ca::CalculationMode::Paced, {0, 0.9, 1}, 0.5, 15},
    };
    // The values are 0, 10 and 30. Linear at 0.75 is half-way from 10 to 30, so 20; with the
    // middle key at 0.8, time 0.4 is half-way to 10, so 5. Discrete without key times splits the
    // duration into three equal slots: 0.2 falls in the first and 0.5 in the second. Paced moves
    // at constant speed over the distance of 30 and ignores the key times, so half the time gives
    // 15.
    for (const auto& c : cases) {
        // A new layer for each case keeps an earlier case's animation and elapsed time out of the
        // result.
        auto layer = Layer::create();
        auto k = ca::KeyframeAnimation::animationWithKeyPath("position.y");
        k->setValues({0, 10, 30});
        k->setKeyTimes(c.keyTimes);
        k->setCalculationMode(c.mode);
        k->setDuration(1);
        layer->addAnimation(k, "k");
        ns::Clock::advanceBy(c.at);
        EXPECT_NEAR(layer->presentationLayer()->position().y, c.expected, 1e-5) << int(c.mode) << " at " << c.at;
    }

    // Along a path, with the plane turned to its tangent.
    auto layer = Layer::create();
    // The line is 100 long and runs straight down, so half the time gives y = 20 + 50 = 70. Its
    // direction (0, 1) is a turn by pi / 2, whose sine appears as m12 = 1.
    cg::Path line;
    line.moveTo(10, 20);
    line.lineTo(10, 120);
    auto k = ca::KeyframeAnimation::animationWithKeyPath("position");
    k->setPath(line);
    k->setRotationMode(ca::RotationMode::Auto);
    k->setDuration(1);
    // The last check reads the layer at 1.5 s, half a second after the end, so the animation has
    // to stay and hold its final value.
    k->setFillMode(ca::FillMode::Forwards);
    k->setRemovedOnCompletion(false);
    layer->addAnimation(k, "fly");
    ns::Clock::advanceBy(0.5);
    auto shown = layer->presentationLayer();
    EXPECT_NEAR(shown->position().x, 10, 1e-6);
    EXPECT_NEAR(shown->position().y, 70, 1e-6);
    EXPECT_NEAR(shown->transform().m12, 1, 1e-9);  // a quarter turn: moving down the screen
    ns::Clock::advanceBy(1);
    EXPECT_NEAR(layer->presentationLayer()->position().y, 120, 1e-6);
}

TEST(Animation, LayerSpeedScalesItsAnimations) {
    auto root = Layer::create(), layer = Layer::create();
    root->addSublayer(layer);
    // The speed is set on the parent and must reach the child: 0.25 s on the clock is 0.5 s for
    // the layer, and the one-second fade is over after 0.5 s.
    root->setSpeed(2);
    auto rec = std::make_shared<Recorder>();
    auto a = fade(0, 1, 1);
    a->setDelegate(rec);
    layer->addAnimation(a, "fade");
    ns::Clock::advanceBy(0.25);
    EXPECT_NEAR(opacityShown(layer), 0.5, 1e-5);
    ns::Clock::advanceBy(0.25);
    ASSERT_EQ(rec->stopped.size(), 1u);
    EXPECT_TRUE(rec->stopped[0].finished);
}

struct Actions : ca::LayerDelegate {
    std::vector<std::string> asked;
    bool refuse = true;
    // The two empty answers differ. An optional holding a null pointer refuses the animation,
    // while nullopt gives no answer and leaves the layer to its default action.
    std::optional<AnimationPtr> actionForLayerForKey(Layer&, std::string_view key) override {
        asked.emplace_back(key);
        if (refuse) return AnimationPtr();
        return std::nullopt;
    }
};

TEST(Animation, ImplicitActions) {
    auto root = Layer::create(), layer = Layer::create();
    // Being in a tree matters: the stand-alone layer further down changes without an implicit
    // animation.
    root->addSublayer(layer);
    layer->setOpacity(0);
    auto implicit = std::dynamic_pointer_cast<BasicAnimation>(layer->animationForKey("opacity"));
    ASSERT_NE(implicit, nullptr);
    EXPECT_DOUBLE_EQ(implicit->duration(), 0.25);
    EXPECT_NEAR(opacityShown(layer), 1, 1e-9);  // from the value shown
    ns::Clock::advanceBy(0.125);
    const double mid = opacityShown(layer);
    EXPECT_GT(mid, 0.05);
    EXPECT_LT(mid, 0.95);
    // Together 0.325 s have passed, which is beyond the default duration of 0.25 s, so the
    // implicit animation has been removed.
    ns::Clock::advanceBy(0.2);
    EXPECT_EQ(layer->animationForKey("opacity"), nullptr);

    // Disabled for the rest of the turn when set outside a transaction.
    ca::Transaction::setDisableActions(true);
    layer->setPosition({5, 5});
    EXPECT_EQ(layer->animationForKey("position"), nullptr);
    // Setting the flag with nothing open created an implicit frame. This turn of the loop flushes
    // it, so the depth is back at 0 and the next change of position animates again.
    ns::Clock::advanceBy(0);
    EXPECT_EQ(ca::Transaction::depth(), 0);
    layer->setPosition({6, 6});
    EXPECT_NE(layer->animationForKey("position"), nullptr);

    // Explicit nested transaction with its own duration.
    ca::Transaction::begin();
    ca::Transaction::setAnimationDuration(1.5);
    // The inner frame sets no duration, so the lookup goes on to the outer one and finds 1.5
    // instead of the default 0.25.
    ca::Transaction::begin();
    layer->setCornerRadius(4);
    ca::Transaction::commit();
    ca::Transaction::commit();
    ASSERT_NE(layer->animationForKey("cornerRadius"), nullptr);
    EXPECT_DOUBLE_EQ(layer->animationForKey("cornerRadius")->duration(), 1.5);

    // Stand-alone layers and layers whose delegate refuses change at once.
    auto alone = Layer::create();
    alone->setOpacity(0.5);
    EXPECT_TRUE(alone->animationKeys().empty());
    Actions view;
    auto backing = Layer::create();
    root->addSublayer(backing);
    backing->setDelegate(&view);
    backing->setBackgroundColor(ui::Color::redColor());
    // Comparing the whole list also checks that the delegate was asked once and about no other
    // key.
    EXPECT_EQ(view.asked, std::vector<std::string>{"backgroundColor"});
    EXPECT_TRUE(backing->animationKeys().empty());
    view.refuse = false;  // no answer: the default action
    backing->setOpacity(0.3);
    EXPECT_NE(backing->animationForKey("opacity"), nullptr);
    // The delegate is passed as a pointer to a local that is destroyed before root, which was
    // declared earlier, so it is cleared while still valid.
    backing->setDelegate(nullptr);
}

TEST(Animation, TransactionCompletionWaitsForItsAnimations) {
    auto layer = Layer::create();
    int done = 0;
    ca::Transaction::begin();
    ca::Transaction::setCompletionBlock([&] { ++done; });
    layer->addAnimation(fade(0, 1, 1), "a");
    ca::Transaction::begin();
    layer->addAnimation(fade(0, 1, 2), "b");  // a nested transaction counts too
    ca::Transaction::commit();
    ca::Transaction::commit();
    // At 1.5 s the first fade has ended but the two-second one has not, so the outer group still
    // waits for one animation. The next half second ends that one and the block runs.
    ns::Clock::advanceBy(1.5);
    EXPECT_EQ(done, 0);
    ns::Clock::advanceBy(0.5);
    EXPECT_EQ(done, 1);

    int empty = 0;
    ca::Transaction::begin();
    ca::Transaction::setCompletionBlock([&] { ++empty; });
    ca::Transaction::commit();
    // Even with nothing to wait for, the commit posts the block, so it has not run yet at this
    // point.
    EXPECT_EQ(empty, 0);
    ns::Clock::advanceBy(0);
    EXPECT_EQ(empty, 1);

    // A removed animation counts as ended.
    int removed = 0;
    ca::Transaction::begin();
    ca::Transaction::setCompletionBlock([&] { ++removed; });
    layer->addAnimation(fade(0, 1, 10), "long");
    ca::Transaction::commit();
    // The group was committed with one animation pending. Removing that one brings the count to
    // zero, so the block runs about ten seconds earlier than the fade's own end.
    layer->removeAnimationForKey("long");
    ns::Clock::advanceBy(0);
    EXPECT_EQ(removed, 1);
}

TEST(DisplayLink, SixtyFramesASecondInItsModes) {
    int ticks = 0;
    double last = 0;
    auto link = ca::DisplayLink::displayLinkWithCallback([&](ca::DisplayLink& l) {
        ++ticks;
        last = l.timestamp();
    });
    link->addToRunLoop(ns::RunLoop::main(), ns::RunLoop::kDefaultMode);
    const double start = ns::Clock::mediaTime();
    ns::Clock::advanceBy(1);
    EXPECT_EQ(ticks, 60);
    EXPECT_NEAR(last, start + 1, 1e-6);

    // Not while the loop tracks a drag, when added to the default mode only.
    ticks = 0;
    // Runs the loop for one virtual second in the tracking mode alone. The link was added to the
    // default mode, so it gets no tick.
    ns::RunLoop::main().runInMode(ns::RunLoop::kTrackingMode, 1, false);
    EXPECT_EQ(ticks, 0);
    link->addToRunLoop(ns::RunLoop::main(), ns::RunLoop::kCommonModes);
    ns::Clock::advanceBy(0);  // the refresh missed while tracking
    // Reset after the late refresh, so that only the ticks of the next half second are counted:
    // 0.5 s at 60 a second is 30.
    ticks = 0;
    ns::RunLoop::main().runInMode(ns::RunLoop::kTrackingMode, 0.5, false);
    EXPECT_EQ(ticks, 30);

    ticks = 0;
    // An interval of 2 calls back on every second refresh, so one second gives 30 ticks.
    link->setFrameInterval(2);
    ns::Clock::advanceBy(1);
    EXPECT_EQ(ticks, 30);

    ticks = 0;
    link->setPaused(true);
    ns::Clock::advanceBy(1);
    EXPECT_EQ(ticks, 0);
    link->setPaused(false);
    ns::Clock::advanceBy(0.5);
    // The interval of 2 outlasts the pause: half a second has 30 refreshes and so 15 ticks. A link
    // that caught up on the paused second would show more.
    EXPECT_EQ(ticks, 15);

    link->invalidate();
    ns::Clock::advanceBy(1);
    // The counter was not reset, so an unchanged 15 means that no tick came after the
    // invalidation.
    EXPECT_EQ(ticks, 15);
}

struct Target : ns::Object {
    int steps = 0;
    void step() { ++steps; }
};

TEST(DisplayLink, KeepsItsTargetUntilInvalidated) {
    auto target = std::make_shared<Target>();
    std::weak_ptr<Target> weak = target;
    auto link = ca::DisplayLink::displayLinkWithTarget(target, &Target::step);
    link->addToRunLoop(ns::RunLoop::main(), ns::RunLoop::kDefaultMode);
    target.reset();
    std::weak_ptr<ca::DisplayLink> weakLink = link;
    // The test now holds just weak pointers. What keeps the link alive is its place in the run
    // loop, and the link in turn keeps the target.
    link.reset();
    ns::Clock::advanceBy(0.1);
    ASSERT_FALSE(weak.expired());
    // A tenth of a second at 60 refreshes a second makes 6 steps.
    EXPECT_EQ(weak.lock()->steps, 6);
    // The temporary from lock() keeps the link alive during the call. Once the statement ends
    // nothing holds the link or its target, so both weak pointers must have expired.
    weakLink.lock()->invalidate();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(weakLink.expired());
}

}  // namespace animation_test
