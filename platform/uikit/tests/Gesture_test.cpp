/*
 * Plays synthetic touches on one view and checks who hears of them, in what order and with which
 * numbers. The view and the recognizers made through add() write to one shared log, so a single
 * comparison shows both the touches the view got and the point at which a recognizer took them.
 * Decisions that depend on time, such as a double tap running out, are reached only by calling
 * advance() before the log is read. Tests clear the log between gestures but keep the recognizers
 * attached unless they remove them.
 */
#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/PinchGestureRecognizer.h"
#include "ui/RotationGestureRecognizer.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Testing.h"

namespace uikit_gesture_test {

using ui::testing::advance;

struct GestureFixture : ::testing::Test {
    ui::WindowPtr window = uikit_test::keyWindow();
    std::vector<std::string> log;
    // The view is handed the address of log, so log is declared above it and is built first.
    std::shared_ptr<uikit_test::RecordingView> view = uikit_test::recordingView({0, 100, 320, 300}, "v", &log);
    GestureFixture() { window->addSubview(view); }

    // The entry is the name and the state as a number, so "tap 3" is a recognizer that reached
    // Ended and "press 1" one that reached Began. A recognizer that fails writes nothing.
    template <class G>
    std::shared_ptr<G> add(const std::string& name) {
        auto g = ui::GestureRecognizer::createWithAction<G>([this, name](ui::GestureRecognizer& s) {
            log.push_back(name + " " + std::to_string(static_cast<int>(s.state())));
        });
        view->addGestureRecognizer(g);
        return g;
    }
};

TEST_F(GestureFixture, SingleTapWaitsForTheDoubleTapToFail) {
    auto single = add<ui::TapGestureRecognizer>("single");
    auto dbl = add<ui::TapGestureRecognizer>("double");
    dbl->setNumberOfTapsRequired(2);
    single->requireGestureRecognizerToFail(dbl);

    // Both may still recognise after the lift, so its end is held; the
    // single tap takes it once the double tap has failed.
    ui::testing::tap(*view);
    EXPECT_EQ(log, (std::vector<std::string>{"v began"}));
    // Long enough for the wait for a second tap to run out. The double tap fails, and only then
    // may the single tap act.
    advance(0.4);
    EXPECT_EQ(log, (std::vector<std::string>{"v began", "v cancelled", "single 3"}));

    log.clear();
    ui::testing::tap(*view);
    // The second tap comes 0.1 s after the first, inside the double tap's wait. Since the double
    // tap succeeds, the single tap must fail, and no "single 3" turns up even after the further
    // 0.5 s.
    advance(0.1);
    ui::testing::tap(*view);
    advance(0.5);
    // The double tap takes both touches: the held end and the second lift.
    EXPECT_EQ(log, (std::vector<std::string>{"v began", "v began", "v cancelled", "v cancelled", "double 3"}));

    // A held end reaches the view when nothing that holds it recognises.
    view->removeGestureRecognizer(single);
    log.clear();
    ui::testing::tap(*view);
    EXPECT_EQ(log, (std::vector<std::string>{"v began"}));
    advance(0.4);
    EXPECT_EQ(log, (std::vector<std::string>{"v began", "v ended"}));

    // Without delaysTouchesEnded the end is not held.
    dbl->setDelaysTouchesEnded(false);
    log.clear();
    ui::testing::tap(*view);
    EXPECT_EQ(log, (std::vector<std::string>{"v began", "v ended"}));
    // The double tap is still waiting for a second tap, and this lets the wait run out before the
    // test ends.
    advance(0.4);
}

TEST_F(GestureFixture, DelaysTouchesBeganHidesWhatTheRecognizerTakes) {
    auto tap = add<ui::TapGestureRecognizer>("tap");
    tap->setDelaysTouchesBegan(true);
    ui::testing::tap(*view);
    // The beginning was held back and then dropped, so the view hears nothing at all, not even a
    // cancel.
    EXPECT_EQ(log, (std::vector<std::string>{"tap 3"}));

    // Moving away fails the tap: the beginning arrives late, then the rest.
    log.clear();
    ui::testing::drag({160, 250}, {160, 290}, 0.2, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"v began", "v moved", "v moved", "v moved", "v ended"}));
}

TEST_F(GestureFixture, PinchAndRotationFollowTwoFingers) {
    auto pinch = add<ui::PinchGestureRecognizer>("pinch");
    double scale = 0, velocity = 0;
    int began = 0;
    // This target runs beside the logging one from add(). It copies the numbers only in Changed,
    // so scale and velocity hold the last values seen while the fingers moved.
    pinch->addTarget([&](ui::GestureRecognizer&) {
        if (pinch->state() == ui::GestureRecognizerState::Began) ++began;
        if (pinch->state() == ui::GestureRecognizerState::Changed) scale = pinch->scale(), velocity = pinch->velocity();
    });
    ui::testing::pinch(*view, 100, 200, 0.5, 10);
    EXPECT_EQ(began, 1);
    EXPECT_NEAR(scale, 2, 1e-6);
    EXPECT_NEAR(velocity, 2, 0.1);  // one more scale in 0.5 s
    EXPECT_EQ(log.back(), "pinch 3");
    // The view takes one touch: it heard the first finger only, cancelled.
    EXPECT_EQ(log.front(), "v began");
    EXPECT_EQ(std::count(log.begin(), log.end(), "v cancelled"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "v began"), 1);

    // 50 / 200 gives 0.25: each pinch counts from its own starting distance, not from the 2 the
    // last one reached. Closing fingers give a negative velocity.
    ui::testing::pinch(*view, 200, 50, 0.3, 6);
    EXPECT_NEAR(scale, 0.25, 1e-6);
    EXPECT_LT(velocity, 0);
    // Taken off so that rotation alone follows the two fingers below.
    view->removeGestureRecognizer(pinch);

    auto rotation = add<ui::RotationGestureRecognizer>("rotation");
    double angle = 0, turnRate = 0;
    rotation->addTarget([&](ui::GestureRecognizer&) {
        if (rotation->state() == ui::GestureRecognizerState::Changed)
            angle = rotation->rotation(), turnRate = rotation->velocity();
    });
    // Past half a turn the angle keeps counting.
    for (double turn : {0.8, -0.5, 4.0}) {
        // Reset so that a turn that reports nothing cannot pass on the angle of the turn before.
        angle = 0;
        // Angles are in radians. 4.0 is more than pi, so an angle folded back into half a turn
        // would read about -2.28 and fail.
        ui::testing::rotate(*view, turn, 120, 0.4, 20);
        EXPECT_NEAR(angle, turn, 1e-6) << turn;
        EXPECT_NEAR(turnRate, turn / 0.4, 0.05 * std::abs(turn / 0.4)) << turn;
    }
    // One finger never rotates.
    log.clear();
    ui::testing::drag({100, 250}, {200, 300});
    EXPECT_EQ(std::count(log.begin(), log.end(), "rotation 1"), 0);
    EXPECT_EQ(log.back(), "v ended");
}

TEST_F(GestureFixture, SwipeThatDoesNotCancelTouchesStillDeliversThem) {
    auto swipe = add<ui::SwipeGestureRecognizer>("swipe");
    // With cancelling off, the swipe is recognised and the view still follows the touch to its
    // normal end.
    swipe->setCancelsTouchesInView(false);
    ui::testing::swipe(*view, ui::testing::SwipeDirection::Right);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "v began");
    EXPECT_EQ(std::count(log.begin(), log.end(), "swipe 3"), 1);
    EXPECT_EQ(log.back(), "v ended");
    EXPECT_EQ(std::count(log.begin(), log.end(), "v cancelled"), 0);

    // The wrong direction fails and the view keeps its touches; cancelling is the default.
    log.clear();
    swipe->setCancelsTouchesInView(true);
    ui::testing::swipe(*view, ui::testing::SwipeDirection::Left);
    EXPECT_EQ(std::count(log.begin(), log.end(), "swipe 3"), 0);
    swipe->setDirection(ui::SwipeGestureRecognizerDirectionLeft);
    log.clear();
    ui::testing::swipe(*view, ui::testing::SwipeDirection::Left);
    EXPECT_EQ(log.back(), "swipe 3");
    EXPECT_EQ(std::count(log.begin(), log.end(), "v cancelled"), 1);
}

TEST_F(GestureFixture, PanReportsTranslationAndVelocity) {
    auto pan = add<ui::PanGestureRecognizer>("pan");
    cg::Point translation, velocity;
    // The values are read while the state is Ended, because by the time drag() returns the
    // recognizer is back at Possible.
    pan->addTarget([&](ui::GestureRecognizer&) {
        if (pan->state() == ui::GestureRecognizerState::Ended) {
            translation = pan->translationInView(view.get());
            velocity = pan->velocityInView(view.get());
        }
    });
    ui::testing::drag({60, 250}, {260, 250}, 0.2, 10);
    EXPECT_NEAR(translation.x, 200, 1e-6);
    EXPECT_NEAR(translation.y, 0, 1e-6);
    // 200 points in 0.2 s is 1000 points a second, with 5% allowed either way.
    EXPECT_NEAR(velocity.x, 1000, 50);
    EXPECT_EQ(log.back(), "pan 3");
    EXPECT_EQ(pan->state(), ui::GestureRecognizerState::Possible);
}

// Refuses at the moment of recognition, so the action never runs and the view keeps its touches
// through to the end.
struct Refuse : ui::GestureRecognizerDelegate {
    std::optional<bool> gestureRecognizerShouldBegin(ui::GestureRecognizer&) override { return false; }
};

TEST_F(GestureFixture, DelegateCanStopItAndLongPressBeginsAfterItsDuration) {
    auto tap = add<ui::TapGestureRecognizer>("tap");
    auto refuse = std::make_shared<Refuse>();
    tap->setDelegate(refuse);
    ui::testing::tap(*view);
    EXPECT_EQ(log, (std::vector<std::string>{"v began", "v ended"}));
    view->removeGestureRecognizer(tap);

    log.clear();
    auto press = add<ui::LongPressGestureRecognizer>("press");
    // The press begins while the finger is still down, which cancels the view's touch first.
    // "press 3" follows at the lift.
    ui::testing::pressAndHold(*view, 0.8);
    EXPECT_EQ(log, (std::vector<std::string>{"v began", "v cancelled", "press 1", "press 3"}));
}

}  // namespace uikit_gesture_test
