#pragma once
// Template 15: header and a post: round avatar, name, time, text.

#include "app/home/TemplateLayoutCell.h"

class TemplateID15Cell : public TemplateLayoutCell {
    ZEL_VIEW(TemplateID15Cell, TemplateLayoutCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
    ZEL_HOME_VIEW(TemplateHeaderViewPtr, headerView)
    ZEL_HOME_VIEW(TTTableImageItemPtr, contentImageView)
    ZEL_HOME_VIEW(ui::LabelPtr, nameLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, timeLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, contentLabel)
};
