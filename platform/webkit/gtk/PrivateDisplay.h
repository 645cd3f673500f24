#pragma once
// An X server of the program's own (Xvfb) for the web engine when there is
// no display: it picks a free display number, only this program's web pages
// use it, and it ends with the program, at exit or, when the program dies
// first, by the signal the kernel sends it then.

#include <optional>
#include <string>

namespace wk_gtk {

// Starts the server (once per process) and gives its display name (":N"),
// or nullopt with why it could not (no Xvfb, it did not start).
std::optional<std::string> startPrivateDisplay(std::string* why);

// Ends the server, waiting for it (at exit, or earlier in tests).
void stopPrivateDisplay();

}  // namespace wk_gtk
