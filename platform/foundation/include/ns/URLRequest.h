#pragma once
// A URL request, as NSURLRequest/NSMutableURLRequest: a plain value.
//
// Header fields keep the order they were first set in; names compare without
// regard to case. The body is either bytes or a stream (a reader that the
// connection pulls while it sends; the request is then sent chunked unless a
// Content-Length field says its size).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ns/Data.h"

namespace ns {

class URLRequest {
public:
    enum class CachePolicy {
        UseProtocolCachePolicy,
        ReloadIgnoringLocalCacheData,
        ReturnCacheDataElseLoad,
        ReturnCacheDataDontLoad
    };
    using HeaderFields = std::vector<std::pair<std::string, std::string>>;
    // Fills up to size bytes; returns the count, 0 at the end, -1 on failure.
    // Called on the thread that runs the connection, while it sends.
    using BodyReader = std::function<long(std::uint8_t* buffer, std::size_t size)>;

    static constexpr double kDefaultTimeoutInterval = 60;

    URLRequest() = default;
    explicit URLRequest(std::string url, CachePolicy policy = CachePolicy::UseProtocolCachePolicy,
                        double timeoutInterval = kDefaultTimeoutInterval);
    static URLRequest requestWithURL(std::string url) { return URLRequest(std::move(url)); }

    const std::string& URL() const { return url_; }
    void setURL(std::string url) { url_ = std::move(url); }

    // "GET" unless set.
    const std::string& HTTPMethod() const { return method_; }
    void setHTTPMethod(std::string method);

    const HeaderFields& allHTTPHeaderFields() const { return headers_; }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view field) const;
    // setValue:forHTTPHeaderField:; nullopt removes the field.
    void setValue(std::optional<std::string> value, std::string_view field);
    // addValue:forHTTPHeaderField: joins with ",".
    void addValue(std::string_view value, std::string_view field);

    const Data& HTTPBody() const { return body_; }
    // Replaces a body stream.
    void setHTTPBody(Data body);
    const std::shared_ptr<BodyReader>& HTTPBodyStream() const { return bodyStream_; }
    // Replaces the body bytes. The reader is shared by copies of the request
    // and can be read once.
    void setHTTPBodyStream(BodyReader reader);
    // A reader over bytes (inputStreamWithData:).
    static BodyReader streamWithData(Data data);

    // The connection's idle time-out (seconds without progress; real time).
    // Zero or less: none.
    double timeoutInterval() const { return timeout_; }
    void setTimeoutInterval(double seconds) { timeout_ = seconds; }

    // Kept; nothing is cached.
    CachePolicy cachePolicy() const { return cachePolicy_; }
    void setCachePolicy(CachePolicy policy) { cachePolicy_ = policy; }

private:
    std::string url_;
    std::string method_ = "GET";
    HeaderFields headers_;
    Data body_;
    std::shared_ptr<BodyReader> bodyStream_;
    double timeout_ = kDefaultTimeoutInterval;
    CachePolicy cachePolicy_ = CachePolicy::UseProtocolCachePolicy;
};

}  // namespace ns
