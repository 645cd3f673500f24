#pragma once
// A coupon's status as the server writes it ("ptkstatus", "tktStatus"), and
// the one rule every program asks of it: which trips are still to fly. The
// car offers them, the app group keeps them for the watch, and the sample
// back end counts them as the traveller's open trips.

#include <string_view>

namespace ticket_status {

inline constexpr const char* kOpenForUse = "OPEN FOR USE";
inline constexpr const char* kCheckedIn = "CHECKED IN";

// Open for use or checked in: a coupon not flown, refunded or exchanged.
bool isStillToFly(std::string_view status);

}  // namespace ticket_status
