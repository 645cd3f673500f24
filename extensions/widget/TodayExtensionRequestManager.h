#pragma once
// The widget's own member of the extensions' request family: the contract
// of ExtensionRequestManager (app-group identifiers, the install queue, one
// ending per call, nothing shown), replaying through itself. No page of the
// widget calls it; the page sends through the core's member.

#include <memory>

#include "ZelCore/Network/ExtensionRequestAdapter.h"
#include "ZelCore/Network/ExtensionRequestFamily.h"

class TodayExtensionRequestAdapter;

class TodayExtensionRequestManager : public extension_request::Entry<TodayExtensionRequestAdapter> {};

class TodayExtensionRequestAdapter : public ExtensionRequestAdapter {
    ZEL_OBJECT(TodayExtensionRequestAdapter, ExtensionRequestAdapter)
public:
    static std::shared_ptr<TodayExtensionRequestAdapter> createWithDelegate(
        std::weak_ptr<ZelServiceDelegate> delegate) {
        auto adapter = create();
        adapter->setDelegate(std::move(delegate));
        return adapter;
    }
    static std::size_t liveCount() { return liveCountOf(classObject()); }

protected:
    void replay(const ns::Value& queuedCall) const override { TodayExtensionRequestManager::replay(queuedCall); }
};
