/*
 * Lays out a message row once, at fixed positions, and later only swaps its contents.
 * initWithStyle creates the views and must run before setIconImage, which writes into them.
 */
#include "app/community/SocialSysMsgCell.h"

#include "ui/Font.h"

ZEL_DEFINE_CLASS(SocialSysMsgCell)

void SocialSysMsgCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setBackgroundView(ui::ImageView::createWithFrame(cg::RectZero));
    setBackgroundColor(ui::Color::clearColor());
    contentView()->setBackgroundColor(ui::Color::clearColor());
    frameView_ = ui::ImageView::createWithFrame({8, 8, 47, 47});
    frameView_->setImage(ui::Image::imageNamed("icon_bg.png"));
    // Coordinates are relative to the 47-point frame picture: 44 plus 1.5 on both sides leaves an
    // even border.
    iconView_ = ui::ImageView::createWithFrame({1.5, 1.5, 44, 44});
    frameView_->addSubview(iconView_);
    contentView()->addSubview(frameView_);
    auto label = [](const cg::Rect& frame, double size, const ui::Color& colour) {
        auto l = ui::Label::createWithFrame(frame);
        l->setFont(ui::Font::systemFontOfSize(size));
        l->setTextColor(colour);
        l->setBackgroundColor(ui::Color::clearColor());
        return l;
    };
    // The frame picture ends at 8 + 47 = 55, so name and content start at x 62 and follow if the
    // picture is moved or resized.
    const double right = frameView_->frame().origin.x + frameView_->frame().size.width;
    nameLabel_ = label({right + 7, 15, 150, 20}, 15, ui::Color::blackColor());
    contentLabel_ = label({right + 7, 35, 200, 18}, 13, ui::Color::grayColor());
    timeLabel_ = label({205, 10, 115, 12}, 12, ui::Color::colorWithRed(0.61176, 0.61176, 0.61176));
    for (const auto& l : {nameLabel_, contentLabel_, timeLabel_}) contentView()->addSubview(l);
}

void SocialSysMsgCell::setIconImage(const ui::ImagePtr& icon, const std::string& name, const std::string& content,
                                    const std::string& lastDate) {
    // Sets the icon and all three texts together, so a reused row keeps nothing from its previous
    // message.
    iconView_->setImage(icon);
    nameLabel_->setText(name);
    contentLabel_->setText(content);
    timeLabel_->setText(lastDate);
}
