#pragma once
// What the widget and the watch programs do first, before anything reads the
// bundle, a path or a default: take their own identity (an information file
// of the shared resources) and container, keep the app group and the
// phone program's sockets, and never hand data to the watch session, whose
// phone side is the phone program's. And the core's values, which each
// extension sets as the phone program does.

#include <string>

namespace extension_process {

inline constexpr const char* kAppGroup = "group.ZelvanePro";

// infoFileName: "Info-widget.json" or "Info-watch.json".
void becomeExtension(const std::string& infoFileName);
// The core's protocol version, client version and channel.
void setCoreValues();

}  // namespace extension_process
