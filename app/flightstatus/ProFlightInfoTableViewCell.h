#pragma once
// One flight of the aircraft's day as a stop on a vertical timeline: a dot
// with a segment above and two below, the departure city pill with a note,
// and a rounded box with number, airline, airports, time zones and times.
// Without a flight number the row lays out compact. Main thread.

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class ProFlightInfoTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(ProFlightInfoTableViewCell, ui::TableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "ProFlightInfoTableViewCellIdentifier";

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void layoutSubviews() override;

    ui::LabelPtr deptCityLabel, flightNumberLabel, airlineLabel, startAirportLabel, endAirportLabel;
    ui::LabelPtr planStartTimeLabel, planEndTimeLabel, realStartTimeLabel, realEndTimeLabel;
    ui::ImageViewPtr dotImageView;
    ui::LabelPtr upLineView, middleLineView, downLineView, infoView;
    ui::ImageViewPtr planeImageView;
    ui::LabelPtr planeStartTimeTitleLabel, planeEndTimeTitleLabel, realStartTimeTitleLabel, realEndTimeTitleLabel;
    ui::LabelPtr deptTimeZoneLabel, destTimeZoneLabel, myFlightLabel;
    ui::ImageViewPtr arrowImageView;
};
