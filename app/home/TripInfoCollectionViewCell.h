#pragma once
// The card of the traveller's next trip at the top of the home page: flight
// number with the airline logo, date, days left, airports, status, times
// with their zones, the server's trip items, and a notice strip that opens
// page 106002. A tap elsewhere opens page 101101 when the trip has a ticket.
// Everything is shown as the server sent it; the card runs no timer.

#include <memory>
#include <vector>

#include "app/home/HomeLayout.h"
#include "app/home/TemplateBaseCollectionViewCell.h"
#include "app/widgets/MultipleTitleButton.h"
#include "app/widgets/TTTableImageItem.h"
#include "ui/Button.h"
#include "ui/Label.h"

class TravelInfo;

class TripInfoCollectionViewCell : public TemplateBaseCollectionViewCell {
    ZEL_VIEW(TripInfoCollectionViewCell, TemplateBaseCollectionViewCell)
public:
    static constexpr const char* kFlightPage = "106002";
    static constexpr const char* kTripPage = "101101";

    void initWithFrame(const cg::Rect& frame) override;

    // Fills every text; the target of a new trip replaces the old one, and a
    // trip without a ticket opens nothing.
    void setTravelInfoModel(std::shared_ptr<TravelInfo> trip);
    const std::shared_ptr<TravelInfo>& travelInfoModel() const { return travelInfoModel_; }
    // Rebuilds the item row from "property", "value" and "icon" of each item.
    void setButtonItemArray(const ns::Value& items);
    const ns::Value& buttonItemArray() const { return buttonItemArray_; }
    const std::vector<std::shared_ptr<MultipleTitleButton>>& functionButtonArray() const {
        return functionButtonArray_;
    }
    void messageButtonClick(ui::Control& button);

    ZEL_HOME_VIEW(ui::ViewPtr, iconAirportLabelBack)
    ZEL_HOME_VIEW(ui::LabelPtr, flightNoLabel)
    ZEL_HOME_VIEW(TTTableImageItemPtr, airlineImageView)
    ZEL_HOME_VIEW(ui::LabelPtr, daysLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, flightDateLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, deptAirportLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, destAirportLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, flightStatusLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, deptTimeLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, destTimeLabel)
    ZEL_HOME_VIEW(ui::LabelPtr, messageLabel)
    ZEL_HOME_VIEW(ui::ButtonPtr, messageButton)
    ZEL_HOME_VIEW(ui::LabelPtr, timeZoneDept)
    ZEL_HOME_VIEW(ui::LabelPtr, timeZoneDest)

private:
    void center(ui::Label& label, double x, double y);
    std::shared_ptr<TravelInfo> travelInfoModel_;
    ns::Value buttonItemArray_;
    std::vector<std::shared_ptr<MultipleTitleButton>> functionButtonArray_;
};
