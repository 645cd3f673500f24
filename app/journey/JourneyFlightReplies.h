#pragma once
// What the two trip pages make of the flight-status search (59) and the
// seat-picture (128) replies: an alert, nothing, or the screen to push.

#include <string>

#include "ns/Value.h"
#include "ui/ViewController.h"

namespace journey_flight_replies {

// Error: the "航班动态" alert and null. Another type or an empty list: null.
// Otherwise the status page, given the first leg between the two airports.
ui::ViewControllerPtr statusPage(const ns::Value& reply, const std::string& deptCode, const std::string& destCode);
// Error or no picture: the untitled alert and null; else the aircraft page.
ui::ViewControllerPtr seatPicturePage(const ns::Value& reply, const std::string& title);

}  // namespace journey_flight_replies
