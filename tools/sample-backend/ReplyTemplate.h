#pragma once
// Sample replies are templates: placeholders inside JSON strings, filled in
// when the back end answers (resources/sample-replies/README.md).
//
//   {{now|yyyy-MM-dd HH:mm}}  {{now+1d|yyyy-MM-dd}}  {{now-2h30m|HH:mm}}
//   {{today+3d|yyyyMMdd}}     {{now+1h|ms}}  {{now|s}}
//   {{base}}                  {{param:flightNo}}
//
// "now" is the moment of the answer, "today" the midnight before it in
// Asia/Shanghai; an offset is a sum of Nd Nh Nm Ns after + or -. The pattern
// is an ICU date pattern in Asia/Shanghai (zh_CN), "ms" and "s" epoch
// milliseconds and seconds. A string that is exactly "{{#...}}" becomes a
// JSON number, and one that is exactly "{{=param:NAME}}" the parameter's value
// itself (null when it is missing).

#include <optional>
#include <string>
#include <string_view>

#include "ns/Date.h"
#include "ns/Value.h"

namespace reply_template {

struct Context {
    ns::Date now;
    std::string base;  // "http://127.0.0.1:8600"
    ns::Value params;  // the request's "rparams"
};

// Every string of value with its placeholders filled in; nullopt and the
// first bad placeholder in *error.
std::optional<ns::Value> render(const ns::Value& value, const Context& context, std::string* error);

// One string's placeholders.
std::optional<std::string> renderText(std::string_view text, const Context& context, std::string* error);

}  // namespace reply_template
