#pragma once
// The widget's row of one followed flight: number and date, the departure
// and arrival airports with terminals, each time behind its qualifier (计划,
// or 实际 once the time is the actual one), and the status word large in
// green or red; or, given no flight, one line inviting the user to follow one.

#include <memory>
#include <optional>

#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class TESubFlightCell : public ui::TableViewCell {
    ZEL_VIEW(TESubFlightCell, ui::TableViewCell)
public:
    static constexpr const char* kNoDataText = "您无关注的航班,点击添加关注航班";

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    // A followed-flight record ("flightNo", "deptFlightDate", "flightStatusDesc",
    // airports, terminals, "std", "sta"), or absent for the no-data line.
    void setData(const ns::Value& record);

    // The inherited layout first, then the four frames that follow the cell's size.
    void layoutSubviews() override;

    const ui::LabelPtr& flightInfoLabel() const { return flightInfoLabel_; }
    const ui::LabelPtr& flightStatusLabel() const { return flightStatusLabel_; }
    const ui::LabelPtr& startAirportLabel() const { return startAirportLabel_; }
    const ui::LabelPtr& endAirportLabel() const { return endAirportLabel_; }
    const ui::LabelPtr& endTimeLabel() const { return endTimeLabel_; }
    const ui::LabelPtr& startTimeLabel() const { return startTimeLabel_; }
    const ui::LabelPtr& startStatusLabel() const { return startStatusLabel_; }
    const ui::LabelPtr& endStatusLabel() const { return endStatusLabel_; }
    const ui::LabelPtr& noDataLabel() const { return noDataLabel_; }
    const std::shared_ptr<ui::Button>& subFlightDetailButton() const { return subFlightDetailButton_; }
    const ui::ViewPtr& infoView() const { return infoView_; }
    const ui::ViewPtr& bottomLine() const { return bottomLine_; }

private:
    ui::LabelPtr flightInfoLabel_, flightStatusLabel_, startAirportLabel_, endAirportLabel_, endTimeLabel_,
        startTimeLabel_, startStatusLabel_, endStatusLabel_, noDataLabel_;
    std::shared_ptr<ui::Button> subFlightDetailButton_;
    ui::ViewPtr infoView_, bottomLine_;
};
