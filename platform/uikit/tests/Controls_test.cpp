/*
 * Drives buttons, switches, sliders and other controls through simulated touches and checks the
 * events, values and frames that result. The shared fixture supplies a key window and one custom
 * button; other controls are added to the same window by the tests that need them. Actions append
 * to local logs or counters captured by reference, so the expected vectors check order as well as
 * number. Time-dependent results are read after the test clock has been advanced by hand.
 */
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Control.h"
#include "ui/Label.h"
#include "ui/PageControl.h"
#include "ui/ProgressView.h"
#include "ui/SegmentedControl.h"
#include "ui/Slider.h"
#include "ui/Switch.h"

namespace controls_test_control {

using controls_test::WindowFixture;

// A screen-like target with member actions of the three shapes.
class Target : public ns::Object {
    ZEL_OBJECT(Target, ns::Object)
public:
    std::vector<std::string> log;
    void plain() { log.push_back("plain"); }
    // The pointer is tested for null, so the log shows whether a usable button arrived as the
    // sender.
    void withSender(ui::Button* sender) { log.push_back(sender ? "button" : "not a button"); }
    // The event is null when the program sends the action itself, which the log keeps apart from a
    // real touch.
    void withSenderAndEvent(const std::shared_ptr<ui::Control>& sender, const ui::EventPtr& event) {
        log.push_back(std::string(sender ? "control" : "null") + (event ? "+event" : "+no event"));
    }
};

}  // namespace controls_test_control

namespace controls_test_control {
ZEL_DEFINE_CLASS_NAMED(Target, "ControlsTestTarget")
}

namespace controls_test_control {

struct ControlTest : WindowFixture {
    ui::ButtonPtr button;
    void SetUp() override {
        // The base fixture must run first, since add() needs its window.
        WindowFixture::SetUp();
        button = add(ui::Button::buttonWithType(ui::ButtonType::Custom));
        // Spans x 50..150 and y 100..144. Tests that touch raw points rely on this, using (100,
        // 122) as the centre.
        button->setFrame({50, 100, 100, 44});
        button->setTitle("按钮", ui::ControlStateNormal);
    }
};

TEST_F(ControlTest, ActionsOfEveryShapeRunInOrderAndOnlyForTheirEvents) {
    std::vector<std::string> log;
    auto target = Target::create();
    button->addTarget([&] { log.push_back("lambda"); }, ui::ControlEventTouchUpInside);
    button->addTarget([&](ui::Control& c) { log.push_back(c.isKindOf<ui::Button>() ? "sender" : "?"); },
                      ui::ControlEventTouchUpInside);
    // A sender of the wrong class skips a reference action.
    button->addTarget([&](ui::Switch&) { log.push_back("switch"); }, ui::ControlEventTouchUpInside);
    button->addTarget(target, &Target::plain, ui::ControlEventTouchUpInside);
    button->addTarget(target, &Target::withSender, ui::ControlEventTouchUpInside);
    button->addTarget(target, &Target::withSenderAndEvent, ui::ControlEventTouchDown);
    // The same target, action and events again is one registration.
    button->addTarget(target, &Target::plain, ui::ControlEventTouchUpInside);

    // A tap sends TouchDown and then TouchUpInside, so the action registered last is logged first
    // on the target.
    ASSERT_NE(ui::testing::tap(*button), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"lambda", "sender"}));
    EXPECT_EQ(target->log, (std::vector<std::string>{"control+event", "plain", "button"}));

    // Sent by the program: no event.
    target->log.clear();
    button->sendActionsForControlEvents(ui::ControlEventTouchDown);
    EXPECT_EQ(target->log, (std::vector<std::string>{"control+no event"}));
    // Three live registrations share one target, which is listed once; the lambdas add no entry.
    EXPECT_EQ(button->allTargets(), (std::vector<ns::ObjectPtr>{target}));
}

TEST_F(ControlTest, RemovingTargetsAndDeadTargets) {
    auto target = Target::create();
    int calls = 0;
    auto token = button->addTarget([&] { ++calls; }, ui::ControlEventTouchUpInside | ui::ControlEventTouchDown);
    button->addTarget(target, &Target::plain, ui::ControlEventTouchUpInside);
    button->addTarget(target, &Target::withSender, ui::ControlEventTouchUpInside);

    button->removeTarget(target.get(), &Target::plain, ui::ControlEventTouchUpInside);
    // Narrows the token's registration from two events to TouchUpInside. The combined send below
    // therefore reaches the lambda through the remaining event.
    button->removeTarget(token, ui::ControlEventTouchDown);
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside | ui::ControlEventTouchDown);
    EXPECT_EQ(calls, 1);  // once, although both events were sent
    EXPECT_EQ(target->log, (std::vector<std::string>{"button"}));

    // A target that is gone is skipped; it is not kept alive by the button.
    std::weak_ptr<Target> weak = target;
    // This was the only strong reference, so the weak pointer expires at once unless the button
    // kept one of its own.
    target.reset();
    EXPECT_TRUE(weak.expired());
    button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // The lambda has no target that could die, so it still runs while the dead target's action is
    // passed over.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(button->allTargets().empty());

    // A null target matches every registration, lambdas included, which leaves the event mask
    // empty.
    button->removeTarget(nullptr, ui::ControlEventAllEvents);
    EXPECT_EQ(button->allControlEvents(), 0u);
}

TEST_F(ControlTest, AnActionMayRemoveTheControlAndTheOtherActions) {
    int second = 0;
    button->addTarget(
        [&] {
            // Removes the very action that is running, so the sender must keep this closure and
            // the control alive until the call returns. The reset comes last because the two calls
            // before it go through the member pointer.
            button->removeTarget(nullptr, ui::ControlEventAllEvents);
            button->removeFromSuperview();
            button.reset();
        },
        ui::ControlEventTouchUpInside);
    button->addTarget([&] { ++second; }, ui::ControlEventTouchUpInside);
    // Taps a point rather than the button object, which the action releases midway.
    ui::testing::tapAt({100, 122});
    EXPECT_EQ(button, nullptr);
    // The second action was still waiting when the first removed it, so removal also counts for a
    // dispatch already under way.
    EXPECT_EQ(second, 0);
}

// Up inside while the finger stays within 70 points of the bounds, up outside beyond.
TEST_F(ControlTest, TouchUpInsideAndOutsideFollowTheSlop) {
    std::vector<std::string> log;
    button->addTarget([&] { log.push_back("inside"); }, ui::ControlEventTouchUpInside);
    button->addTarget([&] { log.push_back("outside"); }, ui::ControlEventTouchUpOutside);
    button->addTarget([&] { log.push_back("exit"); }, ui::ControlEventTouchDragExit);
    button->addTarget([&] { log.push_back("enter"); }, ui::ControlEventTouchDragEnter);

    struct Case {
        double endX;
        std::vector<std::string> expected;
    };
    // The button spans x 50..150.
    for (const Case& c : {Case{150 + 60, {"inside"}}, Case{150 + 80, {"exit", "outside"}}}) {
        // Both cases share the log, so it is emptied before each drag.
        log.clear();
        ui::testing::drag({100, 122}, {c.endX, 122}, 0.2, 4);
        EXPECT_EQ(log, c.expected) << "ending at x " << c.endX;
        EXPECT_FALSE(button->isHighlighted());
    }

    // The highlight follows the finger out and back in.
    auto app = ui::Application::sharedApplication();
    log.clear();
    // The same id, 7, ties the four calls into one touch. Moving to x 300 passes the limit and
    // drops the highlight, and returning to (120, 130) restores it before the lift.
    app->handleTouch(7, ui::TouchPhase::Began, {100, 122});
    EXPECT_TRUE(button->isHighlighted());
    app->handleTouch(7, ui::TouchPhase::Moved, {300, 122});
    EXPECT_FALSE(button->isHighlighted());
    app->handleTouch(7, ui::TouchPhase::Moved, {120, 130});
    EXPECT_TRUE(button->isHighlighted());
    app->handleTouch(7, ui::TouchPhase::Ended, {120, 130});
    EXPECT_EQ(log, (std::vector<std::string>{"exit", "enter", "inside"}));
}

TEST_F(ControlTest, ATapOnALabelOverTheButtonReachesTheButton) {
    int taps = 0;
    button->addTarget([&] { ++taps; }, ui::ControlEventTouchUpInside);
    // The label's centre, (140, 120), also lies within the button. The label does not take the
    // touch, so the button below becomes the touch's view.
    auto label = add(ui::Label::createWithFrame({40, 90, 200, 60}));
    label->setText("盖在按钮上的标签");
    auto touch = ui::testing::tap(*label);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->view(), button);
    EXPECT_EQ(taps, 1);
}

TEST_F(ControlTest, ADisabledButtonSendsNothingAndPassesTheTouchUp) {
    struct Catcher : ui::View {
        int ended = 0;
        // Counts touches that end here, which shows that the holder receives what the disabled
        // button declined.
        void touchesEnded(const ui::TouchSet&, const ui::EventPtr&) override { ++ended; }
    };
    auto holder = add(ui::View::createWithFrame<Catcher>({0, 300, 320, 100}));
    auto inner = ui::Button::buttonWithType(ui::ButtonType::System);
    inner->setFrame({10, 10, 100, 44});
    holder->addSubview(inner);
    int taps = 0;
    // Registered for all touch events, so even a stray TouchDown would be counted.
    inner->addTarget([&] { ++taps; }, ui::ControlEventAllTouchEvents);
    inner->setEnabled(false);
    EXPECT_EQ(inner->state(), ui::ControlStateDisabled);
    ui::testing::tap(*inner);
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(holder->ended, 1);
}

// ---- Switch, segmented control, slider, page control ----

TEST_F(ControlTest, SwitchTogglesOnTapAndKeepsItsSize) {
    auto sw = add(ui::Switch::createWithFrame({20, 200, 100, 100}));
    // The requested 100 by 100 is ignored in favour of the fixed size of 51 by 31; only the origin
    // is kept.
    EXPECT_EQ(sw->frame(), cg::Rect(20, 200, 51, 31));
    int changes = 0;
    // Turning on adds 1 and turning off adds 100, so the final 101 means exactly one change each
    // way.
    sw->addTarget([&](ui::Switch& s) { changes += s.isOn() ? 1 : 100; }, ui::ControlEventValueChanged);
    sw->setOn(true);  // the program's change is not announced
    EXPECT_EQ(changes, 0);
    ui::testing::tap(*sw);
    EXPECT_FALSE(sw->isOn());
    ui::testing::tap(*sw);
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(changes, 101);
}

TEST_F(ControlTest, SegmentedControlSelectsTheTappedSegment) {
    auto seg = add(ui::SegmentedControl::createWithItems({"出港", "进港", "经停"}));
    seg->setFrame({10, 200, 300, 29});
    EXPECT_EQ(seg->selectedSegmentIndex(), ui::SegmentedControlNoSegment);
    std::vector<long> seen;
    seg->addTarget([&](ui::SegmentedControl& s) { seen.push_back(s.selectedSegmentIndex()); },
                   ui::ControlEventValueChanged);
    // Three equal segments of 100 points start at x 10, so an offset of 250 falls in the last one,
    // index 2.
    ui::testing::tapAt({10 + 250, 214});
    ui::testing::tapAt({10 + 250, 214});  // again: no change, no event
    seg->setEnabled(false, 0);
    ui::testing::tapAt({10 + 50, 214});  // a disabled segment
    EXPECT_EQ(seen, (std::vector<long>{2}));
    EXPECT_EQ(seg->selectedSegmentIndex(), 2);

    seg->setMomentary(true);
    // In momentary mode a repeated tap on one segment is reported again, unlike the repeated tap
    // above.
    ui::testing::tapAt({10 + 150, 214});
    ui::testing::tapAt({10 + 150, 214});
    EXPECT_EQ(seen, (std::vector<long>{2, 1, 1}));

    // Fixed widths take their room first; the others share the rest.
    seg->setWidth(60, 0);
    // Segment 0 takes 60, and the other two share 300 - 60 = 240 as 120 each, so segment 2 starts
    // at 60 + 120 = 180.
    EXPECT_EQ(seg->rectForSegmentAtIndex(0), cg::Rect(0, 0, 60, 29));
    EXPECT_EQ(seg->rectForSegmentAtIndex(2), cg::Rect(180, 0, 120, 29));
    seg->removeSegmentAtIndex(0);
    EXPECT_EQ(seg->titleForSegmentAtIndex(0), "进港");
    // Removing segment 0 shifts the later ones down, and the selected index goes from 1 to 0 to
    // stay on the same segment.
    EXPECT_EQ(seg->selectedSegmentIndex(), 0);
}

TEST_F(ControlTest, SliderFollowsTheThumbAndSendsValueChanged) {
    auto slider = add(ui::Slider::createWithFrame({20, 300, 228, 31}));
    // Track 20..248, thumb 28 wide: its centre travels from x 34 to x 234.
    int changes = 0;
    slider->addTarget([&] { ++changes; }, ui::ControlEventValueChanged);
    ui::testing::drag({34, 315}, {134, 315}, 0.2, 5);
    // The drag covers 100 of the 200 points of travel, so the value is 0.5; its five steps send
    // one change each.
    EXPECT_NEAR(slider->value(), 0.5, 1e-4);
    EXPECT_EQ(changes, 5);

    // Not continuous: one event when the finger lifts.
    slider->setContinuous(false);
    changes = 0;
    // Running on to x 400, well past the end of the travel at 234, holds the value at the maximum.
    ui::testing::drag({134, 315}, {400, 315}, 0.2, 5);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_EQ(changes, 1);

    // A touch on the track away from the thumb does not move it.
    ui::testing::drag({40, 315}, {60, 315}, 0.1, 2);
    EXPECT_FLOAT_EQ(slider->value(), 1);
    EXPECT_EQ(changes, 1);

    slider->setMinimumValue(10);
    slider->setMaximumValue(20);
    // Below the new minimum, so it is raised to 10.
    slider->setValue(-5);
    EXPECT_FLOAT_EQ(slider->value(), 10);
}

// A subclass with a track of its own drags along that track.
class ShortTrackSlider : public ui::Slider {
public:
    cg::Rect trackRectForBounds(const cg::Rect& b) const override {
        // Insets the track by 50 and makes it 128 wide, so a 28-point thumb has exactly 100 points
        // of travel.
        return cg::Rect(b.minX() + 50, b.midY() - 2, 128, 4);
    }
};

TEST_F(ControlTest, SliderDragsAlongACustomTrackRect) {
    auto slider = add(ui::Slider::createWithFrame<ShortTrackSlider>({0, 300, 228, 31}));
    slider->setValue(0);
    const cg::Rect thumb =
        slider->thumbRectForBounds(slider->bounds(), slider->trackRectForBounds(slider->bounds()), 0);
    EXPECT_EQ(thumb.minX(), 50);
    // The thumb's centre travels from 64 to 164 along the short track.
    ui::testing::drag({64, 315}, {89, 315}, 0.2, 4);
    // 25 points of the 100-point travel give 0.25. Measured along the default track of 200 the
    // same drag would give only 0.125.
    EXPECT_NEAR(slider->value(), 0.25, 1e-4);
    ui::testing::drag({89, 315}, {300, 315}, 0.2, 4);
    EXPECT_FLOAT_EQ(slider->value(), 1);
}

TEST_F(ControlTest, PageControlStepsByHalvesAndStaysInRange) {
    auto pages = add(ui::PageControl::createWithFrame({0, 400, 320, 37}));
    pages->setNumberOfPages(3);
    EXPECT_EQ(pages->sizeForNumberOfPages(3), cg::Size(7 * 3 + 9 * 2, 37));
    std::vector<long> seen;
    pages->addTarget([&](ui::PageControl& p) { seen.push_back(p.currentPage()); }, ui::ControlEventValueChanged);
    // Taps in the right half step forward. The third finds the last page already shown and sends
    // nothing, so three taps log only 1 and 2.
    for (int i = 0; i < 3; ++i) ui::testing::tapAt({250, 418});
    ui::testing::tapAt({50, 418});
    EXPECT_EQ(seen, (std::vector<long>{1, 2, 1}));
    pages->setNumberOfPages(1);
    // Page 1 no longer exists once a single page is left, so the current page falls back to 0.
    EXPECT_EQ(pages->currentPage(), 0);
}

// ---- Progress and activity ----

TEST_F(ControlTest, ProgressIsClampedAndFillsItsShare) {
    auto bar = add(ui::ProgressView::createWithProgressViewStyle(ui::ProgressViewStyle::Bar));
    bar->setFrame({0, 0, 160, 40});
    // The bar style fixes the height at 2 and takes only the width from the frame.
    EXPECT_EQ(bar->frame().size, cg::Size(160, 2));
    struct Case {
        float in, out;
    };
    // The order matters: the last case leaves the progress at 0.25, from which the fill width of
    // 160 * 0.25 = 40 is checked next.
    for (Case c : {Case{1.5f, 1}, Case{-0.2f, 0}, Case{0.25f, 0.25f}}) {
        bar->setProgress(c.in);
        EXPECT_FLOAT_EQ(bar->progress(), c.out) << c.in;
    }
    bar->layoutIfNeeded();
    // The fill is the bar's front subview.
    EXPECT_EQ(bar->subviews().back()->frame(), cg::Rect(0, 0, 40, 2));

    // Animated: the fill slides there over a quarter second.
    bar->setProgress(0.75f, true);
    ui::testing::advance(0.125);
    // The presentation layer holds the value in flight. Halfway through, it must lie strictly
    // between the old width of 40 and the new one of 160 * 0.75 = 120.
    auto shown = bar->subviews().back()->layer()->presentationLayer()->bounds().size.width;
    EXPECT_GT(shown, 40);
    EXPECT_LT(shown, 120);
    ui::testing::advance(0.5);
    EXPECT_EQ(bar->subviews().back()->frame(), cg::Rect(0, 0, 120, 2));
}

TEST_F(ControlTest, ActivityIndicatorSpinsOnlyWhileAnimating) {
    auto spinner =
        add(ui::ActivityIndicatorView::createWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::Gray));
    EXPECT_EQ(spinner->frame().size, cg::Size(20, 20));
    EXPECT_TRUE(spinner->isHidden());
    spinner->startAnimating();
    EXPECT_FALSE(spinner->isHidden());
    const auto& spokes = spinner->spokesLayer();
    ASSERT_NE(spokes->animationForKey(ui::ActivityIndicatorView::kSpinAnimationKey), nullptr);
    // A quarter turn after a quarter second, in twelve steps.
    ui::testing::advance(0.26);
    const double angle = spokes->presentationValueForKeyPath("transform.rotation.z").doubleValue();
    EXPECT_NEAR(angle, 3 * 2 * M_PI / 12, 1e-6);
    spinner->stopAnimating();
    EXPECT_EQ(spokes->animationForKey(ui::ActivityIndicatorView::kSpinAnimationKey), nullptr);
    EXPECT_TRUE(spinner->isHidden());
    // Takes effect at once on a spinner that has already stopped, so it reappears without being
    // started again.
    spinner->setHidesWhenStopped(false);
    EXPECT_FALSE(spinner->isHidden());
}

}  // namespace controls_test_control
