/*
 * Builds a flight row from fixed frames scaled to the screen, then fills it from a model and fits
 * its texts in a separate layout pass. Setup creates the views once; an update replaces their
 * contents and asks for layout. The layout pass places the right-aligned texts and gives the
 * airline line the width that the date and badge leave. The airline name and flight number are
 * kept as members because that pass composes the line again from them.
 */
#include "app/games/AirInfoCell.h"

#include <algorithm>

#include "app/games/GamesViews.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "ui/Font.h"
#include "ui/StringDrawing.h"

ZEL_DEFINE_CLASS(AirInfoCell)

void AirInfoCell::initUI() {
    ZelBaseTableCell::initUI();
    using namespace gamesViews;
    const double s = s375();
    auto* c = gamesViews::plainRow(*this);
    airIconImageView_ = picture({26.5 * s, 21 * s, 19 * s, 20 * s}, "airicon.png");
    airIconImageView_->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    c->addSubview(airIconImageView_);
    airlineLabel_ = label({60 * s, 24.5 * s, 109.5 * s, 13 * s}, f375(13), "#454545");
    c->addSubview(airlineLabel_);
    cityLabel_ = label({61 * s, 51 * s, 155 * s, 13.5 * s}, f375(13.5), "#454545");
    c->addSubview(cityLabel_);
    // The x of 0 is provisional, here and for the price: layoutSubviews moves both labels once the
    // row's width is known and keeps their width of 150.
    flightDateLabel_ = label({0, 25 * s, 150 * s, 13 * s}, f375(11.5), "#7a7f83", "", ui::TextAlignment::Right);
    c->addSubview(flightDateLabel_);
    priceLabel_ = label({0, 52 * s, 150 * s, 14 * s}, f375(13), "#ef7910", "", ui::TextAlignment::Right);
    c->addSubview(priceLabel_);
    attendButton_ = ui::Button::buttonWithType<ui::Button>(ui::ButtonType::Custom);
    attendButton_->setFrame({185 * s, 23 * s, 50 * s, 22 * s});
    attendButton_->setTitle(std::string("已参与"), ui::ControlStateNormal);
    attendButton_->setBackgroundColor(qorinColor::hexColor("#4ca920"));
    attendButton_->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    attendButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(f375(13)));
    attendButton_->layer()->setCornerRadius(6);
    // Hidden until a model reports attendance, so a row not yet filled shows no badge.
    attendButton_->setHidden(true);
    c->addSubview(attendButton_);
    arrow_ = picture({345 * s, 40 * s, 10 * s, 15 * s}, "arrow.png");
    c->addSubview(arrow_);
    // The thickness stays 1 at every scale, while the position and length are scaled.
    rule_ = rule({60 * s, 88 * s, 392 * s, 1}, "#eeeeef");
    c->addSubview(rule_);
}

void AirInfoCell::layoutSubviews() {
    ZelBaseTableCell::layoutSubviews();
    // The right-aligned texts end 43 from the row's right edge.
    const double right = bounds().size.width - 43 * gamesViews::s375();
    for (const auto& l : {flightDateLabel_, priceLabel_}) {
        // Only x changes. In a row 375 wide at scale 1, the right limit is 332 and a label 150
        // wide starts at 182.
        cg::Rect r = l->frame();
        r.origin.x = right - r.size.width;
        l->setFrame(r);
    }
    // The airline line runs up to the badge or the date, and its flight
    // number always shows whole.
    const double gap = 6 * gamesViews::s375();
    // Measures the date's text rather than its frame, whose left part is usually blank. At scale 1
    // in a row 375 wide, a text 60 wide puts the end at 272, leaving 272 - 6 - 60 = 206 for the
    // airline; with the badge at 185 it is 119.
    double end = right - ui::sizeWithFont(flightDateLabel_->text(), *flightDateLabel_->font()).width;
    if (!attendButton_->isHidden()) end = std::min(end, attendButton_->frame().minX());
    cg::Rect a = airlineLabel_->frame();
    // A very narrow row would give a negative width, so it stops at zero.
    a.size.width = std::max(0.0, end - gap - a.origin.x);
    airlineLabel_->setFrame(a);
    // Composed from the stored name and number, not from the label's current text, so a line
    // shortened in one pass can grow back in a wider one.
    airlineLabel_->setText(gamesViews::nameThenNumber(airlineName_, flightNo_, *airlineLabel_->font(), a.size.width));
}

void AirInfoCell::updateCellWithModel(const FlightInfoModelPtr& model) {
    // A null model leaves the row's earlier contents in place.
    if (!model) return;
    const FlightInfoModel& m = *model;
    const std::string code = gamesViews::airlineCode(m.flightNo);
    airIconImageView_->setImage(gamesViews::airlineLogo(code));
    airlineName_ = gamesViews::airlineName(code);
    flightNo_ = m.flightNo;
    // The full text stands only until the layout pass fits it to the width.
    airlineLabel_->setText(airlineName_ + " " + flightNo_);
    cityLabel_->setText(m.deptCity + "  -  " + m.destCity);
    flightDateLabel_->setText(m.deptFlightDate);
    priceLabel_->setText("累计旅豆数 " + std::to_string(m.bonus));
    // Exactly 1 shows the badge; any other value hides it, which also clears it when a row is
    // filled again.
    attendButton_->setHidden(m.hasAttend != 1);
    // The date's length and the badge both decide the airline line's width, so new contents need a
    // new layout even if the row keeps its size.
    setNeedsLayout();
}
