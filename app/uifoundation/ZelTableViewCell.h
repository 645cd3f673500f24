#pragma once
// A plain row: white content, light grey when selected.

#include "ui/TableViewCell.h"

class ZelTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(ZelTableViewCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
};
