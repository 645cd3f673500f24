#pragma once
// The points manager, as far as the paging home needs it: the beans entry of
// the home data and the record of a tapped treasure box.

#include "ns/Value.h"

class UserPointsMgr {
public:
    UserPointsMgr() = delete;

    static constexpr const char* kClickedTripKey = "tripboxClickedTripId";
    static constexpr const char* kFirstClickedKey = "tripboxFirstClicked";

    // A copy of the home data with the beans entry "zelbean": the treasure box
    // with its icon by status, or the default entry without a box.
    static ns::Value updateHomeDataForUserPointsStatus(const ns::Value& homeData);
    // Remembers the box of the trip that was chosen.
    static void clickCurrentTrip(const ns::Value& homeData);
};
