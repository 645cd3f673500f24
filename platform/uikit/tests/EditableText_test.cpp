// The editing the text field and the text view share: the same keys and
// delegate answers give the same text, caret and steps in both.
#include <gtest/gtest.h>

#include <functional>

#include "ControlsTestSupport.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

namespace editable_text_test {

using controls_test::WindowFixture;

// What either delegate was asked and told, and its answers.
struct Answers {
    std::vector<std::string> log;
    std::string refused;  // a replacement refused
    std::optional<bool> shouldEnd;
};

struct FieldDelegate : ui::TextFieldDelegate {
    Answers* a;
    explicit FieldDelegate(Answers* answers) : a(answers) {}
    void textFieldDidBeginEditing(ui::TextField&) override { a->log.push_back("didBegin"); }
    std::optional<bool> textFieldShouldEndEditing(ui::TextField&) override { return a->shouldEnd; }
    void textFieldDidEndEditing(ui::TextField&) override { a->log.push_back("didEnd"); }
    std::optional<bool> textFieldShouldChangeCharactersInRange(ui::TextField&, ns::Range r,
                                                               const std::string& s) override {
        a->log.push_back("change " + std::to_string(r.location) + "+" + std::to_string(r.length) + " " + s);
        return s == a->refused ? std::optional<bool>(false) : std::nullopt;
    }
};

struct ViewDelegate : ui::TextViewDelegate {
    Answers* a;
    explicit ViewDelegate(Answers* answers) : a(answers) {}
    void textViewDidBeginEditing(ui::TextView&) override { a->log.push_back("didBegin"); }
    std::optional<bool> textViewShouldEndEditing(ui::TextView&) override { return a->shouldEnd; }
    void textViewDidEndEditing(ui::TextView&) override { a->log.push_back("didEnd"); }
    std::optional<bool> textViewShouldChangeTextInRange(ui::TextView&, ns::Range r, const std::string& s) override {
        a->log.push_back("change " + std::to_string(r.location) + "+" + std::to_string(r.length) + " " + s);
        return s == a->refused ? std::optional<bool>(false) : std::nullopt;
    }
};

// One editor under test, reached the same way whichever it is.
struct Editor {
    ui::ViewPtr view;
    ui::TextInput* input;
    std::function<const std::string&()> text;
    std::function<ns::Range()> selection;
    std::function<void(ns::Range)> select;
    std::function<bool()> editing;
    std::shared_ptr<void> delegate;
};

struct EditableTextTest : WindowFixture {
    Answers answers;

    template <class Delegate, class View>
    Editor editor(std::shared_ptr<View> v) {
        auto d = std::make_shared<Delegate>(&answers);
        v->setDelegate(d);
        return {v,
                v.get(),
                [v]() -> const std::string& { return v->text(); },
                [v] { return v->selectedRange(); },
                [v](ns::Range r) { v->setSelectedRange(r); },
                [v] { return v->isEditing(); },
                d};
    }
    Editor field() { return editor<FieldDelegate>(add(ui::TextField::createWithFrame({20, 100, 280, 31}))); }
    Editor textView() { return editor<ViewDelegate>(add(ui::TextView::createWithFrame({20, 200, 280, 120}))); }
};

TEST_F(EditableTextTest, FieldAndViewEditAlike) {
    for (bool isField : {true, false}) {
        SCOPED_TRACE(isField ? "field" : "text view");
        answers = {};
        Editor e = isField ? field() : textView();
        // Keys before editing change nothing.
        e.input->insertText("x");
        e.input->deleteBackward();
        EXPECT_EQ(e.text(), "");

        ui::testing::tap(*e.view);
        ASSERT_TRUE(e.editing());
        answers.refused = "x";
        ui::testing::typeText("航😀x班");
        EXPECT_EQ(e.text(), "航😀班");
        EXPECT_EQ(e.selection(), ns::Range(4, 0));
        // The arrows step over whole characters; up and down go to the ends.
        e.input->moveInsertionPoint(ui::TextDirection::Left);
        EXPECT_EQ(e.selection(), ns::Range(3, 0));
        e.input->moveInsertionPoint(ui::TextDirection::Left);
        EXPECT_EQ(e.selection(), ns::Range(1, 0));
        e.input->moveInsertionPoint(ui::TextDirection::Up);
        EXPECT_EQ(e.selection(), ns::Range(0, 0));
        e.input->moveInsertionPoint(ui::TextDirection::Down);
        EXPECT_EQ(e.selection(), ns::Range(4, 0));
        // A selection: an arrow collapses it to its end on that side.
        e.select({1, 2});
        e.input->moveInsertionPoint(ui::TextDirection::Right);
        EXPECT_EQ(e.selection(), ns::Range(3, 0));
        // A range that splits the pair is widened; backspace takes the selection.
        e.select({2, 1});
        EXPECT_EQ(e.selection(), ns::Range(1, 2));
        e.input->deleteBackward();
        EXPECT_EQ(e.text(), "航班");
        // At the start backspace asks nobody.
        e.select({0, 0});
        answers.log.clear();
        e.input->deleteBackward();
        EXPECT_TRUE(answers.log.empty());

        // A refused end keeps editing until the end is forced.
        answers.shouldEnd = false;
        EXPECT_FALSE(e.view->resignFirstResponder());
        EXPECT_TRUE(e.editing());
        window->endEditing(true);
        ui::testing::runLoopTurn();
        EXPECT_FALSE(e.editing());
        EXPECT_EQ(answers.log, (std::vector<std::string>{"didEnd"}));
        e.view->removeFromSuperview();
    }
}

}  // namespace editable_text_test
