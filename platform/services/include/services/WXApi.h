#pragma once
// The chat service's client (WXApi): registration of the program's
// application id. The stand-in keeps what it was given.

#include <optional>
#include <string>

namespace wx {

class Api {
public:
    Api() = delete;
    // True when the id is not empty.
    static bool registerApp(const std::string& appId);
    // The id of the last registration, if any (reset between tests).
    static std::optional<std::string> registeredAppId();
};

}  // namespace wx
