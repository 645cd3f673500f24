/*
 * Checks how simulated touches, typed text and shakes find their receiver among windows, views and
 * controllers. The touch tests put recording views into the fixture's key window, send touches
 * through ui::testing or Application::handleTouch, and compare one shared log with the expected
 * order. The keyboard test follows the window's first responder as it moves and ends, and the
 * shake test follows a motion event until it becomes a notification. Time between taps passes
 * through calls to advance.
 */
#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "ns/NotificationCenter.h"
#include "ui/Application.h"
#include "ui/ImageView.h"
#include "ui/Testing.h"
#include "ui/TextInput.h"
#include "ui/UIKitClasses.h"

namespace uikit_touch_test {

using uikit_test::recordingView;
using uikit_test::viewAt;

struct TouchFixture : ::testing::Test {
    ui::WindowPtr window = uikit_test::keyWindow();
    // Recording views hold a raw pointer to this log, so it has to outlive every touch sent to
    // them.
    std::vector<std::string> log;
};

TEST_F(TouchFixture, ATapGoesThroughAViewThatTakesNoTouchesToTheOneBelow) {
    auto target = recordingView({20, 20, 100, 100}, "target", &log);
    auto cover = recordingView({0, 0, 200, 200}, "cover", &log);
    // The cover is added last and so lies in front; without this line it would take the tap meant
    // for target.
    cover->setUserInteractionEnabled(false);
    window->addSubview(target);
    window->addSubview(cover);
    auto touch = ui::testing::tap(*target);
    ASSERT_NE(touch, nullptr);
    EXPECT_EQ(touch->view(), target);
    EXPECT_EQ(log, (std::vector<std::string>{"target began", "target ended"}));
    EXPECT_EQ(touch->phase(), ui::TouchPhase::Ended);
    // The tap lands at the centre of target: 50,50 in its own coordinates, and 20 + 50 = 70 on
    // each axis in the window's.
    EXPECT_EQ(touch->locationInView(target.get()), cg::Point(50, 50));
    EXPECT_EQ(touch->locationInView(nullptr), cg::Point(70, 70));
}

TEST_F(TouchFixture, TouchesNotHandledPassUpTheResponderChain) {
    auto outer = recordingView({0, 0, 200, 200}, "outer", &log);
    auto middle = recordingView({0, 0, 100, 100}, "middle", &log);
    auto inner = recordingView({0, 0, 50, 50}, "inner", &log);
    // With handles off, record returns false and the base View method runs, which hands the touch
    // from inner to middle to outer.
    middle->handles = inner->handles = false;
    window->addSubview(outer);
    outer->addSubview(middle);
    middle->addSubview(inner);
    // Two steps give two "moved" entries between began and ended.
    ui::testing::drag({10, 10}, {40, 10}, 0.2, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"outer began", "outer moved", "outer moved", "outer ended"}));

    // The view delegate (the controller) comes before the superview.
    class Catcher : public ui::Responder {
    public:
        int began = 0;
        // This does not call the base method, so a began touch stops here.
        void touchesBegan(const ui::TouchSet&, const ui::EventPtr&) override { ++began; }
    };
    auto catcher = std::make_shared<Catcher>();
    // Touches at 10,10 still hit inner, pass to middle, and then go to middle's delegate instead
    // of outer.
    middle->setViewDelegate(catcher);
    log.clear();
    ui::testing::tapAt({10, 10});
    EXPECT_EQ(catcher->began, 1);
    // The catcher ends the chain here, so nothing reaches outer.
    EXPECT_TRUE(log.empty());
}

TEST_F(TouchFixture, TapCountCountsQuickTapsAtOnePlace) {
    auto v = recordingView({0, 0, 200, 200}, "v", &log);
    window->addSubview(v);
    ui::testing::tapAt({50, 50});
    EXPECT_EQ(v->lastTapCount, 1u);
    ui::testing::advance(0.1);
    // The count goes on although the tap is 5 points right and 2 down, since 0.1 s and that
    // distance are within the limits.
    ui::testing::tapAt({55, 52});
    EXPECT_EQ(v->lastTapCount, 2u);
    ui::testing::advance(0.1);
    ui::testing::tapAt({50, 50});
    EXPECT_EQ(v->lastTapCount, 3u);
    // Too late, or too far: a new count.
    ui::testing::advance(0.4);
    ui::testing::tapAt({50, 50});
    EXPECT_EQ(v->lastTapCount, 1u);
    ui::testing::advance(0.1);
    // Soon enough this time, but 30 points from the last tap, so the count starts again at 1.
    ui::testing::tapAt({80, 50});
    EXPECT_EQ(v->lastTapCount, 1u);
}

TEST_F(TouchFixture, WindowsAboveTakeTouchesFirstAndIgnoringDropsThem) {
    auto below = recordingView({0, 0, 320, 568}, "below", &log);
    window->addSubview(below);
    auto alert = ui::Window::createWithFrame({0, 0, 100, 100});
    alert->setWindowLevel(ui::WindowLevelAlert);
    // The alert window is shown without being made key; its level, not key status, puts it in
    // front for touches.
    alert->setHidden(false);
    auto top = recordingView({0, 0, 100, 100}, "top", &log);
    alert->addSubview(top);
    ui::testing::tapAt({50, 50});
    // This point is outside the 100 by 100 alert window, so the touch falls through to the window
    // below.
    ui::testing::tapAt({150, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "top ended", "below began", "below ended"}));

    auto app = ui::Application::sharedApplication();
    app->beginIgnoringInteractionEvents();
    log.clear();
    // A dropped tap returns null and logs nothing, so the two entries counted at the end come from
    // the tap after endIgnoringInteractionEvents.
    EXPECT_EQ(ui::testing::tapAt({150, 150}), nullptr);
    app->endIgnoringInteractionEvents();
    EXPECT_NE(ui::testing::tapAt({150, 150}), nullptr);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(TouchFixture, ExclusiveAndSingleTouchViewsRefuseOtherTouches) {
    auto a = recordingView({0, 0, 100, 100}, "a", &log);
    auto b = recordingView({100, 0, 100, 100}, "b", &log);
    window->addSubview(a);
    window->addSubview(b);
    auto app = ui::Application::sharedApplication();
    a->setExclusiveTouch(true);
    // The first argument identifies a touch from Began to Ended, which lets several be down at
    // once.
    EXPECT_NE(app->handleTouch(1, ui::TouchPhase::Began, {50, 50}), nullptr);
    // Touch 2 is over b, yet it is refused because the exclusive view a still holds touch 1.
    EXPECT_EQ(app->handleTouch(2, ui::TouchPhase::Began, {150, 50}), nullptr);
    EXPECT_EQ(app->handleTouch(3, ui::TouchPhase::Began, {60, 50}), nullptr);  // a takes one touch only
    a->setMultipleTouchEnabled(true);
    // A refused identifier can be used again: touch 3 is accepted once a allows several touches.
    EXPECT_NE(app->handleTouch(3, ui::TouchPhase::Began, {60, 50}), nullptr);
    app->handleTouch(1, ui::TouchPhase::Ended, {50, 50});
    app->handleTouch(3, ui::TouchPhase::Ended, {60, 50});
    // Both touches on a have ended, so its exclusive hold is over and b can take touch 2.
    EXPECT_NE(app->handleTouch(2, ui::TouchPhase::Began, {150, 50}), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a began", "a began", "a ended", "a ended", "b began"}));
}

// A view that edits text: it records what the keyboard sends.
class Field : public ui::View, public ui::TextInput {
public:
    std::string text;
    int returns = 0;
    // A plain view refuses first responder status, as container does below; this override lets the
    // field take it.
    bool canBecomeFirstResponder() const override { return true; }
    bool hasText() const override { return !text.empty(); }
    void insertText(const std::string& t) override { text += t; }
    void deleteBackward() override {
        // Calling pop_back on an empty string is undefined, so a backspace with no text does
        // nothing.
        if (!text.empty()) text.pop_back();
    }
    void returnKeyPressed() override { ++returns; }
};

TEST_F(TouchFixture, FirstResponderTakesTypedTextUntilEditingEnds) {
    auto container = viewAt(0, 0, 320, 200);
    auto a = ui::View::createWithFrame<Field>({0, 0, 100, 30});
    auto b = ui::View::createWithFrame<Field>({0, 40, 100, 30});
    container->addSubview(a);
    container->addSubview(b);
    EXPECT_FALSE(a->becomeFirstResponder());  // not in a window yet
    window->addSubview(container);
    EXPECT_FALSE(container->becomeFirstResponder());
    ASSERT_TRUE(a->becomeFirstResponder());
    // "ab" less one backspace leaves "a"; the return key raises its own counter and adds no text.
    EXPECT_TRUE(ui::testing::typeText("ab"));
    EXPECT_TRUE(ui::testing::pressBackspace());
    EXPECT_TRUE(ui::testing::pressReturn());
    EXPECT_EQ(a->text, "a");
    EXPECT_EQ(a->returns, 1);
    // b takes over without a resigning first, so the window has one first responder at a time.
    ASSERT_TRUE(b->becomeFirstResponder());
    EXPECT_FALSE(a->isFirstResponder());
    ui::testing::typeText("中文");
    EXPECT_EQ(b->text, "中文");
    EXPECT_TRUE(window->endEditing(true));
    EXPECT_FALSE(b->isFirstResponder());
    // With no first responder there is nowhere to put the text, and typeText reports false.
    EXPECT_FALSE(ui::testing::typeText("x"));

    // Leaving the window resigns.
    ASSERT_TRUE(a->becomeFirstResponder());
    // Removing an ancestor is enough: a goes out with its container and the window must drop it.
    container->removeFromSuperview();
    EXPECT_EQ(window->firstResponder(), nullptr);
}

class MotionWindow : public ui::Window {
public:
    void motionBegan(ui::EventSubtype motion, const ui::EventPtr& event) override {
        // Posts the event itself as the notification's object, which the observer below casts back
        // to ui::Event.
        if (event->type() == ui::EventType::Motion && motion == ui::EventSubtype::MotionShake)
            ns::NotificationCenter::defaultCenter()->postNotificationName("motionNotification", event);
    }
};

TEST(MotionEvents, AShakeReachesTheKeyWindowThroughTheFirstResponder) {
    auto window = ui::Window::create<MotionWindow>();
    window->makeKeyAndVisible();
    int posted = 0;
    auto token = ns::NotificationCenter::defaultCenter()->addObserverForName(
        "motionNotification", nullptr, [&](const ns::Notification& n) {
            ++posted;
            EXPECT_NE(std::dynamic_pointer_cast<ui::Event>(n.object), nullptr);
        });
    // No view is first responder yet, so this shake goes to the key window itself; the second
    // starts at field and climbs to the window.
    ui::testing::shake();
    auto field = ui::View::createWithFrame<Field>({0, 0, 10, 10});
    window->addSubview(field);
    field->becomeFirstResponder();
    ui::testing::shake();
    EXPECT_EQ(posted, 2);
    // The observer captures posted by reference and the centre is shared, so it must be removed
    // before this test returns.
    ns::NotificationCenter::defaultCenter()->removeObserver(token);
}

TEST(FindViews, ByTagAndClassInTheWindows) {
    ui::registerClasses();
    auto window = uikit_test::keyWindow();
    auto image = ui::ImageView::createWithFrame({0, 0, 10, 10});
    image->setTag(5);
    auto plain = viewAt(0, 0, 10, 10);
    plain->setTag(5);
    window->addSubview(image);
    window->addSubview(plain);
    // Both views have tag 5, and the one added later comes first in the result.
    EXPECT_EQ(ui::testing::findViewsWithTag(5), (std::vector<ui::ViewPtr>{plain, image}));
    EXPECT_EQ(ui::testing::findViewsOfClass("UIImageView"), (std::vector<ui::ViewPtr>{image}));
    // The window itself is among the views searched, and the count of one needs windows of earlier
    // tests to be gone.
    EXPECT_EQ(ui::testing::findViewsOfClass("UIWindow").size(), 1u);
    EXPECT_TRUE(ui::testing::findViewsOfClass("NoSuchClass").empty());
}

}  // namespace uikit_touch_test
