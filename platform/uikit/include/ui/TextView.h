#pragma once
// UITextView without scrolling: several lines of text wrapped at the view's
// width inside textContainerInset, editable or read-only. While it is the
// first responder it draws a caret and takes typed text through
// ui::TextInput (the return key types a line break, which the delegate may
// refuse like any other change).
//
// Positions and ranges are in UTF-16 units. Text that does not fit is cut at
// the bottom for now: when scroll views come, TextView derives from
// ScrollView (its drawing already goes through textRect(), the place a
// content offset will move).

#include <memory>
#include <optional>
#include <string>

#include "ns/String.h"
#include "ui/AttributedString.h"
#include "ui/Color.h"
#include "ui/EdgeInsets.h"
#include "ui/Font.h"
#include "ui/TextAttributes.h"
#include "ui/TextInput.h"
#include "ui/TextInputTraits.h"
#include "ui/View.h"

namespace ui {

class TextView;

// Posted with the view as object.
inline constexpr const char* kTextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* kTextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";
inline constexpr const char* kTextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";

// UITextViewDelegate: every operation is optional; nullopt is "not answered".
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual std::optional<bool> textViewShouldBeginEditing(TextView& textView) {
        (void)textView;
        return std::nullopt;
    }
    virtual void textViewDidBeginEditing(TextView& textView) { (void)textView; }
    virtual std::optional<bool> textViewShouldEndEditing(TextView& textView) {
        (void)textView;
        return std::nullopt;
    }
    virtual void textViewDidEndEditing(TextView& textView) { (void)textView; }
    // textView:shouldChangeTextInRange:replacementText: (range in UTF-16 units).
    virtual std::optional<bool> textViewShouldChangeTextInRange(TextView& textView, ns::Range range,
                                                                const std::string& replacement) {
        (void)textView;
        (void)range;
        (void)replacement;
        return std::nullopt;
    }
    virtual void textViewDidChange(TextView& textView) { (void)textView; }
    virtual void textViewDidChangeSelection(TextView& textView) { (void)textView; }
};

class TextView : public View, public TextInput {
    ZEL_VIEW(TextView, View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    ~TextView() override;

    const std::string& text() const { return text_; }
    // Puts the caret at the end.
    virtual void setText(std::string text);
    AttributedString attributedText() const;
    virtual void setAttributedText(std::optional<AttributedString> text);
    // System 12 by default (nullptr restores it).
    const FontPtr& font() const { return font_; }
    virtual void setFont(FontPtr font);
    const Color& textColor() const { return textColor_; }
    virtual void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    virtual void setTextAlignment(TextAlignment alignment);
    // Room between the bounds and the text: (8, 0, 8, 0) by default, plus
    // 5 points of line padding on the left and right.
    const EdgeInsets& textContainerInset() const { return inset_; }
    void setTextContainerInset(const EdgeInsets& inset);
    static constexpr double kLineFragmentPadding = 5;

    bool isEditable() const { return editable_; }
    // Turning it off ends editing.
    void setEditable(bool on);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool on) { selectable_ = on; }

    // Text input traits.
    TextInputTraits& textInputTraits() { return traits_; }
    const TextInputTraits& textInputTraits() const { return traits_; }
    KeyboardType keyboardType() const { return traits_.keyboardType; }
    void setKeyboardType(KeyboardType t) { traits_.keyboardType = t; }
    ReturnKeyType returnKeyType() const { return traits_.returnKeyType; }
    void setReturnKeyType(ReturnKeyType t) { traits_.returnKeyType = t; }
    TextAutocorrectionType autocorrectionType() const { return traits_.autocorrectionType; }
    void setAutocorrectionType(TextAutocorrectionType t) { traits_.autocorrectionType = t; }
    TextAutocapitalizationType autocapitalizationType() const { return traits_.autocapitalizationType; }
    void setAutocapitalizationType(TextAutocapitalizationType t) { traits_.autocapitalizationType = t; }

    const ViewPtr& inputView() const { return inputView_; }
    void setInputView(ViewPtr view) { inputView_ = std::move(view); }
    const ViewPtr& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(ViewPtr view) { inputAccessoryView_ = std::move(view); }

    // Held weakly.
    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }

    bool isEditing() const { return editing_; }
    ns::Range selectedRange() const { return selection_; }
    virtual void setSelectedRange(ns::Range range);
    // Replaces the range as typing does; false when vetoed or not editing.
    bool replaceRange(ns::Range range, const std::string& text);

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool canResignFirstResponder() const override;
    bool resignFirstResponder() override;

    // TextInput.
    bool hasText() const override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void moveInsertionPoint(TextDirection direction) override;

    // The text's area: the bounds less the container inset and line padding.
    cg::Rect textRect() const;
    // The wrapped text's size plus the insets, within size's width.
    cg::Size sizeThatFits(cg::Size size) const override;
    void drawRect(const cg::Rect& rect) override;
    // A tap begins editing (an editable view) and puts the caret at its end;
    // a read-only view passes its touches on.
    void touchesBegan(const TouchSet& touches, const EventPtr& event) override;
    void touchesMoved(const TouchSet& touches, const EventPtr& event) override;
    void touchesEnded(const TouchSet& touches, const EventPtr& event) override;
    std::string visibleText() const override { return text_; }

private:
    AttributedString styled() const;
    void textChanged();
    void postNotification(const char* name);
    void endEditingState();
    // The caret's rectangle in the view's coordinates.
    cg::Rect caretRect() const;

    std::string text_;
    std::optional<AttributedString> attributed_;
    FontPtr font_;
    Color textColor_ = Color::blackColor();
    TextAlignment alignment_ = TextAlignment::Natural;
    EdgeInsets inset_{8, 0, 8, 0};
    bool editable_ = true;
    bool selectable_ = true;
    TextInputTraits traits_;
    ViewPtr inputView_, inputAccessoryView_;
    std::weak_ptr<TextViewDelegate> delegate_;
    ns::Range selection_{0, 0};
    bool editing_ = false;
};

using TextViewPtr = std::shared_ptr<TextView>;

}  // namespace ui
