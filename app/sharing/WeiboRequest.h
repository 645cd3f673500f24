#pragma once
// One HTTP exchange with a social service: a GET, or a POST with a body and
// optional header fields. It starts at once, ignores the local cache and
// gives up after 20 seconds; releasing it cancels the connection.

#include <memory>
#include <string>

#include "ns/Data.h"
#include "ns/Error.h"
#include "ns/Object.h"
#include "ns/Value.h"

class WeiboRequest;

class WeiboRequestDelegate {
public:
    virtual ~WeiboRequestDelegate() = default;
    virtual void weiboRequestDidFinishLoading(WeiboRequest& request, const std::string& text) {
        (void)request, (void)text;
    }
    virtual void weiboRequestDidFailedWithError(WeiboRequest& request, const ns::Error& error) {
        (void)request, (void)error;
    }
};

class WeiboRequest : public ns::Object {
    ZEL_OBJECT(WeiboRequest, ns::Object)
public:
    static constexpr double kTimeout = 20;

    // The delegate is kept alive while the request exists.
    static std::shared_ptr<WeiboRequest> createWithURL(const std::string& url,
                                                       std::shared_ptr<WeiboRequestDelegate> delegate,
                                                       const std::string& requestName);
    static std::shared_ptr<WeiboRequest> createPOSTRequest(const std::string& url, const ns::Data& body,
                                                           std::shared_ptr<WeiboRequestDelegate> delegate,
                                                           const std::string& requestName);
    // Every entry of header is set as a header field.
    static std::shared_ptr<WeiboRequest> createPOSTRequest(const std::string& url, const ns::Value& header,
                                                           const ns::Data& body,
                                                           std::shared_ptr<WeiboRequestDelegate> delegate,
                                                           const std::string& requestName);
    ~WeiboRequest() override;

    const std::string& requestName() const { return requestName_; }
    // The HTTP status of the reply (0 before one arrived).
    long statusCode() const { return statusCode_; }
    void cancelRequest();

    struct Loader;

private:
    void start(const std::string& method, const std::string& url, const ns::Value& header, const ns::Data& body);

    std::shared_ptr<WeiboRequestDelegate> delegate_;
    std::string requestName_;
    std::shared_ptr<Loader> loader_;
    long statusCode_ = 0;
};

using WeiboRequestPtr = std::shared_ptr<WeiboRequest>;

namespace weibo_log {
// scheme://host/path of an address: queries and fragments carry tokens.
std::string withoutQuery(const std::string& url);
}  // namespace weibo_log
