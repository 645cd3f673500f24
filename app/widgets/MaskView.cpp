#include "app/widgets/MaskView.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UILabel+qorinLabel.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(MaskView)

void MaskView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    const double w = frame.size.width;
    auto l375 = [](double v) { return ZelScreenMetrics::length375(v); };
    setBackgroundColor(ui::Color::blackColor().colorWithAlphaComponent(0.5));
    showImage_ = ui::ImageView::createWithFrame(cg::Rect(0, 0, 82, 82));
    showImage_->setCenter({w / 2, l375(170)});
    addSubview(showImage_);
    const double y1 = showImage_->frame().maxY() + l375(30);
    titelLabel_ = qorinLabel::labelWithRect(cg::Rect(0, y1, w, 16), 17, ui::Color::whiteColor());
    titelLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(titelLabel_);
    submmitButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    submmitButton_->setFrame(cg::Rect(0, 0, w - 2 * l375(128), 33));
    submmitButton_->setCenter({w / 2, y1 + l375(52)});
    submmitButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    submmitButton_->setBackgroundColor(qorinColor::hexColor("#4ca920"));
    addSubview(submmitButton_);
}
