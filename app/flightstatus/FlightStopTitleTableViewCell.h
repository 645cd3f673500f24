#pragma once
// The title row of a stop section: the stop's status word, the airport name
// (a button of its own), weather icon and temperature, and the expand arrow;
// a cover button takes a tap anywhere else. The page sets every subview.

#include <string>

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class FlightStopTitleTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(FlightStopTitleTableViewCell, ui::TableViewCell)
public:
    static constexpr const char* kStopIdentifier = "FlightStopTitleTableViewCellIdentifier";
    static constexpr const char* kReturnIdentifier = "FlightReturnTitleTableViewCellIdentifier";

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    ui::LabelPtr stopTitleLabel, weatherLabel, airportLabel;
    ui::ImageViewPtr weatherImageView, arrImageView;
    ui::ButtonPtr coverBtn, airportBtn;
};
