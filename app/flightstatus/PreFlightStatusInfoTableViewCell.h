#pragma once
// The previous leg of the aircraft: its number and status word on the first
// line, its route and status text on the second; without a previous flight
// one tall line of explanation. The arrow shows when a tap leads somewhere.
// The labels carry the tags 1000-1004.

#include <memory>
#include <string>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class FlightStatusInfoModel;

class PreFlightStatusInfoTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(PreFlightStatusInfoTableViewCell, ui::TableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "PreFlightStatusInfoTableViewCellIdentifier";

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setFlightStatusData(const std::shared_ptr<FlightStatusInfoModel>& flight);
    const std::shared_ptr<FlightStatusInfoModel>& flightStatusData() const { return flightStatusData_; }

    ui::LabelPtr preFlightCityLabel, preFlightNoLabel, preFlightStatusLabel, preFlightStatusDescLabel;
    ui::ImageViewPtr arrowImageView;

private:
    std::shared_ptr<FlightStatusInfoModel> flightStatusData_;
    cg::Rect cityFrame_{};
};
