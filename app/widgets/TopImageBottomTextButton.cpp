#include "app/widgets/TopImageBottomTextButton.h"

ZEL_DEFINE_CLASS(TopImageBottomTextButton)

void TopImageBottomTextButton::init() { ui::Button::initWithFrame(cg::RectZero); }

void TopImageBottomTextButton::initWithFrame(const cg::Rect& frame) {
    ui::Button::initWithFrame(frame);
    setBackgroundColor(ui::Color::clearColor());
    const double fw = frame.size.width, fh = frame.size.height;
    imageView_ = ui::ImageView::createWithFrame(cg::Rect(0, 0, fw, fw));
    textLabel_ = ui::Label::createWithFrame(cg::Rect(0, fw, fw, fh - fw));
    textLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(imageView_);
    addSubview(textLabel_);
}

void TopImageBottomTextButton::initUI() {
    if (!textLabel_) return;
    const double fw = frame().size.width, fh = frame().size.height;
    const double ih = imageView_ ? imageView_->frame().size.height : 0;
    textLabel_->setFrame(cg::Rect(0, ih, fw, fh - ih));
}
