#pragma once
// Opening the phone program by URL from another program of the app group
// (the widget's extension context, openURL).
//
// The phone program listens for URLs (startListening) on the abstract socket
// "open-url" of the app group (naming as in ns/ProcessChannel.h). openURL
// hands the URL to it when it runs; otherwise it starts the program, whose
// path comes from $ZELVANE_PHONE_PROGRAM or the setting "phoneProgram", as
// "PROGRAM --open-url URL" (takeLaunchURL reads that back). The completion
// says whether the URL was handed over or the program started.
//
// Main thread.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ns/Error.h"

namespace ns {

class URLOpener {
public:
    static constexpr const char* kLaunchArgument = "--open-url";

    // The completion runs on the main run loop (may be empty).
    static void openURL(const std::string& url, std::function<void(bool success)> completion);
    // Only hands the URL to a running program; false when none listens.
    // Waits for the answer (the main run loop is not needed).
    static bool handToRunningProgram(const std::string& url);

    // In the phone program: URLs opened from elsewhere reach handler on the
    // main run loop. False (with *error) when another running program of the
    // group listens already. Reset between tests.
    static bool startListening(std::function<void(const std::string& url)> handler, Error* error = nullptr);
    static void stopListening();

    // What a started program gets before "--open-url URL" (the opener's own
    // back end and settings, say). Reset between tests.
    static void setLaunchArguments(std::vector<std::string> arguments);

    // Takes "--open-url URL" out of argv (argc shrinks): the URL the program
    // was started with.
    static std::optional<std::string> takeLaunchURL(int& argc, char** argv);
};

}  // namespace ns
