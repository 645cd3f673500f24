#pragma once
// Template 11: header and three pictures with captions, each a button.

#include "app/home/TemplateLayoutCell.h"

class TemplateID11Cell : public TemplateLayoutCell {
    ZEL_VIEW(TemplateID11Cell, TemplateLayoutCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(TTTableImageItemPtr, contentImageViewFirst)
    ZEL_HOME_VIEW(TTTableImageItemPtr, contentImageViewSecond)
    ZEL_HOME_VIEW(TTTableImageItemPtr, contentImageViewThird)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelFirst)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelSecond)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelThird)
    ZEL_HOME_VIEW(ui::ButtonPtr, headerButton)
    ZEL_HOME_VIEW(ui::ButtonPtr, contentFirstButton)
    ZEL_HOME_VIEW(ui::ButtonPtr, contentSecondButton)
    ZEL_HOME_VIEW(ui::ButtonPtr, contentThirdButton)
};
