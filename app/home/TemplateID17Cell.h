#pragma once
// Template 17: the tile with a smaller grey subtitle, 2 below the icon.

#include "app/home/TemplateTileCell.h"

class TemplateID17Cell : public TemplateTileCell {
    ZEL_VIEW(TemplateID17Cell, TemplateTileCell)
public:
    void initWithFrame(const cg::Rect& frame) override;

protected:
    double subtitleDrop() const override { return 2; }
};
