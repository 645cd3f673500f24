#pragma once
// A row of the pick-up board: logo, flight number, the airport at the other
// end, planned and actual times of both ends (the board's own direction
// first) and the status word in its colour. Followed flights in "ffc800".

#include "app/widgets/TTTableImageItem.h"
#include "ns/Value.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class PickUpScreenCell : public ui::TableViewCell {
    ZEL_VIEW(PickUpScreenCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    // aiportType: false arrivals, true departures.
    void fillFlightData(const ns::Value& row, bool aiportType);
    static ui::Color statusColor(const std::string& status);

    const TTTableImageItemPtr& logoImageView() const { return logoImageView_; }
    const ui::LabelPtr& lblFlightNo() const { return lblFlightNo_; }
    const ui::LabelPtr& lblStartCity() const { return lblStartCity_; }
    const ui::LabelPtr& lblPlanStartTime() const { return lblPlanStartTime_; }
    const ui::LabelPtr& lblRealStartTime() const { return lblRealStartTime_; }
    const ui::LabelPtr& lblPlanArriveTime() const { return lblPlanArriveTime_; }
    const ui::LabelPtr& lblRealArriveTime() const { return lblRealArriveTime_; }
    const ui::LabelPtr& lblStatus() const { return lblStatus_; }

private:
    TTTableImageItemPtr logoImageView_;
    ui::LabelPtr lblFlightNo_, lblStartCity_, lblPlanStartTime_, lblRealStartTime_, lblPlanArriveTime_,
        lblRealArriveTime_, lblStatus_;
};
