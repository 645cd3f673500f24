#pragma once
// A time zone by its IANA name, as NSTimeZone. The device's zone is
// Asia/Shanghai unless ZELVANE_TIMEZONE names another; setDefaultTimeZone
// overrides both for this process.

#include <optional>
#include <string>
#include <string_view>

#include "ns/Date.h"

namespace ns {

class TimeZone {
public:
    // The zone the program works in: the override, else the device's zone.
    static TimeZone defaultTimeZone();
    // The device's zone: ZELVANE_TIMEZONE when it names a known zone, else Asia/Shanghai.
    static TimeZone systemTimeZone();
    static void setDefaultTimeZone(const TimeZone& zone);
    // Drops the override (the test fixture does this before every test).
    static void resetDefaultTimeZone();

    static TimeZone utc();
    // An IANA name ("Asia/Shanghai", "UTC") or an offset form ("GMT+08:00"); none for an unknown name.
    static std::optional<TimeZone> timeZoneWithName(std::string_view name);

    const std::string& name() const { return name_; }
    // Offset from UTC at that moment, daylight saving included.
    int secondsFromGMT(Date date) const;

    bool operator==(const TimeZone&) const = default;

private:
    explicit TimeZone(std::string name) : name_(std::move(name)) {}
    std::string name_;
};

}  // namespace ns
