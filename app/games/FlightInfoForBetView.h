#pragma once
// The flight header of the delay games and of the trip proof screen: airline
// logo with airline and flight number, the date, and the two airports under
// their planned times with a line between them. The owner fills the labels.
// Main thread.

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class FlightInfoForBetView : public ui::View {
    ZEL_VIEW(FlightInfoForBetView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    const ui::ImageViewPtr& airlineImageView() const { return airlineImageView_; }
    const ui::LabelPtr& airlineAndFlightNoLabel() const { return airlineAndFlightNoLabel_; }
    const ui::LabelPtr& startAirportLabel() const { return startAirportLabel_; }
    const ui::LabelPtr& endAirportLabel() const { return endAirportLabel_; }
    const ui::LabelPtr& startTimeLabel() const { return startTimeLabel_; }
    const ui::LabelPtr& endTimeLabel() const { return endTimeLabel_; }
    const ui::LabelPtr& flightDateLabel() const { return flightDateLabel_; }

private:
    ui::ImageViewPtr airlineImageView_;
    ui::LabelPtr airlineAndFlightNoLabel_, startAirportLabel_, endAirportLabel_, startTimeLabel_, endTimeLabel_,
        flightDateLabel_;
};
