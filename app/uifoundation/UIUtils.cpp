/*
 * Builds controls and navigation containers, and turns weather texts, flight numbers and times
 * into image names or display strings. The weather getters share one path: weatherImageName picks
 * a keyword table through familyOf, scans it from the top and hands back a resource name, which
 * the getter loads. The navigation factories wrap a screen first and then pass the container to
 * setUpContainer, so their bars differ just in container class, tag and shadow strength. The
 * functions hold no state between calls, so they need no set-up and no fixed order.
 */
#include "app/uifoundation/UIUtils.h"

#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/CustomUINavigationController.h"
#include "app/uifoundation/UIButton+qorinButton.h"
#include "ns/DateFormatter.h"
#include "ns/String.h"
#include "ui/TabBarItem.h"

namespace uiutils_detail {

// One keyword test and the picture it selects. Both members are views into string literals, which
// live as long as the program, so the constexpr tables own no memory and copying a row is cheap. A
// row built from a temporary string would dangle.
struct WeatherRow {
    std::string_view keyword;  // empty: the row taken when no keyword occurs
    std::string_view image;
};

using Family = std::array<WeatherRow, 8>;

// Each family in its own testing order, the fallback last. Families with
// fewer tests repeat the fallback to fill the table.
constexpr Family kStatus{{{"雪", "雪.png"},
                          {"尘", "尘.png"},
                          {"雷", "雷.png"},
                          {"雨", "雨.png"},
                          {"阴", "阴.png"},
                          {"云", "云.png"},
                          {"", "晴.png"},
                          {"", "晴.png"}}};
// The same tests in the same order as kStatus, with other pictures. A keyword added to one of the
// two has to be added to the other if they are to keep agreeing on a text.
constexpr Family kGray{{{"雪", "雪1.png"},
                        {"尘", "尘1.png"},
                        {"雷", "雷1.png"},
                        {"雨", "雨1.png"},
                        {"阴", "阴1.png"},
                        {"云", "云1.png"},
                        {"", "晴1.png"},
                        {"", "晴1.png"}}};
// Tests 霾 as a seventh keyword, so the table has room for one fallback row and nothing is
// repeated. The eight rows are then full: another keyword needs a larger Family, and the shorter
// tables would need padding to match.
constexpr Family kHome{{{"雪", "home_雪.png"},
                        {"尘", "home_尘.png"},
                        {"雷", "home_雷.png"},
                        {"雨", "home_雨.png"},
                        {"阴", "home_阴.png"},
                        {"云", "home_云.png"},
                        {"霾", "home_霾.png"},
                        {"", "home_晴.png"}}};
// Keywords and order are those of kHome, so a given text lands on the same row in both.
constexpr Family kAirport{{{"雪", "aiport_weather_snow.png"},
                           {"尘", "aiport_weather_wind.png"},
                           {"雷", "aiport_weather_thurder.png"},
                           {"雨", "aiport_weather_rain.png"},
                           {"阴", "aiport_weather_cloud.png"},
                           {"云", "aiport_weather_overcast.png"},
                           {"霾", "aiport_weather_haze.png"},
                           {"", "aiport_weather_sun.png"}}};
// Row for row the kAirport names with "_big" before the extension. The two tables should change
// together, or the small and the big icon of one text will differ.
constexpr Family kAirportBig{{{"雪", "aiport_weather_snow_big.png"},
                              {"尘", "aiport_weather_wind_big.png"},
                              {"雷", "aiport_weather_thurder_big.png"},
                              {"雨", "aiport_weather_rain_big.png"},
                              {"阴", "aiport_weather_cloud_big.png"},
                              {"云", "aiport_weather_overcast_big.png"},
                              {"霾", "aiport_weather_haze_big.png"},
                              {"", "aiport_weather_sun_big.png"}}};
// 阴 and 云 share one picture here, so their order relative to each other does not affect the
// result. 霾 is not tested: a text with that word and no other keyword takes the fallback.
constexpr Family kAirportHome{{{"雪", "aiport_home_weather_snow.jpg"},
                               {"尘", "aiport_home_weather_dust.jpg"},
                               {"雷", "aiport_home_weather_thurder.jpg"},
                               {"雨", "aiport_home_weather_rain.jpg"},
                               {"阴", "aiport_home_weather_cloud.jpg"},
                               {"云", "aiport_home_weather_cloud.jpg"},
                               {"", "aiport_home_weather_sun.jpg"},
                               {"", "aiport_home_weather_sun.jpg"}}};
constexpr Family kAirportDetail{{{"雪", "aiport_detail_weather_snow.jpg"},
                                 {"霾", "aiport_detail_weather_dust.jpg"},
                                 {"雷", "aiport_detail_weather_thurder.jpg"},
                                 {"雨", "aiport_detail_weather_rain.jpg"},
                                 {"阴", "aiport_detail_weather_cloud.jpg"},
                                 {"云", "aiport_detail_weather_cloud.jpg"},
                                 {"", "aiport_detail_weather_sun.jpg"},
                                 {"", "aiport_detail_weather_sun.jpg"}}};

// Returns a reference to a table with static storage, so callers may keep it without copying. The
// switch has no default label, which lets a compiler that checks enum switches point out a newly
// added family that has no case.
const Family& familyOf(UIUtils::WeatherIcons f) {
    switch (f) {
        case UIUtils::WeatherIcons::Status:
            return kStatus;
        case UIUtils::WeatherIcons::Gray:
            return kGray;
        case UIUtils::WeatherIcons::Home:
            return kHome;
        case UIUtils::WeatherIcons::Airport:
            return kAirport;
        case UIUtils::WeatherIcons::AirportBig:
            return kAirportBig;
        case UIUtils::WeatherIcons::AirportHome:
            return kAirportHome;
        case UIUtils::WeatherIcons::AirportDetail:
            return kAirportDetail;
    }
    // Reached when the value matches no enumerator, for example after a cast from an integer. It
    // gives the function a result on that path too.
    return kStatus;
}

// An empty name gives a null image without any lookup, and the setters that receive it are then
// called with null.
ui::ImagePtr namedOrNull(const std::string& name) { return name.empty() ? nullptr : ui::Image::imageNamed(name); }

// The set-up the three container operations share.
void setUpContainer(ui::NavigationController& nav, const std::string& itemName, ui::ImagePtr itemImage, long tag,
                    double shadowAlpha) {
    // The title and image go on the container, not on the screen inside it, because the tab bar
    // shows the items of its direct children.
    nav.setTabBarItem(ui::TabBarItem::createWithTitle(itemName, std::move(itemImage), ui::ImagePtr{}));
    const auto& bar = nav.navigationBar();
    bar->setBarStyle(ui::BarStyle::Black);
    // Colour components run from 0 to 1, hence the division. The divisor is a double on purpose:
    // 10 / 255 in integers would be 0, and so would the other two.
    bar->setTintColor(ui::Color::colorWithRed(10 / 255.0, 70 / 255.0, 120 / 255.0, 1));
    bar->setTag(tag);
    // The strip is placed in the bar's own coordinates, starting at the bar's height, so it hangs
    // just below the lower edge. A bar of 320 by 44 gives the frame (0, 44, 320, 4). It lies
    // outside the bar's bounds and would vanish if the bar clipped its subviews. The width is read
    // once here.
    cg::Rect b = bar->bounds();
    auto shadow = ui::ImageView::createWithFrame({b.origin.x, b.size.height, b.size.width, 4});
    shadow->setImage(ui::Image::imageNamed("navshadow.png"));
    shadow->setAlpha(shadowAlpha);
    // As a subview of the bar the strip moves and hides together with it. Calling this function
    // twice on one container would stack two strips.
    bar->addSubview(shadow);
}

}  // namespace uiutils_detail

// The frame is set after creation because buttonWithType takes no rectangle. The action is moved
// into the button, so the caller's copy is used up if it was passed as an rvalue.
ui::ButtonPtr UIUtils::getButton(const cg::Rect& rect, const std::string& imageName,
                                 const std::string& highlightImageName, ZelAction action) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(rect);
    button->setImage(uiutils_detail::namedOrNull(imageName), ui::ControlStateNormal);
    button->setImage(uiutils_detail::namedOrNull(highlightImageName), ui::ControlStateHighlighted);
    zelAddAction(*button, std::move(action), ui::ControlEventTouchUpInside);
    return button;
}

// Resolves the name and leaves the rest to getImageName, which takes an image that is already
// loaded and has its arguments the other way round.
ui::ImageViewPtr UIUtils::getImageView(const cg::Rect& rect, const std::string& imageName) {
    return getImageName(uiutils_detail::namedOrNull(imageName), rect);
}

ui::ImageViewPtr UIUtils::getImageName(ui::ImagePtr image, const cg::Rect& rect) {
    auto view = ui::ImageView::createWithFrame(rect);
    view->setImage(std::move(image));
    return view;
}

ui::LabelPtr UIUtils::getLabel(const cg::Rect& rect, ui::FontPtr font, ui::Color textColor,
                               ui::TextAlignment textAlignment, const std::string& textString) {
    auto label = ui::Label::createWithFrame(rect);
    label->setBackgroundColor(ui::Color::clearColor());
    // Zero lifts the line limit, so a long text wraps within the width of the rectangle. The label
    // is not resized to the text: the caller must supply enough height.
    label->setNumberOfLines(0);
    label->setFont(std::move(font));
    label->setTextColor(textColor);
    label->setTextAlignment(textAlignment);
    label->setText(textString);
    return label;
}

std::string UIUtils::getTextString(const std::optional<std::string>& text) { return text.value_or(""); }

ui::ButtonPtr UIUtils::imageButtonWithTitle(std::optional<std::string> title, const std::string& backgroundImage,
                                            const std::string& hightlightImage, ZelAction action,
                                            ui::ControlEvents events, const cg::Rect& rect) {
    return qorinButton::imageButtonWithTitle(std::move(title), backgroundImage, hightlightImage, std::move(action),
                                             events, rect);
}

// The order of the rows decides when a text holds several keywords. "雷阵雨" contains both 雷 and 雨
// and yields the 雷 row, as that one is tested first; "多云转阴" yields 阴 before 云. A nil text becomes
// an empty view, in which no keyword can be found, so it runs down to the fallback.
std::string UIUtils::weatherImageName(WeatherIcons family, const std::optional<std::string>& weather) {
    const auto& rows = uiutils_detail::familyOf(family);
    std::string_view text = weather ? std::string_view(*weather) : std::string_view();
    // UTF-8 is self-synchronising: a byte search for a whole character cannot match inside another.
    for (const auto& row : rows) {
        // The empty keyword is tested first and ends the scan, so a row placed below it can never
        // be chosen. New keywords must go above the fallback.
        if (row.keyword.empty() || text.find(row.keyword) != std::string_view::npos) return std::string(row.image);
    }
    // With the present tables the loop has already returned, since they end in an empty keyword.
    // This covers a table that lacks one.
    return std::string(rows.back().image);
}

// This getter and the six after it differ just in the family they pass. The name is never empty,
// because the tables give a picture for whatever text comes in.
ui::ImagePtr UIUtils::getWeatherImage(const std::optional<std::string>& weather) {
    return ui::Image::imageNamed(weatherImageName(WeatherIcons::Status, weather));
}
ui::ImagePtr UIUtils::getGrayWeatherImage(const std::optional<std::string>& weather) {
    return ui::Image::imageNamed(weatherImageName(WeatherIcons::Gray, weather));
}
ui::ImagePtr UIUtils::getHomeWeatherImage(const std::optional<std::string>& weather) {
    return ui::Image::imageNamed(weatherImageName(WeatherIcons::Home, weather));
}
ui::ImagePtr UIUtils::getAriortWeatherImage(const std::optional<std::string>& weather) {
    return ui::Image::imageNamed(weatherImageName(WeatherIcons::Airport, weather));
}
ui::ImagePtr UIUtils::getAriortWeatherBigImage(const std::optional<std::string>& weather) {
    return ui::Image::imageNamed(weatherImageName(WeatherIcons::AirportBig, weather));
}
ui::ImagePtr UIUtils::getAriortWeatherHomeImage(const std::optional<std::string>& weather) {
    return ui::Image::imageNamed(weatherImageName(WeatherIcons::AirportHome, weather));
}
ui::ImagePtr UIUtils::getAriortWeatherDetailImage(const std::optional<std::string>& weather) {
    return ui::Image::imageNamed(weatherImageName(WeatherIcons::AirportDetail, weather));
}

std::shared_ptr<CustomUINavigationController> UIUtils::createNavigationControllerWithViewController(
    const ui::ViewControllerPtr& viewController, const std::string& itemName, ui::ImagePtr itemImage,
    std::int32_t tag) {
    auto nav = CustomUINavigationController::createWithRootViewController(viewController);
    // The container is configured through its base class, so the custom class and the plain one
    // get identical treatment apart from the shadow's alpha.
    uiutils_detail::setUpContainer(*nav, itemName, std::move(itemImage), tag, 0.5);
    return nav;
}

ui::NavigationControllerPtr UIUtils::createViewControllerWithClass(const ns::Class& viewControllerClass,
                                                                   const std::string& itemName, ui::ImagePtr itemImage,
                                                                   std::int32_t tag) {
    // One null test covers both failures: casting a null instance gives null, and so does casting
    // an object that is not a view controller. The test comes before the container is built, so
    // nothing is left half made.
    auto screen = std::dynamic_pointer_cast<ui::ViewController>(viewControllerClass.createInstance());
    if (!screen) return nullptr;
    auto nav = ui::NavigationController::createWithRootViewController(screen);
    uiutils_detail::setUpContainer(*nav, itemName, std::move(itemImage), tag, 1);
    return nav;
}

ui::NavigationControllerPtr UIUtils::createViewControllerWithClass(const ns::Class& viewControllerClass,
                                                                   const std::string& itemName,
                                                                   ui::ImagePtr itemImage) {
    return createViewControllerWithClass(viewControllerClass, itemName, std::move(itemImage), 1001);
}

std::optional<std::string> UIUtils::flightIncImageName(const std::optional<std::string>& flight) {
    // Characters as Foundation counts them: a flight number is ASCII, but a
    // stray wide character must not be cut in half.
    if (!flight || ns::utf16Length(*flight) < 2) return std::nullopt;
    // Exactly two characters are enough: "CA" and "CA1234" both give "CA.png", while "C" has
    // already been turned away. Whether such a picture exists is not checked here.
    return ns::utf16Substring(*flight, 0, 2) + ".png";
}

// A text too short for a name skips the image lookup altogether.
ui::ImagePtr UIUtils::getFlightIncWithName(const std::optional<std::string>& flight) {
    auto name = flightIncImageName(flight);
    return name ? ui::Image::imageNamed(*name) : nullptr;
}

// An airport code with no known name counts as an empty name instead of failing. The comparison
// with "--" is exact.
std::string UIUtils::getFlightCityName(std::string_view airportCode, const std::optional<std::string>& flight) {
    std::string name = LocalDataManager::getAirportNameByCode(airportCode).value_or("");
    if (!flight || *flight == "--") return name;
    return name + " " + *flight;
}

// Today's midnight is found by formatting the present day and parsing it back with 00:00:00
// appended. The two formatters must therefore agree on time zone and day pattern.
std::string UIUtils::transformStringFromLongLong(std::int64_t milliseconds, const std::string& format) {
    ns::DateFormatter day("yyyy-MM-dd");
    ns::DateFormatter full("yyyy-MM-dd HH:mm:ss");
    auto midnightDate = full.dateFromString(day.stringFromDate(ns::Date::now()) + " 00:00:00");
    // If parsing fails, midnight becomes 0, and any positive time then counts as today.
    std::int64_t midnight = midnightDate ? transformLonglongFromDate(*midnightDate) : 0;
    // Integer division drops the milliseconds before the conversion, so 1999 becomes 1 second. The
    // comparisons below still use the full value.
    auto shown = ns::Date::dateWithTimeIntervalSince1970(static_cast<double>(milliseconds / 1000));
    ns::DateFormatter clock("HH:mm:ss");
    if (milliseconds > midnight) return "今天 " + clock.stringFromDate(shown);
    // The tests run from the latest limit to the earliest, so each one needs just a lower bound.
    // Days are fixed spans of 86400000 ms, which is 24 hours. With midnight at M, M + 1 reads 今天,
    // M reads 昨天, M - 86400000 reads 前天, and M - 172800000 falls through to the caller's format.
    if (milliseconds > midnight - 86400000) return "昨天 " + clock.stringFromDate(shown);
    if (milliseconds > midnight - 172800000) return "前天 " + clock.stringFromDate(shown);
    ns::DateFormatter custom(format);
    return custom.stringFromDate(shown);
}

std::int64_t UIUtils::transformLonglongFromDate(const ns::Date& date) {
    // Multiplying before the cast keeps the fraction: 1.5 seconds gives 1500, where casting first
    // would give 1000.
    return static_cast<std::int64_t>(date.timeIntervalSince1970() * 1000);
}
