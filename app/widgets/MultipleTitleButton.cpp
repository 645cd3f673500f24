#include "app/widgets/MultipleTitleButton.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(MultipleTitleButton)

void MultipleTitleButton::initWithFrame(const cg::Rect& frame) {
    ui::Button::initWithFrame(frame);
    const double k = ZelScreenMetrics::screenWidth() / 375;
    const double fw = frame.size.width, fh = frame.size.height;
    auto font = ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(12));

    backView_ = ui::View::createWithFrame(cg::Rect(0, 0, fw, fh));
    backView_->setBackgroundColor(ui::Color::clearColor());
    addSubview(backView_);

    mainTitleLabel_ = ui::Label::createWithFrame(cg::Rect(34 * k, 0, fw - 17 * k, 10 * k));
    mainTitleLabel_->setFont(font);
    mainTitleLabel_->setTextAlignment(ui::TextAlignment::Left);
    mainTitleLabel_->setTextColor(qorinColor::hexColor("858585"));
    backView_->addSubview(mainTitleLabel_);

    subTitleLabel_ = ui::Label::createWithFrame(cg::Rect(34 * k, 13 * k, fw - 17 * k, 10 * k));
    subTitleLabel_->setFont(font);
    subTitleLabel_->setTextAlignment(ui::TextAlignment::Left);
    subTitleLabel_->setTextColor(qorinColor::hexColor("fda731"));
    backView_->addSubview(subTitleLabel_);

    iconImageView_ = TTTableImageItem::createWithFrame(cg::Rect(0, 0, 26 * k, 23 * k));
    backView_->addSubview(iconImageView_);
}
