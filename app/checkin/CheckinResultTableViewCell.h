#pragma once
// One row of the check-in result: a round number badge, the passenger's
// name, seat and card, and for a failed passenger the link to the reasons.

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class CheckinResultTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(CheckinResultTableViewCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    ui::LabelPtr numLabel, nameLabel, seatNumLabel, ffpLabel;
    ui::ButtonPtr failInfoButton;
};
