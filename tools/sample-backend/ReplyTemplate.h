#pragma once
// Sample replies are templates: placeholders inside JSON strings, filled in
// when the back end answers (resources/sample-replies/README.md).
//
//   {{now|yyyy-MM-dd HH:mm}}  {{now+1d|yyyy-MM-dd}}  {{now-2h30m|HH:mm}}
//   {{today+3d|yyyyMMdd}}     {{now+1h|ms}}  {{now|s}}
//   {{base}}                  {{param:flightNo}}
//   {{flight:HU7601.gate}}    {{trip:xiaozhou.HU7601.seat|--}}
//   {{flight:HU7601.std|HH:mm}}  {{traveller:xiaozhou.mileage}}
//   {{flight:HU7601.std|msFromNow}}  {{airport:PEK.weather}}
//
// "now" is the moment of the answer, "today" the midnight before it in
// Asia/Shanghai; an offset is a sum of Nd Nh Nm Ns after + or -. The pattern
// is an ICU date pattern in Asia/Shanghai (zh_CN), "ms" and "s" epoch
// milliseconds and seconds. A string that is exactly "{{#...}}" becomes a
// JSON number, and one that is exactly "{{=param:NAME}}" the parameter's value
// itself (null when it is missing). The world's facts (flight:, trip:,
// traveller:) come from the context's view of the sample world, else from
// the bundle's world seen at "now" with no check-ins (SampleWorld.h).
//
// An item of a list that has a member "_if" stays only while the member's
// text holds (holds() below), and loses the member.

#include <optional>
#include <string>
#include <string_view>

#include "SampleWorld.h"
#include "ns/Date.h"
#include "ns/Value.h"

namespace reply_template {

struct Context {
    ns::Date now;
    std::string base;  // "http://127.0.0.1:8600"
    ns::Value params;  // the request's "rparams"
    const SampleWorld::View* world = nullptr;  // the session's world; none: the bundle's, unchanged
};

// Every string of value with its placeholders filled in; nullopt and the
// first bad placeholder in *error.
std::optional<ns::Value> render(const ns::Value& value, const Context& context, std::string* error);

// One string's placeholders.
std::optional<std::string> renderText(std::string_view text, const Context& context, std::string* error);

// Whether a rendered condition holds: "A > B" and "A < B" compare numbers
// (an empty side is 0), "A == B" and "A != B" texts; a lone text holds
// unless it is empty, "0" or "false".
bool holds(std::string_view condition);

// "+1d-2h30m" in seconds; nullopt when it is not offsets.
std::optional<double> offsetSeconds(std::string_view text);
// The midnight in Asia/Shanghai that begins the day of date.
ns::Date startOfDay(ns::Date date);
// A moment in Asia/Shanghai (zh_CN) by an ICU pattern, or "ms" / "s" since 1970.
std::string formatMoment(ns::Date at, const std::string& pattern);

}  // namespace reply_template
