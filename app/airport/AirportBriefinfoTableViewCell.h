#pragma once
// The menu row of the airport pages: icon, title, an optional grey subtitle
// before the arrow at the right, and a thin separator. Laid out on the
// 375-point design (sizes times W / 375 on other widths, fonts floored).

#include "app/widgets/TTTableImageItem.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class AirportBriefinfoTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(AirportBriefinfoTableViewCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void layoutSubviews() override;

    const TTTableImageItemPtr& iconView() const { return iconView_; }
    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::LabelPtr& subTitleLabel() const { return subTitleLabel_; }
    const ui::ImageViewPtr& arrowImageView() const { return arrowImageView_; }
    const ui::ViewPtr& seperateLine() const { return seperateLine_; }
    const ui::ImageViewPtr& iconImageView() const { return iconImageView_; }
    void setIconImageView(ui::ImageViewPtr v) { iconImageView_ = std::move(v); }

private:
    TTTableImageItemPtr iconView_;
    ui::LabelPtr titleLabel_, subTitleLabel_;
    ui::ImageViewPtr arrowImageView_;
    ui::ViewPtr seperateLine_;
    ui::ImageViewPtr iconImageView_;
};
