#pragma once
// The response to an HTTP request, as NSHTTPURLResponse: a plain value.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ns/Value.h"

namespace ns {

class URLResponse {
public:
    using HeaderFields = std::vector<std::pair<std::string, std::string>>;

    URLResponse() = default;
    URLResponse(std::string url, long statusCode, HeaderFields headers);

    // The URL that answered (the last one after redirects).
    const std::string& URL() const { return url_; }
    long statusCode() const { return statusCode_; }
    // In the order the server sent them.
    const HeaderFields& headerFields() const { return headers_; }
    // allHeaderFields: a dictionary; a repeated field joins its values with ", ".
    Value allHeaderFields() const;
    // Case-insensitive; a repeated field joins its values with ", ".
    std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const;
    // Content-Length, or -1 when unknown or when the body arrives decoded
    // (Content-Encoding), so its length differs.
    std::int64_t expectedContentLength() const;
    // From Content-Type, lower case: "text/html"; "" when none.
    std::string MIMEType() const;
    // The charset parameter of Content-Type; "" when none.
    std::string textEncodingName() const;

private:
    std::string url_;
    long statusCode_ = 0;
    HeaderFields headers_;
};

}  // namespace ns
