/*
 * Builds the weather row once and afterwards refits one label to its text. The views are placed
 * from each other's edges, so the order of creation matters. The wind and visibility icons are
 * kept only as subviews, since nothing changes them later. Each layout pass runs fitWeatherText,
 * which moves the weather label to where the temperature text really ends.
 */
#include "app/airport/AirportWeatherInfoTableViewCell.h"

#include <algorithm>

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
    // The unscaled top margin: 16 on screens taller than 480 points, 10 on the others.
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

void AirportWeatherInfoTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    fitWeatherText();
}

void AirportWeatherInfoTableViewCell::fitWeatherText() {
    const double sx = ZelScreenMetrics::scaleX(), sy = ZelScreenMetrics::scaleY();
    const cg::Rect t = temperatureLabel_->frame();
    // Uses the width of the text, not of its label, but never more than the label's. At scale 1, a
    // text 60 wide in the 119-wide label puts the weather 68 from the label's left edge.
    const double textWidth = std::min(t.size.width, temperatureLabel_->sizeThatFits({10000, t.size.height}).width);
    const double x = t.minX() + textWidth + 8 * sx;
    // Kept at zero when the start already lies past the right margin, as a negative width would
    // make no usable frame.
    const double width = std::max(0.0, ZelScreenMetrics::screenWidth() - x - 8 * sx);
    // Two lines at most; a text longer than that is set smaller until it fits.
    weatherLabel_->setNumberOfLines(0);
    const double base = ZelScreenMetrics::fontSize320(13);
    // Each run starts from the full size again; otherwise a label once shrunk for a long text
    // would stay small for a short one.
    double size = base;
    weatherLabel_->setFont(ui::Font::systemFontOfSize(size));
    auto lines = [&] {
        const double line = weatherLabel_->textRectForBounds({0, 0, 10000, 10000}, 1).size.height;
        const double all = weatherLabel_->textRectForBounds({0, 0, width, 10000}, 0).size.height;
        // Lines are counted as the full height over the height of one line. A zero line height
        // counts as no lines, which avoids the division and skips the shrinking.
        return line > 0 ? all / line : 0.0;
    };
    while (size > 9 && lines() > 2.01) weatherLabel_->setFont(ui::Font::systemFontOfSize(--size));
    // Measured again because the font may have changed in the loop.
    const double needed = weatherLabel_->textRectForBounds({0, 0, width, 10000}, 0).size.height;
    const double height = std::max(23 * sy, needed);
    // Centred on the temperature's line, as the one-line text of the design is.
    weatherLabel_->setFrame({x, t.midY() - height / 2, width, height});
}
