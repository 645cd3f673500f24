/*
 * Lays out one trip row of the head unit's list and fills it from the trip's dictionary.
 * initWithStyle builds the views once, with frames computed from the size it is given, and
 * fillWithTrip then only changes texts and the logo. It sets each label and the logo anew, so a
 * reused cell shows nothing of its earlier trip.
 */
#include "app/car/MySpinTripsListTableViewCell.h"

#include "app/car/MySpinCalls.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIUtils.h"
#include "ns/String.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(MySpinTripsListTableViewCell)

namespace myspin_trip_cell_detail {

// The airport's name and its terminal ("--" is none).
std::string place(const ns::Value& trip, const char* airport, const char* terminal) {
    using myspincar::str;
    std::string term = str(trip[terminal]);
    if (term == "--") term.clear();
    // An airport code without a known name leaves just the terminal: "T3" stays "T3", and with
    // "--" the text is empty.
    return LocalDataManager::getAirportNameByCode(str(trip[airport])).value_or("") + term;
}

// Only a nil time becomes "--"; an empty string stays empty.
std::string timeText(const ns::Value& v) { return v.isNil() ? std::string("--") : v.stringValue(); }

}  // namespace myspin_trip_cell_detail

std::shared_ptr<MySpinTripsListTableViewCell> MySpinTripsListTableViewCell::createWithStyle(
    ui::TableViewCellStyle style, std::string reuseIdentifier, cg::Size size) {
    auto c = std::make_shared<MySpinTripsListTableViewCell>();
    c->initWithStyle(style, std::move(reuseIdentifier), size);
    return c;
}

void MySpinTripsListTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier,
                                                 cg::Size size) {
    using myspincar::label;
    using myspincar::hex;
    // The base class is set up first, since the views below go into its content view.
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    const double W = size.width, H = size.height;
    contentView()->setBackgroundColor(hex("#252b37"));
    // Leaves a seventh of the width free on both sides and a seventh of the height on top, with
    // none below, so that top margin is the gap between two rows.
    infoView_ = ui::View::createWithFrame({W / 7, H / 7, 5 * W / 7, 6 * H / 7});
    myspincar::framePanel(*infoView_);
    contentView()->addSubview(infoView_);

    const double Iw = infoView_->frame().size.width, Ih = infoView_->frame().size.height;
    // L is the height of the header strip and u the margin round the logo. A cell of 770 by 196
    // gives a panel of 550 by 168, so L is 54, u is 12 and the logo is 30 by 30.
    const double L = Ih * 9 / 28, u = 2 * L / 9;
    auto line = ui::View::createWithFrame({0, L, Iw, 1});
    line->setBackgroundColor(hex("#3a3d50"));
    infoView_->addSubview(line);
    airlineImageView_ = ui::ImageView::createWithFrame({u, u, L - 2 * u, L - 2 * u});
    infoView_->addSubview(airlineImageView_);
    const double x1 = airlineImageView_->frame().maxX() + u;
    const ui::Color grey = ui::Color::grayColor(), white = ui::Color::whiteColor();
    flightInofLabel_ = label({x1, 0, Iw / 2, L}, L / 3, grey, ui::TextAlignment::Left);
    // The right edge is x1 short of the panel's edge, mirroring the left label: with a width of
    // 550 and x1 of 54 it runs from 196 to 496.
    flightDateLabel_ = label({Iw - x1 - 300, 0, 300, L}, L / 3, grey, ui::TextAlignment::Right);
    // The two airports take four elevenths each and the status and arrow share the last three:
    // 200, 200 and 150 of 550.
    const double column = 4 * Iw / 11;
    depCityLabel_ = label({0, 1.4 * L, column, 0.6 * L}, L / 2, white, ui::TextAlignment::Center);
    arrCityLabel_ = label({column, 1.4 * L, column, 0.6 * L}, L / 2, white, ui::TextAlignment::Center);
    depTimeLabel_ = label({0, 2 * L, column, 0.8 * L}, L / 2, white, ui::TextAlignment::Center);
    arrTimeLabel_ = label({column, 2 * L, column, 0.8 * L}, L / 2, white, ui::TextAlignment::Center);
    flightStatusLabel_ =
        label({8 * Iw / 11, L, (3 * Iw / 11) * 85 / 134, Ih - L}, L / 2, white, ui::TextAlignment::Center);
    for (const auto& l : {flightInofLabel_, flightDateLabel_, depCityLabel_, arrCityLabel_, depTimeLabel_,
                          arrTimeLabel_, flightStatusLabel_})
        infoView_->addSubview(l);
    arrowImageView_ =
        ui::ImageView::createWithFrame({flightStatusLabel_->frame().maxX() + Iw / 30, L + 2 * L / 3, Iw / 30, 2 * L / 3});
    arrowImageView_->setImage(ui::Image::imageNamed("MS_trips_arrow"));
    infoView_->addSubview(arrowImageView_);
}

void MySpinTripsListTableViewCell::fillWithTrip(const ns::Value& trip) {
    using namespace myspin_trip_cell_detail;
    using myspincar::str;
    const std::string number = str(trip["pflynum"]);
    auto logo = UIUtils::getFlightIncWithName(number);
    // A number without an airline logo gets the stock picture, which also replaces the logo of the
    // trip shown before.
    airlineImageView_->setImage(logo ? logo : ui::Image::imageNamed("morenairline.png"));
    const std::string no = ns::trimWhitespaceAndNewlines(number);
    // A blank flight number hides the airline's name too, rather than showing a name alone.
    flightInofLabel_->setText(no.empty() ? std::string() : str(trip["pflyname"]) + " " + no);
    flightDateLabel_->setText(str(trip["pflydate"]));
    depTimeLabel_->setText(timeText(trip["pflybegtime"]));
    arrTimeLabel_->setText(timeText(trip["pflyendtime"]));
    depCityLabel_->setText(place(trip, "pbegaddress", "pflybegterm"));
    arrCityLabel_->setText(place(trip, "pendaddress", "pflyendterm"));
    flightStatusLabel_->setText(str(trip["statInfo"]));
}
