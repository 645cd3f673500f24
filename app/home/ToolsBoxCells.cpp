/*
 * Builds the three kinds of tool box cell: a block with icon, title and subtitle, a bar with a
 * value and an arrow, and a small block with its title under the icon. Each makes its views in
 * initWithFrame and takes its texts and icon address through fill, not from a service model, so
 * initWithFrame must have run before fill. Only the long block moves its views again after
 * filling.
 */
#include "app/home/ToolsBoxCells.h"

#include <cmath>

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIView+UIView_ZelExtend.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

ZEL_DEFINE_CLASS(LongToolBlockCell)
ZEL_DEFINE_CLASS(ToolBarCell)
ZEL_DEFINE_CLASS(ShortToolBlockCell)

using namespace home_layout;

void LongToolBlockCell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    const double W = frame.size.width;
    iconImageView_ = TTTableImageItem::createWithFrame(rect(15, 25, 33, 33));
    iconImageView_->setContentMode(ui::ViewContentMode::ScaleToFill);
    contentView()->addSubview(iconImageView_);
    // A starting place only: layoutContent later sets the left edges anew.
    const double x = iconImageView_->frame().maxX() + len(20);
    titleLabel_ = label(cg::Rect(x, len(15), W - len(33), len(25)), font(17), "5e5e5e");
    subTitleLabel_ = label(cg::Rect(x, titleLabel_->frame().maxY() + len(4), W - len(33), len(25)), font(12), "858585");
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(subTitleLabel_);
    setHeight(len(80));
}

void LongToolBlockCell::fill(const std::string& title, const std::string& subtitle, const std::string& iconURL) {
    titleLabel_->setText(title);
    subTitleLabel_->setText(subtitle);
    iconImageView_->loadURLCenterDefaultImage(iconURL, nullptr);
    // Comes after the texts are set, because the labels are fitted to them.
    layoutContent();
}

// The icon is placed first, as both labels are measured from it. At a k of 1 its centre is 40 and
// its height 33, so it spans 23.5 to 56.5; the title's top is then 20 and the subtitle's bottom
// 60, which leaves 20 above and below in the height of 80.
void LongToolBlockCell::layoutContent() {
    fit(*titleLabel_);
    fit(*subTitleLabel_);
    UIView_ZelExtend::setLeft(*iconImageView_, len(17));
    UIView_ZelExtend::setCenterY(*iconImageView_, len(80) * 0.5);
    UIView_ZelExtend::setLeft(*titleLabel_, len(60));
    UIView_ZelExtend::setTop(*titleLabel_, iconImageView_->frame().origin.y - len(3.5));
    // Must follow the title's own setLeft, whose result it copies.
    UIView_ZelExtend::setLeft(*subTitleLabel_, titleLabel_->frame().origin.x);
    UIView_ZelExtend::setBottom(*subTitleLabel_, iconImageView_->frame().maxY() + len(3.5));
}

void ToolBarCell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    const double W = frame.size.width, H = frame.size.height;
    iconImageView_ = TTTableImageItem::createWithFrame(rect(20, 16, 24, 24));
    iconImageView_->setContentMode(ui::ViewContentMode::ScaleToFill);
    contentView()->addSubview(iconImageView_);
    const double right = iconImageView_->frame().maxX();
    titleLabel_ = label(cg::Rect(right + len(17), 0, len(100), H), font(17), "5e5e5e");
    // Both labels are placed from the icon's right edge. At a k of 1 that is 44, so the value runs
    // from 194 to 334 and, being right-aligned, ends 16 before the arrow of a 375-wide bar.
    subTitleLabel_ = label(cg::Rect(right + len(150), 0, len(140), H), font(15), "858585", ui::TextAlignment::Right);
    contentView()->addSubview(titleLabel_);
    contentView()->addSubview(subTitleLabel_);
    arrowImageView_ = ui::ImageView::createWithFrame(cg::Rect(W - len(25), 0, len(6), H));
    arrowImageView_->setImage(ui::Image::imageNamed("new_flightstatus_arrow"));
    // The view is as tall as the bar, and centring keeps the arrow at its own size in the middle.
    arrowImageView_->setContentMode(ui::ViewContentMode::Center);
    contentView()->addSubview(arrowImageView_);
    // The line is 1 point at any scale and sits at the bottom of the given frame, not of the
    // height set below, so the two should agree.
    lineView_ = ui::View::createWithFrame(cg::Rect(0, H - 1, W, 1));
    lineView_->setBackgroundColor(qorinColor::hexColor("#f3f3f3"));
    contentView()->addSubview(lineView_);
    setHeight(len(55));
}

// The frames stay as made, so a long title is not given more room here.
void ToolBarCell::fill(const std::string& title, const std::string& value, const std::string& iconURL) {
    titleLabel_->setText(title);
    subTitleLabel_->setText(value);
    iconImageView_->loadURLCenterDefaultImage(iconURL, nullptr);
}

void ShortToolBlockCell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    contentView()->setBackgroundColor(ui::Color::whiteColor());
    // The icon's lengths are scaled twice.
    const double kk = k() * k();
    // At a k of 1.1 the factor is 1.21, which makes the side 36.3 and not 33.
    iconImageView_ = TTTableImageItem::createWithFrame(cg::Rect(32 * kk, 20 * kk, 30 * kk, 30 * kk));
    iconImageView_->setContentMode(ui::ViewContentMode::ScaleToFill);
    // Replaces the x given above, so of the icon's origin only the y still counts.
    UIView_ZelExtend::setCenterX(*iconImageView_, frame.size.width / 2);
    contentView()->addSubview(iconImageView_);
    // Placed from the icon's bottom, so it follows the double scaling: at a k of 1 it runs from 61
    // to 101, within the height of 110.
    titleLabel_ = label(cg::Rect(0, iconImageView_->frame().maxY() + len(11), frame.size.width, len(40)), font(13),
                        "858585", ui::TextAlignment::Center);
    contentView()->addSubview(titleLabel_);
    setHeight(std::floor(len(110)));
}

void ShortToolBlockCell::fill(const std::string& title, const std::string& iconURL) {
    titleLabel_->setText(title);
    // With no address the image is cleared after the load call, so that a reused cell does not
    // keep the icon of the tool before.
    if (iconURL.empty()) {
        iconImageView_->loadURLCenterDefaultImage(std::nullopt, nullptr);
        iconImageView_->setImage(nullptr);
    } else {
        iconImageView_->loadURLCenterDefaultImage(iconURL, nullptr);
    }
}
