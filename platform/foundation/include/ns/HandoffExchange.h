#pragma once
// Hand-off between the programs of an app group: a program advertises its
// current activity (type, user info, web page address), which replaces the
// one it advertised before; another program (the phone program) continues
// the most recent one. Each program's activity is a small JSON file in
// <app group>/Library/Caches/Handoff/<program>.json, written atomically; a
// change is announced with the Darwin notification kChangedNotification.

#include <optional>
#include <string>
#include <string_view>

#include "ns/Value.h"

namespace ns {

struct AdvertisedActivity {
    std::string program;
    std::string type;
    Value userInfo;
    std::string webpageURL;
    double time = 0;  // seconds since 1970, the program's clock
};

class HandoffExchange {
public:
    static constexpr const char* kChangedNotification = "zelvane.handoff.changed";

    // program: a plain name such as "watch".
    static bool advertise(std::string_view groupId, std::string_view program, const std::string& type,
                          const Value& userInfo, const std::string& webpageURL = {});
    static void withdraw(std::string_view groupId, std::string_view program);
    // The most recent activity of any program but exceptProgram.
    static std::optional<AdvertisedActivity> latest(std::string_view groupId, std::string_view exceptProgram = {});
    static std::optional<AdvertisedActivity> of(std::string_view groupId, std::string_view program);
};

}  // namespace ns
