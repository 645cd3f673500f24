#pragma once
// The legs of a flight search on the screens that let the traveller pick
// one in the "航班" sheet: the picker's one column of "departure-arrival"
// rows, and the leg chosen (the first until the wheel is turned).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ui/PickerView.h"

class TripLegPicker : public ui::PickerViewDelegate, public ui::PickerViewDataSource {
public:
    long numberOfComponentsInPickerView(ui::PickerView& pickerView) override;
    long pickerViewNumberOfRowsInComponent(ui::PickerView& pickerView, long component) override;
    std::optional<std::string> pickerViewTitleForRow(ui::PickerView& pickerView, long row, long component) override;
    void pickerViewDidSelectRow(ui::PickerView& pickerView, long row, long component) override;

    const std::vector<std::shared_ptr<FlightStatusInfoModel>>& flystatus_arr() const { return flystatus_arr_; }
    const std::shared_ptr<FlightStatusInfoModel>& selected_flystatus() const { return selected_flystatus_; }

protected:
    // The legs of a reply's list (entries that are not records are skipped).
    static std::vector<std::shared_ptr<FlightStatusInfoModel>> legsOf(const ns::Value& list);
    // Keeps the legs and chooses the first (none for no legs).
    void setLegs(std::vector<std::shared_ptr<FlightStatusInfoModel>> legs);
    void clearChosenLeg() { selected_flystatus_ = nullptr; }

private:
    std::vector<std::shared_ptr<FlightStatusInfoModel>> flystatus_arr_;
    std::shared_ptr<FlightStatusInfoModel> selected_flystatus_;
};
