/*
 * Stacks a transparent label over an image view, both sized to the view's bounds at creation, and
 * afterwards changes only the caption text.
 */
#include "app/widgets/ImageTextLabel.h"

#include "ui/Font.h"
#include "ui/ImageView.h"

ZEL_DEFINE_CLASS(ImageTextLabel)

std::shared_ptr<ImageTextLabel> ImageTextLabel::createWithFrame(const cg::Rect& frame, const ui::ImagePtr& image) {
    auto v = std::make_shared<ImageTextLabel>();
    v->initWithFrame(frame, image);
    return v;
}

void ImageTextLabel::initWithFrame(const cg::Rect& frame, const ui::ImagePtr& image) {
    ui::View::initWithFrame(frame);
    auto picture = ui::ImageView::createWithImage(image);
    picture->setFrame(bounds());
    // Added before the label, so the caption is drawn on top of the picture.
    addSubview(picture);
    textLabel_ = ui::Label::createWithFrame(bounds());
    textLabel_->setBackgroundColor(ui::Color::clearColor());
    textLabel_->setTextColor(ui::Color::whiteColor());
    textLabel_->setTextAlignment(ui::TextAlignment::Center);
    textLabel_->setFont(ui::Font::systemFontOfSize(9));
    addSubview(textLabel_);
}

// The two-argument initWithFrame creates the label and must have run before this call.
void ImageTextLabel::updateTextLabel(const std::optional<std::string>& text) { textLabel_->setText(text.value_or("")); }
