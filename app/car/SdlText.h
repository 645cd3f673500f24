#pragma once
// What the head-unit managers share of their texts: the log line, a reply
// value as text, and a flight's three lines and status picture on the car
// screen.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "ZelCore/Models/ServerReply.h"
#include "ns/Log.h"
#include "ns/Value.h"

namespace car_sdl {

inline void log(const std::string& line) { ns::logDebug("%s\n", line.c_str()); }
inline std::string str(const ns::Value& v) { return v.isNil() ? std::string() : v.stringValue(); }

// A flight of a status reply as the car screen shows it, on the given day
// ("MM-dd"): its route ("北京T3"-"上海T2"), the gate (the boarding gate, else
// the check-in counter, "--" without either) and the three lines. Line 2 holds the plan, line 3 each time that is actual
// (实际起飞) or estimated (预计到达), and nothing while there are none.
struct FlightLines {
    std::string from, to;
    std::string line1, line2, line3;
};
FlightLines flightLines(const ns::Value& flight, const std::string& day);

// The first flight of a flight status reply with its status picture's name
// ("ford_<status>", "ford_异常" for a status not among the pictures); none
// for a failed reply or an empty list, which leave the car screen as it is.
struct FlightStatus {
    ns::Value flight;
    std::string preFlightStatus;
    std::string picture;
};
std::optional<FlightStatus> flightStatusOf(const ServerReply& reply, const std::vector<std::string>& pictures);

// The car screen's soft buttons: the previous flight's status (when there is
// one to show), refresh, the trips and the followed flights.
ns::Value softButtons(const ns::Value* previousFlight, const ns::Value& refresh, const ns::Value& trips,
                      const ns::Value& followed);

// The status picture ("ford_<status>") as an image of the head unit's, none
// when the program has no picture of that name.
ns::Value statusImage(const std::string& name);

}  // namespace car_sdl
