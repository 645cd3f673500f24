/*
 * Builds and fills the table row for one end of a flight, departure or arrival. initWithStyle lays
 * out one fixed set of views that both ends share. setFlightStatusForType first undoes what an
 * earlier fill may have changed, then hands the flight to fillDeparture or fillArrival, which
 * write the titles and values. Since rows are reused, a view that only one end shows or alters has
 * to be reset in that common step or set by both fills. The buttons get no action here; the
 * table's owner attaches them.
 */
#include "app/flightstatus/FlightStatusInfoTableViewCell.h"

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "app/flightstatus/FlightStatusAirportLinks.h"
#include "app/flightstatus/FlightStatusLayout.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIView+ZelFrame.h"
#include "app/widgets/UILabel+Scroll.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(FlightStatusInfoTableViewCell)

using namespace flightstatus;

// Creates the views once; a reused row keeps them and only gets new contents. Subviews stack in
// the order they are added, so the order below decides what covers what.
void FlightStatusInfoTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    const auto r = flightstatus::rect;
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const double W = screenW();
    auto content = contentView();
    auto add = [&](const ui::ViewPtr& v) { content->addSubview(v); };

    // Added first, so that it lies beneath the airport and weather labels while spanning the full
    // width of the top line.
    airportButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    airportButton->setFrame({0, 0, W, ts(36)});
    add(airportButton);
    airPortLabel = makeLabel(r(17, 6, 213, 36), wsFont(16), "#484848");
    add(airPortLabel);
    weatherImageView = makeIcon(r(230, 15, 19, 19));
    add(weatherImageView);
    weatherLabel = makeLabel(r(257, 6, 37, 36), wsFont(12), "#858585");
    add(weatherLabel);
    add(makeArrow({W - ws(26), ts(16), ws(9), ts(16)}));
    auto separator = ui::View::create();
    separator->setFrame({ws(17), ts(42), ws(287), 1});
    separator->setBackgroundColor(qorinColor::hexColor("#cececf"));
    add(separator);

    planTimeTitleLabel = makeLabel(r(20, 42, 51, 24), wsFont(12), "#999999");
    planTimeLabel = makeLabel(r(71, 42, 42, 24), wsFont(12), "#484848");
    flightDateLabel = makeLabel(r(113, 42, 120, 24), wsFont(12), "#999999");
    estimateOrRealTimeTitleLabel = makeLabel(r(20, 66, 75, 31), wsFont(12), "#999999");
    estimateOrRealTimeLabel = makeLabel(r(20, 97, 75, 22), wsFont(22), "#71be0d");
    subDateLabel = makeLabel(r(20, 119, 75, 12), wsFont(9), "#999999");
    // Centres the 75 wide counter column: its left edge is half the screen less half of 75, which
    // is 37.5.
    const double mid = W / 2 - ws(37.5);
    checkOrBaggageTitleLabel =
        makeLabel({mid, ts(66), ws(75), ts(31)}, wsFont(12), "#999999", ui::TextAlignment::Center);
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{
             planTimeTitleLabel, planTimeLabel, flightDateLabel, estimateOrRealTimeTitleLabel, estimateOrRealTimeLabel,
             subDateLabel, checkOrBaggageTitleLabel})
        add(v);
    // The counter text can be wider than its column and is then scrolled. It sits in this clipping
    // box, with a frame in the box's own coordinates, so that the text is cut at the column's
    // edges instead of running over its neighbours.
    auto counterBox = ui::View::create();
    counterBox->setFrame({mid, ts(97), ws(75), ts(22)});
    counterBox->setBackgroundColor(ui::Color::clearColor());
    counterBox->setClipsToBounds(true);
    add(counterBox);
    checkOrBaggageLabel = makeLabel({0, 0, ws(75), ts(22)}, wsFont(16), "#484848", ui::TextAlignment::Center);
    counterBox->addSubview(checkOrBaggageLabel);

    gateTitleLabel = makeLabel({W - ws(63), ts(66), ws(42), ts(31)}, wsFont(12), "#999999", ui::TextAlignment::Center);
    gateLabel = makeLabel({W - ws(63), ts(97), ws(42), ts(22)}, wsFont(15), "#484848", ui::TextAlignment::Center);
    // A long gate (A108) shrinks rather than loses its end.
    gateLabel->setAdjustsFontSizeToFitWidth(true);
    gateLabel->setMinimumScaleFactor(0.5);
    gateMapView = ui::ImageView::create();
    gateMapView->setFrame({W - ws(36), ts(100), ws(15), ts(15)});
    gateMapView->setImage(ui::Image::imageNamed("new_flightstatus_gate"));
    // Covers the gate title and the gate together: 31 + 22 = 53 high, from 66 down. It is added
    // after them and the map icon so that it lies on top, and its clear background leaves them
    // visible.
    gateButton = ui::Button::buttonWithType(ui::ButtonType::Custom);
    gateButton->setFrame({W - ws(63), ts(66), ws(42), ts(53)});
    gateButton->setBackgroundColor(ui::Color::clearColor());
    shuttleBusLabel =
        makeLabel({W - ws(63), ts(119), ws(42), ts(9)}, wsFont(8), "#999999", ui::TextAlignment::Center, "需乘摆渡车");
    // Its lower edge is at 132 + 20 = 152, so a departure row that shows the hint has to be taller
    // than one without it.
    hintLabel = makeLabel({W / 2 - ws(110), ts(132), ws(220), ts(20)}, wsFont(11), "#858585", ui::TextAlignment::Center,
                          "预计起飞时间仅供参考,值机时间不变");
    hintLabel->setBackgroundColor(qorinColor::hexColor("#f1f1f1"));
    hintLabel->layer()->setCornerRadius(ts(10));
    hintLabel->setClipsToBounds(true);
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{gateTitleLabel, gateLabel, gateMapView, gateButton,
                                                                   shuttleBusLabel, hintLabel})
        add(v);
}

// The resets come before the null check and before either fill. A row that last showed a departure
// with a map would otherwise keep its left-aligned gate, its icon and an enabled button as an
// arrival, since fillArrival touches none of them.
void FlightStatusInfoTableViewCell::setFlightStatusForType(const std::shared_ptr<FlightStatusInfoModel>& flight,
                                                           long kind) {
    flightStatusData = flight;
    shuttleBusLabel->setHidden(true);
    gateMapView->setHidden(true);
    gateButton->setEnabled(false);
    gateLabel->setTextAlignment(ui::TextAlignment::Center);
    // fillDeparture narrows the gate label and scrolling may shift the counter label, so both go
    // back to the frames given in initWithStyle.
    gateLabel->setFrame({screenW() - ws(63), ts(97), ws(42), ts(22)});
    checkOrBaggageLabel->setFrame({0, 0, ws(75), ts(22)});
    Scroll::stopScroll(*checkOrBaggageLabel);
    if (!flight) return;
    if (kind == 0)
        fillDeparture(*flight);
    else
        fillArrival(*flight);
}

void FlightStatusInfoTableViewCell::fillDeparture(const FlightStatusInfoModel& f) {
    hintLabel->setHidden(false);
    // The map is offered only for a gate that is known: an empty gate, "待定" (undecided) and "--"
    // are turned down before the map lookup. A missing terminal is looked up as T1, but the
    // airport label below shows the terminal as received.
    const std::string code = text(f.deptCityCode()), terminal = text(f.deptTerminal()), gate = text(f.deptGate());
    if (!code.empty() && !gate.empty() && gate != "待定" && gate != "--" &&
        checkHaveAirportMap(code, terminal.empty() ? std::string("T1") : terminal)) {
        gateButton->setEnabled(true);
        gateMapView->setHidden(false);
        gateLabel->setTextAlignment(ui::TextAlignment::Left);
        // The gate ends where the map icon begins.
        ZelFrame::setWidth(*gateLabel, gateMapView->frame().minX() - ws(1) - gateLabel->frame().minX());
    }
    airPortLabel->setText(text(f.deptAirportName()) + terminal);
    weatherLabel->setText(text(f.deptTemp()));
    checkOrBaggageTitleLabel->setText("值机柜台");
    checkOrBaggageLabel->setText(text(f.ckiCounter()));
    Scroll::startScrollWithMaxWidth(*checkOrBaggageLabel, static_cast<float>(ws(75)));
    planTimeTitleLabel->setText("计划起飞");
    planTimeLabel->setText(text(f.std()));
    weatherImageView->setImage(getWeatherImage(text(f.deptWeather())));
    flightDateLabel->setText(FlightStatusInfoModel::dateWithZone(text(f.deptFlightDate()), text(f.deptTimeZone())));
    const std::string atd = text(f.atd());
    // An actual time replaces the estimate and removes the hint. Without one, the hint shows
    // unless the estimate is "--". The row height in FlightStatusInfoViewController tests the same
    // two values, so both places must change together.
    if (!atd.empty()) {
        estimateOrRealTimeTitleLabel->setText("实际起飞");
        estimateOrRealTimeLabel->setText(atd);
        hintLabel->setHidden(true);
    } else {
        estimateOrRealTimeTitleLabel->setText("预计起飞");
        estimateOrRealTimeLabel->setText(text(f.etd()));
        hintLabel->setHidden(text(f.etd()) == "--");
    }
    gateTitleLabel->setText("登机口");
    gateLabel->setText(gate);
    subDateLabel->setText(text(f.actualDeptDate()));
    if (f.landPos()) shuttleBusLabel->setHidden(false);
}

// Uses the shared labels for the belt, the exit and the arrival times. It relies on
// setFlightStatusForType for the shuttle note, map icon and gate button, and hides the hint itself
// because a reused departure row may still show it.
void FlightStatusInfoTableViewCell::fillArrival(const FlightStatusInfoModel& f) {
    hintLabel->setHidden(true);
    airPortLabel->setText(text(f.destAirportName()) + text(f.destTerminal()));
    weatherLabel->setText(text(f.destTemp()));
    checkOrBaggageTitleLabel->setText("行李转盘");
    checkOrBaggageLabel->setText(text(f.carousel()));
    planTimeTitleLabel->setText("计划到达");
    planTimeLabel->setText(text(f.sta()));
    weatherImageView->setImage(getWeatherImage(text(f.destWeather())));
    flightDateLabel->setText(FlightStatusInfoModel::dateWithZone(text(f.destFlightDate()), text(f.destTimeZone())));
    const std::string ata = text(f.ata());
    estimateOrRealTimeTitleLabel->setText(ata.empty() ? "预计到达" : "实际到达");
    estimateOrRealTimeLabel->setText(ata.empty() ? text(f.eta()) : ata);
    gateTitleLabel->setText("出口");
    gateLabel->setText(text(f.destExit()));
    subDateLabel->setText(text(f.actualDestDate()));
}
