#pragma once
// In virtual time the main run loop jumps to the next timer once nothing has
// come in for a quiet period (see Clock.h). While a URL request of the main
// run loop waits for its reply, that period is the reply patience instead, so
// that a server slowed down by a loaded machine still answers before a
// virtual time-out fires. The patience of a request ends for good that long
// after it was sent: a server that trickles its reply byte by byte does not
// hold virtual time (and the request's own guard) for ever.

namespace ns::replyPatience {

inline constexpr double kDefaultSeconds = 5;
// Real seconds without I/O before a virtual jump while a reply is awaited,
// and at most since the latest awaited request was sent.
double seconds();
// Tests of servers that never answer make it short (and set it back).
void setSeconds(double seconds);

}  // namespace ns::replyPatience
