/*
 * Builds the subviews of a menu row once and places them again at each layout pass. initWithStyle
 * sets fonts, colours and the view order, while layoutSubviews measures the two labels and derives
 * the other positions from the icon, the title and the screen width. Owners fill the labels and
 * the icon through the accessors and then ask for a new layout.
 */
#include "app/airport/AirportBriefinfoTableViewCell.h"

#include "app/airport/AirportCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIView+UIView_ZelExtend.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(AirportBriefinfoTableViewCell)

namespace brief_cell_detail {
double s(double v) { return ZelScreenMetrics::length375(v); }
}  // namespace brief_cell_detail

void AirportBriefinfoTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    // Only a starting frame; layoutSubviews replaces it with the scaled one.
    iconView_ = TTTableImageItem::createWithFrame({0, 0, 22, 22});
    iconView_->setBackgroundColor(ui::Color::clearColor());
    titleLabel_ = ui::Label::create();
    titleLabel_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(17)));
    titleLabel_->setTextColor(qorinColor::hexColor("5e5e5e"));
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    subTitleLabel_ = ui::Label::create();
    subTitleLabel_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(14)));
    subTitleLabel_->setTextColor(qorinColor::hexColor("9f9f9f"));
    subTitleLabel_->setBackgroundColor(ui::Color::clearColor());
    arrowImageView_ = ui::ImageView::createWithImage(ui::Image::imageNamed("message_arrow.png"));
    arrowImageView_->setBackgroundColor(ui::Color::clearColor());
    seperateLine_ = ui::View::create();
    seperateLine_->setBackgroundColor(qorinColor::hexColor("9f9f9f"));
    // The explicit ViewPtr conversions give the braced list a single element type, which the loop
    // needs.
    for (const ui::ViewPtr& v : {ui::ViewPtr(iconView_), ui::ViewPtr(titleLabel_), ui::ViewPtr(subTitleLabel_),
                                 ui::ViewPtr(arrowImageView_), seperateLine_})
        contentView()->addSubview(v);
}

void AirportBriefinfoTableViewCell::layoutSubviews() {
    using brief_cell_detail::s;
    ui::TableViewCell::layoutSubviews();
    const double w = ZelScreenMetrics::screenWidth();
    iconView_->setFrame({s(20), s(17), s(22), s(22)});
    // Fitting comes before placing, since the centre and right edge can only be set correctly once
    // the label has its final size.
    airport::fitLabel(*titleLabel_);
    // On a 375 wide screen the icon spans 20 to 42, so the title starts at 42 + 18 = 60. The
    // vertical 18 is replaced by the centring on the next line.
    UIView_ZelExtend::setOrigin(*titleLabel_, {UIView_ZelExtend::right(*iconView_) + s(18), s(18)});
    UIView_ZelExtend::setCenterY(*titleLabel_, UIView_ZelExtend::centerY(*iconView_));
    airport::fitLabel(*subTitleLabel_);
    UIView_ZelExtend::setCenterY(*subTitleLabel_, UIView_ZelExtend::centerY(*iconView_));
    // Anchored by its right edge, so a longer subtitle grows to the left. At width 375 it ends at
    // 333, and the arrow covers 348 to 355.
    UIView_ZelExtend::setRight(*subTitleLabel_, w - s(42));
    UIView_ZelExtend::setSize(*arrowImageView_, {s(7), s(14)});
    UIView_ZelExtend::setCenterY(*arrowImageView_, contentView()->bounds().size.height / 2);
    UIView_ZelExtend::setRight(*arrowImageView_, w - s(20));
    arrowImageView_->setImage(ui::Image::imageNamed("message_arrow.png"));
    // Read after the title is placed. At width 375 the separator runs from 60 to the right edge,
    // 315 wide.
    const double left = UIView_ZelExtend::left(*titleLabel_);
    seperateLine_->setFrame({left, s(53.5), w - left, s(0.5)});
}
