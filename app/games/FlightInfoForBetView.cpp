/*
 * Builds the whole flight card once, in initWithFrame, with no later layout step. Rectangles are
 * written in design units and go through AdaptiveRectMake, font sizes through fontSize320. Several
 * frames are derived from ones built earlier, so the order of the statements matters. No flight
 * data is read here: users of the card fill it through the getters.
 */
#include "app/games/FlightInfoForBetView.h"

#include "app/games/GamesViews.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Image.h"
#include "ui/Screen.h"

ZEL_DEFINE_CLASS(FlightInfoForBetView)

void FlightInfoForBetView::initWithFrame(const cg::Rect& frame) {
    // The base class takes the frame first, because the background below is sized from bounds().
    ui::View::initWithFrame(frame);
    using gamesViews::label;
    const auto f = [](double size) { return ZelScreenMetrics::fontSize320(size); };
    // Returns its argument with the concrete type kept, so one expression both attaches a view and
    // stores it in its field. Later siblings draw on top, which is why the background goes in
    // first.
    const auto add = [this](const auto& v) {
        addSubview(v);
        return v;
    };
    setBackgroundColor(ui::Color::clearColor());
    backgroundImageView_ = add(ui::ImageView::createWithFrame(bounds()));
    backgroundImageView_->setImage(ui::Image::imageNamed("bet_flightInfoBackground"));
    airlineImageView_ = add(ui::ImageView::createWithFrame(AdaptiveRectMake(32, 20, 17, 13)));
    airlineImageView_->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    const cg::Rect line = AdaptiveRectMake(56, 12.5, 169, 27);
    airlineAndFlightNoLabel_ = add(label(line, f(11.5), "#454545"));
    // Starts where the airline label ends. The rectangle with three zeros serves only to scale the
    // single width 81.
    flightDateLabel_ = add(label({line.maxX(), line.origin.y, AdaptiveRectMake(0, 0, 81, 0).size.width, line.size.height},
                                 f(11.5), "#454545"));
    const cg::Rect dept = AdaptiveRectMake(20, 50, 95, 27.5);
    startAirportLabel_ = add(label(dept, f(15), "#454545", "", ui::TextAlignment::Center));
    const cg::Rect plane = AdaptiveRectMake(0, 57, 15.5, 16);
    planeImageView_ = add(ui::ImageView::createWithFrame({dept.maxX() + 4, plane.origin.y, plane.size.width, plane.size.height}));
    planeImageView_->setImage(ui::Image::imageNamed("bet_plane"));
    // The destination mirrors the departure box on the other side of the plane. At scale 1 the
    // departure ends at 115, the plane spans 119 to 134.5 and this box 138.5 to 233.5. The two
    // gaps of 4 are not scaled.
    const cg::Rect dest{planeImageView_->frame().maxX() + 4, dept.origin.y, dept.size.width, dept.size.height};
    endAirportLabel_ = add(label(dest, f(15), "#454545", "", ui::TextAlignment::Center));
    flightStatusLabel_ = add(label(AdaptiveRectMake(225, 38, 81, 51), f(25), "#4ca920", "", ui::TextAlignment::Center));
    const double timeY = dept.origin.y + AdaptiveRectMake(0, 25, 0, 0).origin.y;
    const double timeH = AdaptiveRectMake(0, 0, 0, 15).size.height;
    startTimeLabel_ = add(label({dept.origin.x, timeY, dept.size.width, timeH}, f(13), "#7a7f83", "", ui::TextAlignment::Center));
    endTimeLabel_ = add(label({dest.origin.x, timeY, dest.size.width, timeH}, f(13), "#7a7f83", "", ui::TextAlignment::Center));
    daysLabel_ = add(label({AdaptiveRectMake(228, 0, 0, 0).origin.x, timeY, dept.size.width, timeH}, f(13), "#454545", "",
                           ui::TextAlignment::Center));
    // Placed once, from the frame given here.
    betStatusLabel_ = add(label({0, frame.size.height - 61, ui::Screen::mainScreen()->bounds().size.width, 51}, f(17),
                                "#ffffff", "", ui::TextAlignment::Center));
}
