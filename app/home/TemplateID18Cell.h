#pragma once
// Template 18: a picture card with three white lines (template 19 has two).

#include "app/home/TemplateLayoutCell.h"

class TemplateID18Cell : public TemplateLayoutCell {
    ZEL_VIEW(TemplateID18Cell, TemplateLayoutCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setServiceModel(std::shared_ptr<TemplateServiceModel> service) override;
    ZEL_HOME_VIEW(ui::ImageViewPtr, bgImageView)
    ZEL_HOME_VIEW(ui::LabelPtr, label1)
    ZEL_HOME_VIEW(ui::LabelPtr, label2)
    ZEL_HOME_VIEW(ui::LabelPtr, label3)

protected:
    virtual int lineCount() const { return 3; }
    virtual double firstTop() const { return 76; }
    virtual double lineGap() const { return 7; }
};
