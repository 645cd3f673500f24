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

}  // namespace extension_request
