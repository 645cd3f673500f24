#pragma once
// Where the followed-flight table sends its copy for the Today widget: the
// list that the app group keeps under "SubFlightArray". The table hands the
// list here after every change; it goes to the extension data manager's
// saveSubFlightArray unless a test sets another sink.

#include <functional>
#include <memory>
#include <mutex>

#include "ns/Value.h"

class FollowedFlightMirror {
public:
    using Sink = std::function<void(const ns::Value& subFlightArray)>;

    static std::shared_ptr<FollowedFlightMirror> sharedInstance();

    void setSink(Sink sink);
    // Runs on the caller's thread.
    void saveSubFlightArray(const ns::Value& subFlightArray);

private:
    std::mutex mutex_;
    Sink sink_;
    bool sinkSet_ = false;
};
