/*
 * Feeds a one-column picker from a list of flight legs and keeps the chosen leg. A screen turns a
 * reply into legs with legsOf and hands them to setLegs, which replaces the rows and the choice
 * together; the picker then asks for counts and titles and reports turns.
 */
#include "app/journeyentry/TripLegPicker.h"

#include "app/journeyentry/JourneyEntryViews.h"

long TripLegPicker::numberOfComponentsInPickerView(ui::PickerView&) { return 1; }

long TripLegPicker::pickerViewNumberOfRowsInComponent(ui::PickerView&, long) {
    return static_cast<long>(flystatus_arr_.size());
}

std::optional<std::string> TripLegPicker::pickerViewTitleForRow(ui::PickerView&, long row, long) {
    if (row < 0 || row >= static_cast<long>(flystatus_arr_.size())) return std::string();
    return journey_entry::legTitle(*flystatus_arr_[static_cast<std::size_t>(row)]);
}

// A row outside the list leaves the earlier choice: with 3 legs, row 3 changes nothing.
void TripLegPicker::pickerViewDidSelectRow(ui::PickerView&, long row, long) {
    if (row >= 0 && row < static_cast<long>(flystatus_arr_.size()))
        selected_flystatus_ = flystatus_arr_[static_cast<std::size_t>(row)];
}

std::vector<std::shared_ptr<FlightStatusInfoModel>> TripLegPicker::legsOf(const ns::Value& list) {
    std::vector<std::shared_ptr<FlightStatusInfoModel>> legs;
    if (list.isArray())
        for (const ns::Value& leg : list.asArray())
            if (leg.isDictionary()) legs.push_back(FlightStatusInfoModel::createWithFlyStatusData(leg));
    return legs;
}

void TripLegPicker::setLegs(std::vector<std::shared_ptr<FlightStatusInfoModel>> legs) {
    flystatus_arr_ = std::move(legs);
    selected_flystatus_ = flystatus_arr_.empty() ? nullptr : flystatus_arr_.front();
}
