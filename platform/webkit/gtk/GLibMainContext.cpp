/*
 * Runs GLib's default context as a guest of the main run loop, splitting one GLib iteration around
 * each wait. Before the wait, the context is prepared and its descriptors and time-out are
 * mirrored in the loop; after it, the same descriptors are polled, checked and dispatched. Both
 * halves share one Bridge, and the array, count and priority from the first must reach the second
 * unchanged.
 */
#include "GLibMainContext.h"

#include <glib.h>
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "ns/RunLoop.h"

namespace wk_gtk {

namespace glib_detail {

struct Bridge {
    GMainContext* context = nullptr;
    int timer = -1;
    std::vector<GPollFD> fds;
    int count = 0;
    gint priority = 0;
    bool prepared = false;
    std::unordered_map<int, unsigned> watched;  // descriptor -> run-loop events

    // Hang-ups and errors count as readable, so that they also end the wait.
    static unsigned eventsOf(gushort glibEvents) {
        unsigned e = 0;
        if (glibEvents & (G_IO_IN | G_IO_PRI | G_IO_HUP | G_IO_ERR)) e |= ns::RunLoop::kRead;
        if (glibEvents & G_IO_OUT) e |= ns::RunLoop::kWrite;
        return e;
    }

    // An all-zero spec disarms the timer, so 0 and GLib's -1 (no time-out) both stop it. 1500 ms
    // becomes 1 s and 500000000 ns.
    void armTimer(gint timeoutMs) {
        itimerspec spec{};
        if (timeoutMs > 0) {
            spec.it_value.tv_sec = timeoutMs / 1000;
            spec.it_value.tv_nsec = long(timeoutMs % 1000) * 1000000L;
        }
        timerfd_settime(timer, 0, &spec, nullptr);
    }

    void beforeWaiting() {
        auto& loop = ns::RunLoop::main();
        const bool ready = g_main_context_prepare(context, &priority);
        gint timeout = -1;
        for (;;) {
            // The query returns how many descriptors it needs; if the array is too small, it grows
            // and the query runs again.
            count = g_main_context_query(context, priority, &timeout, fds.data(), gint(fds.size()));
            if (count <= gint(fds.size())) break;
            fds.resize(std::size_t(count));
        }
        // The loop watches exactly GLib's descriptors (the timerfd is ours).
        std::unordered_map<int, unsigned> now;
        // Several sources may share a descriptor, so their events are merged.
        for (int i = 0; i < count; ++i) now[fds[std::size_t(i)].fd] |= eventsOf(fds[std::size_t(i)].events);
        for (auto it = watched.begin(); it != watched.end();) {
            if (!now.count(it->first)) {
                loop.removeFileDescriptor(it->first);
                it = watched.erase(it);
            } else {
                ++it;
            }
        }
        for (const auto& [fd, events] : now) {
            auto it = watched.find(fd);
            if (it == watched.end()) {
                // The callback is empty because only the wake-up matters; afterWaiting finds out
                // what is ready.
                loop.addFileDescriptor(fd, events, [](int, unsigned) {});
                watched.emplace(fd, events);
            } else if (it->second != events) {
                loop.setFileDescriptorEvents(fd, events);
                it->second = events;
            }
        }
        if (ready || timeout == 0) {
            armTimer(0);
            // Work is already due, so the coming wait must not block.
            loop.wakeUp();
        } else {
            armTimer(timeout);
        }
        prepared = true;
    }

    void afterWaiting() {
        if (!prepared) return;
        prepared = false;
        // Fills in revents, which the check reads; the zero time-out keeps it from blocking.
        if (count > 0) g_poll(fds.data(), guint(count), 0);
        if (g_main_context_check(context, priority, fds.data(), count)) g_main_context_dispatch(context);
    }
};

}  // namespace glib_detail

void joinGLibToRunLoop() {
    static glib_detail::Bridge* bridge = nullptr;
    // The loop's observers hold this; a reset of the loop (between tests)
    // drops them, which lets the next call join again.
    static std::weak_ptr<int> joined;
    if (!joined.expired()) return;
    if (!bridge) {
        bridge = new glib_detail::Bridge;  // for the process: GLib's sources outlive every object
        bridge->context = g_main_context_default();
        // Preparing, querying and checking a context require its ownership.
        g_main_context_acquire(bridge->context);
        bridge->fds.resize(16);
        bridge->timer = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    }
    // A reset loop no longer watches these descriptors, so they must all be added again.
    bridge->watched.clear();
    bridge->prepared = false;
    auto token = std::make_shared<int>(0);
    joined = token;
    auto& loop = ns::RunLoop::main();
    loop.addFileDescriptor(bridge->timer, ns::RunLoop::kRead, [token](int fd, unsigned) {
        // Reading the expiry count makes the timerfd unreadable again; otherwise it would end
        // every following wait.
        std::uint64_t n;
        (void)!read(fd, &n, sizeof n);
    });
    loop.addObserver(
        ns::RunLoop::BeforeWaiting, [token](ns::RunLoop::Activity) { bridge->beforeWaiting(); }, 1000);
    loop.addObserver(
        ns::RunLoop::AfterWaiting, [token](ns::RunLoop::Activity) { bridge->afterWaiting(); }, -1000);
}

}  // namespace wk_gtk
