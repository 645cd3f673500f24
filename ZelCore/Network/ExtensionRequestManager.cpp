#include "ZelCore/Network/ExtensionRequestManager.h"

#include <mutex>

#include "ZelCore/Network/ExtensionRequestAdapter.h"
#include "ZelCore/Network/ExtensionRequestFamily.h"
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
void send(const extension_request::Member& member, const ns::Value& api, const ns::Value& params,
          const std::shared_ptr<ZelServiceDelegate>& delegate, long loadingType) {
    ns::Value body = request_entry::makeBody(params, ExtensionDataManager::getClientID(),
                                             ExtensionDataManager::getIphoneSID(), ExtensionDataManager::getCUUID());
    auto adapter = member.makeAdapter(delegate);
    adapter->requestWillStart();
    ZelService::create()->invoke(api, body, ExtensionRequestManager::makeRequest(),
                                 std::weak_ptr<ZelServiceDelegate>(adapter), loadingType);
}

const extension_request::Member kCore{&ExtensionRequestManager::invoke, [](std::weak_ptr<ZelServiceDelegate> d) {
                                          return ExtensionRequestAdapter::createWithDelegate(std::move(d));
                                      }};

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
    extension_request::invoke(extension_request_manager_detail::kCore, api, params, delegate, loadingType);
}

void ExtensionRequestManager::syncRequestInstall(const ns::Value& queuedCall) {
    extension_request::syncRequestInstall(extension_request_manager_detail::kCore, queuedCall);
}

void ExtensionRequestManager::requestReInstall(long loadingType) {
    extension_request::requestReInstall(extension_request_manager_detail::kCore, loadingType);
}

void extension_request::invoke(const Member& member, const ns::Value& api, const ns::Value& params,
                               const std::shared_ptr<ZelServiceDelegate>& delegate, long loadingType) {
    if (!ExtensionRequestManager::connectedToNetwork()) return;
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
        syncRequestInstall(member, call);
        return;
    }
    extension_request_manager_detail::send(member, api, params, delegate, loadingType);
}

void extension_request::replay(const Member& member, const ns::Value& call) {
    member.invoke(request_entry::queuedDescriptor(call), call["params"], request_entry::queuedDelegate(call),
                  call["loadingType"].integerValue());
}

bool extension_request::connectedToNetwork() { return request_entry::connectedToNetwork(); }

void extension_request::addRequest() { ExtensionRequestAdapter::addRequest(); }

void extension_request::syncRequestInstall(const Member& member, const ns::Value& queuedCall) {
    // The call waits from now: an install that ends before the install step
    // has run still finds every call made before it ended.
    ServiceQueue::getIMDelegateInstance()->enqueueOrStartInstall(queuedCall, [&member](long loadingType) {
        ns::dispatchAsync(request_entry::installStepQueue(), [&member, loadingType] {
            ns::dispatchAsync(ns::mainQueue(), [&member, loadingType] { requestReInstall(member, loadingType); });
        });
    });
}

void extension_request::requestReInstall(const Member& member, long loadingType) {
    auto queue = ServiceQueue::getIMDelegateInstance();
    // Another install runs already: it serves the waiting calls.
    if (!queue->beginInstall()) return;
    if (!ExtensionRequestManager::connectedToNetwork()) {
        // The waiting calls end now instead of waiting for a re-install
        // that never comes.
        queue->finishInstall(false, nullptr, request_entry::failQueuedCall);
        return;
    }
    extension_request_manager_detail::send(member, request_entry::reInstallDescriptor(),
                                           request_entry::reInstallParameters(), nullptr, loadingType);
}
