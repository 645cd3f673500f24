/*
 * Builds a request: URL, method, cache policy, timeout, headers and a body. Headers are a list of
 * name and value pairs matched without regard to letter case; edits go through setValue, which
 * keeps one entry per name, and addValue reads the old value and calls it with the joined text.
 * The body is either bytes or a reader function, and setting one drops the other.
 */
#include "ns/URLRequest.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace ns {
namespace urlrequest_detail {

bool sameField(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace urlrequest_detail

URLRequest::URLRequest(std::string url, CachePolicy policy, double timeoutInterval)
    : url_(std::move(url)), timeout_(timeoutInterval), cachePolicy_(policy) {}

// An empty method falls back to GET, so the stored method is not empty after this call.
void URLRequest::setHTTPMethod(std::string method) { method_ = method.empty() ? "GET" : std::move(method); }

std::optional<std::string> URLRequest::valueForHTTPHeaderField(std::string_view field) const {
    for (const auto& [name, value] : headers_)
        if (urlrequest_detail::sameField(name, field)) return value;
    return std::nullopt;
}

void URLRequest::setValue(std::optional<std::string> value, std::string_view field) {
    auto it = std::find_if(headers_.begin(), headers_.end(),
                           [field](const auto& h) { return urlrequest_detail::sameField(h.first, field); });
    // No value means removal; removing a field that is not there does nothing.
    if (!value) {
        if (it != headers_.end()) headers_.erase(it);
        return;
    }
    // Header values end at a line break: nothing can smuggle in a field.
    std::string clean = std::move(*value);
    // CR and LF are dropped and the rest is joined, so "a\r\nb" is stored as "ab".
    clean.erase(std::remove_if(clean.begin(), clean.end(), [](char c) { return c == '\r' || c == '\n'; }), clean.end());
    if (it != headers_.end())
        it->second = std::move(clean);
    else
        headers_.emplace_back(std::string(field), std::move(clean));
}

void URLRequest::addValue(std::string_view value, std::string_view field) {
    // Adding "b" to a field holding "a" gives "a,b" under the name's first spelling.
    auto old = valueForHTTPHeaderField(field);
    setValue(old ? *old + "," + std::string(value) : std::string(value), field);
}

void URLRequest::setHTTPBody(Data body) {
    body_ = std::move(body);
    bodyStream_.reset();
}

void URLRequest::setHTTPBodyStream(BodyReader reader) {
    body_.clear();
    // An empty reader becomes a null stream, leaving the request without a body.
    bodyStream_ = reader ? std::make_shared<BodyReader>(std::move(reader)) : nullptr;
}

URLRequest::BodyReader URLRequest::streamWithData(Data data) {
    auto bytes = std::make_shared<const Data>(std::move(data));
    // The offset is shared, so copies of the returned reader advance one position together.
    auto offset = std::make_shared<std::size_t>(0);
    return [bytes, offset](std::uint8_t* buffer, std::size_t size) -> long {
        // With 5 bytes and a buffer of 3, successive calls return 3, 2 and then 0, which marks the
        // end.
        const std::size_t n = std::min(size, bytes->size() - *offset);
        if (n) std::memcpy(buffer, bytes->data() + *offset, n);
        *offset += n;
        return static_cast<long>(n);
    };
}

}  // namespace ns
