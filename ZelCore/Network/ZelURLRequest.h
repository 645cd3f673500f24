#pragma once
// The HTTP layer of one server call. It completes the request body into the
// server envelope (header state, position, network type, time key,
// transaction id, digest), posts it as JSON (enciphered when a body key is
// configured) to the server that the product id chooses, guards the call with
// a 60-second timer on the main run loop and hands the parsed JSON reply to
// its delegate. The upload form posts a caller's stream with the body's text
// members in the query instead, all but the session id, which goes in the
// header "rsid".
//
// The delegate hears requestDidStartLoad first, then exactly one of finish,
// fail and cancel; after that the request lets go of it, of its connection
// and of its buffer. Main thread only; used for one call.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ns/Data.h"
#include "ns/Error.h"
#include "ns/Object.h"
#include "ns/Timer.h"
#include "ns/URLConnection.h"
#include "ns/URLRequest.h"
#include "ns/UserDefaults.h"
#include "ns/Value.h"

class ZelURLRequest;

// Every operation is optional.
class ZelUrlRequestDelegate {
public:
    virtual ~ZelUrlRequestDelegate() = default;
    virtual void requestDidStartLoad(const std::shared_ptr<ZelURLRequest>& request) { (void)request; }
    virtual void requestDidFinishLoad(const std::shared_ptr<ZelURLRequest>& request) { (void)request; }
    virtual void requestDidFailLoadWithError(const std::shared_ptr<ZelURLRequest>& request, const ns::ErrorPtr& error) {
        (void)request;
        (void)error;
    }
    virtual void requestDidCancelLoad(const std::shared_ptr<ZelURLRequest>& request) { (void)request; }
};

class ZelURLRequest : public ns::Object, public ns::URLConnectionDelegate {
    ZEL_OBJECT(ZelURLRequest, ns::Object)
public:
    // The guard of every call, in seconds.
    static constexpr double kTimeoutSeconds = 60;
    // The time-out's error.
    static constexpr const char* kTimeoutErrorDomain = "error";
    static constexpr long kTimeoutErrorCode = 1;
    // Same domain: the digest settings are unusable, so nothing is sent.
    static constexpr long kDigestUnusableErrorCode = 6;
    // The Content-Type of the upload form.
    // The defaults domain of the per-API records.
    static constexpr const char* kRequestRecordsSuite = "com.zelvane.requests";
    static constexpr const char* kUploadContentType = "multipart/form-data; boundary=------------0x0x0x0x0x0x0x0x";
    // The upload form's header that carries the session id.
    static constexpr const char* kUploadSessionHeader = "rsid";

    ~ZelURLRequest() override;

    // Builds the envelope in params (the caller sees it), posts it and
    // returns; the outcome reaches the delegate on the main run loop.
    void asynchronous(const std::string& path, ns::Value& params);
    // The upload form: the text members of params in the query ("rsid" in
    // its header), the stream as the body; no transaction id, digest or
    // per-API record.
    void asynchronous(const std::string& path, ns::Value& params, ns::URLRequest::BodyReader stream);
    // Stops the running call: the delegate hears requestDidCancelLoad. Does
    // nothing once the call has ended.
    void cancelRequest();

    // The "netType" text of the moment: "1" Wi-Fi (or a cellular link of
    // unreported radio), "4" LTE, "3" another cellular radio, "2" no usable
    // network or 2G.
    static std::string getNetworkStatus();
    // The base URL for a product id (settings "api.*").
    static std::string serviceUrlWith(const std::optional<std::string>& pid);
    // The API base URL up to the slash before its last path segment.
    static std::string apiHostRoot();

    // The per-API record (key: the API path), in a defaults domain of its own:
    // each call writes it twice, and the standard defaults hold big cached
    // replies a write would copy out whole each time.
    void saveRequestStartTime(const std::string& path, const std::string& transactionID);
    void saveRequestEndTime();
    static std::shared_ptr<ns::UserDefaults> requestRecords();

    void closeTimer();
    void releaseAll();
    void timeoutHandle(ns::Timer& timer);

    // ns::URLConnectionDelegate
    void connectionDidReceiveResponse(const std::shared_ptr<ns::URLConnection>& connection,
                                      const ns::URLResponse& response) override;
    void connectionDidReceiveData(const std::shared_ptr<ns::URLConnection>& connection, const ns::Data& data) override;
    void connectionDidFinishLoading(const std::shared_ptr<ns::URLConnection>& connection) override;
    void connectionDidFailWithError(const std::shared_ptr<ns::URLConnection>& connection,
                                    const ns::Error& error) override;

    // Do nothing; kept for callers that name them.
    void synchronous(const std::string& path, ns::Value& params) { (void)path, (void)params; }
    void synchronous(const std::string& path, ns::Value& params, ns::Error* error) {
        (void)path, (void)params, (void)error;
    }
    // The parsed JSON of a UTF-8 text file (absent when unreadable).
    static ns::Value loadJsonFile(const std::string& path);
    // Writes the dictionary's JSON text to the file, replacing it whole.
    static bool saveJsonfile(const std::string& path, const ns::Value& dictionary);

    // The delegate is held weakly: the service object that is it stays alive
    // in the registry of running calls until its last callback.
    std::shared_ptr<ZelUrlRequestDelegate> requestDelegate() const { return requestDelegate_.lock(); }
    void setRequestDelegate(std::weak_ptr<ZelUrlRequestDelegate> delegate) { requestDelegate_ = std::move(delegate); }
    bool isTimeOut() const { return isTimeOut_; }
    void setIsTimeOut(bool v) { isTimeOut_ = v; }
    // The parsed reply: a dictionary, or absent when the reply was not a
    // JSON object.
    const ns::Value& responseDic() const { return responseDic_; }
    void setResponseDic(ns::Value v) { responseDic_ = std::move(v); }
    const std::shared_ptr<ns::URLConnection>& connect() const { return connect_; }
    const ns::Data& receiveData() const { return receiveData_; }
    const std::shared_ptr<ns::Timer>& timeOutTimer() const { return timeOutTimer_; }
    bool isHiddenMask() const { return isHiddenMask_; }
    void setIsHiddenMask(bool v) { isHiddenMask_ = v; }
    const std::optional<std::string>& requestID() const { return requestID_; }
    void setRequestID(std::optional<std::string> v) { requestID_ = std::move(v); }
    const std::optional<std::string>& requestTransactionID() const { return requestTransactionID_; }
    void setRequestTransactionID(std::optional<std::string> v) { requestTransactionID_ = std::move(v); }

protected:
    // Opens the connection for the finished request on the main run loop;
    // tests override it to capture what would be posted.
    virtual std::shared_ptr<ns::URLConnection> openConnection(const ns::URLRequest& request);

private:
    void startLoading(ns::URLRequest request);
    // A call that cannot be sent fails at the next turn of the run loop.
    void failBeforeSending(ns::Error error);
    void endWithFailure(const ns::ErrorPtr& error);

    std::weak_ptr<ZelUrlRequestDelegate> requestDelegate_;
    bool isTimeOut_ = false;
    ns::Value responseDic_;
    std::shared_ptr<ns::URLConnection> connect_;
    ns::Data receiveData_;
    std::shared_ptr<ns::Timer> timeOutTimer_;
    bool isHiddenMask_ = false;
    std::optional<std::string> requestID_;
    std::optional<std::string> requestTransactionID_;
    bool ended_ = false;
};
