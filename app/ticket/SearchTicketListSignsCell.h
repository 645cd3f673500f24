#pragma once
// The legend row of the fare list: the four signs of the fare rows, each
// icon with its coloured name, in one line.

#include "ui/TableViewCell.h"

class SearchTicketListSignsCell : public ui::TableViewCell {
    ZEL_VIEW(SearchTicketListSignsCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
};
