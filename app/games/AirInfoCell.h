#pragma once
// The flight row of the game lists, 89 high on the 375-point design: the
// airline logo, airline and flight number, the two cities, the date, the
// beans staked so far and the badge "已参与".

#include "app/games/GameModels.h"
#include "app/uifoundation/ZelBaseTableCell.h"
#include <string>

#include "ui/Button.h"

class AirInfoCell : public ZelBaseTableCell {
    ZEL_VIEW(AirInfoCell, ZelBaseTableCell)
public:
    static constexpr const char* kIdentifier = "delayHomeCell";
    static constexpr double kHeight = 89;

    void initUI() override;
    void updateCellWithModel(const FlightInfoModelPtr& model);
    void layoutSubviews() override;

    const ui::LabelPtr& airlineLabel() const { return airlineLabel_; }
    const ui::ImageViewPtr& airIconImageView() const { return airIconImageView_; }
    const ui::LabelPtr& cityLabel() const { return cityLabel_; }
    const ui::LabelPtr& flightDateLabel() const { return flightDateLabel_; }
    const ui::LabelPtr& priceLabel() const { return priceLabel_; }
    const ui::ButtonPtr& attendButton() const { return attendButton_; }

private:
    ui::LabelPtr airlineLabel_, cityLabel_, flightDateLabel_, priceLabel_;
    ui::ImageViewPtr airIconImageView_, arrow_;
    ui::ButtonPtr attendButton_;
    std::string airlineName_, flightNo_;
    ui::ViewPtr rule_;
};
