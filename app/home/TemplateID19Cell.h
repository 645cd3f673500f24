#pragma once
// Template 19: the picture card of template 18 with two lines, set lower and
// further apart.

#include "app/home/TemplateID18Cell.h"

class TemplateID19Cell : public TemplateID18Cell {
    ZEL_VIEW(TemplateID19Cell, TemplateID18Cell)

protected:
    int lineCount() const override { return 2; }
    double firstTop() const override { return 81; }
    double lineGap() const override { return 11; }
};
