#include "app/home/TemplateID1Cell.h"

ZEL_DEFINE_CLASS(TemplateID1Cell)

using namespace home_layout;

void TemplateID1Cell::initWithFrame(const cg::Rect& frame) {
    TemplateTileCell::initWithFrame(frame);
    bgImageView_ = addTileBackground(frame);
    iconImageView_ = addTileIcon(rect(20, 23, 33, 33));
    titleLabel_ =
        addLabel(cg::Rect(iconImageView_->frame().maxX() + len(13), len(17), len(110), len(15)), 15, "5e5e5e", "ta");
    const cg::Rect t = titleLabel_->frame();
    subTitleLabel_ = addLabel(cg::Rect(t.origin.x, t.maxY() + len(12), t.size.width, len(15)), 15, "5e5e5e", "tb");
    addMarkIcon(cg::Rect(frame.size.width - len(10), len(5), len(8), len(8)));
    setHeight(floorLen(77));
}
