#pragma once
// Template 4: header over a wide picture; the header opens "ja".

#include "app/home/TemplateLayoutCell.h"

class TemplateID4Cell : public TemplateLayoutCell {
    ZEL_VIEW(TemplateID4Cell, TemplateLayoutCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    void headerViewClick();
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(TTTableImageItemPtr, contentImageView)
};
