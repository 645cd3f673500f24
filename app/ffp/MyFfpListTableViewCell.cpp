#include "app/ffp/MyFfpListTableViewCell.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(MyFfpListTableViewCell)

void MyFfpListTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    contentView()->setBackgroundColor(qorinColor::hexColor("eeeeef"));
    const double W = ZelScreenMetrics::screenWidth();
    const cg::Rect card = AdaptiveRectMake(16, 0, 320 - 32, kRowHeight);
    cardBackgroundImageView_ =
        ui::ImageView::createWithFrame({card.origin.x, card.origin.y, W - 2 * card.origin.x, card.size.height});
    cardBackgroundImageView_->layer()->setCornerRadius(4);
    cardBackgroundImageView_->setClipsToBounds(true);
    cardBackgroundImageView_->setUserInteractionEnabled(true);
    contentView()->addSubview(cardBackgroundImageView_);
    const double cardWidth = cardBackgroundImageView_->frame().size.width;

    airlineIconImageView_ = std::make_shared<TTTableImageItem>();
    airlineIconImageView_->initWithFrame({0, 0, cardWidth, AdaptiveRectMake(0, 0, 0, 50).size.height});
    airlineIconImageView_->setContentMode(ui::ViewContentMode::ScaleAspectFill);
    airlineIconImageView_->setClipsToBounds(true);
    cardBackgroundImageView_->addSubview(airlineIconImageView_);

    auto label = [](const cg::Rect& r, double size) {
        auto l = ui::Label::createWithFrame(r);
        l->setTextColor(ui::Color::whiteColor());
        l->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)));
        l->setBackgroundColor(ui::Color::clearColor());
        return l;
    };
    airlineNameLabel_ = label(AdaptiveRectMake(49, 21, 223, 15), 15);
    airlineNameLabel_->setHidden(true);
    cardBackgroundImageView_->addSubview(airlineNameLabel_);
    cardNumberLabel_ = label(AdaptiveRectMake(49, 60, 223, 20), 21);
    cardBackgroundImageView_->addSubview(cardNumberLabel_);

    statusButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    const cg::Rect strip = AdaptiveRectMake(0, 104, 0, 27);
    statusButton_->setFrame({0, strip.origin.y, cardWidth, strip.size.height});
    statusButton_->setBackgroundColor(ui::Color::colorWithWhite(1, 0.5));
    statusButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(13)));
    statusButton_->setTitleColor(ui::Color::blackColor(), ui::ControlStateNormal);
    cardBackgroundImageView_->addSubview(statusButton_);
}
