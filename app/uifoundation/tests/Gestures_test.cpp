/*
 * Drives gesture recognizers with synthetic swipes and taps and checks which actions fire, which
 * touches still reach the view, and what happens to the keyboard. A fixture puts one
 * touch-recording view in a key window; a test attaches a recognizer to it, plays a gesture, then
 * reads a counter or the view's log. A small form object is the action's target in the keyboard
 * test, where its lifetime matters as well as its count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/AppClasses.h"
#include "app/uifoundation/HideKeyboardGestureRecognizer.h"
#include "app/uifoundation/LeftGestureRecognizer.h"
#include "app/uifoundation/RightGestureRecognizer.h"
#include "app/uifoundation/UpGestureReognizer.h"
#include "app/uifoundation/ZelGestureAction.h"
#include "app/uifoundation/ZelTapGestureRecognizerWithUserInfo.h"
#include "ui/Keyboard.h"
#include "ui/PanGestureRecognizer.h"
#include "ui/Testing.h"
#include "ui/TextField.h"
#include "ui/Window.h"

namespace gestures_test {

using ui::testing::SwipeDirection;

// Records the touches that reach it.
class TouchLog : public ui::View {
    ZEL_VIEW(TouchLog, ui::View)
public:
    std::vector<std::string> log;
    void touchesBegan(const ui::TouchSet&, const ui::EventPtr&) override { log.push_back("began"); }
    // Moves only set a flag: log is compared as an exact list and must not depend on how many
    // moves a swipe produces.
    void touchesMoved(const ui::TouchSet&, const ui::EventPtr&) override { moved = true; }
    void touchesEnded(const ui::TouchSet&, const ui::EventPtr&) override { log.push_back("ended"); }
    void touchesCancelled(const ui::TouchSet&, const ui::EventPtr&) override { log.push_back("cancelled"); }
    bool moved = false;
};
ZEL_DEFINE_CLASS(TouchLog)

// An input screen's content: a field, and the swipe that closes the keyboard.
class Form : public ns::Object {
    ZEL_OBJECT(Form, ns::Object)
public:
    std::shared_ptr<TouchLog> content;
    std::shared_ptr<ui::TextField> field;
    std::shared_ptr<HideKeyboardGestureRecognizer> hideKeyboard;
    int hidden = 0;

    // The field is a subview of content, so ending editing on content reaches it; true forces the
    // field to give up focus.
    void hideKeyboardGestureRecognized() {
        ++hidden;
        content->endEditing(true);
    }
};
ZEL_DEFINE_CLASS(Form)

struct Gestures : ::testing::Test {
    ui::WindowPtr window = ui::Window::create();
    std::shared_ptr<TouchLog> view = ui::View::createWithFrame<TouchLog>({0, 100, 320, 300});

    // GoogleTest builds a new fixture for each test, so log, moved and the attached recognizers
    // start out empty.
    void SetUp() override {
        appRegisterClasses();
        window->makeKeyAndVisible();
        window->addSubview(view);
    }
};

TEST_F(Gestures, EachSwipeTakesOnlyItsOwnDirection) {
    struct Case {
        const char* name;
        ui::GestureRecognizerPtr recognizer;
        SwipeDirection direction;
    };
    int fired = 0;
    auto count = [&fired](ui::GestureRecognizer&) { ++fired; };
    const Case cases[] = {
        {"left", LeftGestureRecognizer::createWithTarget(count), SwipeDirection::Left},
        {"right", RightGestureRecognizer::createWithTarget(count), SwipeDirection::Right},
        {"up", UpGestureReognizer::createWithTarget(count), SwipeDirection::Up},
        {"down", HideKeyboardGestureRecognizer::createWithTarget(count), SwipeDirection::Down},
    };
    const SwipeDirection all[] = {SwipeDirection::Left, SwipeDirection::Right, SwipeDirection::Up,
                                  SwipeDirection::Down};
    // One recognizer is attached at a time and taken off after its round, so a count can only come
    // from the current one. Four rounds of four swipes must give one action where the directions
    // match and none for the other twelve.
    for (const auto& c : cases) {
        EXPECT_FALSE(c.recognizer->cancelsTouchesInView()) << c.name;
        view->addGestureRecognizer(c.recognizer);
        for (SwipeDirection d : all) {
            fired = 0;
            ui::testing::swipe(*view, d);
            ui::testing::advance(0.5);
            EXPECT_EQ(fired, d == c.direction ? 1 : 0) << c.name << " swiped " << int(d);
        }
        view->removeGestureRecognizer(c.recognizer);
    }
}

TEST_F(Gestures, ASwipeLeavesTheViewItsTouches) {
    int fired = 0;
    view->addGestureRecognizer(
        HideKeyboardGestureRecognizer::createWithTarget([&](ui::GestureRecognizer&) { ++fired; }));
    ui::testing::swipe(*view, SwipeDirection::Down);
    // Read straight after the swipe, with no advance between, so the action has to run while the
    // swipe is being played.
    EXPECT_EQ(fired, 1);
    // A recognizer that cancels touches in its view would leave "cancelled" in place of "ended",
    // as the tap test below shows.
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "ended"}));
    EXPECT_TRUE(view->moved);
}

TEST_F(Gestures, NoOtherRecognizerHoldsASwipeBack) {
    // A pan on the same view begins long before the swipe ends; a plain
    // swipe loses to it, ours does not.
    auto pan = ui::GestureRecognizer::createWithAction<ui::PanGestureRecognizer>([](ui::GestureRecognizer&) {});
    view->addGestureRecognizer(pan);
    int plain = 0, ours = 0;
    auto platformSwipe =
        ui::GestureRecognizer::createWithAction<ui::SwipeGestureRecognizer>([&](ui::GestureRecognizer&) { ++plain; });
    platformSwipe->setDirection(ui::SwipeGestureRecognizerDirectionLeft);
    view->addGestureRecognizer(platformSwipe);
    ui::testing::swipe(*view, SwipeDirection::Left);
    ui::testing::advance(0.5);
    EXPECT_EQ(plain, 0);

    // The plain swipe comes off while the pan stays on, so the second swipe meets the same rival.
    view->removeGestureRecognizer(platformSwipe);
    auto left = LeftGestureRecognizer::createWithTarget([&](ui::GestureRecognizer&) { ++ours; });
    EXPECT_FALSE(left->canBePreventedByGestureRecognizer(*pan));
    EXPECT_TRUE(left->canPreventGestureRecognizer(*pan));
    view->addGestureRecognizer(left);
    ui::testing::swipe(*view, SwipeDirection::Left);
    ui::testing::advance(0.5);
    EXPECT_EQ(ours, 1);
}

TEST_F(Gestures, ASwipeDownClosesTheKeyboardUnlessDisabled) {
    auto form = Form::create();
    form->content = view;
    form->field = ui::TextField::createWithFrame<ui::TextField>({20, 20, 200, 30});
    view->addSubview(form->field);
    // The form owns the recognizer and the recognizer owns the action, so an action that owned the
    // form would close a cycle and keep the form alive. The weak pointer check at the end fails if
    // that happens.
    form->hideKeyboard =
        HideKeyboardGestureRecognizer::createWithTarget(zelGestureAction(form, &Form::hideKeyboardGestureRecognized));
    view->addGestureRecognizer(form->hideKeyboard);

    ui::testing::tap(*form->field);
    ui::testing::advance(0.5);
    // Both must hold first: with no keyboard up, the later checks that it is gone would pass
    // without a swipe.
    ASSERT_TRUE(form->field->isFirstResponder());
    ASSERT_TRUE(ui::Keyboard::shared()->isShown());

    form->hideKeyboard->setEnabled(false);
    ui::testing::swipe(*view, SwipeDirection::Down);
    ui::testing::advance(0.5);
    EXPECT_EQ(form->hidden, 0);
    EXPECT_TRUE(form->field->isFirstResponder());

    form->hideKeyboard->setEnabled(true);
    ui::testing::swipe(*view, SwipeDirection::Down);
    ui::testing::advance(0.5);
    EXPECT_EQ(form->hidden, 1);
    EXPECT_FALSE(form->field->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::shared()->isShown());

    // The target is not kept: once the form is gone the swipe does nothing.
    auto recognizer = form->hideKeyboard;
    std::weak_ptr<Form> weak = form;
    form.reset();
    EXPECT_TRUE(weak.expired());
    ui::testing::swipe(*view, SwipeDirection::Down);
    ui::testing::advance(0.5);
}

TEST_F(Gestures, ATapCarriesItsCallersData) {
    std::optional<std::string> seen;
    auto tap = ZelTapGestureRecognizerWithUserInfo::createWithTarget([&](ui::GestureRecognizer& sender) {
        // The cast holds because this action is given only to the recognizer created here, which
        // is the sender.
        seen = static_cast<ZelTapGestureRecognizerWithUserInfo&>(sender).stringValue();
    });
    EXPECT_FALSE(tap->stringValue() || tap->dictionarygValue() || tap->arryValue());
    tap->setStringValue("CA1234");
    ns::Dictionary info;
    info.set("flightNo", ns::Value("CA1234"));
    tap->setDictionarygValue(info);
    tap->setArryValue(ns::Array{ns::Value(1)});
    view->addGestureRecognizer(tap);

    ui::testing::tap(*view);
    ui::testing::advance(0.5);
    // seen starts empty, and an empty optional differs from any string, so this also proves that
    // the action ran.
    EXPECT_EQ(seen, "CA1234");
    // The keys match the property names letter for letter, odd spellings included.
    EXPECT_EQ(tap->valueForKey("dictionarygValue")["flightNo"].stringValue(), "CA1234");
    EXPECT_EQ(tap->valueForKey("arryValue").asArray().size(), 1u);
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "cancelled"}));
}

}  // namespace gestures_test
