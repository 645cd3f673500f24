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
#include "ui/EditableText.h"
#include "ui/Font.h"
#include "ui/TextAttributes.h"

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

class TextView : public EditableText<View> {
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

    // Held weakly.
    std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Also tells the delegate while editing.
    void setSelectedRange(ns::Range range) override;
    // While editable.
    bool canBecomeFirstResponder() const override;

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

protected:
    bool shouldBeginEditing() override;
    bool shouldEndEditing() override;
    bool shouldChangeText(ns::Range range, const std::string& replacement) override;
    void didBeginEditing() override;
    void didEndEditing() override;
    void textChanged() override;

private:
    AttributedString styled() const;
    // The caret's rectangle in the view's coordinates.
    cg::Rect caretRect() const;

    std::optional<AttributedString> attributed_;
    FontPtr font_;
    Color textColor_ = Color::blackColor();
    TextAlignment alignment_ = TextAlignment::Natural;
    EdgeInsets inset_{8, 0, 8, 0};
    bool editable_ = true;
    bool selectable_ = true;
    std::weak_ptr<TextViewDelegate> delegate_;
};

using TextViewPtr = std::shared_ptr<TextView>;

}  // namespace ui
