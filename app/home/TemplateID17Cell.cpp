#include "app/home/TemplateID17Cell.h"

#include "app/uifoundation/UIView+UIView_ZelExtend.h"

ZEL_DEFINE_CLASS(TemplateID17Cell)

using namespace home_layout;

void TemplateID17Cell::initWithFrame(const cg::Rect& frame) {
    TemplateTileCell::initWithFrame(frame);
    bgImageView_ = addTileBackground(frame);
    iconImageView_ = addTileIcon(rect(24, 25, 33, 33));
    UIView_ZelExtend::setCenterY(*iconImageView_, len(38.5));
    addMarkIcon(cg::Rect(frame.size.width - len(10), len(5), len(8), len(8)));
    const double left = iconImageView_->frame().maxX();
    titleLabel_ = addLabel(cg::Rect(left + len(13), 0, len(100), len(18)), 15, "5e5e5e", "ta");
    UIView_ZelExtend::setTop(*titleLabel_, (len(77) - len(18) - len(15) - len(10)) / 2);
    subTitleLabel_ = addLabel(cg::Rect(left + len(10), titleLabel_->frame().maxY() + len(10), len(100), len(15)), 12,
                              "858585", "tb");
    setHeight(len(77));
}
