#pragma once
// The sample back end inside the shell tests: one server on a free loopback
// port and a thread, answering from a copy of the shipped replies that a test
// may change (the back end reads a reply file at each call).

#include <functional>
#include <string>

namespace shell_backend {

// Starts it once per test program; "" when it cannot start.
std::string origin();
// Points the request road at it with a client id, so calls go out at once.
bool useBackend();
// Replaces one reply file of the copy until restoreReplies.
void setReply(const std::string& apiName, const std::string& json);
void restoreReplies();
// Runs the main run loop until done holds (at most 20 s of real time).
bool runUntil(const std::function<bool()>& done);
// Lets the calls still on their way end (a screen that appears last, such as
// the home after a logout, starts its own), so that none outlives the test.
bool finishRunningCalls();

}  // namespace shell_backend
