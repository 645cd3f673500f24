/*
 * Checks the form base class: where its rows, lines and button go, how it reacts to the keyboard,
 * and how it reports completion. A sample form builds its rows once when its view loads, and the
 * tests read the resulting view tree and compare frames. Most frames depend on the factor k =
 * screen width / 320, with the screen size set through settings before a form is built. Keyboard
 * tests either tap a field for a real keyboard or post the notifications themselves, to control
 * the begin and end frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "ZelCore/ZelCoreClasses.h"
#include "app/shell/ShellClasses.h"
#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/HideKeyboardGestureRecognizer.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIFoundationClasses.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/ZelFormViewController.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/WidgetsClasses.h"
#include "ns/NotificationCenter.h"
#include "ns/Registration.h"
#include "ns/Settings.h"
#include "ns/testing/Fixture.h"
#include "ui/Font.h"
#include "ui/ImageView.h"
#include "ui/Keyboard.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/UIKitClasses.h"
#include "ui/Window.h"

namespace form_screen_test {

using ui::testing::advance;

// A form as the profile editors build theirs: two rows, an icon row and a
// button, built once when the view loads.
class SampleForm : public ZelFormViewController {
    ZEL_OBJECT(SampleForm, ZelFormViewController)
public:
    // The base setup runs before any row is added. The calls use three kinds of row: one with a
    // title, a placeholder and a description, where an empty description adds no text; one with a
    // placeholder and a picture; and the button.
    void initUI() override {
        ZelFormViewController::initUI();
        name = addTextFieldTop(10, "姓名", "请输入姓名", "");
        mobile = addTextFieldTop(54, "手机号", "请输入手机号", "请填写11位手机号码");
        icon = addTextFieldTop(130, "请输入卡号", "morenairline.png");
        // Binds the button to this form's submit, so a tap shows up in the counter.
        button = addButtonAtTop(200, zelAction(self<SampleForm>(), &SampleForm::submit), "提交");
    }
    void submit() { ++submits; }

    // The same objects that the form lists in aryTextField, kept by name so that the tests need
    // not search for them.
    ui::TextFieldPtr name, mobile, icon;
    std::shared_ptr<RoundRectTitleButton> button;
    int submits = 0;
};

// Keeps the codes in the order they arrive, so that both the values and the number of calls can be
// checked.
struct Listener : ZelFormDelegate {
    std::vector<std::int64_t> codes;
    void zelFormCompletedWithCode(std::int64_t code) override { codes.push_back(code); }
};

}  // namespace form_screen_test

// Registers the class under a plain name of its own instead of the qualified C++ name. Like the
// other class macros, it stands outside the namespace.
ZEL_DEFINE_CLASS_NAMED(form_screen_test::SampleForm, "FormScreenTestSampleForm")

namespace form_screen_test {

class FormScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ns::registerClasses();
        ui::registerClasses();
        zelCoreRegisterClasses();
        appUIFoundationRegisterClasses();
        appShellRegisterClasses();
        appWidgetsRegisterClasses();
        // The size is set before the window is created. A test that needs another size for a form
        // in a window sets it and then makes a new window.
        setScreen(375, 667);
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // The loading overlay is shared by the whole process, so it is dropped here and does not
        // carry over into the next test.
        LoadingView::releaseInstance();
        window->setHidden(true);
    }
    // The override stays in the shared settings until it is set again. SetUp sets 375 x 667 for
    // each test, so a test that changes the size does not affect the next one.
    static void setScreen(int w, int h) {
        ns::Settings::shared()->setOverride("screen.width", ns::Value(w));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(h));
    }
    // The form shown at the top of a navigation stack.
    template <class Form = SampleForm>
    std::shared_ptr<Form> showForm() {
        auto form = Form::create();
        // The navigation controller is kept in the fixture, because one test pushes another screen
        // over the form and pops it again.
        nav = ui::NavigationController::createWithRootViewController(form);
        ui::setRootViewController(*window, nav);
        // Gives the form time to appear, since it reacts to the keyboard only while it is on
        // screen.
        advance(0.1);
        return form;
    }
    // The subviews of v of class T, in order.
    template <class T>
    static std::vector<std::shared_ptr<T>> subviewsOf(const ui::View& v) {
        // The cast also accepts subclasses, so asking for ui::View returns every subview, labels
        // and fields included.
        std::vector<std::shared_ptr<T>> out;
        for (const auto& s : v.subviews())
            if (auto t = std::dynamic_pointer_cast<T>(s)) out.push_back(t);
        return out;
    }
    // The plain views of v that are 0.5-point lines.
    static std::vector<cg::Rect> lines(const ui::View& v) {
        // Looks for the exact class, so a label or an image view with the same height is not taken
        // for a line. Comparing with 0.5 by equality works because 0.5 has an exact binary form.
        std::vector<cg::Rect> out;
        for (const auto& s : v.subviews())
            if (s->isMemberOfClass(ui::View::classObject()) && s->frame().size.height == 0.5) out.push_back(s->frame());
        return out;
    }
    // Posts a keyboard notification without showing a keyboard. The frames travel as strings and
    // the duration as a number, and a test can choose a begin frame that does not match the end
    // frame.
    static void postKeyboard(const char* name, const cg::Rect& begin, const cg::Rect& end) {
        ns::NotificationCenter::defaultCenter()->postNotificationName(
            name, nullptr,
            ns::Value::dictionary({{ui::kKeyboardFrameBeginUserInfoKey, ui::Keyboard::stringFromRect(begin)},
                                   {ui::kKeyboardFrameEndUserInfoKey, ui::Keyboard::stringFromRect(end)},
                                   {ui::kKeyboardAnimationDurationUserInfoKey, 0.25}}));
    }

    ui::WindowPtr window;
    ui::NavigationControllerPtr nav;
};

// ---- layout at 375 x 667 ----

TEST_F(FormScreen, ScrollViewCoversTheContentRectAndAlwaysBounces) {
    auto form = showForm();
    const auto& sv = form->scrollView();
    ASSERT_TRUE(sv);
    EXPECT_EQ(sv->superview(), form->view().get());
    // Below the 44-point bar, on a 647-point application frame.
    EXPECT_EQ(sv->frame(), cg::Rect(0, 0, 375, 603));
    EXPECT_EQ(sv->frame(), ZelExtend::clientRect(*form));
    // The content is one point higher than the 603-point frame, so there is always something to
    // scroll and the view bounces even with few rows.
    EXPECT_EQ(sv->contentSize(), cg::Size(375, 604));
    bool swipe = false;
    for (const auto& g : sv->gestureRecognizers()) swipe = swipe || g->isKindOf<HideKeyboardGestureRecognizer>();
    EXPECT_TRUE(swipe);

    // Despite its name this sets the size of the content, not the scroll position.
    form->setConentOffset({375, 900});
    EXPECT_EQ(sv->contentSize(), cg::Size(375, 900));
}

// With k = 1.171875 the sizes and the offsets inside a row are scaled, but the top passed by the
// caller is not. The title of the row at 10 therefore starts at 10 + 10 * k = 21.71875. Font sizes
// are scaled and then rounded down: 16 becomes 18.75 and is used as 18.
TEST_F(FormScreen, FullWidthRowsScaleWithTheScreen) {
    auto form = showForm();
    const auto& sv = *form->scrollView();
    const double k = 375.0 / 320;

    // Row at 10: white background 44 * k high, title, field, lines.
    auto backgrounds = subviewsOf<ui::View>(sv);
    ASSERT_FALSE(backgrounds.empty());
    EXPECT_EQ(backgrounds[0]->frame(), cg::Rect(0, 10, 375, 51.5625));
    EXPECT_EQ(backgrounds[0]->backgroundColor(), ui::Color::whiteColor());

    auto title = std::dynamic_pointer_cast<ui::Label>(ui::testing::findViewWithText("姓名", &sv));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->frame(), cg::Rect(14 * k, 10 + 10 * k, 72 * k, 24 * k));
    EXPECT_EQ(title->font()->pointSize(), 18);  // floor(16 * 375 / 320)
    EXPECT_EQ(title->textColor(), qorinColor::hexColor("#606060"));

    const auto& name = *form->name;
    EXPECT_EQ(name.superview(), &sv);
    EXPECT_DOUBLE_EQ(name.frame().origin.x, 105.46875);
    EXPECT_EQ(name.frame(), cg::Rect(90 * k, 10 + 10 * k, 207 * k, 24 * k));
    EXPECT_EQ(name.keyboardType(), ui::KeyboardType::ASCIICapable);
    EXPECT_EQ(name.placeholder(), "请输入姓名");
    EXPECT_EQ(name.font()->pointSize(), 17);  // floor(15 * 375 / 320)
    EXPECT_EQ(name.textColor(), qorinColor::hexColor("#adafb2"));
    EXPECT_EQ(name.borderStyle(), ui::TextBorderStyle::None);
    EXPECT_EQ(name.autocapitalizationType(), ui::TextAutocapitalizationType::None);
    EXPECT_EQ(name.contentHorizontalAlignment(), ui::ControlContentHorizontalAlignment::Left);

    // Lines at the top and bottom of both rows; always 0.5 high, whatever was passed.
    const auto rowLines = lines(sv);
    // Two titled rows give four lines in the order top, bottom, top, bottom. The first row ends at
    // 10 + 51.5625 = 61.5625, below the second row's top at 54, so the rows overlap at this width.
    // The icon row adds none here, because its line is inside its own view.
    ASSERT_EQ(rowLines.size(), 4u);
    EXPECT_EQ(rowLines[0], cg::Rect(0, 10, 375, 0.5));
    EXPECT_DOUBLE_EQ(rowLines[1].origin.y, 10 + 44 * k);
    EXPECT_EQ(rowLines[2], cg::Rect(0, 54, 375, 0.5));

    // Only the second row has a description, below its bottom line.
    auto desc = std::dynamic_pointer_cast<ui::Label>(ui::testing::findViewWithText("请填写11位手机号码", &sv));
    ASSERT_TRUE(desc);
    // The description starts 10 * k below the bottom line of its row: 54 + 51.5625 + 11.71875 =
    // 117.28125.
    EXPECT_EQ(desc->frame(), cg::Rect(90 * k, 54 + 44 * k + 10 * k, 215 * k, 15 * k));
    EXPECT_EQ(desc->textColor(), qorinColor::hexColor("#f35050"));
    EXPECT_EQ(desc->font()->pointSize(), 12);  // floor(11 * 375 / 320)
    int labels = 0;
    // Labels without text are left out of the count, so a row may keep an empty description label
    // without failing the test.
    for (const auto& l : subviewsOf<ui::Label>(sv)) labels += l->text().empty() ? 0 : 1;
    EXPECT_EQ(labels, 3);  // two titles, one description

    // The fields in creation order.
    ASSERT_EQ(form->aryTextField().size(), 3u);
    EXPECT_EQ(form->aryTextField()[0], form->name);
    EXPECT_EQ(form->aryTextField()[1], form->mobile);
    EXPECT_EQ(form->aryTextField()[2], form->icon);
}

// The icon row has a view of its own in the scroll view, while the parts of the titled rows lie in
// the scroll view directly. The frames of its picture, field and line are therefore relative to
// the row and do not contain the 130.
TEST_F(FormScreen, IconRowKeepsItsPartsInsideTheRow) {
    auto form = showForm();
    const double k = 375.0 / 320;
    auto* row = form->icon->superview();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->superview(), form->scrollView().get());
    EXPECT_EQ(row->frame(), cg::Rect(0, 130, 375, 44 * k));
    EXPECT_EQ(row->backgroundColor(), ui::Color::clearColor());
    // The order is picture, field, line, and the checks below use these positions.
    ASSERT_EQ(row->subviews().size(), 3u);
    EXPECT_EQ(row->subviews()[0]->frame(), cg::Rect(25 * k, 10 * k, 24 * k, 23.5 * k));
    EXPECT_TRUE(row->subviews()[0]->isKindOf<ui::ImageView>());
    EXPECT_EQ(form->icon->frame(), cg::Rect(70 * k, 11 * k, 229 * k, 24 * k));
    EXPECT_EQ(form->icon->keyboardType(), ui::KeyboardType::Default);
    EXPECT_EQ(form->icon->textColor(), qorinColor::hexColor("#454545"));
    EXPECT_EQ(form->icon->font()->pointSize(), 19);  // floor(17 * 375 / 320)
    // 42.5 * k = 49.8046875, rounded down.
    EXPECT_EQ(row->subviews()[2]->frame(), cg::Rect(28.5 * k, 49, 270 * k, k));
    EXPECT_EQ(row->subviews()[2]->backgroundColor(), ui::Color::colorWithWhite(0.5, 0.5));
}

// The row width is passed in points and is not scaled, but the field's left edge is. The field
// gets what is left of the row: 200 - 90 * k = 94.53125. This kind of row also uses smaller fonts
// than the full-width one.
TEST_F(FormScreen, RowOfAGivenWidth) {
    // Uses the plain form, which has no rows of its own, so the two lines found below belong to
    // the row added here.
    auto form = showForm<ZelFormViewController>();
    const double k = 375.0 / 320;
    auto field = form->addTextFieldTop(300, 200, "卡号", "请输入", "");
    const auto& sv = *form->scrollView();
    EXPECT_EQ(field->frame(), cg::Rect(90 * k, 300 + 10 * k, 200 - 90 * k, 24 * k));
    EXPECT_EQ(field->font()->pointSize(), 15);  // floor(13 * 375 / 320)
    auto title = std::dynamic_pointer_cast<ui::Label>(ui::testing::findViewWithText("卡号", &sv));
    ASSERT_TRUE(title);
    EXPECT_EQ(title->frame(), cg::Rect(10 * k, 300 + 10 * k, 92 * k, 24 * k));
    EXPECT_EQ(title->font()->pointSize(), 17);  // floor(15 * 375 / 320)
    const auto rowLines = lines(sv);
    ASSERT_EQ(rowLines.size(), 2u);
    EXPECT_EQ(rowLines[0], cg::Rect(0, 300, 200, 0.5));
    EXPECT_EQ(rowLines[1].size.width, 200);
}

// Rows 44 points apart on the small screen meet on one line; on the tall
// screen a row is taller than 44, so rows 44 apart overlap.
TEST_F(FormScreen, RowsFortyFourApartShareALineOnlyWhereRowsAre44High) {
    struct Case {
        int w, h;
        bool shared;
    } cases[] = {{320, 480, true}, {320, 568, true}, {375, 667, false}};
    for (const auto& c : cases) {
        setScreen(c.w, c.h);
        auto form = ZelFormViewController::create();
        // Called for its effect: it loads the view, and with it the scroll view that the rows are
        // added to. These forms are not put in a window.
        form->view();
        form->addTextFieldTop(0, "甲", "", "");
        form->addTextFieldTop(44, "乙", "", "");
        const auto l = lines(*form->scrollView());
        ASSERT_EQ(l.size(), 4u);
        // Entry 1 is the bottom line of the first row and entry 2 the top line of the second. At
        // 320 points wide both are at 44. At 375 the first row ends at 51.5625, so they differ.
        EXPECT_EQ(l[1].origin.y == l[2].origin.y, c.shared) << c.w << "x" << c.h;
    }
}

TEST_F(FormScreen, ButtonUsesTheDefaultRectAndSendsItsAction) {
    auto form = showForm();
    EXPECT_EQ(form->button->frame(), RoundRectTitleButton::defaultRectAtTop(200));
    // The button is not scaled by k: the margins stay at 20 points, which leaves 375 - 40 = 335
    // for the width, and the height stays at 35.
    EXPECT_EQ(form->button->frame(), cg::Rect(20, 200, 335, 35));
    EXPECT_EQ(form->button->superview(), form->scrollView().get());
    EXPECT_EQ(form->button->titleForState(ui::ControlStateNormal), "提交");
    ui::testing::tap(*form->button);
    EXPECT_EQ(form->submits, 1);
}

// ---- the keyboard ----

TEST_F(FormScreen, ScrollViewShrinksByTheKeyboardAndGrowsBack) {
    auto form = showForm();
    const cg::Rect client = ZelExtend::clientRect(*form);
    // The tap makes the field first responder and brings up the keyboard. The new frame is checked
    // before the clock moves, so it must be set at once even if the change is shown as an
    // animation.
    ui::testing::tap(*form->name);
    ASSERT_TRUE(form->name->isFirstResponder());
    EXPECT_EQ(form->scrollView()->frame(), cg::Rect(0, 0, 375, client.size.height - ui::Keyboard::kHeight));
    advance(0.5);

    // The scroll view gets its full height back after the keyboard has left, so the frame is
    // compared after half a second.
    form->hideKeyboard();
    EXPECT_FALSE(form->name->isFirstResponder());
    advance(0.5);
    EXPECT_EQ(form->scrollView()->frame(), client);
}

// The end frame decides: a keyboard that grows while up (a second will-show
// whose begin frame is the old, shorter one) shortens the list by its new height.
TEST_F(FormScreen, KeyboardLiftFollowsTheEndFrame) {
    auto form = showForm();
    const cg::Rect client = ZelExtend::clientRect(*form);
    // With a client height of 603, a keyboard of 216 leaves 387. The next notification leaves 343:
    // its 260 points replace the first 216 and are not added to them. The hide restores the whole
    // rectangle.
    postKeyboard(ui::kKeyboardWillShowNotification, {0, 667, 375, 216}, {0, 451, 375, 216});
    EXPECT_EQ(form->scrollView()->frame().size.height, client.size.height - 216);
    postKeyboard(ui::kKeyboardWillShowNotification, {0, 451, 375, 216}, {0, 407, 375, 260});
    EXPECT_EQ(form->scrollView()->frame().size.height, client.size.height - 260);
    postKeyboard(ui::kKeyboardWillHideNotification, {0, 407, 375, 260}, {0, 667, 375, 260});
    EXPECT_EQ(form->scrollView()->frame(), client);

    // Not watched once the form goes off screen, watched again when it returns.
    nav->pushViewController(ui::ViewController::create(), false);
    advance(0.1);
    // The same notification that shortened the list before must do nothing while another screen is
    // on top, and must work again after the pop.
    postKeyboard(ui::kKeyboardWillShowNotification, {0, 667, 375, 216}, {0, 451, 375, 216});
    EXPECT_EQ(form->scrollView()->frame(), client);
    nav->popViewControllerAnimated(false);
    advance(0.1);
    postKeyboard(ui::kKeyboardWillShowNotification, {0, 667, 375, 216}, {0, 451, 375, 216});
    EXPECT_EQ(form->scrollView()->frame().size.height, client.size.height - 216);
}

// hideKeyboard goes through the fields that the form created itself. It does nothing when none of
// them is being edited, and leaves other fields alone.
TEST_F(FormScreen, HideKeyboardResignsOnlyTheListedFirstResponder) {
    auto form = showForm();
    form->hideKeyboard();  // nobody is first responder: nothing happens
    EXPECT_FALSE(form->name->isFirstResponder());

    ui::testing::tap(*form->mobile);
    ASSERT_TRUE(form->mobile->isFirstResponder());
    // A swipe down the form ends editing.
    ui::testing::swipe(*form->scrollView(), ui::testing::SwipeDirection::Down, 150);
    EXPECT_FALSE(form->mobile->isFirstResponder());
    advance(2);  // the bounce settles

    // A field the form does not list keeps the keyboard.
    auto own = ui::TextField::createWithFrame({0, 300, 200, 30});
    // Added as a plain view, so it does not enter aryTextField even though it is a text field
    // inside the form.
    form->addSubView(own);
    ui::testing::tap(*own);
    ASSERT_TRUE(own->isFirstResponder());
    form->hideKeyboard();
    EXPECT_TRUE(own->isFirstResponder());
}

TEST_F(FormScreen, CompletionCodeReachesALiveDelegateOnly) {
    // The view of this form is not loaded; reporting completion does not need it.
    auto form = ZelFormViewController::create();
    form->completedWithCode(3);  // no delegate: nothing
    auto listener = std::make_shared<Listener>();
    form->setDelegate(listener);
    form->completedWithCode(0);
    form->completedWithCode(-7);
    // Codes are passed on unchanged, zero and negative ones included.
    EXPECT_EQ(listener->codes, (std::vector<std::int64_t>{0, -7}));
    // A delegate that does not answer, and one that is gone.
    auto silent = std::make_shared<ZelFormDelegate>();
    form->setDelegate(silent);
    form->completedWithCode(1);
    form->setDelegate(listener);
    // The form does not own its delegate. With the last owner gone the pointer reads as null, and
    // the call that follows reaches nobody.
    listener.reset();
    form->completedWithCode(2);
    EXPECT_FALSE(form->delegate());
}

TEST_F(FormScreen, RotatesToAllButUpsideDown) {
    auto form = ZelFormViewController::create();
    using O = ui::InterfaceOrientation;
    EXPECT_TRUE(form->shouldAutorotateToInterfaceOrientation(O::Portrait));
    EXPECT_TRUE(form->shouldAutorotateToInterfaceOrientation(O::LandscapeLeft));
    EXPECT_TRUE(form->shouldAutorotateToInterfaceOrientation(O::LandscapeRight));
    EXPECT_FALSE(form->shouldAutorotateToInterfaceOrientation(O::PortraitUpsideDown));
}

TEST_F(FormScreen, DoneButtonRisesOverTheKeyboardOnce) {
    setScreen(320, 568);
    // The fixture's window was made for 375 x 667, so a new one is made for the smaller screen.
    window = ui::Window::create();
    window->makeKeyAndVisible();
    auto form = showForm();
    // Carries only the duration and no frames, and is handed straight to the form's methods
    // instead of being posted.
    ns::Notification n{ui::kKeyboardWillShowNotification, nullptr,
                       ns::Value::dictionary({{ui::kKeyboardAnimationDurationUserInfoKey, 0.25}})};
    // No keyboard window yet: the button is made but not shown.
    if (!ui::Keyboard::shared()->window()) {
        form->keywordboardShow(n);
        ASSERT_TRUE(form->doneInKeyboardButton());
        EXPECT_FALSE(form->doneInKeyboardButton()->superview());
    }
    // Brings up a real keyboard, so the next call finds a keyboard window and can show the button.
    ui::testing::tap(*form->name);
    advance(0.5);
    form->keywordboardShow(n);
    auto button = form->doneInKeyboardButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->superview(), form->view().get());
    EXPECT_EQ(button->titleForState(ui::ControlStateNormal), "完成");
    EXPECT_EQ(button->frame().size, cg::Size(106, 53));
    advance(0.5);
    // The button is checked after its rise. Its lower edge is then at 235 + 53 = 288 in the form's
    // view.
    EXPECT_EQ(button->frame().origin, cg::Point(0, 235));

    form->keywordboardShow(n);  // already shown: the same button stays where it is
    EXPECT_EQ(form->doneInKeyboardButton(), button);
    EXPECT_EQ(button->frame().origin, cg::Point(0, 235));

    ui::testing::tap(*button);  // ends editing
    EXPECT_FALSE(form->name->isFirstResponder());
    // The hide method is called directly too; afterwards the button must be out of the view tree.
    form->keywordboardHide(n);
    EXPECT_FALSE(button->superview());
}

// Each level is indented by two spaces. Printing down from level 1 puts the root at two spaces and
// its child at four, while printing up from level 0 starts with the child and puts its parent at
// two. Coordinates are shown without their fraction, so 480.4 becomes 480 and 10.5 becomes 10.
TEST_F(FormScreen, HierarchyText) {
    auto root = ui::View::createWithFrame({0, 0, 320, 480.4});
    auto child = ui::Label::createWithFrame({10.5, 20, 100, 30});
    root->addSubview(child);
    const std::string down = ZelFormViewController::printHierachy(*root, 1);
    // The address that ends each entry changes from run to run, so the comparison stops at "0x". A
    // result of 0 from find means that the text starts with this entry.
    EXPECT_EQ(down.find("  UIView [0, 0, 320, 480] 0x"), 0u) << down;
    EXPECT_NE(down.find("\n    UILabel [10, 20, 100, 30] 0x"), std::string::npos) << down;
    const std::string up = ZelFormViewController::printSuperHierachy(*child, 0);
    EXPECT_EQ(up.find("UILabel"), 0u) << up;
    EXPECT_NE(up.find("\n  UIView [0, 0, 320, 480]"), std::string::npos) << up;
    EXPECT_EQ(ZelFormViewController::rectForView(*child), "[10, 20, 100, 30]");
}

// A picture for people: the sample form at 375 x 667.
TEST_F(FormScreen, Screenshot) {
    auto form = showForm();
    form->setTitle("修改资料");
    nav->navigationBar()->setBarTintColor(qorinColor::hexColor("#53ab3a"));
    form->name->setText("张三");
    advance(0.5);
    // Checks that the picture could be drawn and written. Its contents are not compared with
    // anything.
    EXPECT_TRUE(ui::testing::renderToPNG(*window, app_testing::ScreenHelpers::shotPath("form")));
}

}  // namespace form_screen_test
