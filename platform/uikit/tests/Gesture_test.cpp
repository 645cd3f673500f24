#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "ui/LongPressGestureRecognizer.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/SwipeGestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Testing.h"

namespace {

using ui::testing::advance;

struct GestureFixture : ::testing::Test {
    ui::WindowPtr window = uikit_test::keyWindow();
    std::vector<std::string> log;
    std::shared_ptr<uikit_test::RecordingView> view = uikit_test::recordingView({0, 100, 320, 300}, "v", &log);
    GestureFixture() { window->addSubview(view); }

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

    ui::testing::tap(*view);
    EXPECT_EQ(log, (std::vector<std::string>{"v began", "v ended"}));
    advance(0.4);
    EXPECT_EQ(log.back(), "single 3");

    log.clear();
    ui::testing::tap(*view);
    advance(0.1);
    ui::testing::tap(*view);
    advance(0.5);
    // The second lift is taken by the double tap: the view hears it cancelled first.
    EXPECT_EQ(log, (std::vector<std::string>{"v began", "v ended", "v began", "v cancelled", "double 3"}));
}

TEST_F(GestureFixture, SwipeThatDoesNotCancelTouchesStillDeliversThem) {
    auto swipe = add<ui::SwipeGestureRecognizer>("swipe");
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
    pan->addTarget([&](ui::GestureRecognizer&) {
        if (pan->state() == ui::GestureRecognizerState::Ended) {
            translation = pan->translationInView(view.get());
            velocity = pan->velocityInView(view.get());
        }
    });
    ui::testing::drag({60, 250}, {260, 250}, 0.2, 10);
    EXPECT_NEAR(translation.x, 200, 1e-6);
    EXPECT_NEAR(translation.y, 0, 1e-6);
    EXPECT_NEAR(velocity.x, 1000, 50);
    EXPECT_EQ(log.back(), "pan 3");
    EXPECT_EQ(pan->state(), ui::GestureRecognizerState::Possible);
}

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
    ui::testing::pressAndHold(*view, 0.8);
    EXPECT_EQ(log, (std::vector<std::string>{"v began", "v cancelled", "press 1", "press 3"}));
}

}  // namespace
