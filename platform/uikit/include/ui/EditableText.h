#pragma once
// What the text field and the text view share of editing: the text and its
// selection (in UTF-16 units, never splitting a character), the editing
// state, the keyboard's traits and views, the first-responder steps that
// begin and end editing, and the key input that edits the selection. Each
// view answers for its delegate and announces every step through the hooks.
//
// Built for the two classes the editing views derive from, View and Control.

#include <memory>
#include <string>

#include "ns/String.h"
#include "ui/Control.h"
#include "ui/TextInput.h"
#include "ui/TextInputTraits.h"
#include "ui/View.h"

namespace ui {

template <class ViewBase>
class EditableText : public ViewBase, public TextInput {
public:
    bool isEditing() const { return editing_; }
    // The caret is an empty range.
    ns::Range selectedRange() const { return selection_; }
    // Clamped to the text, widened so that it never splits a surrogate pair.
    virtual void setSelectedRange(ns::Range range);
    // Replaces the range as typing does (the delegate is asked; the change
    // is announced); false when vetoed or not editing.
    bool replaceRange(ns::Range range, const std::string& text);

    // Text input traits.
    TextInputTraits& textInputTraits() { return traits_; }
    const TextInputTraits& textInputTraits() const { return traits_; }
    KeyboardType keyboardType() const { return traits_.keyboardType; }
    void setKeyboardType(KeyboardType t) { traits_.keyboardType = t; }
    ReturnKeyType returnKeyType() const { return traits_.returnKeyType; }
    void setReturnKeyType(ReturnKeyType t) { traits_.returnKeyType = t; }
    TextAutocapitalizationType autocapitalizationType() const { return traits_.autocapitalizationType; }
    void setAutocapitalizationType(TextAutocapitalizationType t) { traits_.autocapitalizationType = t; }
    TextAutocorrectionType autocorrectionType() const { return traits_.autocorrectionType; }
    void setAutocorrectionType(TextAutocorrectionType t) { traits_.autocorrectionType = t; }

    // Kept for the keyboard, which shows them instead of its keys / above them.
    const ViewPtr& inputView() const { return inputView_; }
    void setInputView(ViewPtr view) { inputView_ = std::move(view); }
    const ViewPtr& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(ViewPtr view) { inputAccessoryView_ = std::move(view); }

    // Responder. Becoming the first responder in a window begins editing
    // (unless the delegate refuses) with the caret at the end; resigning
    // ends it. A refused end keeps the first responder; when a forced end
    // takes it away even so, the editing state follows.
    bool becomeFirstResponder() override;
    bool canResignFirstResponder() const override { return true; }
    bool resignFirstResponder() override;

    // TextInput, while editing: typing replaces the selection; deleting takes
    // the selection or the character before the caret; the arrows move the
    // caret by a character (left, right) or to the start (up) or end (down).
    bool hasText() const override { return !text_.empty(); }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void moveInsertionPoint(TextDirection direction) override;

protected:
    // The delegate's answers; false only when it refuses.
    virtual bool shouldBeginEditing() = 0;
    virtual bool shouldEndEditing() = 0;
    virtual bool shouldChangeText(ns::Range range, const std::string& replacement) = 0;
    // Editing has begun, before the caret goes to the end.
    virtual void willBeginEditing() {}
    // Each step done: the view tells its delegate and the others.
    virtual void didBeginEditing() = 0;
    virtual void didEndEditing() = 0;
    virtual void textChanged() = 0;

    // Posted with the view as object.
    void postNotification(const char* name);
    void endEditingState();

    std::string text_;
    ns::Range selection_{0, 0};
    bool editing_ = false;
    TextInputTraits traits_;
    ViewPtr inputView_, inputAccessoryView_;
};

extern template class EditableText<View>;
extern template class EditableText<Control>;

}  // namespace ui
