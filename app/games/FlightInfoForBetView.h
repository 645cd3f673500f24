#pragma once
// The flight card of the bet screens (the delay-bet detail's header, the
// rows of the open-bets drawer) and of the trip proof step: airline logo,
// airline and flight number, the date, the two airports with a plane between
// them and their planned times, a status word, the days to go and the bet's
// status. A passive view on the 320-point design; its users fill the labels.
// Main thread.

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class FlightInfoForBetView : public ui::View {
    ZEL_VIEW(FlightInfoForBetView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    const ui::ImageViewPtr& backgroundImageView() const { return backgroundImageView_; }
    const ui::ImageViewPtr& airlineImageView() const { return airlineImageView_; }
    const ui::LabelPtr& airlineAndFlightNoLabel() const { return airlineAndFlightNoLabel_; }
    const ui::LabelPtr& flightDateLabel() const { return flightDateLabel_; }
    const ui::LabelPtr& startAirportLabel() const { return startAirportLabel_; }
    const ui::LabelPtr& endAirportLabel() const { return endAirportLabel_; }
    const ui::LabelPtr& startTimeLabel() const { return startTimeLabel_; }
    const ui::LabelPtr& endTimeLabel() const { return endTimeLabel_; }
    const ui::LabelPtr& flightStatusLabel() const { return flightStatusLabel_; }
    const ui::LabelPtr& daysLabel() const { return daysLabel_; }
    const ui::LabelPtr& betStatusLabel() const { return betStatusLabel_; }

private:
    ui::ImageViewPtr backgroundImageView_, airlineImageView_, planeImageView_;
    ui::LabelPtr airlineAndFlightNoLabel_, flightDateLabel_, startAirportLabel_, endAirportLabel_, startTimeLabel_,
        endTimeLabel_, flightStatusLabel_, daysLabel_, betStatusLabel_;
};
