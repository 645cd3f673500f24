/*
 * Lays out a table row once and then refills it for one flight at a time. initWithStyle creates
 * the labels and image views that updateCellData writes to, so it has to run first. An update
 * takes its texts from the flight record, airline and airport names from LocalDataManager, and its
 * colours from followed::cardLook, the same rule the card stack uses. The two badges are counted
 * with queries on the local subscription table.
 */
#include "app/subscription/AttentionFlightCell.h"

#include <cstdio>

#include "app/storage/AirLine.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/SubFlightStatusHelper.h"
#include "app/subscription/AttentionHisView.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIImage+grayscale.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(SubscribeManView)
ZEL_DEFINE_CLASS(AttentionFlightCell)

namespace attention_cell {
// A picture that is not found comes back as null in either mode: the test on image comes before
// the dereference that the conversion needs.
ui::ImagePtr picture(const char* name, bool gray) {
    auto image = ui::Image::imageNamed(name);
    return image && gray ? grayscale::convertToGrayscale(*image) : image;
}
// The label is added to parent here, so labels stack in the order of the calls. The clear
// background lets the row's picture show through.
ui::LabelPtr label(ui::View& parent, const cg::Rect& r, ui::FontPtr font, ui::TextAlignment align) {
    auto l = ui::Label::create();
    l->setFrame(r);
    l->setFont(std::move(font));
    l->setTextAlignment(align);
    l->setBackgroundColor(ui::Color::clearColor());
    parent.addSubview(l);
    return l;
}
ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)); }
}  // namespace attention_cell

// ---- SubscribeManView

std::shared_ptr<SubscribeManView> SubscribeManView::createWithFrame(const cg::Rect& frame, const ui::ImagePtr&) {
    // The child views are created in initWithFrame, not on construction, and the setters
    // dereference them without a test.
    auto v = std::make_shared<SubscribeManView>();
    v->initWithFrame(frame);
    return v;
}

void SubscribeManView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    manView = ui::ImageView::create();
    manView->setFrame({0, 0, 18, 19});
    addSubview(manView);
    dotView = ui::ImageView::create();
    // The dot sits on the lower right corner of the figure: it spans x 7 to 18, ending flush with
    // the 18-point figure, and y 8 to 20, one point below its 19.
    dotView->setFrame({7, 8, 11, 12});
    addSubview(dotView);
    // The number is a child of the dot, so its frame counts from the dot's corner and fills it
    // exactly; moving the dot moves the number too.
    numberLabel = ui::Label::create();
    numberLabel->setFrame({0, 0, 11, 12});
    numberLabel->setFont(ui::Font::boldSystemFontOfSize(8));
    numberLabel->setTextColor(ui::Color::whiteColor());
    numberLabel->setTextAlignment(ui::TextAlignment::Center);
    numberLabel->setBackgroundColor(ui::Color::clearColor());
    dotView->addSubview(numberLabel);
    // Gives both image views their first pictures, so it must come after they are created.
    setGrayImage(false);
}

void SubscribeManView::setLabelNumber(int number) {
    // The longest 32-bit value, -2147483648, needs 11 characters and the terminator, so 16 bytes
    // are enough.
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    numberLabel->setText(text);
}

// Both pictures are fetched by name again on each call, so a grey badge can return to colour
// without the originals being kept.
void SubscribeManView::setGrayImage(bool gray) {
    manView->setImage(attention_cell::picture("attentionflight_ding.png", gray));
    dotView->setImage(attention_cell::picture("attentionflight_dot.png", gray));
}

// ---- AttentionFlightCell

void AttentionFlightCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    using attention_cell::font;
    using attention_cell::label;
    setBackgroundColor(ui::Color::clearColor());
    auto& content = *contentView();
    auto bg = ui::ImageView::create();
    bg->setFrame(AdaptiveRectMake(10, 0, 300, 90));
    bg->setImage(ui::Image::imageNamed("attentionflight_cellbg.png"));
    content.addSubview(bg);
    auto arrow = ui::ImageView::create();
    arrow->setFrame(AdaptiveRectMake(290, 38, 8, 14));
    arrow->setImage(ui::Image::imageNamed("right_gray_arrow.png"));
    content.addSubview(arrow);
    const auto C = ui::TextAlignment::Center, L = ui::TextAlignment::Left;
    // Picture and status label share one frame; the label is added second, so its centred text
    // lies on the round of the picture.
    statusImageView = ui::ImageView::create();
    statusImageView->setFrame(AdaptiveRectMake(20, 10, 52, 52));
    content.addSubview(statusImageView);
    statusLabel = label(content, AdaptiveRectMake(20, 10, 52, 52), font(14), C);
    dateLabel = label(content, AdaptiveRectMake(14, 66, 64, 14), font(11), C);
    flightNumLabel = label(content, AdaptiveRectMake(88, 9, 170, 15), font(11), L);
    startTimeLabel = label(content, AdaptiveRectMake(88, 28, 70, 24), font(20), L);
    endTimeLabel = label(content, AdaptiveRectMake(208, 28, 70, 24), font(20), L);
    // The terminal labels start where the place labels end (88 + 60 = 148, 208 + 60 = 268), but
    // this is just a starting position: updateCellData moves them behind the actual text.
    startPlaceLabel = label(content, AdaptiveRectMake(88, 58, 60, 15), font(11), L);
    startTerm = label(content, AdaptiveRectMake(148, 58, 30, 15), font(11), L);
    endPlaceLabel = label(content, AdaptiveRectMake(208, 58, 60, 15), font(11), L);
    endTerm = label(content, AdaptiveRectMake(268, 58, 30, 15), font(11), L);
    airImageView = ui::ImageView::create();
    airImageView->setFrame(AdaptiveRectMake(172, 33, 19.5, 18.5));
    content.addSubview(airImageView);
    // Held for the caller to place; the row itself does not show them.
    subscribeManView = SubscribeManView::createWithFrame({0, 0, 18, 19}, nullptr);
    attentionManView = ui::ImageView::create();
    attentionManView->setFrame({0, 0, 18, 19});
    attentionManView->setImage(ui::Image::imageNamed("attentionflight_guan.png"));
}

// Sets the texts, colours, pictures and badge states whatever their previous values, so a row used
// again for another flight keeps nothing of the last one. A new property that depends on the
// flight must likewise be set in both its states.
void AttentionFlightCell::updateCellData(const SubFlightStatus& flight) {
    // An absent column becomes empty text. For the date this also decides the look: empty text
    // sorts before today, so the row turns grey.
    auto text = [](const std::optional<std::string>& v) { return v.value_or(""); };
    const std::string date = text(flight.flightDate);
    const std::string status = text(flight.flightStatus);
    auto airline = LocalDataManager::getAirlineByCodeOrName(text(flight.airline));
    dateLabel->setText(date);
    flightNumLabel->setText((airline ? airline->name.value_or("") : std::string()) + " " + text(flight.flightNo));
    statusLabel->setText(status);
    startTimeLabel->setText(text(flight.depTime));
    endTimeLabel->setText(text(flight.arrTime));
    // Fits the name to its text first and reads the frame afterwards, because the terminal is
    // placed from the fitted width: a name at x 88 that measures 40 puts the terminal at 128. The
    // space added to the name makes the gap, and the shared y and height keep both on one line.
    auto place = [](ui::Label& name, ui::Label& term, const std::optional<std::string>& code,
                    const std::optional<std::string>& terminal) {
        name.setText(LocalDataManager::getAirportNameByCode(code.value_or("")).value_or("") + " ");
        name.sizeToFit();
        const auto f = name.frame();
        term.setText(terminal.value_or(""));
        term.sizeToFit();
        term.setFrame({f.origin.x + f.size.width, f.origin.y, term.frame().size.width, f.size.height});
    };
    place(*startPlaceLabel, *startTerm, flight.depCity, flight.depTerm);
    place(*endPlaceLabel, *endTerm, flight.arrCity, flight.arrTerm);

    // The look is also the index into kIcons, whose order must follow CardLook: Past 0, Warning 1,
    // Normal 2.
    const auto look = followed::cardLook(date, status, followed::today());
    const bool past = look == followed::CardLook::Past;
    static const char* const kIcons[] = {"attentionflight_status_gray.png", "attentionflight_status_red.png",
                                         "attentionflight_status_green.png"};
    statusImageView->setImage(ui::Image::imageNamed(kIcons[static_cast<int>(look)]));
    const ui::Color grey = qorinColor::hexColor("#a8a8a8");
    // A past flight gets the green here as well, but the choices below put grey in its place.
    const ui::Color statusColour = look == followed::CardLook::Warning
                                       ? ui::Color::colorWithRed(219 / 255.0, 15 / 255.0, 24 / 255.0)
                                       : qorinColor::hexColor("#5ca024");
    const ui::Color dark = qorinColor::hexColor("#333333");
    statusLabel->setTextColor(past ? grey : statusColour);
    dateLabel->setTextColor(past ? grey : statusColour);
    flightNumLabel->setTextColor(past ? grey : qorinColor::hexColor("#414141"));
    for (const auto& l : {startTimeLabel, endTimeLabel, startPlaceLabel, endPlaceLabel})
        l->setTextColor(past ? grey : dark);
    for (const auto& l : {startTerm, endTerm}) l->setTextColor(past ? grey : qorinColor::hexColor("#76bc55"));
    airImageView->setImage(attention_cell::picture("Message_airplane.png", past));

    SubFlightStatusHelper helper;
    // Counts the rows of this flight with the given type; a query without a result counts as zero.
    auto count = [&](int type) {
        return helper.queryByFlightNo(text(flight.flightNo), date, text(flight.depCity), text(flight.arrCity), type)
            .value_or(SubFlightStatusHelper::FlightList{})
            .size();
    };
    // Type 0 rows are the persons subscribed for, type 1 the traveller's own following. With none
    // of a type its badge is hidden, so the "0" written to the number is not seen.
    const auto persons = count(0);
    subscribeManView->setLabelNumber(static_cast<int>(persons));
    subscribeManView->setGrayImage(past);
    subscribeManView->setHidden(persons == 0);
    attentionManView->setHidden(count(1) == 0);
}
