#pragma once
// A leg row of a stop-over: the arrival at the stop (kind 1) or the departure
// from it (any other kind), with planned time and date, the estimated or
// actual time and, leaving, the gate with its terminal-map button.

#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class FlightStatusInfoModel;

class FlightStopInfoTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(FlightStopInfoTableViewCell, ui::TableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "FlightStopInfoTableViewCellIdentifier";

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setFlightStatusForType(const std::shared_ptr<FlightStatusInfoModel>& stop, long kind);

    ui::ViewPtr lineView;
    ui::LabelPtr planTimeTitleLabel, planTimeLabel, planDateLabel, estimateOrRealTimeTitleLabel,
        estimateOrRealTimeLabel, gateTitleLabel, gateLabel;
    ui::ImageViewPtr gateImageView;
    ui::ButtonPtr gateBtn;
};
