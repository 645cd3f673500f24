#pragma once
// The extensions' request entries are one family: the core's
// ExtensionRequestManager, the widget's TodayExtensionRequestManager and the
// watch's ZelRequestManeger behave alike and differ only in their adapter
// class and in the entry that the re-install and the replayed calls go
// through. Each member hands its own description to these operations.

#include <memory>

#include "ZelCore/Network/ZelService.h"
#include "ns/Value.h"

class ExtensionRequestAdapter;

namespace extension_request {

struct Member {
    // The member's own invoke.
    void (*invoke)(const ns::Value& api, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate,
                   long loadingType);
    // An adapter of the member's class for one call.
    std::shared_ptr<ExtensionRequestAdapter> (*makeAdapter)(std::weak_ptr<ZelServiceDelegate> delegate);
};

// Sends one call, parks it behind the re-install, or drops it without a
// network (see ExtensionRequestManager).
void invoke(const Member& member, const ns::Value& api, const ns::Value& params,
            const std::shared_ptr<ZelServiceDelegate>& delegate, long loadingType);
void syncRequestInstall(const Member& member, const ns::Value& queuedCall);
void requestReInstall(const Member& member, long loadingType);
// Hands a waiting call to the member's invoke.
void replay(const Member& member, const ns::Value& queuedCall);
bool connectedToNetwork();
// The adapters' live list, made when it does not exist yet.
void addRequest();

}  // namespace extension_request

// The entry class of a member whose adapter class is Adapter (made by its
// createWithDelegate): class TodayExtensionRequestManager : public
// extension_request::Entry<TodayExtensionRequestAdapter> {}.
namespace extension_request {

template <class Adapter>
class Entry {
public:
    Entry() = delete;

    static void invoke(const ns::Value& api, const ns::Value& params,
                       const std::shared_ptr<ZelServiceDelegate>& delegate, long loadingType) {
        extension_request::invoke(member(), api, params, delegate, loadingType);
    }
    static bool connectedToNetwork() { return extension_request::connectedToNetwork(); }
    static void syncRequestInstall(const ns::Value& queuedCall) {
        extension_request::syncRequestInstall(member(), queuedCall);
    }
    static void requestReInstall(long loadingType) { extension_request::requestReInstall(member(), loadingType); }
    static void addRequest() { extension_request::addRequest(); }
    // A call that waited goes again through this entry.
    static void replay(const ns::Value& queuedCall) { extension_request::replay(member(), queuedCall); }

private:
    static const Member& member() {
        static const Member m{&invoke, [](std::weak_ptr<ZelServiceDelegate> d) -> std::shared_ptr<ExtensionRequestAdapter> {
                                  return Adapter::createWithDelegate(std::move(d));
                              }};
        return m;
    }
};

}  // namespace extension_request
