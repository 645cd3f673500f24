#include "ZelCore/Network/ExtensionRequestAdapter.h"

#include <algorithm>
#include <map>
#include <vector>

#include "ZelCore/Network/ExtensionRequestManager.h"
#include "ZelCore/Network/RequestEntrySupport.h"
#include "ZelCore/Network/ServiceQueue.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ns/Singleton.h"

ZEL_DEFINE_CLASS(ExtensionRequestAdapter)

namespace extension_request_adapter_detail {

// The adapters whose calls have not ended, by adapter class; what keeps them alive.
struct LiveList {
    std::map<const ns::Class*, std::vector<std::shared_ptr<ExtensionRequestAdapter>>> adapters;
};

std::shared_ptr<LiveList> liveList() {
    return ns::sharedInstance<LiveList>([] { return std::make_shared<LiveList>(); });
}

constexpr const char* kBindingParameterError = "IPHONE注册消息绑定参数错误";

bool isInstallCall(const std::shared_ptr<ZelService>& service) {
    return service->serviceType() == request_entry::kInstallApi ||
           service->serviceType() == request_entry::kReInstallApi;
}

}  // namespace extension_request_adapter_detail

std::shared_ptr<ExtensionRequestAdapter> ExtensionRequestAdapter::createWithDelegate(
    std::weak_ptr<ZelServiceDelegate> delegate) {
    auto adapter = create();
    adapter->delegate_ = std::move(delegate);
    return adapter;
}

void ExtensionRequestAdapter::addRequest() { extension_request_adapter_detail::liveList(); }

std::size_t ExtensionRequestAdapter::liveCountOf(const ns::Class& adapterClass) {
    auto list = ns::existingInstance<extension_request_adapter_detail::LiveList>();
    if (!list) return 0;
    auto it = list->adapters.find(&adapterClass);
    return it == list->adapters.end() ? 0 : it->second.size();
}

void ExtensionRequestAdapter::requestWillStart() {
    extension_request_adapter_detail::liveList()->adapters[&getClass()].push_back(self<ExtensionRequestAdapter>());
}

void ExtensionRequestAdapter::requestFinished() {
    auto& adapters = extension_request_adapter_detail::liveList()->adapters[&getClass()];
    std::shared_ptr<ExtensionRequestAdapter> leaving;  // released after the list has changed
    auto it = std::find_if(adapters.begin(), adapters.end(), [this](const auto& a) { return a.get() == this; });
    if (it == adapters.end()) return;
    leaving = std::move(*it);
    adapters.erase(it);
}

void ExtensionRequestAdapter::replay(const ns::Value& call) const {
    ExtensionRequestManager::invoke(request_entry::queuedDescriptor(call), call["params"],
                                    request_entry::queuedDelegate(call), call["loadingType"].integerValue());
}

void ExtensionRequestAdapter::endCall(const std::shared_ptr<ZelService>& service, bool success) {
    auto keep = self<ExtensionRequestAdapter>();
    if (extension_request_adapter_detail::isInstallCall(service)) {
        // The extension stores no identifiers; the phone program's in the
        // app group decide whether the waiting calls can go now.
        const bool ready = success && request_entry::isIdentifierPresent(ExtensionDataManager::getClientID());
        ServiceQueue::getIMDelegateInstance()->finishInstall(
            ready, [keep](const ns::Value& call) { keep->replay(call); }, request_entry::failQueuedCall);
    }
    requestFinished();
}

void ExtensionRequestAdapter::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    if (service->serviceType() == request_entry::kReInstallApi) return;
    if (auto d = delegate()) d->serviceDidStartLoad(service);
}

void ExtensionRequestAdapter::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                          const ns::ErrorPtr& error) {
    request_entry::warnOfFailedConnection(error);
    if (auto d = delegate())
        d->serviceDidFailLoadWithError(
            service, error ? error : request_entry::makeError(request_entry::kReplyWithoutDataErrorCode));
    endCall(service, false);
}

void ExtensionRequestAdapter::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    if (auto d = delegate()) d->serviceDidCancelLoad(service);
    endCall(service, false);
}

void ExtensionRequestAdapter::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    namespace d = extension_request_adapter_detail;
    auto delegate = this->delegate();
    const ns::Value& reply = service->data();
    if (!reply.exists()) {
        if (delegate)
            delegate->serviceDidFailLoadWithError(service,
                                                  request_entry::makeError(request_entry::kReplyWithoutDataErrorCode));
        endCall(service, false);
        return;
    }
    if (const ns::Value block = request_entry::errorBlockOf(reply); block.exists()) {
        const long code = block["pcode"].integerValue();
        const ns::Value& message = block["pmessage"];
        const bool silentFailure =
            code != 1 && code != 2 &&
            (!message.isString() || message.asString().empty() || message.asString() == d::kBindingParameterError);
        if (delegate) {
            // One ending only: such a block is a failure, any other a cancel.
            if (silentFailure)
                delegate->serviceDidFailLoadWithError(service, request_entry::serverError(block));
            else
                delegate->serviceDidCancelLoad(service);
        }
        endCall(service, false);
        return;
    }
    if (delegate) {
        if (service->serviceType() == request_entry::kReInstallApi)
            delegate->serviceDidCancelLoad(service);
        else
            delegate->serviceDidFinishLoad(service);
    }
    endCall(service, true);
}
