/*
 * Runs one HTTP exchange and hands the reply's text, or an error, to a delegate. The factories set
 * the delegate and the name first; start then builds the request and a Loader that gathers the
 * body piece by piece. The request owns its Loader, and the Loader reaches back weakly and checks
 * that the request still lives before reporting.
 */
#include "app/sharing/WeiboRequest.h"

#include <cstdio>

#include "ns/Log.h"
#include "ns/URLConnection.h"

ZEL_DEFINE_CLASS(WeiboRequest)

std::string weibo_log::withoutQuery(const std::string& url) {
    // Cuts at whichever mark comes first: "host/path?a=1#b" gives "host/path", and an address with
    // neither mark comes back whole.
    const auto cut = url.find_first_of("?#");
    return cut == std::string::npos ? url : url.substr(0, cut);
}

// The connection's delegate; it reports to the request while the request lives.
struct WeiboRequest::Loader : ns::URLConnectionDelegate {
    // Weak because the request owns the loader; a strong pointer would form a cycle, and the
    // destructor that cancels would not run.
    std::weak_ptr<WeiboRequest> owner;
    std::shared_ptr<ns::URLConnection> connection;
    ns::Data received;
    std::string url;

    void connectionDidReceiveResponse(const std::shared_ptr<ns::URLConnection>&,
                                      const ns::URLResponse& response) override {
        // A further response on the same connection starts its body afresh, so bytes of the
        // earlier one must not precede it.
        received.clear();
        if (auto r = owner.lock()) r->statusCode_ = response.statusCode();
    }
    void connectionDidReceiveData(const std::shared_ptr<ns::URLConnection>&, const ns::Data& data) override {
        received.insert(received.end(), data.begin(), data.end());
    }
    void connectionDidFinishLoading(const std::shared_ptr<ns::URLConnection>&) override {
        // Converted only once all pieces are joined, so a multi-byte character split between two
        // pieces stays whole.
        const std::string text = ns::stringFromData(received);
        received.clear();
        connection.reset();
        // r holds the request during the callback, so the delegate may drop its own last pointer
        // to the request it is being passed. The connection is already gone, so a cancelRequest
        // made there has nothing to cancel.
        auto r = owner.lock();
        if (!r || !r->delegate_) return;
        auto delegate = r->delegate_;
        delegate->weiboRequestDidFinishLoading(*r, text);
    }
    void connectionDidFailWithError(const std::shared_ptr<ns::URLConnection>&, const ns::Error& error) override {
        ns::logDebug("didFailWithError %s: %s\n", weibo_log::withoutQuery(url).c_str(),
                     error.localizedDescription().c_str());
        received.clear();
        connection.reset();
        auto r = owner.lock();
        if (!r || !r->delegate_) return;
        auto delegate = r->delegate_;
        // The error names the failing address: keep its query out of reach.
        ns::Error plain(error.domain(), error.code(), error.localizedDescription());
        delegate->weiboRequestDidFailedWithError(*r, plain);
    }
};

std::shared_ptr<WeiboRequest> WeiboRequest::createWithURL(const std::string& url,
                                                          std::shared_ptr<WeiboRequestDelegate> delegate,
                                                          const std::string& requestName) {
    auto r = create();
    r->delegate_ = std::move(delegate);
    r->requestName_ = requestName;
    r->start("GET", url, ns::Value(), {});
    return r;
}

std::shared_ptr<WeiboRequest> WeiboRequest::createPOSTRequest(const std::string& url, const ns::Data& body,
                                                              std::shared_ptr<WeiboRequestDelegate> delegate,
                                                              const std::string& requestName) {
    // The null header is no dictionary, so start sets no header field from it.
    return createPOSTRequest(url, ns::Value(), body, std::move(delegate), requestName);
}

std::shared_ptr<WeiboRequest> WeiboRequest::createPOSTRequest(const std::string& url, const ns::Value& header,
                                                              const ns::Data& body,
                                                              std::shared_ptr<WeiboRequestDelegate> delegate,
                                                              const std::string& requestName) {
    auto r = create();
    r->delegate_ = std::move(delegate);
    r->requestName_ = requestName;
    r->start("POST", url, header, body);
    return r;
}

void WeiboRequest::start(const std::string& method, const std::string& url, const ns::Value& header,
                         const ns::Data& body) {
    ns::URLRequest request(url, ns::URLRequest::CachePolicy::ReloadIgnoringLocalCacheData, kTimeout);
    request.setHTTPMethod(method);
    if (header.isDictionary())
        for (const auto& [name, value] : header.asDictionary()) request.setValue(value.stringValue(), name);
    if (method == "POST") request.setHTTPBody(body);
    loader_ = std::make_shared<Loader>();
    // Owner and url are set before the connection is created, since the loader's callbacks read
    // both.
    loader_->owner = weakSelf<WeiboRequest>();
    loader_->url = url;
    loader_->connection = ns::URLConnection::createWithRequest(std::move(request), loader_);
}

// Drops the connection but keeps the loader, so a second call, or the destructor's, does nothing
// more. It makes no call to the delegate itself.
void WeiboRequest::cancelRequest() {
    if (!loader_) return;
    if (loader_->connection) loader_->connection->cancel();
    loader_->connection.reset();
}

WeiboRequest::~WeiboRequest() { cancelRequest(); }
