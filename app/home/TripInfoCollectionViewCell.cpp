/*
 * Builds the views of the trip card once and refills them for each trip. initWithFrame must run
 * first, because the setters use the labels it creates. setTravelInfoModel writes the texts,
 * refits and recentres the labels, picks the airline logo and sets the page for a tap on the card.
 * setButtonItemArray rebuilds the item row on its own and does not depend on the trip.
 * messageButtonClick reads the stored trip at the time of the tap, so it sends the values of the
 * trip last set.
 */
#include "app/home/TripInfoCollectionViewCell.h"

#include <algorithm>

#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/TravelInfo.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"
#include "ns/String.h"
#include "ns/StringFormat.h"
#include "ui/AttributedString.h"
#include "ui/Image.h"
#include "ui/ImageView.h"

ZEL_DEFINE_CLASS(TripInfoCollectionViewCell)

namespace trip_card_detail {

using namespace home_layout;

// Center mode draws the picture at its own size in the middle of the frame instead of stretching
// it.
ui::ImageViewPtr tripPicture(const char* name, const cg::Rect& frame) {
    auto v = ui::ImageView::createWithFrame(frame);
    v->setImage(ui::Image::imageNamed(name));
    v->setContentMode(ui::ViewContentMode::Center);
    return v;
}

}  // namespace trip_card_detail

using namespace trip_card_detail;

// Fitting comes first so that the centre applies to the final size. The labels start with an empty
// frame, so this has to follow each change of text.
void TripInfoCollectionViewCell::center(ui::Label& l, double x, double y) {
    fit(l);
    l.setCenter(cg::Point(x, y));
}

void TripInfoCollectionViewCell::initWithFrame(const cg::Rect& frame) {
    TemplateBaseCollectionViewCell::initWithFrame(frame);
    const double W = frame.size.width;
    // Set before height() is read below; the card's height does not come from the frame passed in.
    setHeight(len(265));
    const double H = height();
    auto cv = contentView();

    // Logo and flight number share this view, so that they can be centred as one block once the
    // number's width is known.
    iconAirportLabelBack_ = ui::View::createWithFrame(cg::Rect(0, len(14), len(10), len(10)));
    iconAirportLabelBack_->setBackgroundColor(ui::Color::clearColor());
    airlineImageView_ = TTTableImageItem::createWithFrame(cg::Rect(0, 0, len(10), len(10)));
    flightNoLabel_ = label(cg::Rect(len(10), 0, 0, len(10)), font(13), "5e5e5e");
    iconAirportLabelBack_->addSubview(airlineImageView_);
    iconAirportLabelBack_->addSubview(flightNoLabel_);
    cv->addSubview(iconAirportLabelBack_);

    flightDateLabel_ = label(cg::RectZero, font(13), "5e5e5e", ui::TextAlignment::Center);
    daysLabel_ = label(cg::RectZero, font(13), "5e5e5e", ui::TextAlignment::Center);
    deptAirportLabel_ = label(cg::RectZero, font(16), "5e5e5e", ui::TextAlignment::Center);
    flightStatusLabel_ = label(cg::RectZero, font(16), "53ab3a", ui::TextAlignment::Center);
    destAirportLabel_ = label(cg::RectZero, font(16), "5e5e5e", ui::TextAlignment::Center);
    auto timeFont = ui::Font::fontWithName("DIN Alternate", std::floor(48 * k()));
    // fontWithName gives null when the font is not available, hence the second choice of the same
    // nominal size.
    if (!timeFont) timeFont = font(48);
    deptTimeLabel_ = label(cg::RectZero, timeFont, "53ab3a", ui::TextAlignment::Center);
    destTimeLabel_ = label(cg::RectZero, timeFont, "53ab3a", ui::TextAlignment::Center);
    timeZoneDept_ = label(cg::RectZero, font(12), "5E5E5E", ui::TextAlignment::Center);
    timeZoneDest_ = label(cg::RectZero, font(12), "5E5E5E", ui::TextAlignment::Center);
    for (const auto& l : {flightDateLabel_, daysLabel_, deptAirportLabel_, flightStatusLabel_, destAirportLabel_,
                          deptTimeLabel_, destTimeLabel_, timeZoneDept_, timeZoneDest_})
        cv->addSubview(l);

    auto plane = tripPicture("home_plane_icon", cg::Rect(0, 0, len(27), len(27)));
    // The centre height len(106) is also that of the two times, which puts the plane on their
    // line.
    plane->setCenter(cg::Point(W / 2, len(106)));
    cv->addSubview(plane);
    cv->addSubview(tripPicture("vertical_home_line", cg::Rect(len(138), len(164), 1, len(23))));
    cv->addSubview(tripPicture("vertical_home_line", cg::Rect(W - len(138), len(164), 1, len(23))));

    // The line lies len(54) above the bottom edge and marks the top of the notice strip; with a
    // card height of 265 units that is 211. Label, button and arrow are placed from the same
    // measure, so they have to change together.
    const cg::Rect separator(len(20), H - len(54), W - len(20), 0.5);
    auto line = ui::View::createWithFrame(separator);
    line->setBackgroundColor(qorinColor::hexColor("e6e6e6"));
    cv->addSubview(line);
    messageLabel_ = label(cg::Rect(len(20), 0, separator.size.width - len(20), len(20)), font(15), "858585");
    messageLabel_->setCenter(cg::Point(messageLabel_->center().x, H - len(27)));
    cv->addSubview(messageLabel_);
    messageButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    messageButton_->setFrame(cg::Rect(separator.origin.x, separator.origin.y, separator.size.width, len(54)));
    auto arrow = tripPicture("new_flightstatus_arrow", cg::Rect(0, 0, len(8), len(15)));
    // In the button's own coordinates: len(27) is half its height, and since the button starts at
    // len(20), the arrow's centre ends up len(24) from the card's right edge.
    arrow->setCenter(cg::Point(separator.size.width - len(24), len(27)));
    // Lets a tap on the arrow reach the button below it.
    arrow->setUserInteractionEnabled(false);
    messageButton_->addSubview(arrow);
    messageButton_->addTarget(self<TripInfoCollectionViewCell>(), &TripInfoCollectionViewCell::messageButtonClick,
                              ui::ControlEventTouchUpInside);
    // Added after the label so that it lies on top and takes taps on the whole strip.
    cv->addSubview(messageButton_);
    setNextViewControllerID("");
}

void TripInfoCollectionViewCell::setTravelInfoModel(std::shared_ptr<TravelInfo> trip) {
    travelInfoModel_ = std::move(trip);
    auto f = travelInfoModel_ ? travelInfoModel_->flightStatusInfoModel() : nullptr;
    // An empty model stands in for a missing one, so each label is still overwritten and a reused
    // card keeps no text of the trip before.
    if (!f) f = FlightStatusInfoModel::create();
    const double W = bounds().size.width;

    flightNoLabel_->setText(textOf(f->flightNo()));
    // The order matters: the fitted width sizes the label, the label sizes the group, and only
    // then is the group centred. If len(10) is 10 and the number is 50 wide, the group is 60 wide
    // and runs from 52 to 112 around 82.
    fit(*flightNoLabel_);
    flightNoLabel_->setFrame(cg::Rect(len(10), 0, flightNoLabel_->frame().size.width, len(10)));
    iconAirportLabelBack_->setFrame(cg::Rect(0, len(14), len(10) + flightNoLabel_->frame().size.width, len(10)));
    iconAirportLabelBack_->setCenter(cg::Point(len(82), len(33)));

    flightDateLabel_->setText(textOf(f->deptFlightDate()));
    center(*flightDateLabel_, W / 2, len(33));
    deptAirportLabel_->setText(textOf(f->deptAirportName()) + textOf(f->deptTerminal()));
    // Departure texts are centred on 82 and arrival texts on 293 units. The two add up to 375, so
    // the columns mirror each other on a card 375 units wide.
    center(*deptAirportLabel_, len(82), len(70));
    destAirportLabel_->setText(textOf(f->destAirportName()) + textOf(f->destTerminal()));
    center(*destAirportLabel_, len(293), len(70));
    flightStatusLabel_->setText(textOf(f->flightStatus()));
    center(*flightStatusLabel_, W / 2, len(70));
    deptTimeLabel_->setText(textOf(f->std()));
    center(*deptTimeLabel_, len(82), len(106));
    destTimeLabel_->setText(textOf(f->sta()));
    center(*destTimeLabel_, len(293), len(106));

    // A reused card shows no zone of the trip before.
    const std::string deptZone = textOf(f->deptTimeZone()), destZone = textOf(f->destTimeZone());
    // Zones appear only as a pair: if either is missing, both labels are emptied.
    const bool zones = !deptZone.empty() && !destZone.empty();
    timeZoneDept_->setText(zones ? FlightStatusInfoModel::zoneText(deptZone) : std::string());
    timeZoneDest_->setText(zones ? FlightStatusInfoModel::zoneText(destZone) : std::string());
    fit(*timeZoneDept_);
    fit(*timeZoneDest_);
    // Each zone's top edge touches the bottom of the departure time. Using that one edge for both
    // keeps their tops level, and it requires the time label to be placed already.
    timeZoneDept_->setCenter(
        cg::Point(len(82), deptTimeLabel_->frame().maxY() + timeZoneDept_->frame().size.height / 2));
    timeZoneDest_->setCenter(
        cg::Point(len(293), deptTimeLabel_->frame().maxY() + timeZoneDest_->frame().size.height / 2));

    const std::string code = textOf(f->airlineCode());
    // The logo is looked up in this order: an address from the local data, a picture found by the
    // airline code, then the placeholder.
    auto logo = LocalDataManager::flightIconUrlqueryByCode(code);
    auto placeholder = ui::Image::imageNamed("morenairline.png");
    if (logo && !logo->empty()) {
        airlineImageView_->loadURL(*logo, placeholder);
    } else {
        // The call without an address comes before setImage, so the local picture is the last one
        // set.
        airlineImageView_->loadURL(std::nullopt, nullptr);
        auto own = UIUtils::getFlightIncWithName(code);
        airlineImageView_->setImage(own ? own : placeholder);
    }

    const long days = travelInfoModel_ ? travelInfoModel_->remainDay() : 0;
    const std::string daysText = "离行程还有" + std::to_string(days) + "天";
    ui::AttributedString styled(daysText, ui::TextAttributes{font(13), qorinColor::hexColor("5e5e5e")});
    // Ranges count UTF-16 units, not the bytes of the UTF-8 string. The text has 5 units before
    // the number and 1 after it, so 12 days give a length of 8 and the range {5, 2}. The check
    // also keeps the unsigned subtraction from wrapping.
    const std::size_t length = ns::utf16Length(daysText);
    if (length > 6) styled.addForegroundColor(qorinColor::hexColor("53ab3a"), ns::Range{5, length - 6});
    daysLabel_->setAttributedText(styled);
    center(*daysLabel_, len(293), len(33));

    // Not fitted to its text: the label keeps the width of the strip from initWithFrame.
    messageLabel_->setText(textOf(f->hintContentString()));
    messageLabel_->setCenter(cg::Point(messageLabel_->center().x, height() - len(27)));

    // A trip without a ticket opens nothing, also on a reused card.
    const std::string ticket = travelInfoModel_ ? textOf(travelInfoModel_->tktNo()) : std::string();
    if (ticket.empty()) {
        setNextViewControllerID("");
        setNextViewControllerInputData(ns::Value());
        return;
    }
    // A ticket was found, so travelInfoModel_ is not null from here on.
    setNextViewControllerID(kTripPage);
    setNextViewControllerInputData(ns::Value::dictionary({{"flightNo", textOf(f->flightNo())},
                                                          {"activityId", textOf(travelInfoModel_->activityId())},
                                                          {"deptFlightDate", textOf(f->deptFlightDate())},
                                                          {"deptAirportCode", textOf(f->deptCityCode())},
                                                          {"destAirportCode", textOf(f->destCityCode())},
                                                          {"tktNo", ticket},
                                                          {"coupon", textOf(travelInfoModel_->coupon())}}));
}

void TripInfoCollectionViewCell::setButtonItemArray(const ns::Value& items) {
    buttonItemArray_ = items;
    // The content view holds the old buttons too, so clearing the vector alone would leave them on
    // a reused card.
    for (const auto& b : functionButtonArray_) b->removeFromSuperview();
    functionButtonArray_.clear();
    // A value that is not an array counts as empty and just clears the row. The width is then 0,
    // which avoids dividing by zero.
    const std::size_t n = items.isArray() ? items.count() : 0;
    const double width = n ? bounds().size.width / static_cast<double>(n) : 0;
    for (std::size_t i = 0; i < n; ++i) {
        const ns::Value& item = items[i];
        auto b = MultipleTitleButton::createWithFrame(cg::Rect(width * i, len(164), width, len(50)));
        // The tag is the item's index in the array.
        b->setTag(static_cast<long>(i));
        b->mainTitleLabel()->setText(text(item, "property"));
        fit(*b->mainTitleLabel());
        b->mainTitleLabel()->setFrame(cg::Rect(len(34), 0, b->mainTitleLabel()->frame().size.width, len(10)));
        b->subTitleLabel()->setText(text(item, "value"));
        fit(*b->subTitleLabel());
        b->subTitleLabel()->setFrame(cg::Rect(len(34), len(13), b->subTitleLabel()->frame().size.width, len(10)));
        b->iconImageView()->loadURLCenterDefaultImage(text(item, "icon"), nullptr);
        // The group is as wide as the text inset len(34) plus the longer line; its height len(23)
        // is the second line's top len(13) plus its height len(10).
        const double wider = std::max(b->mainTitleLabel()->frame().size.width, b->subTitleLabel()->frame().size.width);
        b->backView()->setFrame(cg::Rect(0, 0, len(34) + wider, len(23)));
        // Positions are relative to the button. With three items on a card 375 units wide, each
        // button is 125 wide and the third starts at 250, so 250 + 43 = 293 meets the arrival
        // column, as 82 meets the departure column in the first.
        const double cx = i == 0 ? len(82) : i == 2 ? len(43) : width / 2;
        b->backView()->setCenter(cg::Point(cx, len(11.5)));
        contentView()->addSubview(b);
        // Moved from last, since b is empty afterwards.
        functionButtonArray_.push_back(std::move(b));
    }
}

// Works without a ticket, unlike a tap on the card; with no trip set it passes on the empty
// model's values.
void TripInfoCollectionViewCell::messageButtonClick(ui::Control& button) {
    auto f = travelInfoModel_ ? travelInfoModel_->flightStatusInfoModel() : nullptr;
    if (!f) f = FlightStatusInfoModel::create();
    reportButton(&button, kFlightPage,
                 ns::Value::dictionary({{"flightNo", textOf(f->flightNo())},
                                        {"deptFlightDate", textOf(f->deptFlightDate())},
                                        {"deptAirportCode", textOf(f->deptCityCode())},
                                        {"destAirportCode", textOf(f->destCityCode())}}));
}
