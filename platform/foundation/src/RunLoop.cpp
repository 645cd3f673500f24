/*
 * Runs timers, descriptor callbacks, observers and posted blocks for one thread, waiting in epoll
 * between them. Each turn fires due timers, drains posted blocks, waits, then dispatches ready
 * descriptors and drains again. Under a virtual clock an idle turn jumps time to the next deadline
 * instead of sleeping. Posting, stopping and waking go through a mutex, atomics and an eventfd so
 * that other threads can use them; the remaining lists have no lock and belong to the loop's
 * thread. Callbacks may change those lists or run the loop again, hence the many snapshots and
 * repeated lookups.
 */
#include "ns/RunLoop.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <thread>

#include "RunLoopInternals.h"
#include "ns/Clock.h"
#include "ns/Object.h"
#include "ns/ReplyPatience.h"
#include "ns/Timer.h"

namespace ns {
namespace runloop_detail {

using clock_internal::kNever;

// Runs for every timer, source and observer on every turn. A run's mode is
// most often the very constant it is compared with.
inline bool sameMode(std::string_view a, std::string_view b) {
    // Equal sizes are checked first so that memcmp stays inside both strings; equal pointers skip
    // the byte comparison.
    return a.size() == b.size() && (a.data() == b.data() || std::memcmp(a.data(), b.data(), a.size()) == 0);
}

// The argument order matters. An item registered for the common modes runs in the default and
// tracking modes, while any other run mode needs an item of exactly that name.
bool modeMatches(std::string_view itemMode, std::string_view mode) {
    if (sameMode(itemMode, mode)) return true;
    return sameMode(itemMode, RunLoop::kCommonModes) &&
           (sameMode(mode, RunLoop::kDefaultMode) || sameMode(mode, RunLoop::kTrackingMode));
}

bool anyModeMatches(const std::vector<std::string>& modes, std::string_view mode) {
    for (const auto& m : modes)
        if (modeMatches(m, mode)) return true;
    return false;
}

// The common modes are a label for items, not something a loop can run in, so the run methods
// refuse them.
bool canRun(std::string_view mode) { return !mode.empty() && mode != RunLoop::kCommonModes; }

// Shared, so that a snapshot in notify() keeps the entry alive; removed then stops a callback that
// was unlisted during the same pass.
struct ObserverEntry {
    RunLoop::ObserverId id = 0;
    unsigned activities = 0;
    int order = 0;
    std::string mode;
    std::function<void(RunLoop::Activity)> fn;
    bool removed = false;
};

struct Source {
    // Tells apart successive registrations of one descriptor number, so that an event meant for an
    // old one can be recognised.
    std::uint64_t id = 0;
    unsigned events = 0;
    std::string mode;
    // Shared so that dispatch() can hold the callback while it removes its own source.
    std::shared_ptr<RunLoop::FdCallback> callback;
    std::uint32_t armed = 0;  // the events registered with epoll now (0: not registered)
    // While set, arm() takes the descriptor out of epoll, so a run nested in the callback does not
    // enter it again.
    bool inCallback = false;
    bool parked = false;  // left registered, awaiting nothing (parkFileDescriptor)
};

struct Perform {
    // Used only to compare identity and never dereferenced here; the timer's block is what keeps
    // the target alive.
    const Object* target = nullptr;
    std::string key;
    std::weak_ptr<Timer> timer;
};

// What bounds a run: a time on the clock, a real deadline, a predicate.
struct Limits {
    std::int64_t clockLimit = kNever;  // timeline ns
    std::int64_t realLimit = kNever;   // steady ns
    bool slice = false;                // wake at least every kPollSlice
    bool noWait = false;
};

// Marks the wake descriptor in epoll's user data. Source tags carry a nonzero id in their upper
// half, which keeps them distinct.
constexpr std::uint64_t kWakeTag = 0;
// Descriptors beyond this number stay ready in epoll, which is level-triggered here, and are
// reported in a later turn.
constexpr int kMaxEvents = 32;

// A function-local static, so that it is initialised whenever main() first runs, even during
// static initialisation.
std::thread::id& mainThreadId() {
    static std::thread::id id;
    return id;
}

// One counter for the loops of all threads, hence atomic; it breaks ties between timers with equal
// deadlines.
std::atomic<std::uint64_t>& timerOrder() {
    static std::atomic<std::uint64_t> n{0};
    return n;
}

std::uint32_t toEpoll(unsigned events) {
    std::uint32_t e = 0;
    if (events & RunLoop::kRead) e |= EPOLLIN;
    if (events & RunLoop::kWrite) e |= EPOLLOUT;
    return e;
}

unsigned fromEpoll(std::uint32_t e) {
    unsigned r = 0;
    if (e & (EPOLLIN | EPOLLRDHUP)) r |= RunLoop::kRead;
    if (e & EPOLLOUT) r |= RunLoop::kWrite;
    // Errors and hang-ups also count as readable, so a callback that looks only at kRead still
    // runs its read and finds the end or the error.
    if (e & (EPOLLERR | EPOLLHUP)) r |= RunLoop::kError | RunLoop::kRead;
    return r;
}

int waitMillis(std::int64_t ns) {
    if (ns <= 0) return 0;
    // Tested before the rounding below, which would overflow near the top of the range; -1 makes
    // epoll_wait block without limit. Otherwise 1 ns becomes 1 ms and 1,500,000 ns become 2 ms.
    if (ns >= kNever) return -1;
    const std::int64_t ms = (ns + 999'999) / 1'000'000;  // round up so a wait never ends early
    return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

}  // namespace runloop_detail

struct RunLoop::Impl {
    using Limits = runloop_detail::Limits;

    int epfd = -1;
    int wakefd = -1;

    // Guards posted and postingClosed, and is held for each write to anyPosted.
    std::mutex postMutex;
    std::vector<std::function<void()>> posted;
    // !posted.empty(), readable without the lock: a block posted just after a
    // read still wakes the loop through wakefd.
    std::atomic<bool> anyPosted{false};
    bool postingClosed = false;
    std::atomic<bool> stopRequested{false};

    std::vector<std::shared_ptr<Timer>> timers;
    std::vector<std::shared_ptr<runloop_detail::ObserverEntry>> observers;
    std::map<int, runloop_detail::Source> sources;
    std::vector<runloop_detail::Perform> performs;
    std::vector<std::string_view> modeStack;  // each the argument of a run still going on
    // Shared by observers and descriptor sources, starting at 1 so that a source's id differs from
    // kWakeTag.
    std::uint64_t nextId = 1;
    std::int64_t lastIo = 0;  // steady ns of the last descriptor activity

    Impl() {
        epfd = epoll_create1(EPOLL_CLOEXEC);
        wakefd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (epfd < 0 || wakefd < 0) {
            std::perror("run loop: epoll/eventfd");
            return;
        }
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u64 = runloop_detail::kWakeTag;
        epoll_ctl(epfd, EPOLL_CTL_ADD, wakefd, &ev);
    }

    ~Impl() {
        if (wakefd >= 0) close(wakefd);
        if (epfd >= 0) close(epfd);
    }

    // The eventfd counter stays raised until it is read, so a signal sent before the loop starts
    // waiting still ends that wait.
    void signal() {
        if (wakefd < 0) return;
        const std::uint64_t one = 1;
        [[maybe_unused]] ssize_t n = write(wakefd, &one, sizeof one);
    }

    // One read resets the counter however many signals were added. The descriptor is non-blocking,
    // so reading with none pending returns at once.
    void drainWake() {
        std::uint64_t v;
        [[maybe_unused]] ssize_t n = read(wakefd, &v, sizeof v);
    }

    bool hasPosted() const { return anyPosted.load(std::memory_order_acquire); }

    // Posted blocks run in the common modes only, those queued while they run
    // wait for the next turn.
    bool drainPosted(std::string_view mode) {
        if (!hasPosted() || !runloop_detail::modeMatches(kCommonModes, mode)) return false;
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(postMutex);
            // Queue and flag change under one lock, the same one post() takes, so a block posted
            // meanwhile cannot be left behind a false flag.
            batch.swap(posted);
            anyPosted.store(false, std::memory_order_release);
        }
        for (auto& b : batch) {
            if (b) b();
            b = nullptr;  // release what it holds before the next one runs
        }
        return !batch.empty();
    }

    void notify(Activity activity, std::string_view mode) {
        // A snapshot, because callbacks may add or remove observers. Those added meanwhile wait
        // for the next activity; the order is the sorted one addObserver() keeps.
        std::vector<std::shared_ptr<runloop_detail::ObserverEntry>> due;
        for (const auto& o : observers)
            if ((o->activities & activity) && runloop_detail::modeMatches(o->mode, mode)) due.push_back(o);
        for (const auto& o : due)
            if (!o->removed) o->fn(activity);
    }

    // A firing timer is not active, so a run nested inside its own block does not fire it again.
    bool timerActive(const Timer& t, std::string_view mode) const {
        return t.valid_ && !t.firing_ && runloop_detail::anyModeMatches(t.modes_, mode);
    }

    // True when a timer fired.
    bool fireTimers(std::string_view mode) {
        const std::int64_t now = clock_internal::timelineNow();
        const std::int64_t steady = clock_internal::steadyNow();
        // Deadlines of real-time timers are compared with the steady clock and the others with the
        // timeline, which may be virtual.
        std::vector<std::shared_ptr<Timer>> due;
        for (const auto& t : timers)
            if (timerActive(*t, mode) && t->deadline_ <= (t->realTime_ ? steady : now)) due.push_back(t);
        if (due.empty()) return false;
        // Most overdue first; equal deadlines in scheduling order.
        if (due.size() > 1)
            std::stable_sort(due.begin(), due.end(), [&](const auto& a, const auto& b) {
                // Sorting by time past due, not by deadline, lets timers of both clocks be
                // compared: one at -5 ms goes before one at -2 ms.
                const std::int64_t la = a->deadline_ - (a->realTime_ ? steady : now);
                const std::int64_t lb = b->deadline_ - (b->realTime_ ? steady : now);
                return la != lb ? la < lb : a->order_ < b->order_;
            });
        bool fired = false;
        for (const auto& t : due) {
            // An earlier block may have invalidated or moved it.
            if (!timerActive(*t, mode) || t->loop_ == nullptr) continue;
            // Checked again against the timer's clock, since an earlier block may have given it a
            // later deadline; it then waits for another turn.
            const std::int64_t base = t->now();
            if (t->deadline_ > base) continue;
            // A real-time timer counts as I/O, so its firing restarts the quiet period that holds
            // back virtual time.
            if (t->realTime_) lastIo = base;
            t->fireFromLoop(base);
            fired = true;
        }
        return fired;
    }

    // turn() asks this after timers, blocks and observers have run, so that a timer they made due
    // is not slept past.
    bool hasDueTimer(std::string_view mode) const {
        const std::int64_t now = clock_internal::timelineNow();
        const std::int64_t steady = clock_internal::steadyNow();
        for (const auto& t : timers)
            if (timerActive(*t, mode) && t->deadline_ <= (t->realTime_ ? steady : now)) return true;
        return false;
    }

    // Looks at one clock at a time because deadlines on different clocks cannot be compared;
    // kNever means no active timer.
    std::int64_t nextDeadline(std::string_view mode, bool realTime) const {
        std::int64_t next = runloop_detail::kNever;
        for (const auto& t : timers)
            if (t->realTime_ == realTime && timerActive(*t, mode)) next = std::min(next, t->deadline_);
        return next;
    }

    // Brings epoll into line with the mode about to wait, calling the kernel only for sources
    // whose wanted events changed. Sources of other modes are taken out, so they cannot wake this
    // wait.
    void arm(std::string_view mode) {
        for (auto& [fd, s] : sources) {
            const std::uint32_t want =
                (!s.inCallback && runloop_detail::modeMatches(s.mode, mode)) ? runloop_detail::toEpoll(s.events) : 0;
            if (want == s.armed) continue;
            if (want == 0) {
                epoll_ctl(epfd, EPOLL_CTL_DEL, fd, nullptr);
                s.armed = 0;
                continue;
            }
            epoll_event ev{};
            ev.events = want;
            // Packs id and descriptor into one tag: id 5 on descriptor 7 gives 5 in the upper 32
            // bits and 7 in the lower. dispatch() takes it apart again.
            ev.data.u64 = (s.id << 32) | static_cast<std::uint32_t>(fd);
            int rc = epoll_ctl(epfd, s.armed ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &ev);
            // The descriptor may have been closed and reused behind our back.
            if (rc != 0 && errno == ENOENT) rc = epoll_ctl(epfd, EPOLL_CTL_ADD, fd, &ev);
            if (rc != 0 && errno == EEXIST) rc = epoll_ctl(epfd, EPOLL_CTL_MOD, fd, &ev);
            // After a failure the source counts as unregistered, so the next turn tries again.
            s.armed = rc == 0 ? want : 0;
        }
    }

    // Tells turn() whether virtual time must respect a quiet period. Parked sources and those with
    // no events do not count; a scheduled real-time timer does.
    bool ioInFlight(std::string_view mode) const {
        for (const auto& [fd, s] : sources)
            if (s.events && !s.parked && runloop_detail::modeMatches(s.mode, mode)) return true;
        return nextDeadline(mode, true) < runloop_detail::kNever;
    }

    void disarm(int fd, runloop_detail::Source& s) {
        if (s.armed) epoll_ctl(epfd, EPOLL_CTL_DEL, fd, nullptr);
        s.armed = 0;
    }

    // Handles the ready descriptors; true when a source callback ran.
    bool dispatch(const epoll_event* events, int n) {
        bool handled = false;
        for (int i = 0; i < n; ++i) {
            const std::uint64_t tag = events[i].data.u64;
            if (tag == runloop_detail::kWakeTag) {
                drainWake();
                continue;
            }
            const int fd = static_cast<int>(tag & 0xffffffffu);
            const std::uint64_t id = tag >> 32;
            auto it = sources.find(fd);
            // An earlier callback in this batch may have removed the source or registered the same
            // number anew; the id then differs and the stale event is dropped.
            if (it == sources.end() || it->second.id != id || it->second.inCallback) continue;
            if (it->second.parked) {
                // Nobody awaits it: it stops being watched until its owner asks again.
                it->second.parked = false;
                it->second.events = 0;
                continue;
            }
            auto cb = it->second.callback;
            it->second.inCallback = true;
            lastIo = clock_internal::steadyNow();
            if (cb && *cb) (*cb)(fd, runloop_detail::fromEpoll(events[i].events));
            handled = true;
            // The callback may have erased or replaced the entry, so the old iterator cannot be
            // used. Comparing the id avoids clearing the flag of a newer registration.
            it = sources.find(fd);
            if (it != sources.end() && it->second.id == id) it->second.inCallback = false;
        }
        return handled;
    }

    // One turn; true when a source or a posted block was handled.
    bool turn(std::string_view mode, const Limits& lim) {
        notify(BeforeTimers, mode);
        const bool fired = fireTimers(mode);
        bool handled = drainPosted(mode);
        notify(BeforeWaiting, mode);

        const bool virtualTime = Clock::isVirtual();
        const std::int64_t steady = clock_internal::steadyNow();
        // wait is how long this turn may sleep in nanoseconds, and jumpTo the virtual time to move
        // to afterwards; kNever stands for no bound and no jump.
        std::int64_t wait = runloop_detail::kNever;
        std::int64_t jumpTo = runloop_detail::kNever;
        auto bound = [&wait](std::int64_t w) { wait = std::min(wait, w); };

        // A turn that did work never moves virtual time: the caller's
        // predicate gets to see the work first.
        if (lim.noWait || fired || handled || stopRequested.load() || hasPosted() || hasDueTimer(mode)) {
            wait = 0;
        } else if (!virtualTime) {
            const std::int64_t now = clock_internal::timelineNow();
            bound(clock_internal::addSaturating(nextDeadline(mode, false), -now));
            bound(clock_internal::addSaturating(lim.clockLimit, -now));
        } else {
            // Virtual time moves to the nearest timer or to the end of the run, whichever comes
            // first, and so never past the limit the caller gave.
            const std::int64_t target = std::min(nextDeadline(mode, false), lim.clockLimit);
            const bool busy = dispatch_internal::workPending();
            const bool io = ioInFlight(mode);
            // Awaited replies whose patience ran out hold virtual time no
            // longer: their trickle (and the I/O beside it) waits for no quiet.
            const std::int64_t patienceEnd = clock_internal::replyPatienceEnd();
            // How much longer virtual time must stand still for I/O. With lastIo at 100 ms, a
            // patience of 50 ms, patienceEnd at 140 ms and steady at 120 ms, the first branch
            // gives min(150, 140) - 120 = 20 ms. A nonzero patienceEnd already past leaves it 0.
            std::int64_t quietLeft = 0;
            if (io && patienceEnd > steady)
                quietLeft = std::min(lastIo + clock_internal::toNanos(replyPatience::seconds()), patienceEnd) - steady;
            else if (io && patienceEnd == 0)
                quietLeft = lastIo + clock_internal::toNanos(Clock::kVirtualQuietPeriod) - steady;
            // A jump needs a finite target, no pending dispatch work and no quiet time left. The
            // turn then only polls, and the jump follows at the end if nothing turned up.
            if (target < runloop_detail::kNever && !busy && quietLeft <= 0) {
                jumpTo = target;
                wait = 0;
            } else {
                // Pending work is asked about again after a short slice, so the wait must not run
                // longer than that.
                if (busy) bound(clock_internal::toNanos(Clock::kPollSlice));
                if (target < runloop_detail::kNever && quietLeft > 0) bound(quietLeft);
            }
        }
        // These bounds run on the steady clock and apply whether or not the timeline is virtual. A
        // turn that only polls has no need of them.
        if (wait > 0) {
            bound(clock_internal::addSaturating(nextDeadline(mode, true), -steady));
            bound(clock_internal::addSaturating(lim.realLimit, -steady));
            if (lim.slice) bound(clock_internal::toNanos(Clock::kPollSlice));
        }

        // Done after the observers, timers and blocks, so that descriptors they added or changed
        // are part of this wait.
        arm(mode);
        epoll_event events[runloop_detail::kMaxEvents];
        int n = epoll_wait(epfd, events, runloop_detail::kMaxEvents, runloop_detail::waitMillis(wait));
        if (n < 0) n = 0;  // EINTR
        notify(AfterWaiting, mode);
        bool woken = false;
        // A wake-up also forbids the jump: it may announce a stop or new work that has to be seen
        // at the old time.
        for (int i = 0; i < n; ++i) woken = woken || events[i].data.u64 == runloop_detail::kWakeTag;
        handled = dispatch(events, n) || handled;
        // Runs blocks posted during the wait in this same turn, so a run that returns after
        // handled work can report them.
        handled = drainPosted(mode) || handled;
        // Time only moves forward here, and only when the poll came back with nothing. Timers that
        // become due by the jump fire in a later turn.
        if (jumpTo < runloop_detail::kNever && n == 0 && !woken && jumpTo > clock_internal::timelineNow())
            clock_internal::setVirtualNow(jumpTo);
        return handled;
    }

    // Keeps the innermost mode on top for currentMode(). The destructor restores the outer mode
    // even if a callback throws.
    struct ModeScope {
        Impl& impl;
        ModeScope(Impl& i, std::string_view mode) : impl(i) { impl.modeStack.emplace_back(mode); }
        ~ModeScope() { impl.modeStack.pop_back(); }
    };

    RunResult run(std::string_view mode, const Limits& lim, bool returnAfterSourceHandled,
                  const std::function<bool()>* predicate) {
        ModeScope scope(*this, mode);
        for (;;) {
            // Checked before the first turn, so a condition that already holds returns without
            // waiting.
            if (predicate && (*predicate)()) return RunResult::Finished;
            // The exchange consumes the request, so one stop() ends one run, the innermost. A
            // request made before any run ends the next one.
            if (stopRequested.exchange(false)) return RunResult::Stopped;
            const bool handled = turn(mode, lim);
            if (handled && returnAfterSourceHandled) return RunResult::HandledSource;
            if (stopRequested.exchange(false)) return RunResult::Stopped;
            // Limits are looked at only after a turn, so even a run whose limit has already passed
            // gets one turn.
            if (clock_internal::timelineNow() >= lim.clockLimit) return RunResult::TimedOut;
            if (clock_internal::steadyNow() >= lim.realLimit) return RunResult::TimedOut;
        }
    }

    // Hands the loop's reference to the caller, so the timer is not destroyed while the list is
    // being changed. Gives nullptr when the timer is not listed.
    std::shared_ptr<Timer> takeTimer(const Timer* t) {
        for (auto it = timers.begin(); it != timers.end(); ++it) {
            if (it->get() == t) {
                auto held = std::move(*it);
                timers.erase(it);
                return held;
            }
        }
        return nullptr;
    }

    // Drops everything the loop holds. What is released may run destructors
    // that reach the loop again, so each list is taken out first.
    void clear() {
        // Released objects may register new things, so the sweep repeats until a round finds
        // nothing. The limit of eight ends a chain that keeps adding.
        for (int round = 0; round < 8; ++round) {
            auto oldTimers = std::move(timers);
            timers.clear();
            performs.clear();
            auto oldObservers = std::move(observers);
            observers.clear();
            // A notify() still under way holds its own snapshot; the flag keeps it from calling
            // these observers.
            for (auto& o : oldObservers) o->removed = true;
            for (auto& [fd, s] : sources) disarm(fd, s);
            auto oldSources = std::move(sources);
            sources.clear();
            std::vector<std::function<void()>> oldPosted;
            {
                std::lock_guard lock(postMutex);
                oldPosted.swap(posted);
                anyPosted.store(false, std::memory_order_release);
            }
            for (auto& t : oldTimers) {
                // A fireTimers() under way skips timers without a loop, so clearing this keeps its
                // snapshot from firing them.
                t->loop_ = nullptr;
                t->invalidate();
            }
            // Recorded before the lists are released, since their destructors may already have put
            // new entries in the loop.
            const bool empty = oldTimers.empty() && oldObservers.empty() && oldSources.empty() && oldPosted.empty();
            oldTimers.clear();
            oldObservers.clear();
            oldSources.clear();
            oldPosted.clear();
            if (empty) break;
        }
        stopRequested.store(false);
        lastIo = 0;
        if (wakefd >= 0) drainWake();
    }
};

// The loop of the thread that starts the program, made before main() runs.
namespace runloop_detail {
// Without this, whichever thread first asked for main() would be recorded as the main thread.
[[maybe_unused]] const bool mainLoopMade = (RunLoop::main(), true);
}  // namespace runloop_detail

RunLoop::RunLoop() : impl_(std::make_unique<Impl>()) {}

// Cleared while impl_ still exists, because what is released may call back into the loop.
RunLoop::~RunLoop() { impl_->clear(); }

RunLoop& RunLoop::main() {
    static RunLoop* loop = [] {
        runloop_detail::mainThreadId() = std::this_thread::get_id();
        return new RunLoop();  // lives for the process: timers may still be held at exit
    }();
    return *loop;
}

bool RunLoop::isMainThread() {
    // Makes sure the thread id has been recorded before it is compared.
    main();
    return std::this_thread::get_id() == runloop_detail::mainThreadId();
}

RunLoop& RunLoop::currentRunLoop() {
    if (isMainThread()) return main();
    // Each other thread gets its loop on first use, and it is destroyed with the thread.
    // References to it must not outlive that thread.
    thread_local std::unique_ptr<RunLoop> loop;
    if (!loop) loop.reset(new RunLoop());
    return *loop;
}

std::string RunLoop::currentMode() const { return std::string(RunLoopInternals::currentMode(*this)); }

// With no predicate and no limit set, stop() is what ends this.
void RunLoop::run() {
    while (impl_->run(kDefaultMode, {}, false, nullptr) != RunResult::Stopped) {
    }
}

// Returns after the first source or posted block is handled, or at the date; a timer firing alone
// does not end it. False means the mode cannot be run.
bool RunLoop::runMode(std::string_view mode, Date beforeDate) {
    if (!runloop_detail::canRun(mode)) return false;
    runloop_detail::Limits lim;
    // The date is turned into a distance from now and added to the timeline, the clock that run()
    // compares its limit with.
    lim.clockLimit = clock_internal::addSaturating(clock_internal::timelineNow(),
                                                   clock_internal::toNanos(beforeDate.timeIntervalSinceNow()));
    impl_->run(mode, lim, true, nullptr);
    return true;
}

void RunLoop::runUntilDate(Date limit) {
    runloop_detail::Limits lim;
    lim.clockLimit = clock_internal::addSaturating(clock_internal::timelineNow(),
                                                   clock_internal::toNanos(limit.timeIntervalSinceNow()));
    impl_->run(kDefaultMode, lim, false, nullptr);
}

RunLoop::RunResult RunLoop::runInMode(std::string_view mode, double seconds, bool returnAfterSourceHandled) {
    // A mode that cannot run returns at once, with no turn taken.
    if (!runloop_detail::canRun(mode)) return RunResult::Finished;
    runloop_detail::Limits lim;
    lim.clockLimit = clock_internal::addSaturating(clock_internal::timelineNow(), clock_internal::toNanos(seconds));
    return impl_->run(mode, lim, returnAfterSourceHandled, nullptr);
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, double realTimeout, std::string_view mode) {
    if (!runloop_detail::canRun(mode)) return predicate();
    runloop_detail::Limits lim;
    lim.realLimit = clock_internal::addSaturating(clock_internal::steadyNow(), clock_internal::toNanos(realTimeout));
    // The predicate may depend on something that does not wake the loop, so it is checked again at
    // least every slice. The timeout is real time and does not shrink when virtual time jumps.
    lim.slice = true;
    // stop() ends this wait early, as it ends any innermost run.
    if (impl_->run(mode, lim, false, &predicate) == RunResult::Finished) return true;
    // The last turn before a stop or timeout may have made the condition true, so it is asked once
    // more.
    return predicate();
}

void RunLoop::stop() {
    // The flag is set before the signal, so a loop woken by it finds the request.
    impl_->stopRequested.store(true);
    impl_->signal();
}

void RunLoop::wakeUp() { impl_->signal(); }

// A timer belongs to one loop, and a call for a timer held by another loop is ignored. Calling
// again on the same loop only adds a mode; its place among equal deadlines stays that of the first
// call.
void RunLoop::addTimer(const std::shared_ptr<Timer>& timer, std::string_view mode) {
    if (!timer || !timer->valid_ || mode.empty()) return;
    if (timer->loop_ && timer->loop_ != this) return;
    if (!timer->loop_) {
        timer->loop_ = this;
        timer->order_ = ++runloop_detail::timerOrder();
        impl_->timers.push_back(timer);
    }
    if (std::find(timer->modes_.begin(), timer->modes_.end(), mode) == timer->modes_.end())
        timer->modes_.emplace_back(mode);
    if (timer->realTime_) impl_->lastIo = clock_internal::steadyNow();
}

void RunLoop::performAfterDelay(std::shared_ptr<Object> target, std::string key, double delay,
                                std::function<void()> fn) {
    performInModes(std::move(target), std::move(key), delay, {std::string(kDefaultMode)}, std::move(fn));
}

void RunLoop::performInModes(std::shared_ptr<Object> target, std::string key, double delay,
                             const std::vector<std::string>& modes, std::function<void()> fn) {
    auto& performs = impl_->performs;
    // Entries of finished or invalidated timers are swept here, on the next request, since a timer
    // does not remove its own entry when it fires.
    std::erase_if(performs, [](const runloop_detail::Perform& p) {
        auto t = p.timer.lock();
        return !t || !t->isValid();
    });
    // Taken before target is moved into the block, after which the shared pointer is empty.
    const Object* raw = target.get();
    // The block holds the target until the perform runs or is cancelled.
    auto timer = Timer::make(
        delay, false, [fn = std::move(fn), target = std::move(target)](Timer&) { fn(); }, Value());
    performs.push_back({raw, std::move(key), timer});
    for (const auto& m : modes) addTimer(timer, m);
}

// Timers are collected first and invalidated after the erase. Invalidating may release a target
// whose destructor comes back to this list, which must not happen while erase_if is walking it.
void RunLoop::cancelPreviousPerformRequests(const Object* target) {
    std::vector<std::shared_ptr<Timer>> cancelled;
    std::erase_if(impl_->performs, [&](const runloop_detail::Perform& p) {
        if (p.target != target) return false;
        if (auto t = p.timer.lock()) cancelled.push_back(std::move(t));
        return true;
    });
    for (auto& t : cancelled) t->invalidate();
}

void RunLoop::cancelPreviousPerformRequests(const Object* target, std::string_view key) {
    std::vector<std::shared_ptr<Timer>> cancelled;
    std::erase_if(impl_->performs, [&](const runloop_detail::Perform& p) {
        // Both target and key must match; requests for the same target under other keys stay
        // scheduled.
        if (p.target != target || p.key != key) return false;
        if (auto t = p.timer.lock()) cancelled.push_back(std::move(t));
        return true;
    });
    for (auto& t : cancelled) t->invalidate();
}

RunLoop::ObserverId RunLoop::addObserver(unsigned activities, std::function<void(Activity)> fn, int order,
                                         std::string_view mode) {
    auto e = std::make_shared<runloop_detail::ObserverEntry>();
    e->id = impl_->nextId++;
    e->activities = activities;
    e->order = order;
    e->mode = std::string(mode);
    e->fn = std::move(fn);
    auto& obs = impl_->observers;
    // Keeps the list sorted by order, with equal values in order of arrival: adding another 0 to
    // orders 0 and 5 puts it between them.
    auto pos = std::upper_bound(obs.begin(), obs.end(), order, [](int o, const auto& x) { return o < x->order; });
    obs.insert(pos, e);
    return e->id;
}

void RunLoop::removeObserver(ObserverId id) {
    // Holds the entry until the function returns, so the callback is released only after the list
    // is whole again. An unknown id changes nothing.
    std::shared_ptr<runloop_detail::ObserverEntry> removed;
    auto& obs = impl_->observers;
    for (auto it = obs.begin(); it != obs.end(); ++it) {
        if ((*it)->id == id) {
            removed = std::move(*it);
            removed->removed = true;
            obs.erase(it);
            break;
        }
    }
}

void RunLoop::addFileDescriptor(int fd, unsigned events, FdCallback callback, std::string_view mode) {
    if (fd < 0) return;
    // One source per descriptor: a new registration replaces the old one and gets a new id, so
    // events already fetched for the old one are dropped.
    removeFileDescriptor(fd);
    runloop_detail::Source s;
    // Cut to 32 bits because the id shares a 64-bit tag with the descriptor.
    s.id = impl_->nextId++ & 0xffffffffu;
    if (s.id == runloop_detail::kWakeTag) s.id = impl_->nextId++;
    // Only read and write can be asked for. The kernel learns of the source in arm(), at the next
    // turn whose mode matches.
    s.events = events & (kRead | kWrite);
    s.mode = std::string(mode);
    s.callback = std::make_shared<FdCallback>(std::move(callback));
    impl_->sources.emplace(fd, std::move(s));
    impl_->lastIo = clock_internal::steadyNow();
}

// Keeps the callback and id of an existing source. It also ends parking and restarts the quiet
// period, because the owner is waiting for I/O again.
void RunLoop::setFileDescriptorEvents(int fd, unsigned events) {
    auto it = impl_->sources.find(fd);
    if (it == impl_->sources.end()) return;
    it->second.events = events & (kRead | kWrite);
    it->second.parked = false;
    impl_->lastIo = clock_internal::steadyNow();
}

void RunLoop::parkFileDescriptor(int fd) {
    auto it = impl_->sources.find(fd);
    // The descriptor stays in epoll but no longer holds back virtual time. Asking for the same
    // events again before anything arrives then needs no kernel call; an event that arrives first
    // is not delivered, and dispatch() sets the events to 0.
    if (it != impl_->sources.end() && it->second.events) it->second.parked = true;
}

void RunLoop::removeFileDescriptor(int fd) {
    auto it = impl_->sources.find(fd);
    if (it == impl_->sources.end()) return;
    // epoll knows the source by its number, so it is unregistered before the entry that records
    // this is gone.
    impl_->disarm(fd, it->second);
    auto callback = std::move(it->second.callback);  // released after the entry is gone
    impl_->sources.erase(it);
}

void RunLoop::post(std::function<void()> block) {
    // Declared outside the locked scope, so a refused block is destroyed after the mutex is free;
    // its destructor may post again.
    std::function<void()> dropped;
    bool wake = false;
    {
        std::lock_guard lock(impl_->postMutex);
        if (impl_->postingClosed) {
            dropped = std::move(block);
        } else {
            // Only the first block in an empty queue needs a signal. A queue that is not empty has
            // been signalled already and not yet been taken.
            wake = impl_->posted.empty();
            impl_->posted.push_back(std::move(block));
            impl_->anyPosted.store(true, std::memory_order_release);
        }
    }
    if (wake) impl_->signal();
}

// Empties the main loop but keeps the object, so references to it stay valid.
void RunLoop::resetMain() { main().impl_->clear(); }

// RunLoopInternals

std::string_view RunLoopInternals::currentMode(const RunLoop& loop) {
    const auto& stack = loop.impl_->modeStack;
    // Empty when no run is going on. The view points at the mode string of the innermost run and
    // must not be kept beyond it.
    return stack.empty() ? std::string_view() : stack.back();
}

std::int64_t RunLoopInternals::nextVirtualDeadline(RunLoop& loop, std::string_view mode) {
    return loop.impl_->nextDeadline(mode, false);
}

void RunLoopInternals::runPass(RunLoop& loop, std::string_view mode) {
    RunLoop::Impl::ModeScope scope(*loop.impl_, mode);
    runloop_detail::Limits lim;
    // One turn that polls without sleeping and never moves virtual time. The mode is pushed as in
    // a normal run, so callbacks see it as the current one.
    lim.noWait = true;
    loop.impl_->turn(mode, lim);
}

void RunLoopInternals::rebaseTimers(RunLoop& loop, std::int64_t oldNow, std::int64_t newNow) {
    for (auto& t : loop.impl_->timers) {
        if (t->realTime_ || t->deadline_ >= clock_internal::kNever) continue;
        // Keeps the time each timer has left when the timeline is reset: with oldNow 100, a
        // deadline of 130 and newNow 500, the new deadline is 530. Real-time timers and those at
        // kNever are left alone.
        t->deadline_ = clock_internal::addSaturating(newNow, t->deadline_ - oldNow);
    }
}

void RunLoopInternals::setPostingClosed(RunLoop& loop, bool closed) {
    // Outlives the lock, so the discarded blocks are destroyed with the mutex free. While posting
    // is closed, post() drops new blocks as well.
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(loop.impl_->postMutex);
        loop.impl_->postingClosed = closed;
        if (closed) {
            dropped.swap(loop.impl_->posted);
            loop.impl_->anyPosted.store(false, std::memory_order_release);
        }
    }
}

void RunLoopInternals::restartTimer(Timer& timer, std::int64_t delayNs) {
    if (!timer.valid_) return;
    const std::int64_t now = timer.now();
    timer.deadline_ =
        delayNs >= clock_internal::kNever ? clock_internal::kNever : clock_internal::addSaturating(now, delayNs);
    // Restarted from within its own block, the timer becomes active again at once, so even a
    // nested run can fire it. rescheduled_ records that the new deadline was set during the
    // firing.
    if (timer.firing_) {
        timer.rescheduled_ = true;
        timer.firing_ = false;
    }
    // Restarting a real-time timer counts as I/O activity, just as adding one does.
    if (timer.realTime_ && timer.loop_) timer.loop_->impl_->lastIo = now;
}

std::shared_ptr<Timer> RunLoopInternals::takeTimer(RunLoop& loop, const Timer* timer) {
    return loop.impl_->takeTimer(timer);
}

}  // namespace ns
