/*
 * Builds the row's views once in initWithStyle, then works out their geometry again in
 * layoutSubviews from what the labels hold at that moment. Whoever fills the public labels needs a
 * layout pass afterwards: the city text sets the pill's width, an empty flight number picks the
 * compact form, and time zone texts push the times down. Widths and x positions given at build
 * time are read back in later passes, so both methods depend on them. Within a pass the order
 * matters, because frames are derived from the ones placed just before.
 */
#include "app/flightstatus/ProFlightInfoTableViewCell.h"

#include "app/flightstatus/FlightStatusLayout.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/StringDrawing.h"

ZEL_DEFINE_CLASS(ProFlightInfoTableViewCell)

using namespace flightstatus;

namespace aircraft_day_row {
double maxY(const ui::ViewPtr& v) { return v->frame().origin.y + v->frame().size.height; }
double maxX(const ui::ViewPtr& v) { return v->frame().origin.x + v->frame().size.width; }
// A label without text serves as a plain coloured rectangle, for the timeline's segments and for
// the rounded box.
ui::LabelPtr bar(const cg::Rect& frame, std::string_view colour) {
    auto l = ui::Label::create();
    l->setFrame(frame);
    l->setBackgroundColor(qorinColor::hexColor(colour));
    return l;
}
ui::ImageViewPtr image(const cg::Rect& frame, const char* name) {
    auto v = ui::ImageView::create();
    v->setFrame(frame);
    v->setBackgroundColor(ui::Color::clearColor());
    if (name) v->setImage(ui::Image::imageNamed(name));
    return v;
}
}  // namespace aircraft_day_row

namespace adr = aircraft_day_row;

void ProFlightInfoTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(qorinColor::hexColor("#eeeeef"));
    auto content = contentView();
    // Lets the timeline be drawn past the content view's bounds; its length is fixed in
    // layoutSubviews, not taken from the cell's height.
    content->setClipsToBounds(false);
    content->setBackgroundColor(ui::Color::clearColor());

    dotImageView = adr::image(rect(19, 27, 13, 15), "new_preflightstatus_bluedot");
    deptCityLabel = makeLabel(rect(42, 21, 58, 26), wsFont(15), "#ffffff", ui::TextAlignment::Center);
    // This colour holds only until the first layout, which copies infoView's background onto the
    // pill.
    deptCityLabel->setBackgroundColor(qorinColor::hexColor("#f65e0c"));
    deptCityLabel->layer()->setCornerRadius(ts(13));
    deptCityLabel->setClipsToBounds(true);
    myFlightLabel = makeLabel({adr::maxX(deptCityLabel) + ws(6), ts(16), ws(100), ts(36)}, wsFont(12), "#666666");
    myFlightLabel->setNumberOfLines(2);
    myFlightLabel->setLineBreakMode(ui::LineBreakMode::ByCharWrapping);
    // Fills the gap from the row's top edge down to the dot, so its height is simply the dot's y.
    // layoutSubviews leaves this segment alone.
    upLineView = adr::bar({ws(24), 0, ws(3), dotImageView->frame().origin.y}, "#0e82d6");
    middleLineView = adr::bar({ws(24), adr::maxY(dotImageView), ws(3), ts(100)}, "#0e82d6");
    downLineView = adr::bar({ws(24), adr::maxY(middleLineView), ws(3), ts(72)}, "#0e82d6");
    infoView = adr::bar({deptCityLabel->frame().origin.x, adr::maxY(deptCityLabel) + ts(5), ws(258), ts(125)},
                        "#e1e3e6");
    // Clipping matters in the compact form: the box is made shorter there, and whatever lies under
    // its lower edge must not show.
    infoView->setClipsToBounds(true);
    infoView->layer()->setCornerRadius(ts(5));
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{dotImageView, deptCityLabel, myFlightLabel,
                                                                   upLineView, middleLineView, downLineView, infoView})
        content->addSubview(v);

    flightNumberLabel = makeLabel(rect(12, 10, 65, 32), wsFont(16), "#1c1c1c");
    const auto n = flightNumberLabel->frame();
    airlineLabel = makeLabel({adr::maxX(flightNumberLabel), n.origin.y, ws(153), n.size.height}, wsFont(12), "#858585");
    startAirportLabel = makeLabel({n.origin.x, adr::maxY(flightNumberLabel), ws(99), ts(26)}, wsFont(15), "#666666");
    const double belowAirport = adr::maxY(startAirportLabel);
    deptTimeZoneLabel = makeLabel({n.origin.x, belowAirport, ws(99), ts(12)}, wsFont(10), "#666666");
    planeImageView = adr::image({adr::maxX(startAirportLabel), ts(45), ws(20), ts(20)}, "new_preflightstatus_grayplane");
    endAirportLabel = makeLabel({ws(153), startAirportLabel->frame().origin.y, ws(99), ts(26)}, wsFont(15), "#666666");
    destTimeZoneLabel = makeLabel({ws(153), belowAirport, ws(99), ts(12)}, wsFont(10), "#666666");
    // Titles and values start with empty frames; the pair lambda in layoutSubviews gives them
    // their places.
    auto title = [](const char* t) { return makeLabel({}, wsFont(12), "#858585", ui::TextAlignment::Left, t); };
    auto value = [] { return makeLabel({}, wsFont(16), "#1c1c1c"); };
    planeStartTimeTitleLabel = title("计划起飞");
    planStartTimeLabel = value();
    planeEndTimeTitleLabel = title("计划到达");
    planEndTimeLabel = value();
    realStartTimeTitleLabel = title("实际起飞");
    realStartTimeLabel = value();
    realEndTimeTitleLabel = title("实际到达");
    realEndTimeLabel = value();
    for (const ui::ViewPtr& v : std::initializer_list<ui::ViewPtr>{
             flightNumberLabel, airlineLabel, startAirportLabel, deptTimeZoneLabel, planeImageView, endAirportLabel,
             destTimeZoneLabel, planeStartTimeTitleLabel, planStartTimeLabel, planeEndTimeTitleLabel,
             planEndTimeLabel, realStartTimeTitleLabel, realStartTimeLabel, realEndTimeTitleLabel, realEndTimeLabel})
        infoView->addSubview(v);
    // Added after the line segments, so the arrow is drawn on top of the joint between the middle
    // and the lower one.
    arrowImageView = adr::image({}, "new_preflightstatus_greenarrow");
    content->addSubview(arrowImageView);
    layoutSubviews();
}

void ProFlightInfoTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // A layout pass can arrive before initWithStyle has made the views, and everything below
    // dereferences them.
    if (!infoView) return;
    const double W = screenW();
    // The pill grows with its city, up to half the screen.
    auto pill = deptCityLabel->frame();
    // The text is measured against at most W / 2 - ws(30); with the ws(20) of padding added next,
    // the pill ends at W / 2 - ws(10) at the widest.
    const auto measured = ui::sizeWithFont(deptCityLabel->text(), *deptCityLabel->font(),
                                           {W / 2 - ws(30), ts(16)});
    pill.size.width = measured.width + ws(20);
    deptCityLabel->setFrame(pill);
    myFlightLabel->setFrame({adr::maxX(deptCityLabel) + ws(6), ts(16), ws(100), ts(36)});

    // The form is read from the text on every pass, so a reused cell switches back to the full
    // form once it gets a flight number again.
    const bool compact = flightNumberLabel->text().empty();
    flightNumberLabel->setHidden(compact);
    const double left = flightNumberLabel->frame().origin.x;
    planeImageView->setFrame({adr::maxX(startAirportLabel), compact ? ts(15) : ts(45), ws(20), ts(20)});
    // Top of the airport names: under the flight number, or ts(10) from the box's edge when that
    // line is hidden. Only y changes; x and width stay as built.
    const double A = compact ? ts(10) : adr::maxY(flightNumberLabel);
    for (const auto& l : {startAirportLabel, endAirportLabel}) {
        auto f = l->frame();
        f.origin.y = A;
        l->setFrame(f);
    }
    const double belowAirport = adr::maxY(startAirportLabel);
    deptTimeZoneLabel->setFrame({left, belowAirport, ws(99), ts(12)});
    destTimeZoneLabel->setFrame({endAirportLabel->frame().origin.x, belowAirport, ws(99), ts(12)});
    // One time zone text is enough to open the strip, since both sides share the same rows below.
    // Without either, Z is 0 and the times move up by the strip's height.
    const bool zones = !deptTimeZoneLabel->text().empty() || !destTimeZoneLabel->text().empty();
    const double Z = zones ? deptTimeZoneLabel->frame().size.height : 0;

    auto pair = [](const ui::LabelPtr& title, const ui::LabelPtr& value, double x, double y) {
        title->setFrame({x, y, ws(50), ts(22)});
        value->setFrame({adr::maxX(title), y, ws(50), ts(22)});
    };
    const double planY = belowAirport + ts(4) + Z;
    pair(planeStartTimeTitleLabel, planStartTimeLabel, left, planY);
    pair(planeEndTimeTitleLabel, planEndTimeLabel, ws(153), planY);
    // Read only after the planned pair is placed, because the actual times sit directly under it.
    const double realY = adr::maxY(planStartTimeLabel);
    pair(realStartTimeTitleLabel, realStartTimeLabel, left, realY);
    pair(realEndTimeTitleLabel, realEndTimeLabel, ws(153), realY);

    // box and middle are heights, while bottom is the y at which the timeline ends. With time
    // zones the full form adds the ts(12) strip to both box and bottom, so 125 becomes 137 and 186
    // becomes 198.
    double box = ts(125) + Z, middle = ts(100), bottom = ts(186) + Z;
    if (compact && myFlightLabel->text() == "到达") {
        // Counted in ts units with time zones, the compact rows are: airports 10 to 36, zones to
        // 48, planned times 52 to 74, actual times 74 to 96. A height of 102 therefore holds both
        // time rows.
        box = ts(102), middle = ts(70), bottom = ts(157);
    } else if (compact) {
        box = ts(80), middle = ts(50), bottom = ts(135);
    }
    infoView->setFrame({deptCityLabel->frame().origin.x, adr::maxY(deptCityLabel) + ts(5), ws(258), box});
    middleLineView->setFrame({ws(24), adr::maxY(dotImageView), ws(3), middle});
    // Takes what is left between the middle segment's end and bottom, so the two segments meet
    // without a gap whatever their lengths.
    downLineView->setFrame({ws(24), adr::maxY(middleLineView), ws(3), bottom - adr::maxY(middleLineView)});
    // Starts ts(10) above the joint and is ts(12) high, so it overlaps the lower segment by ts(2).
    // Across, it covers ws 20.5 to 29.5 around the line's 24 to 27.
    arrowImageView->setFrame(
        {downLineView->frame().origin.x - ws(3.5), downLineView->frame().origin.y - ts(10), ws(9), ts(12)});

    // The box decides the pill; the airline and number colours the rest.
    if (auto c = infoView->backgroundColor()) deptCityLabel->setBackgroundColor(*c);
    // To recolour a row, set the text colours of airlineLabel and flightNumberLabel; a colour set
    // directly on one of these other labels is overwritten in the next pass.
    for (const auto& l : {startAirportLabel, endAirportLabel, planeStartTimeTitleLabel, planeEndTimeTitleLabel,
                          realStartTimeTitleLabel, realEndTimeTitleLabel, deptTimeZoneLabel, destTimeZoneLabel})
        l->setTextColor(airlineLabel->textColor());
    for (const auto& l : {planStartTimeLabel, planEndTimeLabel, realStartTimeLabel, realEndTimeLabel})
        l->setTextColor(flightNumberLabel->textColor());
}
