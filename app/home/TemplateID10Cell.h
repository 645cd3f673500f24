#pragma once
// Template 10: header and two picture tiles, each a button.

#include "app/home/TemplateLayoutCell.h"

class TemplateID10Cell : public TemplateLayoutCell {
    ZEL_VIEW(TemplateID10Cell, TemplateLayoutCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(TTTableImageItemPtr, contentImageViewFirst)
    ZEL_HOME_VIEW(TTTableImageItemPtr, contentImageViewSecond)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelFirst)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelSecond)
    ZEL_HOME_VIEW(ui::ButtonPtr, headerButton)
    ZEL_HOME_VIEW(ui::ButtonPtr, contentFirstButton)
    ZEL_HOME_VIEW(ui::ButtonPtr, contentSecondButton)
};
