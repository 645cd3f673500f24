/*
 * Tells whether a coupon is still to fly by comparing its status text with two known ones.
 */
#include "ZelCore/Models/TicketStatus.h"

namespace ticket_status {

// The comparison is by content and exact: "Open for use", a trailing space or an empty status all
// give false.
bool isStillToFly(std::string_view status) { return status == kOpenForUse || status == kCheckedIn; }

}  // namespace ticket_status
