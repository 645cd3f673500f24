#pragma once
// The trip verdict's card: a white panel with the airline and flight, the
// date, the two cities and their times, a plane, and the verdict bar at the
// bottom (blue for the traveller's own verified trip, orange otherwise).

#include <memory>

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class FlightInfoForVerifier : public ui::View {
    ZEL_VIEW(FlightInfoForVerifier, ui::View)
public:
    static std::shared_ptr<FlightInfoForVerifier> createWithFrame(const cg::Rect& frame, bool ismyTrip);
    virtual void initWithFrame(const cg::Rect& frame, bool ismyTrip);
    using ui::View::initWithFrame;

    const ui::ImageViewPtr& backgroundView() const { return backgroundView_; }
    const ui::ImageViewPtr& airCompanyIcon() const { return airCompanyIcon_; }
    const ui::LabelPtr& airlineAndFlightNoLabel() const { return airlineAndFlightNoLabel_; }
    const ui::LabelPtr& flightDateLabel() const { return flightDateLabel_; }
    const ui::LabelPtr& startAirportLabel() const { return startAirportLabel_; }
    const ui::LabelPtr& endAirportLabel() const { return endAirportLabel_; }
    const ui::LabelPtr& startTimeLabel() const { return startTimeLabel_; }
    const ui::LabelPtr& endTimeLabel() const { return endTimeLabel_; }
    const ui::ImageViewPtr& planeImageView() const { return planeImageView_; }
    const ui::LabelPtr& tipLabel() const { return tipLabel_; }

private:
    ui::ImageViewPtr backgroundView_, airCompanyIcon_, planeImageView_;
    ui::LabelPtr airlineAndFlightNoLabel_, flightDateLabel_, startAirportLabel_, endAirportLabel_, startTimeLabel_,
        endTimeLabel_, tipLabel_;
};
