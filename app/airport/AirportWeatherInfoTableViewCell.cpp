#include "app/airport/AirportWeatherInfoTableViewCell.h"

#include "app/airport/AirportCalls.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(AirportWeatherInfoTableViewCell)

namespace weather_cell_detail {

ui::ImageViewPtr icon(const char* name, const cg::Rect& frame) {
    auto v = ui::ImageView::createWithImage(ui::Image::imageNamed(name));
    v->setFrame(frame);
    v->setBackgroundColor(ui::Color::clearColor());
    return v;
}

}  // namespace weather_cell_detail

void AirportWeatherInfoTableViewCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    using namespace weather_cell_detail;
    using airport::makeLabel;
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    contentView()->setBackgroundColor(ZelUIStyles::controllerBackgroundColor());
    const double m = ZelScreenMetrics::screenHeight() > 480 ? 16 : 10;
    const double sx = ZelScreenMetrics::scaleX(), sy = ZelScreenMetrics::scaleY();
    weatherImageView_ = icon("newaiport_weather_sun_big", AdaptiveRectMake(36, m, 56, 50));
    temperatureLabel_ =
        makeLabel({weatherImageView_->frame().maxX() + 22 * sx, m * sy, 119 * sx, 34 * sy}, 23, "#454545");
    weatherLabel_ = makeLabel({temperatureLabel_->frame().maxX(), (m + 9) * sy, 75 * sx, 23 * sy}, 13, "#7a7f83");
    auto wind = icon("newairport_wind_icon", {114 * sx, weatherLabel_->frame().maxY() + 11 * sy, 22 * sx, 22 * sy});
    windLabel_ = makeLabel({140 * sx, weatherLabel_->frame().maxY() + 9 * sy, 130 * sx, 23 * sy}, 13, "#7a7f83");
    auto visibility = icon("newairpot_visibility_icon",
                           {wind->frame().minX() - 2 * sx, wind->frame().maxY() + 4 * sy, 22 * sx, 22 * sy});
    visibilityLabel_ =
        makeLabel({windLabel_->frame().minX(), windLabel_->frame().maxY() + 5 * sy, 130 * sx, 23 * sy}, 13, "#7a7f83");
    contentView()->addSubview(weatherImageView_);
    contentView()->addSubview(temperatureLabel_);
    contentView()->addSubview(weatherLabel_);
    contentView()->addSubview(wind);
    contentView()->addSubview(windLabel_);
    contentView()->addSubview(visibility);
    contentView()->addSubview(visibilityLabel_);
}
