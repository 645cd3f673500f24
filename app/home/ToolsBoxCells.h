#pragma once
// The cells of the tool box: the large blocks of its first section (two to a
// row), the full-width rows of the second and the small blocks of the third
// (three to a row). The tool box fills their views from its tool items.

#include "app/home/HomeLayout.h"
#include "app/home/TemplateBaseCollectionViewCell.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/Label.h"

class LongToolBlockCell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(LongToolBlockCell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    // Icon, title and second line; the content is placed around the icon.
    void fill(const std::string& title, const std::string& subtitle, const std::string& iconURL);
    // Labels fitted; title 3.5 above the icon's top, second line 3.5 below its bottom.
    void layoutContent();
    ZEL_HOME_VIEW(TTTableImageItemPtr, iconImageView)
    ZEL_HOME_VIEW(ui::LabelPtr, titleLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, subTitleLabel)
};

class ToolBarCell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(ToolBarCell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void fill(const std::string& title, const std::string& value, const std::string& iconURL);
    ZEL_HOME_VIEW(TTTableImageItemPtr, iconImageView)
    ZEL_HOME_VIEW(ui::LabelPtr, titleLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, subTitleLabel)
    ZEL_HOME_VIEW(ui::ImageViewPtr, arrowImageView)
    ZEL_HOME_VIEW(ui::ViewPtr, lineView)
};

class ShortToolBlockCell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(ShortToolBlockCell, TemplateBaseCollectionViewCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void fill(const std::string& title, const std::string& iconURL);
    ZEL_HOME_VIEW(TTTableImageItemPtr, iconImageView)
    ZEL_HOME_VIEW(ui::LabelPtr, titleLabel)
};
