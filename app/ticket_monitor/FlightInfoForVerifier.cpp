/*
 * Builds the card's views once and leaves their content to its holder. The factory makes the
 * object and runs the initializer, which creates the panel, puts the icon, labels, plane and bar
 * on it and keeps each in a field. The labels start with empty text, and of them only the bar gets
 * a frame here; the getters hand the views out to be filled and placed.
 */
#include "app/ticket_monitor/FlightInfoForVerifier.h"

#include "app/ticket_monitor/MonitorCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ca/Layer.h"
#include "ca/ShapeLayer.h"
#include "ui/BezierPath.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(FlightInfoForVerifier)

using ticket_monitor::s;

// The fields are null until the initializer has run, so a card made in another way needs that call
// before its getters are of use.
std::shared_ptr<FlightInfoForVerifier> FlightInfoForVerifier::createWithFrame(const cg::Rect& frame, bool ismyTrip) {
    auto card = std::make_shared<FlightInfoForVerifier>();
    card->initWithFrame(frame, ismyTrip);
    return card;
}

void FlightInfoForVerifier::initWithFrame(const cg::Rect& frame, bool ismyTrip) {
    ui::View::initWithFrame(frame);
    const double W = ZelScreenMetrics::screenWidth();
    setBackgroundColor(qorinColor::hexColor("ededed"));
    backgroundView_ = ui::ImageView::create();
    backgroundView_->setBackgroundColor(ui::Color::whiteColor());
    backgroundView_->layer()->setCornerRadius(5);
    // The width comes from the screen, not from the given frame: s(20) on the left and s(40) off
    // the width leave the same margin on the right.
    backgroundView_->setFrame({s(20), s(36), W - s(40), s(150)});
    backgroundView_->setUserInteractionEnabled(true);
    addSubview(backgroundView_);
    airCompanyIcon_ = ui::ImageView::create();
    airCompanyIcon_->setFrame({s(15), s(19), s(20), s(20)});
    backgroundView_->addSubview(airCompanyIcon_);
    // Makes an empty label, adds it to the panel and returns it for its field. The order of the
    // calls is therefore the stacking order.
    auto add = [&](double size, const char* color, ui::TextAlignment alignment) {
        auto l = ticket_monitor::label("", ui::Font::systemFontOfSize(size), color);
        l->setTextAlignment(alignment);
        backgroundView_->addSubview(l);
        return l;
    };
    airlineAndFlightNoLabel_ = add(ZelScreenMetrics::fontSize375(14), "5e5e5e", ui::TextAlignment::Left);
    flightDateLabel_ = add(ZelScreenMetrics::fontSize375(11.5), "9f9f9f", ui::TextAlignment::Left);
    startAirportLabel_ = add(ZelScreenMetrics::fontSize375(16), "5e5e5e", ui::TextAlignment::Center);
    endAirportLabel_ = add(ZelScreenMetrics::fontSize375(16), "5e5e5e", ui::TextAlignment::Left);
    startTimeLabel_ = add(ZelScreenMetrics::fontSize320(11.5), "9f9f9f", ui::TextAlignment::Center);
    endTimeLabel_ = add(ZelScreenMetrics::fontSize320(11.5), "9f9f9f", ui::TextAlignment::Center);
    planeImageView_ = ui::ImageView::create();
    planeImageView_->setImage(ui::Image::imageNamed("bet_plane"));
    planeImageView_->setFrame({0, 0, ticket_monitor::sx(15.5), ticket_monitor::sy(16)});
    backgroundView_->addSubview(planeImageView_);
    tipLabel_ = add(ZelScreenMetrics::fontSize375(14), "ffffff", ui::TextAlignment::Center);
    // The top at s(115) plus the height of s(35) makes s(150), the panel's height, so the bar sits
    // on its bottom edge.
    const cg::Rect bar{0, s(115), W - s(40), s(35)};
    tipLabel_->setFrame(bar);
    tipLabel_->setBackgroundColor(qorinColor::hexColor(ismyTrip ? "479dfc" : "fc6120"));
    // The panel's corner radius does not clip its subviews, so the bar rounds its own two lower
    // corners by the same 5 points. The path is in the bar's own coordinates, hence the zero
    // origin, and it is made for this size: a bar resized later needs a new mask.
    auto mask = ca::ShapeLayer::create();
    mask->setPath(ui::BezierPath::bezierPathWithRoundedRect({0, 0, bar.size.width, bar.size.height},
                                                            ui::RectCornerBottomLeft | ui::RectCornerBottomRight,
                                                            {5, 5})
                      .CGPath());
    tipLabel_->layer()->setMask(mask);
}
