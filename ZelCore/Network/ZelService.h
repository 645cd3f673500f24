#pragma once
// One server call as the rest of the program sees it. Started with a call
// descriptor {"API": number, "APIKey": name}, it looks the API up in the API
// table ("ProtocolSTP.plist", read at every call), adds the API's server name,
// version and product id to the body, derives the local key of the query APIs
// that carry one, and hands path and body to its ZelURLRequest. The parsed
// reply stays on it as data() for the delegate to read.
//
// A started service sits in the registry of running calls (ServiceQuence)
// until its last callback has run, so the caller need not keep it. Its
// delegate hears serviceDidStartLoad first and then exactly one of finish,
// fail and cancel. The delegate is held weakly: the request entries keep
// their adapters (the delegates they give here) alive in lists of their own
// for the length of the call. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "ZelCore/Network/ZelURLRequest.h"
#include "ns/Error.h"
#include "ns/Object.h"
#include "ns/URLRequest.h"
#include "ns/Value.h"

class ZelService;

// Every operation is optional.
class ZelServiceDelegate {
public:
    virtual ~ZelServiceDelegate() = default;
    virtual void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) { (void)service; }
    virtual void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) { (void)service; }
    // error may be null (the reply adapters forward such failures).
    virtual void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) {
        (void)service;
        (void)error;
    }
    virtual void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) { (void)service; }
};

class ZelService : public ns::Object, public ZelUrlRequestDelegate {
    ZEL_OBJECT(ZelService, ns::Object)
public:
    // The failure of a call whose API the table does not hold whole.
    static constexpr const char* kErrorDomain = "error";
    static constexpr long kNoApiEntryErrorCode = 2;

    // Starts the call and returns; params is the body (changed in place:
    // the caller sees the envelope that was sent).
    void invoke(const ns::Value& api, ns::Value& params, std::shared_ptr<ZelURLRequest> httpRequest,
                std::weak_ptr<ZelServiceDelegate> delegate, long loadingType);
    // The upload form: no local key, serviceTypeString left empty, the
    // stream sent as the body.
    void invoke(const ns::Value& api, ns::Value& params, std::shared_ptr<ZelURLRequest> httpRequest,
                std::weak_ptr<ZelServiceDelegate> delegate, long loadingType, ns::URLRequest::BodyReader stream);
    // Puts "rname", "rpversion" and "rpid" into the body and sends it.
    void invoke(const std::string& path, const std::string& name, const std::string& pid, const std::string& version,
                ns::Value& params, const std::shared_ptr<ZelURLRequest>& httpRequest);
    void invoke(const std::string& path, const std::string& name, const std::string& pid, const std::string& version,
                ns::Value& params, const std::shared_ptr<ZelURLRequest>& httpRequest,
                ns::URLRequest::BodyReader stream);
    // The same without a version.
    void invoke(const std::string& path, const std::string& name, const std::string& pid, ns::Value& params,
                const std::shared_ptr<ZelURLRequest>& httpRequest);
    void invoke(const std::string& path, const std::string& name, const std::string& pid, ns::Value& params,
                const std::shared_ptr<ZelURLRequest>& httpRequest, ns::URLRequest::BodyReader stream);

    // Cancels the running call; the delegate hears serviceDidCancelLoad.
    void cancelService();

    static void addToQuence(const std::shared_ptr<ZelService>& service);
    static void removeFromQuence(const ZelService* service);

    // The API table's entry for an API name: a dictionary holding the four
    // texts "url", "name", "pid" and "version", or absent.
    static ns::Value apiEntry(std::string_view apiName);

    // The local keys, from body["rparams"] (a missing member counts as "").
    static std::string getLocalKeyForInstall(const ns::Value& body);
    static std::string getLocalKeyForSearchByFlightNoForSpin(const ns::Value& body);
    static std::string getLocalKeyForGetPreFlightList(const ns::Value& body);
    static std::string getLocalKeyForSearchByFlightNoMakeUp(const ns::Value& body);
    static std::string getLocalKeyForSearchByFlightNoForHD(const ns::Value& body);
    static std::string getLocalKeyForSearchByAreaForHD(const ns::Value& body);
    static std::string getLocalKeyForGetPunctuality(const ns::Value& body);
    static std::string getLocalKeyForSearchTicket(const ns::Value& body);
    static std::string getLocalKeyForSearchTicketInter(const ns::Value& body);
    static std::string getLocalKeyForAirportScreen(const ns::Value& body);
    // API 59's key without the date rewrite; also stores it as "localKey".
    static std::string getLocalKeyForSearchByFlightNo(ns::Value& body);

    // ZelUrlRequestDelegate
    void requestDidStartLoad(const std::shared_ptr<ZelURLRequest>& request) override;
    void requestDidFinishLoad(const std::shared_ptr<ZelURLRequest>& request) override;
    void requestDidFailLoadWithError(const std::shared_ptr<ZelURLRequest>& request, const ns::ErrorPtr& error) override;
    void requestDidCancelLoad(const std::shared_ptr<ZelURLRequest>& request) override;

    long serviceType() const { return serviceType_; }
    void setServiceType(long v) { serviceType_ = v; }
    const std::string& serviceTypeString() const { return serviceTypeString_; }
    void setServiceTypeString(std::string v) { serviceTypeString_ = std::move(v); }
    long loadingStyle() const { return loadingStyle_; }
    void setLoadingStyle(long v) { loadingStyle_ = v; }
    // The parsed reply: a dictionary, or absent (no reply yet, or one that
    // was not a JSON object).
    const ns::Value& data() const { return data_; }
    void setData(ns::Value v) { data_ = std::move(v); }
    std::shared_ptr<ZelServiceDelegate> serviceDelegate() const { return serviceDelegate_.lock(); }
    void setServiceDelegate(std::weak_ptr<ZelServiceDelegate> d) { serviceDelegate_ = std::move(d); }
    const std::shared_ptr<ZelURLRequest>& zelURLRequest() const { return zelURLRequest_; }
    void setZelURLRequest(std::shared_ptr<ZelURLRequest> r) { zelURLRequest_ = std::move(r); }

protected:
    // The steps both forms share before the send: registry, delegates, the
    // descriptor's number, the table entry. Absent when the table has no
    // whole entry (the call then fails at the next turn of the run loop).
    ns::Value start(const ns::Value& api, std::shared_ptr<ZelURLRequest> httpRequest,
                    std::weak_ptr<ZelServiceDelegate> delegate, long loadingType);
    // Adds the local key (and its parameter changes) for the APIs that carry one.
    void addLocalKey(ns::Value& params) const;
    // Removes this service from the registry after its last callback.
    void finished();

private:
    void failWithoutEntry(std::string apiName);

    std::weak_ptr<ZelServiceDelegate> serviceDelegate_;
    long serviceType_ = 0;
    std::string serviceTypeString_;
    long loadingStyle_ = 0;
    ns::Value data_;
    std::shared_ptr<ZelURLRequest> zelURLRequest_;
};
