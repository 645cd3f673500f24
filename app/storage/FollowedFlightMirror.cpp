/*
 * Passes the followed-flight list on to one receiver, which is chosen under the lock.
 */
#include "app/storage/FollowedFlightMirror.h"

#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ns/Singleton.h"

std::shared_ptr<FollowedFlightMirror> FollowedFlightMirror::sharedInstance() {
    return ns::sharedInstance<FollowedFlightMirror>([] { return std::make_shared<FollowedFlightMirror>(); });
}

void FollowedFlightMirror::setSink(Sink sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
    sinkSet_ = true;
}

void FollowedFlightMirror::saveSubFlightArray(const ns::Value& subFlightArray) {
    Sink sink;
    {
        std::lock_guard lock(mutex_);
        if (!sinkSet_) sink = [](const ns::Value& array) { ExtensionDataManager::saveSubFlightArray(array); };
        else sink = sink_;
    }
    // Called with the lock released, so a sink may itself call setSink without a deadlock. An
    // empty sink that was set on purpose drops the list.
    if (sink) sink(subFlightArray);
}
