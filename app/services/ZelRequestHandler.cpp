/*
 * Decides for a server call whether it is sent now, waits for an identifier or ends unsent. invoke
 * and invokeWithStream test the network first and the client identifier second; a call without an
 * identifier is put in the shared ServiceQueue, which starts a re-install. When that install ends,
 * the adapter's endCall settles the queue, and sendQueuedCall passes a released call through the
 * same entry again. uploadImage only fills in fields and the image data before invokeWithStream
 * takes over.
 */
#include "app/services/ZelRequestHandler.h"

#include <mutex>

#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Network/CommunityService.h"
#include "ZelCore/Network/RequestEntrySupport.h"
#include "ZelCore/Network/ServiceQueue.h"
#include "app/services/ServiceUI.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Date.h"
#include "ns/Dispatch.h"
#include "ns/Singleton.h"

namespace zel_request_handler_detail {

constexpr const char* kNoNetworkNotice = "请检查网络设置";

// The stream of a queued upload, so that the upload goes again as one.
class QueuedStream : public ns::Object {
    ZEL_OBJECT(QueuedStream, ns::Object)
public:
    ns::URLRequest::BodyReader reader;
};

// The mutex covers both replacing the factory and running it.
struct Factory {
    std::mutex mutex;
    ZelRequestHandler::RequestFactory make;
};

std::shared_ptr<Factory> factory() {
    return ns::sharedInstance<Factory>([] { return std::make_shared<Factory>(); });
}

bool present(const std::optional<std::string>& identifier) { return request_entry::isIdentifierPresent(identifier); }

bool isInstallCall(long number) {
    return number == request_entry::kInstallApi || number == request_entry::kReInstallApi;
}

bool isCommunityApi(const std::string& apiName) {
    // The product id in the API's own table entry decides, not the descriptor passed by the
    // caller.
    return CommunityService::servesProductId(ZelService::apiEntry(apiName)["pid"].stringValue());
}

std::shared_ptr<ZelRequestAdapter> startAdapter(const ZelRequestHandler::Delegate& delegate) {
    auto adapter = ZelRequestAdapter::createWithDelegate(delegate);
    // The adapter joins the live list before it is handed on as a weak pointer; otherwise it would
    // be released when the sending function returns, and no outcome would reach the caller.
    adapter->requestWillStart();
    return adapter;
}

// Sends a plain call with a fresh body; community APIs go to the community
// service unless it is an install call.
void send(const ns::Value& api, const ns::Value& params, const ZelRequestHandler::Delegate& delegate,
          long loadingType) {
    // The identifiers are read at the moment of sending. A call that waited in the queue therefore
    // carries the client identifier the re-install has just stored, not the state at the time it
    // was asked.
    ns::Value body = request_entry::makeBody(params, LocalDataManager::getClientID(), LocalDataManager::getSID(),
                                             LocalDataManager::getCUUID());
    auto adapter = startAdapter(delegate);
    const bool community = !isInstallCall(api["API"].integerValue()) && isCommunityApi(api["APIKey"].stringValue());
    std::shared_ptr<ZelService> service = community ? CommunityService::create() : ZelService::create();
    service->invoke(api, body, ZelRequestHandler::makeRequest(), std::weak_ptr<ZelServiceDelegate>(adapter),
                    loadingType);
}

void queue(const ns::Value& api, const ns::Value& params, const ZelRequestHandler::Delegate& delegate, long loadingType,
           ns::URLRequest::BodyReader stream) {
    ns::Value call = request_entry::makeQueuedCall(api["API"].integerValue(), api["APIKey"].stringValue(), params,
                                                   delegate, loadingType);
    if (stream) {
        // The reader is wrapped in an object so that the queued dictionary can hold it. The key is
        // set for uploads only, and sendQueuedCall tells the two kinds of call apart by it.
        auto held = QueuedStream::create();
        held->reader = std::move(stream);
        call.set("stream", ns::Value(held));
    }
    ZelRequestHandler::syncRequestInstall(call);
}

}  // namespace zel_request_handler_detail

ZEL_DEFINE_CLASS(zel_request_handler_detail::QueuedStream)

void ZelRequestHandler::setRequestFactory(RequestFactory make) {
    auto f = zel_request_handler_detail::factory();
    std::lock_guard lock(f->mutex);
    f->make = std::move(make);
}

std::shared_ptr<ZelURLRequest> ZelRequestHandler::makeRequest() {
    auto f = zel_request_handler_detail::factory();
    std::lock_guard lock(f->mutex);
    // A factory that returns null falls back to the plain request. It runs with the lock held, so
    // it must not call setRequestFactory or makeRequest itself: the mutex is not recursive.
    if (f->make)
        if (auto request = f->make()) return request;
    return ZelURLRequest::create();
}

bool ZelRequestHandler::connectedToNetwork() { return request_entry::connectedToNetwork(); }

void ZelRequestHandler::addRequest() { ZelRequestAdapter::addRequest(); }

bool ZelRequestHandler::invoke(const ns::Value& api, const ns::Value& params, const Delegate& delegate,
                               long loadingType) {
    namespace d = zel_request_handler_detail;
    if (!connectedToNetwork()) {
        ServiceUI::shared()->showNotice(d::kNoNetworkNotice);
        // The one case that returns false: nothing was sent or queued, and the delegate hears
        // nothing beyond the notice.
        return false;
    }
    const long number = api["API"].integerValue();
    if (d::isInstallCall(number)) {
        // beginInstall claims the single install slot, and finishInstall, reached through the
        // adapter's endCall, settles it. A path that claims it must lead to finishInstall, or
        // later installs would be turned away and the waiting calls would stay.
        if (!ServiceQueue::getIMDelegateInstance()->beginInstall()) {
            // One install at a time; the running one serves the waiting calls.
            request_entry::failUnsentCall(api, loadingType, delegate,
                                          request_entry::makeError(request_entry::kInstallRunningErrorCode));
            return true;
        }
    } else if (!d::present(LocalDataManager::getClientID())) {
        // The parameters are queued as given, without identifiers; send adds those when the call
        // goes again.
        d::queue(api, params, delegate, loadingType, nullptr);
        return true;
    }
    d::send(api, params, delegate, loadingType);
    return true;
}

void ZelRequestHandler::invokeWithStream(const ns::Value& api, ns::Value& params, ns::URLRequest::BodyReader stream,
                                         const Delegate& delegate, long loadingType) {
    namespace d = zel_request_handler_detail;
    if (!connectedToNetwork()) {
        ServiceUI::shared()->showNotice(d::kNoNetworkNotice);
        return;
    }
    // params is the caller's own value: it is replaced when it is no dictionary, and the
    // identifiers set below remain in it after the return.
    if (!params.isDictionary()) params = ns::Value::emptyDictionary();
    if (auto sid = LocalDataManager::getSID(); d::present(sid)) params.set("rsid", *sid);
    const std::optional<std::string> clientID = LocalDataManager::getClientID();
    if (!d::present(clientID)) {
        // Only rsid may have been added so far. When the upload goes again, this method runs anew,
        // sets rcid and overwrites rsid with the session in use by then, if there is one.
        d::queue(api, params, delegate, loadingType, std::move(stream));
        return;
    }
    params.set("rcid", *clientID);
    auto adapter = d::startAdapter(delegate);
    std::weak_ptr<ZelServiceDelegate> weakAdapter = adapter;
    if (d::isCommunityApi(api["APIKey"].stringValue())) {
        // The community service has no upload form.
        CommunityService::create()->invoke(api, params, makeRequest(), weakAdapter, loadingType);
        return;
    }
    ZelService::create()->invoke(api, params, makeRequest(), weakAdapter, loadingType, std::move(stream));
}

void ZelRequestHandler::uploadImage(const ns::Value& api, ns::Value& params, const ui::ImagePtr& image,
                                    const Delegate& delegate, long loadingType) {
    if (!params.isDictionary()) params = ns::Value::emptyDictionary();
    const std::string date = private_::stringWithDate(ns::Date::now(), "yyyy-MM-dd-hh-mm-ss");
    // Set whenever a value is stored, usable or not; invokeWithStream makes the stricter test and
    // writes the usable ones over these.
    if (auto clientID = LocalDataManager::getClientID()) params.set("rcid", *clientID);
    if (auto sid = LocalDataManager::getSID()) params.set("rsid", *sid);
    params.set("rpver", "1.0");
    params.set("rcver", "IOS_i03_04.04.108");
    params.set("rchannel", "00000000");
    params.set("rkey", date);
    // This platform has no photo album to keep a copy in.
    ns::Data jpeg = ui::ImageJPEGRepresentation(image, 0.5).value_or(ns::Data());
    invokeWithStream(api, params, ns::URLRequest::streamWithData(std::move(jpeg)), delegate, loadingType);
}

void ZelRequestHandler::syncRequestInstall(const ns::Value& queuedCall) {
    // The call waits from now: an install that ends before the install step
    // has run still finds every call made before it ended.
    ServiceQueue::getIMDelegateInstance()->enqueueOrStartInstall(queuedCall, [](long loadingType) {
        // Two hops, through the install step queue and back to the main queue, where the calls
        // belong. Both are asynchronous, so requestReInstall does not run inside
        // enqueueOrStartInstall.
        ns::dispatchAsync(request_entry::installStepQueue(), [loadingType] {
            ns::dispatchAsync(ns::mainQueue(), [loadingType] { requestReInstall(loadingType); });
        });
    });
}

void ZelRequestHandler::requestReInstall(long loadingType) {
    namespace d = zel_request_handler_detail;
    // The slot is claimed before the network test, so that finishInstall on the failing path
    // settles an install this method itself began.
    auto queue = ServiceQueue::getIMDelegateInstance();
    // Another install runs already: it serves the waiting calls.
    if (!queue->beginInstall()) return;
    if (!connectedToNetwork()) {
        // The waiting calls end now instead of waiting for a re-install
        // that never comes.
        ServiceUI::shared()->showNotice(d::kNoNetworkNotice);
        // No send function is needed, because with ready false the waiting calls are only failed.
        queue->finishInstall(false, nullptr, request_entry::failQueuedCall);
        return;
    }
    // Goes to send directly: invoke would call beginInstall again, find the slot taken by this
    // very install and fail the call. There is no caller, so the delegate is null and the adapter
    // shows the loading view itself.
    d::send(request_entry::reInstallDescriptor(), request_entry::reInstallParameters(), nullptr, loadingType);
}

void ZelRequestHandler::sendQueuedCall(const ns::Value& queuedCall) {
    const ns::Value api = request_entry::queuedDescriptor(queuedCall);
    const long loadingType = queuedCall["loadingType"].integerValue();
    const Delegate delegate = request_entry::queuedDelegate(queuedCall);
    if (auto held = queuedCall["stream"].objectAs<zel_request_handler_detail::QueuedStream>()) {
        // A copy, because invokeWithStream writes identifiers into its parameters and the queued
        // call is const.
        ns::Value params = queuedCall["params"];
        // The reader is moved out, so a queued upload can be sent from this entry once. Should it
        // have to wait again, queue wraps the reader in a new object.
        invokeWithStream(api, params, std::move(held->reader), delegate, loadingType);
        return;
    }
    invoke(api, queuedCall["params"], delegate, loadingType);
}
