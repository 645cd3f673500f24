#pragma once
// The treasure box of the home data: the beans card's entry "zelbean", made
// from the server's "treasurebox" with its icon by status and by whether the
// box was already tapped, and the record of the tapped box (one user default,
// never cleared; a later tap overwrites it). Class operations only.

#include "ns/Value.h"

class UserPointsMgr {
public:
    UserPointsMgr() = delete;

    // The "pid" of the box tapped last.
    static constexpr const char* kClickedTripKey = "tripboxClickedTripId";

    // A copy of the home data with "zelbean" set; the argument and its
    // "treasurebox" stay as they are.
    static ns::Value updateHomeDataForUserPointsStatus(const ns::Value& homeData);
    // Stores the box's "pid"; a box without one removes the stored id, no box
    // changes nothing.
    static void clickCurrentTrip(const ns::Value& homeData);
    // Whether the current box counts as tapped: always without a box or a
    // "pid", else when its "pid" is the stored one.
    static bool tripIdClicked(const ns::Value& homeData);
};
