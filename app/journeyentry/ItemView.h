#pragma once
// One panel of the annual summary: a background picture, a rich-text label
// (300 x 100 at first), the panel's picture and a picture above it. The
// summary places the label and the picture and fills them.

#include "app/widgets/RichTextLabel.h"
#include "ui/ImageView.h"
#include "ui/View.h"

class ItemView : public ui::View {
    ZEL_VIEW(ItemView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    const ui::ImageViewPtr& backImageView() const { return backImageView_; }
    const RichTextLabelPtr& rtLabel() const { return rtLabel_; }
    const ui::ImageViewPtr& itemImageView() const { return itemImageView_; }
    const ui::ImageViewPtr& subImageView() const { return subImageView_; }

private:
    ui::ImageViewPtr backImageView_, itemImageView_, subImageView_;
    RichTextLabelPtr rtLabel_;
};
