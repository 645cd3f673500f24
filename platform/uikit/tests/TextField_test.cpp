/*
 * Types, deletes, clears and ends editing in text fields and a text view, and checks the text
 * together with who was asked or told. Simulated keys go to the first responder, which consults
 * its delegate before a change and announces it afterwards by control event or notification. The
 * delegates log the calls they get, and the fixture counts the field's notifications, so a test
 * can compare both the order and the number of calls. Ranges are in UTF-16 units, while deletion
 * and the dots of secure entry go by whole characters.
 */
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "ns/NotificationCenter.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

namespace controls_test_text {

using controls_test::WindowFixture;

struct Delegate : ui::TextFieldDelegate {
    std::vector<std::string> log;
    std::vector<std::pair<ns::Range, std::string>> changes;
    std::string refused;  // a replacement refused
    // Unset means no opinion, and the field then goes ahead; false refuses. Tests use reset() to
    // return to that state.
    std::optional<bool> shouldBegin, shouldEnd, shouldClear, shouldReturn;

    std::optional<bool> textFieldShouldBeginEditing(ui::TextField&) override {
        log.push_back("shouldBegin");
        return shouldBegin;
    }
    void textFieldDidBeginEditing(ui::TextField&) override { log.push_back("didBegin"); }
    std::optional<bool> textFieldShouldEndEditing(ui::TextField&) override {
        log.push_back("shouldEnd");
        return shouldEnd;
    }
    void textFieldDidEndEditing(ui::TextField&) override { log.push_back("didEnd"); }
    std::optional<bool> textFieldShouldChangeCharactersInRange(ui::TextField&, ns::Range range,
                                                               const std::string& s) override {
        // Recorded before the decision, so changes also holds the replacements that were refused.
        changes.emplace_back(range, s);
        // An empty refused turns the refusal off; without this check each deletion, whose
        // replacement is empty, would be refused.
        if (!refused.empty() && s == refused) return false;
        return std::nullopt;
    }
    std::optional<bool> textFieldShouldClear(ui::TextField&) override {
        log.push_back("shouldClear");
        return shouldClear;
    }
    std::optional<bool> textFieldShouldReturn(ui::TextField&) override {
        log.push_back("shouldReturn");
        return shouldReturn;
    }
};

struct TextFieldTest : WindowFixture {
    ui::TextFieldPtr field;
    std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
    std::map<std::string, int> posted;
    std::vector<ns::NotificationCenter::ObserverToken> tokens;

    void SetUp() override {
        // The base goes first, since add() needs the window it sets up.
        WindowFixture::SetUp();
        field = add(ui::TextField::createWithFrame({20, 100, 280, 31}));
        field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
        field->setPlaceholder("请输入航班号");
        field->setDelegate(delegate);
        auto center = ns::NotificationCenter::defaultCenter();
        for (const char* name : {ui::kTextFieldTextDidBeginEditingNotification, ui::kTextFieldTextDidChangeNotification,
                                 ui::kTextFieldTextDidEndEditingNotification})
            tokens.push_back(
                center->addObserverForName(name, field, [this](const ns::Notification& n) { ++posted[n.name]; }));
    }
    void TearDown() override {
        // The observers capture this, so they must be gone before the fixture is destroyed.
        for (auto t : tokens) ns::NotificationCenter::defaultCenter()->removeObserver(t);
    }
    // A notification that was not posted has no entry, and the lookup creates it as 0.
    int count(const char* name) { return posted[name]; }
};

TEST_F(TextFieldTest, TypingAsksTheDelegateAndAnnouncesEachChange) {
    int editingChanged = 0;
    field->addTarget([&] { ++editingChanged; }, ui::ControlEventEditingChanged);
    EXPECT_FALSE(ui::testing::typeText("x"));  // nobody edits yet

    ui::testing::tap(*field);
    ASSERT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(field->isEditing());
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"shouldBegin", "didBegin"}));
    EXPECT_EQ(count(ui::kTextFieldTextDidBeginEditingNotification), 1);

    delegate->refused = "x";
    ASSERT_TRUE(ui::testing::typeText("航x班"));
    EXPECT_EQ(field->text(), "航班");
    using Change = std::pair<ns::Range, std::string>;
    // The refused x leaves the caret at 1, so the next character is also offered at {1, 0}. Three
    // changes are asked for and two are made, which is why the counts below are 2.
    EXPECT_EQ(delegate->changes, (std::vector<Change>{{{0, 0}, "航"}, {{1, 0}, "x"}, {{1, 0}, "班"}}));
    EXPECT_EQ(count(ui::kTextFieldTextDidChangeNotification), 2);
    EXPECT_EQ(editingChanged, 2);

    // Insertion at the caret, deletion of whole characters (a surrogate pair is one).
    field->setSelectedRange({1, 0});
    ui::testing::typeText("😀");
    EXPECT_EQ(field->text(), "航😀班");
    // The emoji takes two UTF-16 units, so the caret goes from 1 to 3, and the backspace removes
    // {1, 2}.
    EXPECT_EQ(field->selectedRange(), ns::Range(3, 0));
    ui::testing::pressBackspace();
    EXPECT_EQ(field->text(), "航班");
    EXPECT_EQ(delegate->changes.back(), (Change{{1, 2}, ""}));
    field->setSelectedRange({0, 2});
    ui::testing::typeText("MU");
    EXPECT_EQ(field->text(), "MU");
    // Keys come one at a time: the first replaces the selection.
    ASSERT_GE(delegate->changes.size(), 2u);
    EXPECT_EQ(delegate->changes[delegate->changes.size() - 2], (Change{{0, 2}, "M"}));
    EXPECT_EQ(delegate->changes.back(), (Change{{1, 0}, "U"}));
    // The program's own change tells nobody.
    const int before = count(ui::kTextFieldTextDidChangeNotification);
    field->setText("CA1501");
    EXPECT_EQ(count(ui::kTextFieldTextDidChangeNotification), before);
    // Setting the text puts the caret at its end, after six units.
    EXPECT_EQ(field->selectedRange(), ns::Range(6, 0));
}

TEST_F(TextFieldTest, BackspaceDeletesOneWholeCharacter) {
    struct Case {
        const char* text;
        const char* left;
        std::size_t units;  // UTF-16 units removed
    };
    // Units count surrogate pairs as 2 and joiners or combining marks as 1. The family is 3 * 2 +
    // 2 = 8, the thumb with its skin tone 2 + 2 = 4, and the keycap 3 with nothing left over.
    const Case cases[] = {
        {"航班", "航", 1},
        {"a😀", "a", 2},                // a surrogate pair
        {"cafe\u0301", "caf", 2},      // e and its accent
        {"ok👍🏽", "ok", 4},       // a skin-tone modifier
        {"x👨\u200D👩\u200D👧", "x", 8},  // a joined family
        {"1\uFE0F\u20E3", "", 3},      // a keycap
    };
    ui::testing::tap(*field);
    for (const Case& c : cases) {
        // Also puts the caret at the end, where the backspace has to work.
        field->setText(c.text);
        delegate->changes.clear();
        ui::testing::pressBackspace();
        EXPECT_EQ(field->text(), c.left) << c.text;
        ASSERT_EQ(delegate->changes.size(), 1u) << c.text;
        EXPECT_EQ(delegate->changes[0].first.length, c.units) << c.text;
    }
    field->setText("");
    delegate->changes.clear();
    ui::testing::pressBackspace();
    // With nothing before the caret the delegate is not even asked.
    EXPECT_TRUE(delegate->changes.empty());
}

TEST_F(TextFieldTest, ReturnAsksShouldReturnAndEndsEditingWhenSomeoneListens) {
    ui::testing::tap(*field);
    delegate->log.clear();
    delegate->shouldReturn = false;
    int exits = 0;
    // A false answer stops everything after the question: the field keeps editing and no end
    // callbacks follow.
    ui::testing::pressReturn();
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"shouldReturn"}));
    EXPECT_TRUE(field->isFirstResponder());

    // Without a listener for did-end-on-exit the field keeps the keyboard.
    delegate->shouldReturn.reset();
    ui::testing::pressReturn();
    EXPECT_TRUE(field->isFirstResponder());

    field->addTarget([&] { ++exits; }, ui::ControlEventEditingDidEndOnExit);
    delegate->log.clear();
    ui::testing::pressReturn();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(field->isEditing());
    // The delegate is asked about the return first, and then again about ending, so shouldEnd
    // keeps its say here too.
    EXPECT_EQ(delegate->log, (std::vector<std::string>{"shouldReturn", "shouldEnd", "didEnd"}));
    EXPECT_EQ(count(ui::kTextFieldTextDidEndEditingNotification), 1);
    EXPECT_EQ(field->text(), "");
}

TEST_F(TextFieldTest, TheClearButtonAsksFirstAndEmptiesTheText) {
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    ui::testing::tap(*field);
    ui::testing::typeText("MU5101");
    // Brings the button's visibility and frame up to date with the typed text before they are
    // checked.
    field->layoutIfNeeded();
    const auto& clear = field->clearButton();
    ASSERT_FALSE(clear->isHidden());
    // The text stops short of the clear button.
    EXPECT_LE(field->textRectForBounds(field->bounds()).maxX(), clear->frame().minX());

    delegate->shouldClear = false;
    ui::testing::tap(*clear);
    EXPECT_EQ(field->text(), "MU5101");
    delegate->shouldClear.reset();
    const int before = count(ui::kTextFieldTextDidChangeNotification);
    ui::testing::tap(*clear);
    EXPECT_EQ(field->text(), "");
    // Clearing by the button counts as the user's change and is announced once, unlike setText.
    EXPECT_EQ(count(ui::kTextFieldTextDidChangeNotification), before + 1);
    field->layoutIfNeeded();
    EXPECT_TRUE(clear->isHidden());
    EXPECT_TRUE(field->isFirstResponder());
}

TEST_F(TextFieldTest, TheDelegateCanRefuseToBeginAndToEnd) {
    auto other = add(ui::TextField::createWithFrame({20, 200, 280, 31}));
    delegate->shouldBegin = false;
    ui::testing::tap(*field);
    EXPECT_FALSE(field->isFirstResponder());

    delegate->shouldBegin.reset();
    ui::testing::tap(*field);
    ASSERT_TRUE(field->isFirstResponder());
    // The refusal also holds back the other field, which cannot become first responder while this
    // one stays.
    delegate->shouldEnd = false;
    ui::testing::tap(*other);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_FALSE(other->isFirstResponder());

    // Forced: the field lets go all the same and says so.
    delegate->log.clear();
    // shouldEnd is still false here; the argument true overrides it, and didEnd is sent all the
    // same.
    window->endEditing(true);
    ui::testing::runLoopTurn();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(delegate->log.back(), "didEnd");
}

TEST_F(TextFieldTest, SecureEntryDrawsADotForEachCharacterAndNothingOfTheText) {
    auto secure = add(ui::TextField::createWithFrame({20, 200, 200, 31}));
    auto other = add(ui::TextField::createWithFrame({20, 250, 200, 31}));
    auto shorter = add(ui::TextField::createWithFrame({20, 300, 200, 31}));
    auto plain = add(ui::TextField::createWithFrame({20, 350, 200, 31}));
    for (auto& f : {secure, other, shorter}) f->setSecureTextEntry(true);
    // Four characters but five UTF-16 units, so counting units would give five dots.
    secure->setText("a😀密码");
    other->setText("wxyz");  // as many characters, other ones
    shorter->setText("abc");
    plain->setText("a😀密码");
    EXPECT_EQ(secure->displayedText(), "••••");
    EXPECT_EQ(secure->visibleText(), "••••");
    const auto s = ui::testing::renderImage(*secure);
    // Without this check two blank pictures would pass as equal in the next line.
    EXPECT_GT(controls_test::darkPixels(s), 0u);
    // Equal pictures for different texts of the same length show that nothing but the number of
    // characters gets drawn. The shorter field proves that the count does show, the plain one that
    // the dots replace the text.
    EXPECT_TRUE(controls_test::samePixels(s, ui::testing::renderImage(*other)));
    EXPECT_FALSE(controls_test::samePixels(s, ui::testing::renderImage(*shorter)));
    EXPECT_FALSE(controls_test::samePixels(s, ui::testing::renderImage(*plain)));
}

TEST_F(TextFieldTest, EditingShowsACaretAndThePlaceholderOnlyWhenEmpty) {
    field->setBorderStyle(ui::TextBorderStyle::None);
    const auto idle = ui::testing::renderImage(*field);
    ui::testing::tap(*field);
    const auto editing = ui::testing::renderImage(*field);
    EXPECT_FALSE(controls_test::samePixels(idle, editing));  // the caret
    field->resignFirstResponder();
    // Ending the editing must restore the first picture exactly, with no trace of the caret.
    EXPECT_TRUE(controls_test::samePixels(idle, ui::testing::renderImage(*field)));
    EXPECT_EQ(field->visibleText(), "请输入航班号");
}

// ---- Text view ----

struct ViewDelegate : ui::TextViewDelegate {
    std::vector<std::string> log;
    int changed = 0;
    std::optional<bool> textViewShouldChangeTextInRange(ui::TextView&, ns::Range, const std::string& s) override {
        // Logged before the refusal, so the return key appears in the log although it changes
        // nothing.
        log.push_back("should " + s);
        if (s == "\n") return false;  // the return key sends instead
        return std::nullopt;
    }
    void textViewDidChange(ui::TextView&) override { ++changed; }
    void textViewDidBeginEditing(ui::TextView&) override { log.push_back("didBegin"); }
    void textViewDidEndEditing(ui::TextView&) override { log.push_back("didEnd"); }
};

TEST_F(TextFieldTest, TextViewTakesTypingThroughItsDelegate) {
    auto view = add(ui::TextView::createWithFrame({10, 300, 300, 120}));
    auto d = std::make_shared<ViewDelegate>();
    view->setDelegate(d);
    int notes = 0;
    auto token = ns::NotificationCenter::defaultCenter()->addObserverForName(
        ui::kTextViewTextDidChangeNotification, view, [&](const ns::Notification&) { ++notes; });
    ui::testing::tap(*view);
    ASSERT_TRUE(view->isFirstResponder());
    ui::testing::typeText("值机");
    ui::testing::pressReturn();
    EXPECT_EQ(view->text(), "值机");
    EXPECT_EQ(d->log, (std::vector<std::string>{"didBegin", "should 值", "should 机", "should \n"}));
    // Two characters went in; the refused newline counts neither as a change nor as a
    // notification.
    EXPECT_EQ(d->changed, 2);
    EXPECT_EQ(notes, 2);
    ui::testing::pressBackspace();
    EXPECT_EQ(view->text(), "值");
    view->resignFirstResponder();
    EXPECT_EQ(d->log.back(), "didEnd");

    // Read-only: a tap does not begin editing.
    view->setEditable(false);
    ui::testing::tap(*view);
    EXPECT_FALSE(view->isFirstResponder());
    // The observer captures the local notes by reference, so it must be removed before the test
    // returns.
    ns::NotificationCenter::defaultCenter()->removeObserver(token);
}

}  // namespace controls_test_text
