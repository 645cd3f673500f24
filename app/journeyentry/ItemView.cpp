/*
 * Stacks three pictures and a label, back to front in the order they are added; the pictures take
 * the panel's size at creation, while the label starts at a fixed size.
 */
#include "app/journeyentry/ItemView.h"

ZEL_DEFINE_CLASS(ItemView)

void ItemView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    backImageView_ = ui::ImageView::createWithFrame(bounds());
    rtLabel_ = RichTextLabel::createWithFrame(cg::Rect(0, 0, 300, 100));
    rtLabel_->setBackgroundColor(ui::Color::clearColor());
    itemImageView_ = ui::ImageView::createWithFrame(bounds());
    subImageView_ = ui::ImageView::createWithFrame(bounds());
    addSubview(backImageView_);
    addSubview(rtLabel_);
    addSubview(itemImageView_);
    addSubview(subImageView_);
}
