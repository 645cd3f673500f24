/*
 * Declares a cell that sets up both its filling and its tap reports in initWithFrame, so it needs
 * neither a setServiceModel nor click handlers of its own.
 */
#pragma once
// Template 8: header and two lines, each with a button.

#include "app/home/TemplateLayoutCell.h"

class TemplateID8Cell : public TemplateLayoutCell {
    ZEL_VIEW(TemplateID8Cell, TemplateLayoutCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelFirst)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabelSecond)
    ZEL_HOME_VIEW(RoundRectTitleButtonPtr, contentButtonFirst)
    ZEL_HOME_VIEW(RoundRectTitleButtonPtr, contentButtonSecond)
};
