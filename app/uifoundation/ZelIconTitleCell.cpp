/*
 * Keeps a 26-point picture centred vertically in the row, 25 points in, with the title starting at
 * 75, recomputed from the bounds at each layout.
 */
#include "app/uifoundation/ZelIconTitleCell.h"

ZEL_DEFINE_CLASS(ZelIconTitleCell)

void ZelIconTitleCell::initUI() {
    ZelBaseTableCell::initUI();
    iconView_ = TTTableImageItem::createWithFrame({0, 0, 26, 26});
    contentView()->addSubview(iconView_);
}

void ZelIconTitleCell::layoutSubviews() {
    ZelBaseTableCell::layoutSubviews();
    const double h = bounds().size.height;
    iconView_->setFrame({25, (h - 26) / 2, 26, 26});
    titleLabel()->setFrame({75, 0, 180, h});
}
