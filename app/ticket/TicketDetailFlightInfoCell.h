#pragma once
// The flight facts block of a leg cell: distance, flying time and meal over
// airport fee, fuel surcharge and check-in, each a title with its value.

#include "ui/Label.h"
#include "ui/TableViewCell.h"

class TicketDetailFlightInfoCell : public ui::TableViewCell {
    ZEL_VIEW(TicketDetailFlightInfoCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    const ui::LabelPtr& mileLabel() const { return mileLabel_; }
    const ui::LabelPtr& timeLabel() const { return timeLabel_; }
    const ui::LabelPtr& mealLabel() const { return mealLabel_; }
    const ui::LabelPtr& checkinLabel() const { return checkinLabel_; }
    const ui::LabelPtr& cnLabel() const { return cnLabel_; }
    const ui::LabelPtr& yqLabel() const { return yqLabel_; }

private:
    ui::LabelPtr mileLabel_, timeLabel_, mealLabel_, checkinLabel_, cnLabel_, yqLabel_;
};
using TicketDetailFlightInfoCellPtr = std::shared_ptr<TicketDetailFlightInfoCell>;
