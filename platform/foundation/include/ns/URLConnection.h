#pragma once
// An asynchronous URL load, as NSURLConnection, on libcurl's multi interface
// driven by the main run loop (no thread per request).
//
// Callbacks reach the delegate on the main run loop, in the modes the
// connection is scheduled in (default mode unless scheduled otherwise):
// connectionDidReceiveResponse for the final response (redirects are
// followed quietly; a delegate treats it as "start the buffer afresh", as it
// may come again), connectionDidReceiveData in pieces, then exactly one of
// connectionDidFinishLoading and connectionDidFailWithError (HTTP error
// statuses finish). They run after libcurl has returned, so a delegate may
// start or cancel connections freely. After cancel() nothing more arrives,
// also when called from a callback. The request's timeoutInterval is an idle
// time-out in real time (curl's), so it never moves virtual time.
//
// A running connection keeps itself alive and lets go after its last
// callback (or cancel). The delegate is held weakly; a connection whose
// delegate is gone cancels itself.
//
// Only http and https are loaded. Redirects (at most 10) are followed only
// on the request's own scheme, host and port, so a request and its body
// never go to another origin or from https to http; any other redirect fails
// with kURLErrorBadServerResponse (kURLErrorUnsupportedURL when it leaves
// http and https). TLS
// peers are verified against the system's CA bundle; gzip and deflate
// replies arrive decoded; a body larger than the setting
// "network.maxBodyBytes" fails with kURLErrorDataLengthExceedsMaximum. No
// User-Agent is sent unless the request sets one. While the network is
// forced off (sc::Reachability) every load fails with
// kURLErrorNotConnectedToInternet.
//
// Errors are in kURLErrorDomain with the codes below, the URL under
// "NSErrorFailingURLStringKey".

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ns/Data.h"
#include "ns/Error.h"
#include "ns/Object.h"
#include "ns/RunLoop.h"
#include "ns/URLRequest.h"
#include "ns/URLResponse.h"

namespace ns {

inline constexpr long kURLErrorUnknown = -1;
inline constexpr long kURLErrorCancelled = -999;
inline constexpr long kURLErrorBadURL = -1000;
inline constexpr long kURLErrorTimedOut = -1001;
inline constexpr long kURLErrorUnsupportedURL = -1002;
inline constexpr long kURLErrorCannotFindHost = -1003;
inline constexpr long kURLErrorCannotConnectToHost = -1004;
inline constexpr long kURLErrorNetworkConnectionLost = -1005;
inline constexpr long kURLErrorHTTPTooManyRedirects = -1007;
inline constexpr long kURLErrorNotConnectedToInternet = -1009;
inline constexpr long kURLErrorBadServerResponse = -1011;
inline constexpr long kURLErrorCannotDecodeContentData = -1016;
inline constexpr long kURLErrorRequestBodyStreamExhausted = -1021;
inline constexpr long kURLErrorDataLengthExceedsMaximum = -1103;
inline constexpr long kURLErrorSecureConnectionFailed = -1200;
inline constexpr long kURLErrorServerCertificateUntrusted = -1202;
inline constexpr const char* kURLErrorFailingURLStringErrorKey = "NSErrorFailingURLStringKey";

class URLConnection;

// Every operation is optional.
class URLConnectionDelegate {
public:
    virtual ~URLConnectionDelegate() = default;
    virtual void connectionDidReceiveResponse(const std::shared_ptr<URLConnection>&, const URLResponse&) {}
    virtual void connectionDidReceiveData(const std::shared_ptr<URLConnection>&, const Data&) {}
    virtual void connectionDidFinishLoading(const std::shared_ptr<URLConnection>&) {}
    virtual void connectionDidFailWithError(const std::shared_ptr<URLConnection>&, const Error&) {}
};

class URLConnection : public Object {
    ZEL_OBJECT(URLConnection, Object)
public:
    // initWithRequest:delegate:startImmediately:. Made and started on the
    // main thread.
    static std::shared_ptr<URLConnection> createWithRequest(URLRequest request,
                                                            std::weak_ptr<URLConnectionDelegate> delegate,
                                                            bool startImmediately = true);
    // connectionWithRequest:delegate:
    static std::shared_ptr<URLConnection> connectionWithRequest(URLRequest request,
                                                                std::weak_ptr<URLConnectionDelegate> delegate) {
        return createWithRequest(std::move(request), std::move(delegate), true);
    }

    // Starts loading; does nothing when started already or cancelled.
    void start();
    // Stops loading; no callback after it.
    void cancel();
    // Only the main run loop carries connections. Before start(), the first
    // call replaces the default mode; later calls add modes.
    void scheduleInRunLoop(RunLoop& runLoop, std::string_view mode);
    void unscheduleFromRunLoop(RunLoop& runLoop, std::string_view mode);

    const URLRequest& originalRequest() const;

    // Loads a whole URL on the calling thread (any thread; blocking), with
    // the same rules. The data on success (also for HTTP error statuses);
    // nullopt and *error otherwise.
    static std::optional<Data> sendSynchronousRequest(const URLRequest& request, URLResponse* response, Error* error);

    // The User-Agent text of the platform's web view (setting "userAgent").
    static std::string webViewUserAgent();

    URLConnection();
    ~URLConnection() override;

    struct State;

private:
    friend class URLConnectionTransfer;
    void deliverPending();
    void abandon();
    std::unique_ptr<State> state_;
};

}  // namespace ns
