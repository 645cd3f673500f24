#pragma once
// What the status page and its rows share about airports: whether a
// terminal has a map ("TerminalsofAirport.plist", read at every call), the
// weather icon of a weather text, the map keys of a gate, and the airport
// the overview shows (the user default "historyAirport").

#include <string>

#include "ui/Image.h"

namespace flightstatus {

bool checkHaveAirportMap(const std::string& airportCode, const std::string& terminal);
// The first keyword the text contains decides: 雪 霾 雷 雨 阴 云 沙, else the sun.
std::string weatherImageName(const std::string& weather);
ui::ImagePtr getWeatherImage(const std::string& weather);

struct TerminalMapKeys {
    std::string mapCode;      // "PEK T3"
    std::string featureCode;  // "PEK T3_C%12"
};
// An empty terminal counts as "T1".
TerminalMapKeys terminalMapKeys(const std::string& airportCode, const std::string& terminal, const std::string& gate);

// Stores the code under "historyAirport" unless it is already there.
void rememberAirport(const std::string& airportCode);

}  // namespace flightstatus
