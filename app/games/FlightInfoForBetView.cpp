#include "app/games/FlightInfoForBetView.h"

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIUtils.h"

ZEL_DEFINE_CLASS(FlightInfoForBetView)

void FlightInfoForBetView::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::whiteColor());
    const double w = frame.size.width, h = frame.size.height;
    // Parts of the 120-point design follow the view's height.
    const double k = h > 0 ? h / 120 : 1;
    auto label = [&](const cg::Rect& r, ui::FontPtr font, const char* color, ui::TextAlignment alignment) {
        auto l = UIUtils::getLabel(r, std::move(font), qorinColor::hexColor(color), alignment, "");
        l->setBackgroundColor(ui::Color::clearColor());
        addSubview(l);
        return l;
    };
    airlineImageView_ = ui::ImageView::createWithFrame({20, 12 * k, 20, 20});
    airlineImageView_->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    addSubview(airlineImageView_);
    airlineAndFlightNoLabel_ =
        label({46, 12 * k, w * 0.6, 20}, ui::Font::systemFontOfSize(14), "#454545", ui::TextAlignment::Left);
    flightDateLabel_ =
        label({w - 130, 12 * k, 110, 20}, ui::Font::systemFontOfSize(13), "#858585", ui::TextAlignment::Right);
    startTimeLabel_ =
        label({20, 44 * k, 100, 32 * k}, ui::Font::boldSystemFontOfSize(26), "#53ab3a", ui::TextAlignment::Left);
    endTimeLabel_ =
        label({w - 120, 44 * k, 100, 32 * k}, ui::Font::boldSystemFontOfSize(26), "#53ab3a", ui::TextAlignment::Right);
    startAirportLabel_ =
        label({20, 80 * k, w / 2 - 30, 22 * k}, ui::Font::systemFontOfSize(14), "#454545", ui::TextAlignment::Left);
    endAirportLabel_ = label({w / 2 + 10, 80 * k, w / 2 - 30, 22 * k}, ui::Font::systemFontOfSize(14), "#454545",
                             ui::TextAlignment::Right);
    auto line = ui::View::createWithFrame({120, 60 * k, w - 240, 1});
    line->setBackgroundColor(qorinColor::hexColor("#c8c8c8"));
    addSubview(line);
    auto bottom = ui::View::createWithFrame({0, h - 0.5, w, 0.5});
    bottom->setBackgroundColor(qorinColor::hexColor("#dddddd"));
    addSubview(bottom);
}
