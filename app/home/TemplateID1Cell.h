#pragma once
// Template 1: the tile with title and subtitle alike, in 15 points.

#include "app/home/TemplateTileCell.h"

class TemplateID1Cell : public TemplateTileCell {
    ZEL_VIEW(TemplateID1Cell, TemplateTileCell)
public:
    void initWithFrame(const cg::Rect& frame) override;
};
