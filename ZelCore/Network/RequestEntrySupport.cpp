/*
 * Builds request bodies and queue entries for calls, and turns failures into delegate callbacks,
 * errors and log warnings. A call that must wait becomes a dictionary in makeQueuedCall;
 * queuedDescriptor and queuedDelegate take its parts out again, and failQueuedCall uses both to
 * end it with an error. The reply helpers accept a reply whose "perror" block is missing. State
 * that outlives a single call sits in two shared instances: the serial install queue, and the
 * flags that limit each kind of connection warning to one.
 */
#include "ZelCore/Network/RequestEntrySupport.h"

#include <cstdio>

#include "ZelCore/Models/BaseResponse.h"
#include "ZelCore/Network/ServiceQueue.h"
#include "ns/Device.h"
#include "ns/Log.h"
#include "ns/Reachability.h"
#include "ns/Singleton.h"
#include "ns/URLConnection.h"
#include "ns/UserDefaults.h"

namespace request_entry {

namespace detail {

// Holds a queued caller's delegate that is not an ns::Object itself.
class DelegateHolder : public ns::Object, public ZelServiceDelegate {
    ZEL_OBJECT(DelegateHolder, ns::Object)
public:
    // A strong reference, so the queued call keeps the delegate alive while it waits.
    std::shared_ptr<ZelServiceDelegate> delegate;

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override {
        if (delegate) delegate->serviceDidStartLoad(service);
    }
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override {
        if (delegate) delegate->serviceDidFinishLoad(service);
    }
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override {
        if (delegate) delegate->serviceDidFailLoadWithError(service, error);
    }
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override {
        if (delegate) delegate->serviceDidCancelLoad(service);
    }
};

// The queue is made together with this shared struct, so all callers get the same serial queue;
// separate queues would not keep their steps in order.
struct InstallStepQueue {
    ns::DispatchQueuePtr queue = ns::createSerialQueue("install step");
};

// Each flag is set at the first warning of its kind and is not cleared here.
struct ConnectionWarnings {
    bool unreachable = false;
    bool insecure = false;
};

// "http://127.0.0.1:8600" of "http://127.0.0.1:8600/zelvane/...".
std::string originOf(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    // The search starts three characters on, past "://", since it would otherwise stop at the
    // scheme's own slashes. When no separator follows, the end is npos and substr takes the whole
    // rest.
    return url.substr(0, url.find_first_of("/?#", scheme + 3));
}

bool isLoopback(const std::string& origin) {
    const auto scheme = origin.find("://");
    const std::string host = scheme == std::string::npos ? origin : origin.substr(scheme + 3);
    return host.rfind("127.", 0) == 0 || host.rfind("localhost", 0) == 0 || host.rfind("[::1]", 0) == 0;
}

}  // namespace detail

ns::DispatchQueuePtr installStepQueue() {
    return ns::sharedInstance<detail::InstallStepQueue>([] { return std::make_shared<detail::InstallStepQueue>(); })
        ->queue;
}

bool connectedToNetwork() {
    auto reachability = sc::Reachability::reachabilityWithAddress("0.0.0.0");
    sc::ReachabilityFlags flags = 0;
    // A failed query counts as not connected; the flags are read only after getFlags has reported
    // success.
    if (!reachability || !reachability->getFlags(&flags)) {
        ns::logWarning("Error. Could not recover network reachability flags\n");
        return false;
    }
    // Masking with both bits and comparing with one demands that "reachable" is set and
    // "connection required" is clear. With both set the masked value differs from the single flag,
    // so the result is false.
    return (flags & (sc::kReachabilityFlagsReachable | sc::kReachabilityFlagsConnectionRequired)) ==
           sc::kReachabilityFlagsReachable;
}

// An identifier of one character, such as "0", counts as missing just like an unset one; "12" is
// present.
bool isIdentifierPresent(const std::optional<std::string>& identifier) { return identifier && identifier->size() > 1; }

ns::Value makeBody(const ns::Value& params, const std::optional<std::string>& clientID,
                   const std::optional<std::string>& sid, const std::optional<std::string>& cuuid) {
    ns::Value body = ns::Value::emptyDictionary();
    // Absent params still give an "rparams" member, so the body has the same shape for calls
    // without parameters.
    body.set("rparams", params.exists() ? params : ns::Value::emptyDictionary());
    if (isIdentifierPresent(clientID)) body.set("rcid", *clientID);
    if (isIdentifierPresent(sid)) body.set("rsid", *sid);
    if (isIdentifierPresent(cuuid)) body.set("rcuuid", *cuuid);
    return body;
}

ns::Value reInstallDescriptor() {
    return ns::Value::dictionary({{"API", kReInstallApi}, {"APIKey", kReInstallApiKey}});
}

ns::Value reInstallParameters() {
    ns::Value params = ns::Value::emptyDictionary();
    // Without a stored token the member is left out rather than sent blank.
    if (ns::Value token = ns::UserDefaults::standardUserDefaults()->objectForKey("device_token"); token.exists())
        params.set("rdevicetoken", token);
    auto device = ns::Device::current();
    params.set("ostype", device->model() + " " + device->systemVersion());
    return params;
}

ns::Value queuedDescriptor(const ns::Value& queuedCall) {
    // The number is stored as "zelAPI" in a queued call but as "API" in a descriptor, so a queued
    // call cannot itself serve as one.
    return ns::Value::dictionary({{"API", queuedCall["zelAPI"].integerValue()}, {"APIKey", queuedCall["APIKey"]}});
}

ns::Value makeQueuedCall(long zelAPI, const std::string& apiKey, const ns::Value& params,
                         const std::shared_ptr<ZelServiceDelegate>& delegate, long loadingType) {
    std::shared_ptr<ns::Object> object = std::dynamic_pointer_cast<ns::Object>(delegate);
    // The entry can hold only an ns::Object, so any other delegate is wrapped. A null delegate
    // stays null, and makeEntry then leaves the "delegate" member out.
    if (delegate && !object) {
        auto holder = detail::DelegateHolder::create();
        holder->delegate = delegate;
        object = holder;
    }
    return ServiceQueue::makeEntry(zelAPI, apiKey, params, std::move(object), loadingType);
}

std::shared_ptr<ZelServiceDelegate> queuedDelegate(const ns::Value& queuedCall) {
    // DelegateHolder implements ZelServiceDelegate too, so one cast serves both wrapped and
    // directly stored delegates.
    return queuedCall["delegate"].objectAs<ZelServiceDelegate>();
}

void failUnsentCall(const ns::Value& api, long loadingType, const std::shared_ptr<ZelServiceDelegate>& delegate,
                    ns::ErrorPtr error) {
    if (!delegate) return;
    // This service is not listed in ServiceQuence; the block queued below holds it and the
    // delegate until the failure has been delivered.
    auto service = ZelService::create();
    service->setServiceType(api["API"].integerValue());
    service->setServiceTypeString(api["APIKey"].stringValue());
    service->setLoadingStyle(loadingType);
    // As a sent call is told: the start now, the one ending on a later turn,
    // so a delegate that shows loading at the start hides only what it showed.
    delegate->serviceDidStartLoad(service);
    ns::dispatchAsync(ns::mainQueue(), [delegate, service, error = std::move(error)] {
        delegate->serviceDidFailLoadWithError(service, error);
    });
}

void failQueuedCall(const ns::Value& queuedCall) {
    failUnsentCall(queuedDescriptor(queuedCall), queuedCall["loadingType"].integerValue(), queuedDelegate(queuedCall),
                   makeError(kInstallFailedErrorCode));
}

ns::ErrorPtr makeError(long code) { return std::make_shared<const ns::Error>(ZelService::kErrorDomain, code); }

ns::ErrorPtr serverError(const ns::Value& errorBlock) {
    const ns::Value& message = errorBlock["pmessage"];
    // A "pmessage" that is no text gives an error with an empty message, while the code is kept.
    return std::make_shared<const ns::Error>(BaseResponse::errorDomain(), errorBlock["pcode"].integerValue(),
                                             message.isString() ? message.asString() : std::string());
}

ns::Value errorBlockOf(const ns::Value& reply) {
    const ns::Value& block = reply["perror"];
    // An empty "perror" dictionary counts as no error, so callers need only test whether the
    // result exists.
    return block.isDictionary() && block.count() > 0 ? block : ns::Value();
}

std::optional<std::string> errorBlockMessage(const ns::Value& reply) {
    const ns::Value& message = errorBlockOf(reply)["pmessage"];
    if (!message.isString() || message.asString().empty()) return std::nullopt;
    return message.asString();
}

void warnOfFailedConnection(const ns::ErrorPtr& error) {
    // Errors of other domains, such as those made by serverError, say nothing about the
    // connection.
    if (!error || error->domain() != ns::kURLErrorDomain) return;
    const long code = error->code();
    const bool unreachable = code == ns::kURLErrorCannotConnectToHost || code == ns::kURLErrorCannotFindHost;
    const bool insecure =
        code == ns::kURLErrorServerCertificateUntrusted || code == ns::kURLErrorSecureConnectionFailed;
    if (!unreachable && !insecure) return;
    auto warnings =
        ns::sharedInstance<detail::ConnectionWarnings>([] { return std::make_shared<detail::ConnectionWarnings>(); });
    // One code cannot be both kinds, so testing unreachable is enough to choose the flag. The flag
    // belongs to the kind and not to the server: after a warning about one host, the same failure
    // at another host is not logged. It is read and set without a lock, which is why the calls
    // must stay on one thread.
    bool& given = unreachable ? warnings->unreachable : warnings->insecure;
    if (given) return;
    given = true;
    const std::string origin = detail::originOf(error->userInfo()[ns::kURLErrorFailingURLStringErrorKey].stringValue());
    if (unreachable) {
        ns::logWarning("cannot reach %s%s\n", origin.c_str(),
                       detail::isLoopback(origin) ? "; is zelvane-sample-backend running?" : "");
        return;
    }
    // The reason is added after a colon only when the error brings one.
    const std::string why = error->userInfo()["NSDebugDescription"].stringValue();
    ns::logWarning("%s %s%s%s\n", origin.c_str(),
                   code == ns::kURLErrorServerCertificateUntrusted ? "sent a certificate that is not trusted"
                                                                   : "gave no secure connection",
                   why.empty() ? "" : ": ", why.c_str());
}

}  // namespace request_entry

ZEL_DEFINE_CLASS(request_entry::detail::DelegateHolder)
