#pragma once
// Template 9: header, three lines and a picture; the cell is two buttons.

#include "app/home/TemplateLayoutCell.h"

class TemplateID9Cell : public TemplateLayoutCell {
    ZEL_VIEW(TemplateID9Cell, TemplateLayoutCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelFirst)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelSecond)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelThird)
    ZEL_HOME_VIEW(TTTableImageItemPtr, contentImageView)
    ZEL_HOME_VIEW(ui::ButtonPtr, headerButton)
    ZEL_HOME_VIEW(ui::ButtonPtr, contentFirstButton)
};
