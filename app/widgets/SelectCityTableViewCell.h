#pragma once
// A search form's row with the departure and the arrival city side by side
// and a swap button between them. The owner hooks its own actions to the
// three buttons and sets the cities back after a pick or a swap.

#include <memory>
#include <string>

#include "app/storage/City.h"
#include "ui/Button.h"
#include "ui/TableViewCell.h"

class SelectCityTableViewCell : public ui::TableViewCell {
    ZEL_OBJECT(SelectCityTableViewCell, ui::TableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "cityCellIndetifier";

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    // Each shows the city's airport name on its button.
    void setDeptCity(std::shared_ptr<City> city);
    void setDestCity(std::shared_ptr<City> city);
    const std::shared_ptr<City>& deptCity() const { return deptCity_; }
    const std::shared_ptr<City>& destCity() const { return destCity_; }
    const ui::ButtonPtr& deptCityButton() const { return deptCityButton_; }
    const ui::ButtonPtr& destCityButton() const { return destCityButton_; }
    const ui::ButtonPtr& changeCityButton() const { return changeCityButton_; }

private:
    std::shared_ptr<City> deptCity_, destCity_;
    ui::ButtonPtr deptCityButton_, destCityButton_, changeCityButton_;
};
