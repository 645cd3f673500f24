/*
 * Checks when the on-screen keyboard appears, moves and leaves, and which frames its notifications
 * carry. The fixture puts two text fields in a 320 x 568 window and records the name and user info
 * of each keyboard notification in two parallel lists. Focus changes drive everything: the "will"
 * notifications come before the animation and the "did" ones after it, so tests advance 0.3 s to
 * get past its 0.25 s. The last test covers the text form in which the frames travel.
 */
#include <gtest/gtest.h>

#include "UIKitTestSupport.h"
#include "ns/NotificationCenter.h"
#include "ui/Keyboard.h"
#include "ui/Testing.h"
#include "ui/TextField.h"

namespace uikit_keyboard_test {

using ui::testing::advance;

struct KeyboardFixture : ::testing::Test {
    ui::WindowPtr window = uikit_test::keyWindow();
    std::shared_ptr<ui::TextField> first = ui::TextField::createWithFrame({10, 100, 300, 30});
    std::shared_ptr<ui::TextField> second = ui::TextField::createWithFrame({10, 140, 300, 30});
    std::vector<std::string> names;
    std::vector<ns::Value> infos;
    ns::NotificationCenter::ObserverToken token;

    KeyboardFixture() {
        ui::Keyboard::install();
        window->addSubview(first);
        window->addSubview(second);
        // An empty name subscribes to notifications of every name, so the block has to pick out
        // the keyboard's own.
        token =
            ns::NotificationCenter::defaultCenter()->addObserverForName("", nullptr, [this](const ns::Notification& n) {
                // rfind with position 0 matches only at the very start. The prefix is ten letters
                // long, which is what substr(10) cuts off below.
                if (n.name.rfind("UIKeyboard", 0) != 0) return;
                names.push_back(n.name.substr(10));
                infos.push_back(n.userInfo);
            });
    }
    // The block captures this, so it must not stay registered once the fixture is gone.
    ~KeyboardFixture() override { ns::NotificationCenter::defaultCenter()->removeObserver(token); }

    void clear() {
        names.clear();
        infos.clear();
    }
};

TEST_F(KeyboardFixture, ShowsAndHidesWithNotificationsAndFrames) {
    ASSERT_TRUE(first->becomeFirstResponder());
    EXPECT_EQ(names, (std::vector<std::string>{"WillChangeFrameNotification", "WillShowNotification"}));
    ASSERT_EQ(infos.size(), 2u);
    // The keyboard starts just below the 568-point screen and rises by its height of 216, to 568 -
    // 216 = 352.
    EXPECT_EQ(infos[1][ui::kKeyboardFrameBeginUserInfoKey].stringValue(), "{{0, 568}, {320, 216}}");
    EXPECT_EQ(infos[1][ui::kKeyboardFrameEndUserInfoKey].stringValue(), "{{0, 352}, {320, 216}}");
    EXPECT_DOUBLE_EQ(infos[1][ui::kKeyboardAnimationDurationUserInfoKey].doubleValue(), 0.25);
    advance(0.3);
    EXPECT_EQ(names.size(), 4u);
    EXPECT_EQ(names[3], "DidShowNotification");
    EXPECT_TRUE(ui::Keyboard::shared()->isShown());
    EXPECT_EQ(ui::Keyboard::shared()->window()->frame(), (cg::Rect{0, 352, 320, 216}));
    // The keyboard has a window of its own, which must not take key status from the program's.
    EXPECT_TRUE(window->isKeyWindow());

    // Moving to another field keeps the keyboard up, without notifications.
    clear();
    ASSERT_TRUE(second->becomeFirstResponder());
    advance(0.3);
    EXPECT_TRUE(names.empty());

    window->endEditing(true);
    // Hiding is checked only after a turn of the run loop, not directly after the editing ends.
    ui::testing::runLoopTurn();
    EXPECT_EQ(names.size(), 2u);
    advance(0.3);
    EXPECT_EQ(names, (std::vector<std::string>{"WillChangeFrameNotification", "WillHideNotification",
                                               "DidChangeFrameNotification", "DidHideNotification"}));
    EXPECT_EQ(infos[1][ui::kKeyboardFrameEndUserInfoKey].stringValue(), "{{0, 568}, {320, 216}}");
    EXPECT_FALSE(ui::Keyboard::shared()->isShown());

    // resignFirstResponder hides it too.
    first->becomeFirstResponder();
    advance(0.3);
    clear();
    first->resignFirstResponder();
    ui::testing::runLoopTurn();
    advance(0.3);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[3], "DidHideNotification");
}

// An input view takes the place of the keys at its own height, with the
// accessory view above; moving to a plain field changes the frame back.
TEST_F(KeyboardFixture, InputAndAccessoryViewsSetTheHeight) {
    first->setInputView(ui::View::createWithFrame({0, 0, 320, 180}));
    first->setInputAccessoryView(ui::View::createWithFrame({0, 0, 320, 44}));
    ASSERT_TRUE(first->becomeFirstResponder());
    ASSERT_EQ(infos.size(), 2u);
    // 180 for the input view and 44 for the accessory make 224, and 568 - 224 puts the top at 344.
    EXPECT_EQ(infos[1][ui::kKeyboardFrameEndUserInfoKey].stringValue(), "{{0, 344}, {320, 224}}");
    advance(0.3);
    EXPECT_EQ(ui::Keyboard::shared()->window()->frame(), (cg::Rect{0, 344, 320, 224}));
    EXPECT_EQ(first->inputAccessoryView()->frame(), (cg::Rect{0, 0, 320, 44}));
    // Inside the keyboard window the accessory view takes the top 44 points and the input view
    // starts below it.
    EXPECT_EQ(first->inputView()->frame(), (cg::Rect{0, 44, 320, 180}));

    clear();
    ASSERT_TRUE(second->becomeFirstResponder());
    ui::testing::runLoopTurn();
    // Observers of will-show alone (the forms) hear of the new height too.
    EXPECT_EQ(names, (std::vector<std::string>{"WillChangeFrameNotification", "WillShowNotification",
                                               "DidChangeFrameNotification", "DidShowNotification"}));
    ASSERT_EQ(infos.size(), 4u);
    // The move starts from the frame on screen, 344, and not from below the screen as a first
    // showing does.
    EXPECT_EQ(infos[1][ui::kKeyboardFrameBeginUserInfoKey].stringValue(), "{{0, 344}, {320, 224}}");
    EXPECT_EQ(infos[1][ui::kKeyboardFrameEndUserInfoKey].stringValue(), "{{0, 352}, {320, 216}}");
    // The first field still holds its input view, but the keyboard has let go of it.
    EXPECT_FALSE(first->inputView()->superview());
}

TEST(KeyboardRects, StringsReadBackAndMalformedOnesAreRefused) {
    cg::Rect r{0, 352.5, 320, 216};
    EXPECT_EQ(ui::Keyboard::stringFromRect(r), "{{0, 352.5}, {320, 216}}");
    EXPECT_EQ(ui::Keyboard::rectFromString(ui::Keyboard::stringFromRect(r)), r);
    // In turn: nothing at all, a size with one number, a letter for a number, and the inner braces
    // missing.
    for (const char* bad : {"", "{{0, 1}, {2}}", "{{a, 1}, {2, 3}}", "{0, 1, 2, 3}"})
        EXPECT_FALSE(ui::Keyboard::rectFromString(bad)) << bad;
}

}  // namespace uikit_keyboard_test
