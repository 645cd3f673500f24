#include "app/storage/FollowedFlightMirror.h"

#include "ns/Singleton.h"

std::shared_ptr<FollowedFlightMirror> FollowedFlightMirror::sharedInstance() {
    return ns::sharedInstance<FollowedFlightMirror>([] { return std::make_shared<FollowedFlightMirror>(); });
}

void FollowedFlightMirror::setSink(Sink sink) {
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

void FollowedFlightMirror::saveSubFlightArray(const ns::Value& subFlightArray) {
    Sink sink;
    {
        std::lock_guard lock(mutex_);
        sink = sink_;
    }
    if (sink) sink(subFlightArray);
}
