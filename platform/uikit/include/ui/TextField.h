#pragma once
// UITextField: one line of editable text with a placeholder, a border, side
// views and a clear button. A tap makes it the first responder; while it is,
// it edits: it draws a caret (or the selection), takes typed text through
// ui::TextInput and tells its delegate, its editing control events and the
// notification centre about every step.
//
// Positions and ranges are in UTF-16 units, as Foundation counts. Changes
// made by the program (setText) tell nobody; typed changes ask the
// delegate's textFieldShouldChangeCharactersInRange first and post
// kTextFieldTextDidChangeNotification after.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ns/String.h"
#include "ui/AttributedString.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Control.h"
#include "ui/EditableText.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/TextAttributes.h"

namespace ui {

class TextField;

// Posted with the field as object.
inline constexpr const char* kTextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* kTextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* kTextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

// UITextBorderStyle and UITextFieldViewMode, UIKit's values.
enum class TextBorderStyle : std::uint8_t { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
enum class TextFieldViewMode : std::uint8_t { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };

// UITextFieldDelegate: every operation is optional; nullopt is "not answered"
// (the field then goes ahead, as UIKit does without the operation).
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual std::optional<bool> textFieldShouldBeginEditing(TextField& textField) {
        (void)textField;
        return std::nullopt;
    }
    virtual void textFieldDidBeginEditing(TextField& textField) { (void)textField; }
    virtual std::optional<bool> textFieldShouldEndEditing(TextField& textField) {
        (void)textField;
        return std::nullopt;
    }
    virtual void textFieldDidEndEditing(TextField& textField) { (void)textField; }
    // textField:shouldChangeCharactersInRange:replacementString: (range in UTF-16 units).
    virtual std::optional<bool> textFieldShouldChangeCharactersInRange(TextField& textField, ns::Range range,
                                                                       const std::string& replacement) {
        (void)textField;
        (void)range;
        (void)replacement;
        return std::nullopt;
    }
    virtual std::optional<bool> textFieldShouldClear(TextField& textField) {
        (void)textField;
        return std::nullopt;
    }
    virtual std::optional<bool> textFieldShouldReturn(TextField& textField) {
        (void)textField;
        return std::nullopt;
    }
};

class TextField : public EditableText<Control> {
    ZEL_VIEW(TextField, Control)
public:
    void initWithFrame(const cg::Rect& frame) override;
    ~TextField() override;

    // Text.
    const std::string& text() const { return text_; }
    // Puts the caret at the end.
    virtual void setText(std::string text);
    // The text with the field's font and colour, or what was set.
    AttributedString attributedText() const;
    virtual void setAttributedText(std::optional<AttributedString> text);
    const std::string& placeholder() const { return placeholder_; }
    virtual void setPlaceholder(std::string placeholder);
    // The placeholder in the placeholder grey, or what was set.
    AttributedString attributedPlaceholder() const;
    virtual void setAttributedPlaceholder(std::optional<AttributedString> placeholder);

    // Look. The font is system 17 by default (nullptr restores it).
    const FontPtr& font() const { return font_; }
    virtual void setFont(FontPtr font);
    const Color& textColor() const { return textColor_; }
    virtual void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    virtual void setTextAlignment(TextAlignment alignment);
    TextBorderStyle borderStyle() const { return borderStyle_; }
    virtual void setBorderStyle(TextBorderStyle style);
    // Drawn instead of the border (borderStyle None or Line only, as UIKit).
    const ImagePtr& background() const { return background_; }
    virtual void setBackground(ImagePtr image);
    const ImagePtr& disabledBackground() const { return disabledBackground_; }
    virtual void setDisabledBackground(ImagePtr image);

    // Text input traits beyond the shared ones.
    KeyboardAppearance keyboardAppearance() const { return traits_.keyboardAppearance; }
    void setKeyboardAppearance(KeyboardAppearance a) { traits_.keyboardAppearance = a; }
    TextSpellCheckingType spellCheckingType() const { return traits_.spellCheckingType; }
    void setSpellCheckingType(TextSpellCheckingType t) { traits_.spellCheckingType = t; }
    bool enablesReturnKeyAutomatically() const { return traits_.enablesReturnKeyAutomatically; }
    void setEnablesReturnKeyAutomatically(bool on) { traits_.enablesReturnKeyAutomatically = on; }
    // Draws a bullet for each character.
    bool isSecureTextEntry() const { return traits_.secureTextEntry; }
    virtual void setSecureTextEntry(bool on);

    // Side views and the clear button.
    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    virtual void setClearButtonMode(TextFieldViewMode mode);
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool on) { clearsOnBeginEditing_ = on; }
    const ViewPtr& leftView() const { return leftView_; }
    virtual void setLeftView(ViewPtr view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    virtual void setLeftViewMode(TextFieldViewMode mode);
    const ViewPtr& rightView() const { return rightView_; }
    virtual void setRightView(ViewPtr view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    virtual void setRightViewMode(TextFieldViewMode mode);
    // The clear button (shown by clearButtonMode); for tests and layout.
    const ButtonPtr& clearButton() const { return clearButton_; }

    // Held weakly.
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }

    // The clear button's work: asks textFieldShouldClear, empties the text.
    void clearText();

    // While enabled.
    bool canBecomeFirstResponder() const override;

    // One line: line breaks in typed text become spaces (a lone one is the
    // return key).
    void insertText(const std::string& text) override;
    // Asks textFieldShouldReturn; then sends editing-did-end-on-exit and,
    // when someone listens for it, ends editing.
    void returnKeyPressed() override;

    // Overridable geometry, in the field's coordinates.
    virtual cg::Rect borderRectForBounds(const cg::Rect& bounds) const;
    virtual cg::Rect textRectForBounds(const cg::Rect& bounds) const;
    virtual cg::Rect placeholderRectForBounds(const cg::Rect& bounds) const;
    virtual cg::Rect editingRectForBounds(const cg::Rect& bounds) const;
    virtual cg::Rect clearButtonRectForBounds(const cg::Rect& bounds) const;
    virtual cg::Rect leftViewRectForBounds(const cg::Rect& bounds) const;
    virtual cg::Rect rightViewRectForBounds(const cg::Rect& bounds) const;
    // Draw the text (the bullets when secure, the caret while editing) and
    // the placeholder, each in the rectangle given.
    virtual void drawTextInRect(const cg::Rect& rect);
    virtual void drawPlaceholderInRect(const cg::Rect& rect);
    void drawRect(const cg::Rect& rect) override;
    void layoutSubviews() override;
    // Height of one line of the font plus the border's room.
    cg::Size sizeThatFits(cg::Size size) const override;

    // A tap puts the caret at the touch, or begins editing.
    void touchesEnded(const TouchSet& touches, const EventPtr& event) override;
    std::string visibleText() const override;

    // The text as drawn: bullets for a secure field.
    std::string displayedText() const;

protected:
    bool shouldBeginEditing() override;
    bool shouldEndEditing() override;
    bool shouldChangeText(ns::Range range, const std::string& replacement) override;
    // Clears the text when clearsOnBeginEditing says so.
    void willBeginEditing() override;
    void didBeginEditing() override;
    void didEndEditing() override;
    void textChanged() override;

private:
    AttributedString styled(const std::string& s, const Color& color) const;
    bool shows(TextFieldViewMode mode) const;
    // The caret's x in the text's own layout.
    double caretOffset(std::size_t index16) const;
    std::size_t indexAtOffset(double x) const;

    std::optional<AttributedString> attributed_;
    std::string placeholder_;
    std::optional<AttributedString> attributedPlaceholder_;
    FontPtr font_;
    Color textColor_ = Color::blackColor();
    TextAlignment alignment_ = TextAlignment::Natural;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    ImagePtr background_, disabledBackground_;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
    bool clearsOnBeginEditing_ = false;
    ViewPtr leftView_, rightView_;
    ButtonPtr clearButton_;
    std::weak_ptr<TextFieldDelegate> delegate_;
    double scrollOffset_ = 0;  // how far long text is moved left to show the caret
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace ui
