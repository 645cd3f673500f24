#pragma once
// In virtual time the main run loop jumps to the next timer once nothing has
// come in for a quiet period (see Clock.h). While a URL request of the main
// run loop waits for its reply, that period is the reply patience instead, so
// that a server slowed down by a loaded machine still answers before a
// virtual time-out fires.

namespace ns::replyPatience {

inline constexpr double kDefaultSeconds = 5;
// Real seconds without I/O before a virtual jump while a reply is awaited.
double seconds();
// Tests of servers that never answer make it short (and set it back).
void setSeconds(double seconds);

}  // namespace ns::replyPatience
