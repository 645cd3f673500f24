#pragma once
// CADisplayLink: calls its target once a screen refresh (60 Hz), or every
// frameInterval-th refresh, on the run loop and in the modes it was added to,
// on the clock (virtual in tests). A display link that is on a run loop is
// kept alive by it, and keeps its target alive, until invalidate().

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ns/Object.h"
#include "ns/RunLoop.h"

namespace ns {
class Timer;
}

namespace ca {

class DisplayLink;
using DisplayLinkPtr = std::shared_ptr<DisplayLink>;

class DisplayLink : public ns::Object {
    ZEL_OBJECT(DisplayLink, ns::Object)
public:
    using Callback = std::function<void(DisplayLink&)>;

    // Seconds between two refreshes.
    static constexpr double kRefreshPeriod = 1.0 / 60;

    static DisplayLinkPtr displayLinkWithCallback(Callback callback);
    // Calls (target.*selector)(link) or (target.*selector)().
    template <class T>
    static DisplayLinkPtr displayLinkWithTarget(const std::shared_ptr<T>& target, void (T::*selector)(DisplayLink&)) {
        return displayLinkWithCallback([target, selector](DisplayLink& l) { ((*target).*selector)(l); });
    }
    template <class T>
    static DisplayLinkPtr displayLinkWithTarget(const std::shared_ptr<T>& target, void (T::*selector)()) {
        return displayLinkWithCallback([target, selector](DisplayLink&) { ((*target).*selector)(); });
    }

    ~DisplayLink() override;

    // Adding in a second mode makes it fire there too (kCommonModes: default and tracking).
    void addToRunLoop(ns::RunLoop& loop, std::string_view mode);
    void removeFromRunLoop(ns::RunLoop& loop, std::string_view mode);
    // Off every run loop for good; releases the target.
    void invalidate();
    bool isValid() const { return valid_; }

    bool isPaused() const { return paused_; }
    void setPaused(bool paused);
    // Refreshes per call, at least 1.
    long frameInterval() const { return frameInterval_; }
    void setFrameInterval(long n);

    // The media time of the refresh being handled (0 before the first).
    double timestamp() const { return timestamp_; }
    // Seconds between refreshes.
    double duration() const { return kRefreshPeriod; }
    double targetTimestamp() const { return timestamp_ + kRefreshPeriod * double(frameInterval_); }

private:
    void reschedule();
    void tick();

    Callback callback_;
    std::shared_ptr<ns::Timer> timer_;
    ns::RunLoop* loop_ = nullptr;
    std::vector<std::string> modes_;
    long frameInterval_ = 1;
    double timestamp_ = 0;
    bool paused_ = false;
    bool valid_ = true;
};

}  // namespace ca
