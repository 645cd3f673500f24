/*
 * Checks text entry rows by building them at fixed sizes and comparing frames, keyboard behaviour
 * and typed text with worked numbers. A row lays out title, field, icon and line inside its frame,
 * and the position setters then move parts whose neighbours have to follow. The keyboard test puts
 * two rows under one superview in a key window and advances time by hand, because focus, lift and
 * return run as animations. The last test works on a bare text field with no row around it.
 */
#include <memory>
#include <string>

#include "WidgetsTestSupport.h"
#include "app/widgets/SingleInputView.h"
#include "app/widgets/UITextField+JCTextField.h"
#include "app/widgets/ZelInputView.h"
#include "ns/NotificationCenter.h"
#include "ns/Settings.h"
#include "ui/Keyboard.h"
#include "ui/StringDrawing.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace input_rows_test {

// Compares the four numbers one by one, so a failure names the coordinate that is off.
void expectRect(const cg::Rect& got, const cg::Rect& want) {
    EXPECT_NEAR(got.origin.x, want.origin.x, 1e-3);
    EXPECT_NEAR(got.origin.y, want.origin.y, 1e-3);
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3);
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3);
}

using InputRows = widgets_testing::WidgetsTest;

TEST_F(InputRows, OneLineRowFramesAndPositionSetters) {
    auto row = ZelInputView::createWithFrame({0, 0, 320, 44});
    // Title and field share an edge: 11 + 83 = 94. The field ends at 94 + 196 = 290.
    expectRect(row->titleLabel()->frame(), {11, 0, 83, 44});
    expectRect(row->textField()->frame(), {94, 3, 196, 39});
    expectRect(row->arrowImageView()->frame(), {266.5, 15, 7, 14});
    EXPECT_EQ(row->arrowImageView()->superview(), row->iconButton().get());
    EXPECT_TRUE(row->iconButton()->isHidden());
    expectRect(row->lineView()->frame(), {0, 43, 320, 1});
    EXPECT_EQ(row->textField()->tag(), 100);
    EXPECT_EQ(row->subLabel(), nullptr);

    // The right edge stays at 290, so the field shrinks to 290 - 120 = 170 and the title stretches
    // to 120 - 11 = 109.
    row->setTextPos(120);
    expectRect(row->textField()->frame(), {120, 3, 170, 39});
    EXPECT_NEAR(row->titleLabel()->frame().width(), 109, 1e-9);
    // Here the title's right edge stays at 120, which leaves 120 - 20 = 100.
    row->setTitlePos(20);
    expectRect(row->titleLabel()->frame(), {20, 0, 100, 44});
    row->setIconPos(200);
    expectRect(row->arrowImageView()->frame(), {200, 15, 7, 14});

    auto two = ZelInputView::createMultiVieWithFrame({0, 0, 320, 50});
    expectRect(two->titleLabel()->frame(), {45, 12, 95, 12});
    expectRect(two->subLabel()->frame(), {45, 3, 95, 45});
    expectRect(two->arrowImageView()->frame(), {295, 18, 7, 14});
    EXPECT_FALSE(two->iconButton()->isHidden());
    EXPECT_FALSE(two->textField()->isUserInteractionEnabled());
    auto tinted = ZelInputView::createMultiVieWithFrame({0, 0, 320, 50}, ui::Color::redColor());
    EXPECT_EQ(tinted->titlePos(), 20);
    EXPECT_TRUE(*tinted->backgroundColor() == ui::Color::redColor());
}

// The field lies at y 400 (39 high) in the lifted view; the keyboard's top
// at 352 on the 568-point screen: the view rises by 215 + 30 = 245.
TEST_F(InputRows, KeyboardLiftsTheSuperviewOnceAndBringsItBack) {
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto page = ui::View::createWithFrame({0, 0, 320, 568});
    window->addSubview(page);
    // The field sits 3 points down in its row: 397 + 3 = 400 in the page.
    auto row = ZelInputView::createWithFrame({0, 397, 320, 44});
    auto other = ZelInputView::createWithFrame({0, 100, 320, 44});
    page->addSubview(row);
    page->addSubview(other);
    ui::testing::runLoopTurn();

    ASSERT_TRUE(row->textField()->becomeFirstResponder());
    ui::testing::advance(0.5);
    ASSERT_TRUE(ui::Keyboard::shared()->isShown());
    EXPECT_NEAR(ui::Keyboard::shared()->frame().minY(), 352, 1e-9);
    EXPECT_NEAR(row->offset(), 245, 1e-4);
    EXPECT_NEAR(page->frame().minY(), -245, 1e-4);

    // A second did-show while the keyboard is up moves nothing.
    ns::Value info = ns::Value::dictionary(
        {{ui::kKeyboardFrameEndUserInfoKey, ui::Keyboard::stringFromRect(ui::Keyboard::shared()->frame())}});
    // The notice repeats the keyboard's current frame, so the row has to know by itself that the
    // page is already lifted.
    ns::NotificationCenter::defaultCenter()->postNotificationName(ui::kKeyboardDidShowNotification, nullptr, info);
    EXPECT_NEAR(page->frame().minY(), -245, 1e-4);

    // Return ends editing and hides the keyboard; the row then clears its stored offset as well as
    // moving the page back.
    EXPECT_TRUE(ui::testing::pressReturn());
    ui::testing::advance(0.5);
    EXPECT_FALSE(ui::Keyboard::shared()->isShown());
    EXPECT_NEAR(page->frame().minY(), 0, 1e-4);
    EXPECT_EQ(row->offset(), 0);
    EXPECT_EQ(other->offset(), 0);
}

TEST_F(InputRows, SingleInputRowOnThe375Design) {
    ns::Settings::shared()->setOverride("screen.width", ns::Value(375));
    ns::Settings::shared()->setOverride("screen.height", ns::Value(667));
    auto row = SingleInputView::createWithFrame({0, 0, 375, 54});
    row->titleField()->setText("用户名");
    row->layoutIfNeeded();
    const cg::Rect title = row->titleField()->frame();
    EXPECT_EQ(title.minX(), 0);
    EXPECT_NEAR(title.midY(), 27, 1e-9);
    EXPECT_NEAR(title.width(), ui::sizeWithFont("用户名", *row->titleField()->font()).width, 1);
    // The field's x follows the measured title, while its width comes from the fixed 86: 375 - 86
    // = 289.
    EXPECT_NEAR(row->textField()->frame().minX(), title.maxX() + 22, 1e-9);
    EXPECT_NEAR(row->textField()->frame().width(), 375 - 86, 1e-9);
    EXPECT_NEAR(row->textField()->frame().midY(), 27, 1e-9);
    expectRect(row->line()->frame(), {0, 53.5, 375, 0.5});
    EXPECT_FALSE(row->hasIconView());

    // An icon at the title's position pushes titlePos on, once per pass.
    row->setIconPos(row->titlePos());
    // Called for its effect: the icon view is made on first access, so hasIconView() had to be
    // checked before.
    row->iconView();
    row->setNeedsLayout();
    row->layoutIfNeeded();
    expectRect(row->iconView()->frame(), {5, 16.5, 30, 30});
    // titlePos has moved to 31, yet the title's frame still starts at 0 after this pass.
    EXPECT_EQ(row->titlePos(), 31);
    EXPECT_EQ(row->titleField()->frame().minX(), 0);

    // Another width scales the measures.
    ns::Settings::shared()->setOverride("screen.width", ns::Value(320));
    auto small = SingleInputView::createWithFrame({0, 0, 320, 46});
    // Scaled measures are cut to whole points: 86 * 320 / 375 = 73.39 gives 73, and 20 * 320 / 375
    // = 17.07 gives 17.
    EXPECT_EQ(small->textPos(), int(86 * 320 / 375.0));
    EXPECT_EQ(small->iconPos(), int(20 * 320 / 375.0));
}

TEST_F(InputRows, KeypadTypesAtTheCaret) {
    auto field = ui::TextField::createWithFrame({0, 0, 200, 30});
    // One key press: text and selection before it, the key, then the text and caret expected. An
    // empty key deletes. Positions count UTF-16 units.
    struct Case {
        std::string text;
        ns::Range selection;
        std::string key;
        std::string want;
        std::size_t caret;
    };
    // A key replaces the selection: 9 over units 1 and 2 of 1234 gives 194 with the caret at 2.
    // Deleting without a selection takes the character before the caret, and at position 0 does
    // nothing. The emoji fills two units, so deleting at 3 has to remove both and leave the caret
    // at 1.
    const Case cases[] = {
        {"1234", {2, 0}, "5", "12534", 3},  {"12534", {3, 0}, "", "1234", 2}, {"1234", {2, 2}, "", "12", 2},
        {"1234", {0, 0}, "", "1234", 0},    {"", {0, 0}, "", "", 0},          {"1234", {1, 2}, "9", "194", 2},
        {"a😀", {3, 0}, "", "a", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + c.key);
        field->setText(c.text);
        field->setSelectedRange(c.selection);
        JCTextField::changTextWithNSString(*field, c.key);
        EXPECT_EQ(field->text(), c.want);
        EXPECT_EQ(field->selectedRange().location, c.caret);
        EXPECT_EQ(field->selectedRange().length, 0u);
    }
}

}  // namespace input_rows_test
