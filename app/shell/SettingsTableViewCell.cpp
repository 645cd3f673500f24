/*
 * Builds and places two kinds of table row, one with a title and an arrow and one that adds an
 * icon. In both, initWithStyle creates the subviews, layoutSubviews sets the frames that depend on
 * the current size, and updateCellInfo fills in the content, so a reused cell needs just that last
 * step. initWithStyle has to run before the other two, which use the subviews without a null
 * check. The plain row's height and the centre of its arrow come from one formula written in two
 * places, which must change together.
 */
#include "app/shell/SettingsTableViewCell.h"

#include <cmath>

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(SettingsTableViewCellPlain)
ZEL_DEFINE_CLASS(SettingsTableViewCell)

double SettingsTableViewCellPlain::rowHeight() {
    if (ZelScreenMetrics::screenHeight() < 667) return 44;
    // A screen 375 wide and 667 high gives 375 × 44 / 320 = 51.56, floored to 51.
    return std::floor(ZelScreenMetrics::screenWidth() * 44 / 320);
}

void SettingsTableViewCellPlain::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setBackgroundColor(ui::Color::whiteColor());
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    titleLabel_ = ui::Label::createWithFrame(AdaptiveRectMake(20, 10, 172, 24));
    titleLabel_->setBackgroundColor(ui::Color::clearColor());
    titleLabel_->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(14)));
    titleLabel_->setTextColor(qorinColor::hexColor("#606060"));
    contentView()->addSubview(titleLabel_);
    arrowImg_ = ui::ImageView::createWithImage(ui::Image::imageNamed("message_arrow"));
    contentView()->addSubview(arrowImg_);
    separator_ = ui::View::createWithFrame({0, 0, 0, 1});
    separator_->setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    contentView()->addSubview(separator_);
}

void SettingsTableViewCellPlain::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = ZelScreenMetrics::screenWidth();
    const double aw = ZelScreenMetrics::length375(8), ah = ZelScreenMetrics::length375(15);
    const double right = w - ZelScreenMetrics::length375(20);
    // Half of rowHeight's value before the floor: 22 on a short screen, 51.56 / 2 = 25.78 at a
    // width of 375.
    const double midY = ZelScreenMetrics::screenHeight() < 667 ? 22 : w * 44 / 320 / 2;
    arrowImg_->setFrame({right - aw, midY - ah / 2, aw, ah});
    const double h = bounds().size.height;
    separator_->setFrame({0, h - 1, bounds().size.width, 1});
    // Comes last so that neither the label nor the arrow can cover the line.
    contentView()->bringSubviewToFront(separator_.get());
}

void SettingsTableViewCellPlain::updateCellInfo(const std::string& title) { titleLabel_->setText(title); }

void SettingsTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    CustomizedTableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    icon_ = ui::ImageView::createWithFrame(AdaptiveRectMake(10, 6, 30, 30));
    contentView()->addSubview(icon_);
    arrow_ = ui::ImageView::createWithImage(ui::Image::imageNamed("message_arrow.png"));
    contentView()->addSubview(arrow_);
    bottomLine_ = ui::View::createWithFrame({0, 0, 0, 0});
    bottomLine_->setBackgroundColor(ui::Color::clearColor());
    bottomLine_->layer()->setBorderColor(qorinColor::hexColor("#eeeeef"));
    // The fill is clear and the border is as thick as layoutSubviews makes the view high, so the
    // border alone paints the strip.
    bottomLine_->layer()->setBorderWidth(ZelScreenMetrics::scaleY());
    addSubview(bottomLine_);
    textLabel()->setTextColor(ui::Color::colorWithRed(0.292, 0.296, 0.312));
}

void SettingsTableViewCell::layoutSubviews() {
    CustomizedTableViewCell::layoutSubviews();
    const double sx = ZelScreenMetrics::scaleX(), sy = ZelScreenMetrics::scaleY();
    const cg::Rect content = contentView()->bounds();
    // With both scales at 1 and content 320 wide, the text runs from 50 to 300, where the arrow
    // starts; the arrow ends at 307.
    textLabel()->setFrame({50 * sx, 0, content.size.width - 70 * sx, content.size.height});
    arrow_->setFrame({content.size.width - 20 * sx, (content.size.height - 14 * sy) / 2, 7 * sx, 14 * sy});
    bottomLine_->setFrame({0, content.size.height - sy, bounds().size.width, sy});
}

void SettingsTableViewCell::updateCellInfo(const std::string& title) { updateCellInfo(title, title + ".png"); }

void SettingsTableViewCell::updateCellInfo(const std::string& title, const std::string& imageName) {
    textLabel()->setText(title);
    icon_->setImage(ui::Image::imageNamed(imageName));
}
