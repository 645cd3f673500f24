#pragma once
// Building the requests and parameter records the apps send: each gives an
// RPCMessage (sdl/Protocol.h) or one of its parameter values.

#include <optional>
#include <string>
#include <vector>

#include "ns/Value.h"
#include "sdl/Protocol.h"

namespace sdl {

// A request of that name with those parameters and correlation id.
RPCMessage request(std::string name, ns::Value parameters, long long correlationID, ns::Data bulkData = {});

// RegisterAppInterface as the library fills it: message version 1.0, the
// phone's device information and correlation id 1. Unset values stay out.
struct Registration {
    std::optional<std::string> appName;
    ns::Value ttsName;  // a list of speech chunks, or absent
    ns::Value vrSynonyms;
    std::optional<std::string> ngnMediaScreenAppName;
    bool isMediaApplication = false;
    std::optional<std::string> languageDesired;
    std::optional<std::string> hmiDisplayLanguageDesired;
    std::optional<std::string> appID;
};
RPCMessage registerAppInterface(const Registration& registration);

// [{"text": text, "type": "TEXT"}]
ns::Value ttsChunks(const std::string& text);
// {"value": value, "imageType": type}
ns::Value image(const std::string& value, const std::string& imageType = "DYNAMIC");
// A soft button: TEXT without an image, IMAGE with an image and no text,
// BOTH with both.
ns::Value softButton(const std::optional<std::string>& text, const ns::Value& image, long long softButtonID);
// A choice whose menu name is its one voice command.
ns::Value choice(const std::string& menuName, long long choiceID);
// A Show's parameters, left aligned: the fields given, the media track when
// it is a string, the graphic when a dictionary, the soft buttons when a list.
ns::Value showParameters(const std::string& field1, const std::string& field2, const std::optional<std::string>& field3,
                         const ns::Value& mediaTrack, const ns::Value& graphic, const ns::Value& softButtons);

}  // namespace sdl
