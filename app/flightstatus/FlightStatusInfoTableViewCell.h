#pragma once
// One end of the flight in detail: the airport line (a button to the airport
// page), planned time and date, the estimated or actual time, counters or
// belt, gate or exit with the terminal-map icon and the shuttle-bus note,
// and on the departure row the hint that estimated times are indicative.
// Kind 0 is the departure, any other the arrival.

#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class FlightStatusInfoModel;

class FlightStatusInfoTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(FlightStatusInfoTableViewCell, ui::TableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "FlightStatusInfoTableViewCellIdentifier";

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setFlightStatusForType(const std::shared_ptr<FlightStatusInfoModel>& flight, long kind);

    std::shared_ptr<FlightStatusInfoModel> flightStatusData;
    ui::ButtonPtr airportButton, gateButton;
    ui::LabelPtr airPortLabel, weatherLabel, planTimeTitleLabel, planTimeLabel, flightDateLabel,
        estimateOrRealTimeTitleLabel, estimateOrRealTimeLabel, subDateLabel, checkOrBaggageTitleLabel,
        checkOrBaggageLabel, gateTitleLabel, gateLabel, shuttleBusLabel, hintLabel;
    ui::ImageViewPtr weatherImageView, gateMapView;

private:
    void fillDeparture(const FlightStatusInfoModel& f);
    void fillArrival(const FlightStatusInfoModel& f);
};
