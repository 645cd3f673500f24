/*
 * Answers small airport questions through free functions that keep no changing state of their own.
 * Two of them turn a weather text into an image name and then the image, and one joins strings
 * into map keys. The remembered airport goes to the user defaults, where other screens can read
 * it.
 */
#include "app/flightstatus/FlightStatusAirportLinks.h"

#include <array>
#include <utility>

#include "ns/Bundle.h"
#include "ns/PropertyList.h"
#include "ns/UserDefaults.h"

namespace flightstatus {

bool checkHaveAirportMap(const std::string& airportCode, const std::string& terminal) {
    auto path = ns::Bundle::mainBundle()->pathForResource("TerminalsofAirport", "plist");
    // A missing list, an unreadable one and an unknown airport all count as having no map.
    if (!path) return false;
    auto list = ns::readPropertyListFromFile(*path);
    if (!list || !list->isDictionary()) return false;
    const ns::Value& terminals = (*list)[airportCode];
    if (!terminals.isArray()) return false;
    for (const auto& t : terminals.asArray())
        if (t.isString() && t.stringValue() == terminal) return true;
    return false;
}

std::string weatherImageName(const std::string& weather) {
    // The order matters when a text holds several keywords: "雷阵雨" contains both 雷 and 雨 and gets
    // the thunder image, because 雷 is tried first.
    static const std::array<std::pair<const char*, const char*>, 7> kOrder{{
        {"雪", "new_flightstatus_weather_snow"},
        {"霾", "new_flightstatus_weather_haze"},
        {"雷", "new_flightstatus_weather_thurder"},
        {"雨", "new_flightstatus_weather_rainy"},
        {"阴", "new_flightstatus_weather_overcast"},
        {"云", "new_flightstatus_weather_cloud"},
        {"沙", "new_flightstatus_weather_wind"},
    }};
    for (const auto& [keyword, image] : kOrder)
        if (weather.find(keyword) != std::string::npos) return image;
    return "new_flightstatus_weather_sun";
}

ui::ImagePtr getWeatherImage(const std::string& weather) { return ui::Image::imageNamed(weatherImageName(weather)); }

TerminalMapKeys terminalMapKeys(const std::string& airportCode, const std::string& terminal, const std::string& gate) {
    TerminalMapKeys keys;
    keys.mapCode = airportCode + " " + (terminal.empty() ? std::string("T1") : terminal);
    keys.featureCode = keys.mapCode + "_C%" + gate;
    return keys;
}

void rememberAirport(const std::string& airportCode) {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    const ns::Value stored = defaults->objectForKey("historyAirport");
    // A stored value of another type is overwritten.
    if (stored.isString() && stored.stringValue() == airportCode) return;
    defaults->setObject(ns::Value(airportCode), "historyAirport");
    defaults->synchronize();
}

}  // namespace flightstatus
