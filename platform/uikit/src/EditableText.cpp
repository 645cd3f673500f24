/*
 * Implements the editing state of a text view on top of either View or Control. Gaining first
 * responder opens editing and losing it closes editing, with the should-, will- and did- hooks
 * called around each step. Insertion and deletion both go through replaceRange, which changes
 * text_ and selection_ together and does nothing outside editing. Text is stored as a std::string,
 * while ranges count UTF-16 units.
 */
#include "ui/EditableText.h"

#include "TextEditing.h"
#include "ns/Dispatch.h"
#include "ns/NotificationCenter.h"

namespace ui {

template <class ViewBase>
void EditableText<ViewBase>::postNotification(const char* name) {
    ns::NotificationCenter::defaultCenter()->postNotificationName(name, this->template self<ns::Object>());
}

template <class ViewBase>
void EditableText<ViewBase>::setSelectedRange(ns::Range range) {
    // The range is clamped against the UTF-16 form of the text, because its units are not bytes of
    // text_.
    selection_ = text_editing::clampRange(ns::toUTF16(text_), range);
    this->setNeedsDisplay();
}

template <class ViewBase>
bool EditableText<ViewBase>::becomeFirstResponder() {
    if (this->isFirstResponder()) return true;
    if (!this->canBecomeFirstResponder() || !this->window()) return false;
    // The delegate may let go of the view.
    auto keep = this->template self<ns::Object>();
    if (!shouldBeginEditing()) return false;
    if (!ViewBase::becomeFirstResponder()) return false;
    // Set before the hooks run, so that they can already change the text through replaceRange,
    // which refuses while editing_ is false.
    editing_ = true;
    willBeginEditing();
    // An empty selection after the last character puts the insertion point at the end.
    selection_ = {ns::utf16Length(text_), 0};
    didBeginEditing();
    return true;
}

template <class ViewBase>
bool EditableText<ViewBase>::resignFirstResponder() {
    if (!editing_) return ViewBase::resignFirstResponder();
    auto keep = this->template self<EditableText>();
    if (!shouldEndEditing()) {
        // endEditing(force) takes the first responder away even so; the
        // editing state follows once it has.
        std::weak_ptr<EditableText> weak = keep;
        // The block holds a weak pointer, so a pending check does not keep the view alive. It runs
        // after the current call has returned, when isFirstResponder() tells whether the refusal
        // held.
        ns::dispatchAsync(ns::mainQueue(), [weak] {
            if (auto v = weak.lock())
                if (v->editing_ && !v->isFirstResponder()) v->endEditingState();
        });
        return false;
    }
    ViewBase::resignFirstResponder();
    endEditingState();
    return true;
}

template <class ViewBase>
void EditableText<ViewBase>::endEditingState() {
    // Makes a second call harmless, so didEndEditing runs once per editing session.
    if (!editing_) return;
    editing_ = false;
    didEndEditing();
}

template <class ViewBase>
bool EditableText<ViewBase>::replaceRange(ns::Range range, const std::string& text) {
    if (!editing_) return false;
    auto keep = this->template self<ns::Object>();
    // Clamped before the hook is asked, so shouldChangeText judges the same range that is then
    // replaced.
    const ns::Range r = text_editing::clampRange(ns::toUTF16(text_), range);
    if (!shouldChangeText(r, text)) return false;
    text_ = text_editing::replaceRange(text_, r, text);
    // The insertion point lands after the new text: replacing {1, 3} of "hello" with "a" gives
    // "hao" and the selection {2, 0}.
    selection_ = {r.location + ns::utf16Length(text), 0};
    textChanged();
    return true;
}

template <class ViewBase>
void EditableText<ViewBase>::insertText(const std::string& text) {
    if (!editing_) return;
    replaceRange(selection_, text);
}

template <class ViewBase>
void EditableText<ViewBase>::deleteBackward() {
    if (!editing_) return;
    ns::Range r = selection_;
    if (r.length == 0) {
        if (r.location == 0) return;
        // With no selection, the range runs from the previous boundary to the insertion point. At
        // location 5 with a boundary at 3, that is {3, 2}, so both units of a surrogate pair can
        // go together.
        const std::size_t start = text_editing::previousBoundary(ns::toUTF16(text_), r.location);
        r = {start, r.location - start};
    }
    replaceRange(r, {});
}

template <class ViewBase>
void EditableText<ViewBase>::moveInsertionPoint(TextDirection direction) {
    if (!editing_) return;
    const std::u16string u = ns::toUTF16(text_);
    std::size_t at = selection_.location;
    switch (direction) {
        case TextDirection::Left:
            // A selection collapses to its near edge instead of moving past it: from {2, 3}, Left
            // goes to 2 and Right to 5.
            at = selection_.length ? selection_.location : text_editing::previousBoundary(u, at);
            break;
        case TextDirection::Right:
            at = selection_.length ? selection_.end() : text_editing::nextBoundary(u, at);
            break;
        case TextDirection::Up:
            at = 0;
            break;
        case TextDirection::Down:
            at = u.size();
            break;
    }
    setSelectedRange({at, 0});
}

// The member templates are defined in this source file, so the two supported bases are
// instantiated here for other files to link against.
template class EditableText<View>;
template class EditableText<Control>;

}  // namespace ui
