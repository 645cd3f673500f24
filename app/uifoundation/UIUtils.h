#pragma once
// Factories and small helpers shared by the screens: buttons, image views
// and labels; the weather icon for a weather text; the navigation container
// a screen is presented in; the airline logo of a flight; day-word dates.
// Every factory returns a new control; nothing is cached.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/uifoundation/ZelAction.h"
#include "cg/Geometry.h"
#include "ns/Date.h"
#include "ns/Object.h"
#include "ui/Button.h"
#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TextAttributes.h"
#include "ui/ViewController.h"

class CustomUINavigationController;

class UIUtils {
public:
    // Custom button with the frame, the image for the normal and for the
    // highlighted state, and the action on touch up inside. An empty image
    // name sets no image.
    static ui::ButtonPtr getButton(const cg::Rect& rect, const std::string& imageName,
                                   const std::string& highlightImageName, ZelAction action);
    static ui::ImageViewPtr getImageView(const cg::Rect& rect, const std::string& imageName);
    static ui::ImageViewPtr getImageName(ui::ImagePtr image, const cg::Rect& rect);
    // Clear background, any number of lines.
    static ui::LabelPtr getLabel(const cg::Rect& rect, ui::FontPtr font, ui::Color textColor,
                                 ui::TextAlignment textAlignment, const std::string& textString);
    // The text, or "" for nil.
    static std::string getTextString(const std::optional<std::string>& text);

    // The same as qorinButton::imageButtonWithTitle.
    static ui::ButtonPtr imageButtonWithTitle(std::optional<std::string> title, const std::string& backgroundImage,
                                              const std::string& hightlightImage, ZelAction action,
                                              ui::ControlEvents events, const cg::Rect& rect);

    // Weather icons. Each family tests its keywords in order and takes the
    // first that occurs anywhere in the text; none (or nil): its last row.
    enum class WeatherIcons {
        Status,         // getWeatherImage
        Gray,           // getGrayWeatherImage
        Home,           // getHomeWeatherImage
        Airport,        // getAriortWeatherImage
        AirportBig,     // getAriortWeatherBigImage
        AirportHome,    // getAriortWeatherHomeImage
        AirportDetail,  // getAriortWeatherDetailImage
    };
    // The resource name the family picks for the text.
    static std::string weatherImageName(WeatherIcons family, const std::optional<std::string>& weather);
    static ui::ImagePtr getWeatherImage(const std::optional<std::string>& weather);
    static ui::ImagePtr getGrayWeatherImage(const std::optional<std::string>& weather);
    static ui::ImagePtr getHomeWeatherImage(const std::optional<std::string>& weather);
    static ui::ImagePtr getAriortWeatherImage(const std::optional<std::string>& weather);
    static ui::ImagePtr getAriortWeatherBigImage(const std::optional<std::string>& weather);
    static ui::ImagePtr getAriortWeatherHomeImage(const std::optional<std::string>& weather);
    static ui::ImagePtr getAriortWeatherDetailImage(const std::optional<std::string>& weather);

    // Navigation containers: the screen as root, a tab-bar item of the title
    // and image, a black bar with dark-blue buttons and the tag, and the
    // "navshadow.png" strip under the bar (at alpha 0.5 here, 1 in the others).
    static std::shared_ptr<CustomUINavigationController> createNavigationControllerWithViewController(
        const ui::ViewControllerPtr& viewController, const std::string& itemName, ui::ImagePtr itemImage,
        std::int32_t tag);
    // The class is made with its plain initialiser; null when it cannot be
    // made or is no screen class.
    static ui::NavigationControllerPtr createViewControllerWithClass(const ns::Class& viewControllerClass,
                                                                     const std::string& itemName,
                                                                     ui::ImagePtr itemImage, std::int32_t tag);
    // Bar tag 1001.
    static ui::NavigationControllerPtr createViewControllerWithClass(const ns::Class& viewControllerClass,
                                                                     const std::string& itemName,
                                                                     ui::ImagePtr itemImage);

    // The airline logo: the resource named by the first two characters and
    // ".png" (MU5101 -> "MU.png"); null for nil or shorter texts.
    static std::optional<std::string> flightIncImageName(const std::optional<std::string>& flight);
    static ui::ImagePtr getFlightIncWithName(const std::optional<std::string>& flight);
    // The airport's name, then a space and the flight unless it is nil or "--".
    static std::string getFlightCityName(std::string_view airportCode, const std::optional<std::string>& flight);
    // "今天 HH:mm:ss" after today's midnight (later days too), "昨天 ..." and
    // "前天 ..." for the two days before, else the moment in the format.
    // A moment exactly at midnight is yesterday's.
    static std::string transformStringFromLongLong(std::int64_t milliseconds, const std::string& format);
    // Milliseconds since 1970, truncated.
    static std::int64_t transformLonglongFromDate(const ns::Date& date);
};
