/*
 * Lays out the title row of a stop section and leaves it blank: the texts, icons and tap targets
 * are set from outside through the public subviews. Two buttons share the row, and the order in
 * which they are added decides which one gets a touch.
 */
#include "app/flightstatus/FlightStopTitleTableViewCell.h"

#include "app/flightstatus/FlightStatusLayout.h"

ZEL_DEFINE_CLASS(FlightStopTitleTableViewCell)

using namespace flightstatus;

void FlightStopTitleTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    const auto r = flightstatus::rect;
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double W = screenW();
    auto content = contentView();
    stopTitleLabel = makeLabel(r(20, 19, 30, 12), wsFont(12), "#999999");
    weatherImageView = makeIcon(r(230, 15, 19, 19));
    weatherLabel = makeLabel(r(257, 6, 37, 36), wsFont(12), "#858585");
    arrImageView = makeArrow({W - ws(28), ts(17), ws(9), ts(16)});
    coverBtn = ui::Button::buttonWithType(ui::ButtonType::Custom);
    coverBtn->setFrame({0, 0, W, ts(51)});
    coverBtn->setTitle(std::string(), ui::ControlStateNormal);
    coverBtn->setBackgroundColor(ui::Color::clearColor());
    airportBtn = ui::Button::buttonWithType(ui::ButtonType::Custom);
    airportBtn->setFrame(r(58, 15, 172, 20));
    airportLabel = makeLabel({0, 0, airportBtn->frame().size.width, ts(20)}, wsFont(16), "#474747");
    // The label sits inside airportBtn; with its own interaction off, touches on the name reach
    // the button.
    airportLabel->setUserInteractionEnabled(false);
    airportBtn->addSubview(airportLabel);
    // airportBtn must come after coverBtn, which spans the full width and would otherwise take its
    // taps.
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{stopTitleLabel, weatherImageView, weatherLabel,
                                                                   arrImageView, coverBtn, airportBtn})
        content->addSubview(v);
}
