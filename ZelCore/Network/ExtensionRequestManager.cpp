#include "ZelCore/Network/ExtensionRequestManager.h"

#include <mutex>

#include "ZelCore/Network/ExtensionRequestAdapter.h"
#include "ZelCore/Network/RequestEntrySupport.h"
#include "ZelCore/Network/ServiceQueue.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ns/Dispatch.h"
#include "ns/Singleton.h"

namespace extension_request_manager_detail {

struct Factory {
    std::mutex mutex;
    ExtensionRequestManager::RequestFactory make;
};

std::shared_ptr<Factory> factory() {
    return ns::sharedInstance<Factory>([] { return std::make_shared<Factory>(); });
}

// Builds the body with the app group's identifiers and sends the call.
void send(const ns::Value& api, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate,
          long loadingType) {
    ns::Value body = request_entry::makeBody(params, ExtensionDataManager::getClientID(),
                                             ExtensionDataManager::getIphoneSID(), ExtensionDataManager::getCUUID());
    auto adapter = ExtensionRequestAdapter::createWithDelegate(delegate);
    adapter->requestWillStart();
    ZelService::create()->invoke(api, body, ExtensionRequestManager::makeRequest(),
                                 std::weak_ptr<ZelServiceDelegate>(adapter), loadingType);
}

}  // namespace extension_request_manager_detail

void ExtensionRequestManager::setRequestFactory(RequestFactory make) {
    auto f = extension_request_manager_detail::factory();
    std::lock_guard lock(f->mutex);
    f->make = std::move(make);
}

std::shared_ptr<ZelURLRequest> ExtensionRequestManager::makeRequest() {
    auto f = extension_request_manager_detail::factory();
    std::lock_guard lock(f->mutex);
    if (f->make)
        if (auto request = f->make()) return request;
    return ZelURLRequest::create();
}

bool ExtensionRequestManager::connectedToNetwork() { return request_entry::connectedToNetwork(); }

void ExtensionRequestManager::addRequest() { ExtensionRequestAdapter::addRequest(); }

void ExtensionRequestManager::invoke(const ns::Value& api, const ns::Value& params,
                                     const std::shared_ptr<ZelServiceDelegate>& delegate, long loadingType) {
    if (!connectedToNetwork()) return;
    const long number = api["API"].integerValue();
    if (number == request_entry::kInstallApi || number == request_entry::kReInstallApi) {
        if (!ServiceQueue::getIMDelegateInstance()->beginInstall()) {
            // One install at a time; the running one serves the waiting calls.
            request_entry::failUnsentCall(api, loadingType, delegate,
                                          request_entry::makeError(request_entry::kInstallRunningErrorCode));
            return;
        }
    } else if (!request_entry::isIdentifierPresent(ExtensionDataManager::getClientID())) {
        ns::Value call =
            request_entry::makeQueuedCall(number, api["APIKey"].stringValue(), params, delegate, loadingType);
        ns::dispatchAsync(request_entry::installStepQueue(), [call = std::move(call)] { syncRequestInstall(call); });
        return;
    }
    extension_request_manager_detail::send(api, params, delegate, loadingType);
}

void ExtensionRequestManager::syncRequestInstall(const ns::Value& queuedCall) {
    ServiceQueue::getIMDelegateInstance()->enqueueOrStartInstall(queuedCall, [](long loadingType) {
        ns::dispatchAsync(ns::mainQueue(), [loadingType] { requestReInstall(loadingType); });
    });
}

void ExtensionRequestManager::requestReInstall(long loadingType) {
    auto queue = ServiceQueue::getIMDelegateInstance();
    // Another install runs already: it serves the waiting calls.
    if (!queue->beginInstall()) return;
    if (!connectedToNetwork()) {
        // The waiting calls end now instead of waiting for a re-install
        // that never comes.
        queue->finishInstall(false, nullptr, request_entry::failQueuedCall);
        return;
    }
    extension_request_manager_detail::send(request_entry::reInstallDescriptor(), request_entry::reInstallParameters(),
                                           nullptr, loadingType);
}
