#pragma once
// The base row with a picture loaded by URL before its title.

#include "app/uifoundation/ZelBaseTableCell.h"
#include "app/widgets/TTTableImageItem.h"

class ZelIconTitleCell : public ZelBaseTableCell {
    ZEL_VIEW(ZelIconTitleCell, ZelBaseTableCell)
public:
    void initUI() override;
    void layoutSubviews() override;

    const TTTableImageItemPtr& iconView() const { return iconView_; }

private:
    TTTableImageItemPtr iconView_;
};
