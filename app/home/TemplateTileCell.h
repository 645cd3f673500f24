#pragma once
// The tiles of templates 1 and 17: icon, title and subtitle on a left or
// right background piece (by the cell's tag, its item index). At every
// binding the labels are fitted to their texts around the icon, whose left
// is 20 and centre 38.5: the title 2.5 above its top, the subtitle's bottom
// subtitleDrop() below its bottom.

#include <vector>

#include "app/home/TemplateLayoutCell.h"

class TemplateTileCell : public TemplateLayoutCell {
    ZEL_VIEW(TemplateTileCell, TemplateLayoutCell)
public:
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    const ui::LabelPtr& titleLabel() const { return titleLabel_; }
    const ui::LabelPtr& subTitleLabel() const { return subTitleLabel_; }
    const TTTableImageItemPtr& iconImageView() const { return iconImageView_; }
    const ui::ImageViewPtr& bgImageView() const { return bgImageView_; }

protected:
    virtual double subtitleDrop() const { return 2.5; }

    // Made by the tile's initWithFrame.
    ui::LabelPtr titleLabel_;
    ui::LabelPtr subTitleLabel_;
    TTTableImageItemPtr iconImageView_;
    ui::ImageViewPtr bgImageView_;

private:
    std::vector<double> madeWidths_;  // the labels' widths as made
};
