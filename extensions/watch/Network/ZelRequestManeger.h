#pragma once
// The watch extension's member of the extensions' request family: the
// contract of ExtensionRequestManager (app-group identifiers, the install
// queue, one ending per call, nothing shown), replaying through itself. The
// watch's trips and boarding-pass pages send through it. Its adapter shares
// the phone program's adapter class name, so it lives in the watch's namespace.

#include <memory>

#include "ZelCore/Network/ExtensionRequestAdapter.h"
#include "ZelCore/Network/ExtensionRequestFamily.h"

namespace zelvane_watch {
class ZelRequestAdapter;
}

class ZelRequestManeger : public extension_request::Entry<zelvane_watch::ZelRequestAdapter> {};

namespace zelvane_watch {

class ZelRequestAdapter : public ExtensionRequestAdapter {
    ZEL_OBJECT(ZelRequestAdapter, ExtensionRequestAdapter)
public:
    static std::shared_ptr<ZelRequestAdapter> createWithDelegate(std::weak_ptr<ZelServiceDelegate> delegate) {
        auto adapter = create();
        adapter->setDelegate(std::move(delegate));
        return adapter;
    }
    static std::size_t liveCount() { return liveCountOf(classObject()); }

protected:
    void replay(const ns::Value& queuedCall) const override { ZelRequestManeger::replay(queuedCall); }
};

}  // namespace zelvane_watch
