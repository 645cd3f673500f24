/*
 * Wraps a text view and a countdown label, and acts as the text view's delegate. The placeholder
 * is ordinary text in the text view, so showingPlaceholder_ is what separates it from a typed
 * message. Starting to edit clears it, ending with no text brings it back, and each change
 * recounts what is left. The return key ends editing first and posts the message after that.
 */
#include "app/widgets/JHStatusTextView.h"

#include "ns/String.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(JHStatusTextView)

void JHStatusTextView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setupView();
}

void JHStatusTextView::setupView() {
    layer()->setCornerRadius(5);
    showingPlaceholder_ = true;
    textView_ = ui::TextView::createWithFrame(bounds());
    textView_->setAutocorrectionType(ui::TextAutocorrectionType::No);
    textView_->setReturnKeyType(ui::ReturnKeyType::Go);
    textView_->layer()->setCornerRadius(5);
    textView_->setText(kPlaceholder);
    textView_->setTextColor(ui::Color::lightGrayColor());
    // Without the face the platform's default font stays.
    if (auto font = ui::Font::fontWithName(kFontName, 20)) textView_->setFont(font);
    textView_->setDelegate(std::static_pointer_cast<ui::TextViewDelegate>(self<JHStatusTextView>()));
    addSubview(textView_);

    characterCount_ = kLimit;
    const cg::Rect b = bounds();
    // Placed once from the bounds at creation and added after the text view, so the count stays
    // visible over the text.
    characterCountLabel_ = ui::Label::createWithFrame({b.width() - 120, b.height() - 18, 120, 18});
    characterCountLabel_->setTextAlignment(ui::TextAlignment::Right);
    if (auto font = ui::Font::fontWithName(kFontName, 14)) characterCountLabel_->setFont(font);
    characterCountLabel_->setBackgroundColor(ui::Color::clearColor());
    characterCountLabel_->setText(std::to_string(characterCount_));
    addSubview(characterCountLabel_);
}

void JHStatusTextView::textViewDidBeginEditing(ui::TextView& textView) {
    // Coming back to a message already typed must not erase it.
    if (!showingPlaceholder_) return;
    textView.setText("");
    textView.setTextColor(ui::Color::blackColor());
    showingPlaceholder_ = false;
}

void JHStatusTextView::textViewDidEndEditing(ui::TextView& textView) {
    if (!textView.text().empty() || showingPlaceholder_) return;
    textView.setText(kPlaceholder);
    textView.setTextColor(ui::Color::lightGrayColor());
    showingPlaceholder_ = true;
}

std::optional<bool> JHStatusTextView::textViewShouldChangeTextInRange(ui::TextView& textView, ns::Range,
                                                                      const std::string& replacement) {
    // Only a lone line break counts as the return key; pasted text that contains one among other
    // characters goes in unchanged.
    if (replacement != "\n") return true;
    // Resigning ends editing, and with empty text textViewDidEndEditing then puts the placeholder
    // back. The check below relies on that order to avoid posting an empty message or the
    // placeholder itself.
    textView.resignFirstResponder();
    if (!showingPlaceholder_)
        if (auto d = delegate()) d->statusTextViewPostedMessage(*this, textView.text());
    // Refuses the edit so that the line break does not end up in the text.
    return false;
}

void JHStatusTextView::textViewDidChange(ui::TextView& textView) {
    // Counts UTF-16 units, so an emoji outside the basic plane takes two and leaves 398.
    characterCount_ = kLimit - std::int32_t(ns::utf16Length(textView.text()));
    characterCountLabel_->setText(std::to_string(characterCount_));
    if (characterCount_ < 0)
        characterCountLabel_->setTextColor(ui::Color::redColor());
    else if (characterCount_ > 19)
        characterCountLabel_->setTextColor(ui::Color::blackColor());
    else
        characterCountLabel_->setTextColor(ui::Color::orangeColor());
}
