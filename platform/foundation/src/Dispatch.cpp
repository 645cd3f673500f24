#include "ns/Dispatch.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <thread>
#include <vector>

#include "RunLoopInternals.h"
#include "ns/RunLoop.h"
#include "ns/Timer.h"

namespace ns {
namespace dispatch_detail {

// User blocks queued or running on pool-backed queues; the main loop does not
// jump virtual time while any are (their results may be on the way).
std::atomic<int>& workCount() {
    static std::atomic<int> n{0};
    return n;
}

struct SerialState {
    std::mutex mutex;
    std::deque<std::function<void()>> blocks;
    bool scheduled = false;  // a drain job is queued or running
};

class MainQueue : public DispatchQueue {
public:
    MainQueue() : DispatchQueue(Kind::Main, "ns.main-queue") {}
};

class GlobalQueue : public DispatchQueue {
public:
    GlobalQueue(QueuePriority p, std::string label) : DispatchQueue(Kind::Global, std::move(label)), priority(p) {}
    QueuePriority priority;
};

class SerialQueue : public DispatchQueue {
public:
    explicit SerialQueue(std::string label)
        : DispatchQueue(Kind::Serial, std::move(label)), state(std::make_shared<SerialState>()) {}
    std::shared_ptr<SerialState> state;
};

// A global block, or a turn of a serial queue (runs its next block).
struct Job {
    std::function<void()> block;
    std::shared_ptr<SerialState> serial;
};

void discard(Job& job) {
    if (job.serial) {
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard lock(job.serial->mutex);
            dropped.swap(job.serial->blocks);
            job.serial->scheduled = false;
        }
        workCount() -= static_cast<int>(dropped.size());
    } else if (job.block) {
        job.block = nullptr;
        --workCount();
    }
}

class Pool {
public:
    void submit(QueuePriority priority, Job job) {
        {
            std::unique_lock lock(mutex_);
            if (!stopping_ && !closed_) {
                queues_[static_cast<std::size_t>(priority)].push_back(std::move(job));
                std::size_t queued = 0;
                for (const auto& q : queues_) queued += q.size();
                if (queued > idle_ && threads_.size() < maxThreads()) threads_.emplace_back([this] { work(); });
                lock.unlock();
                cv_.notify_one();
                return;
            }
        }
        discard(job);  // outside the lock: destructors may dispatch again
    }

    // Drops queued jobs, lets running blocks end, joins the workers.
    void shutdown(bool forGood) {
        std::vector<std::thread> threads;
        std::array<std::deque<Job>, 4> dropped;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            if (forGood) closed_ = true;
            dropped.swap(queues_);
            threads.swap(threads_);
        }
        cv_.notify_all();
        for (auto& q : dropped)
            for (auto& j : q) discard(j);
        for (auto& t : threads) {
            if (t.get_id() == std::this_thread::get_id())
                t.detach();
            else
                t.join();
        }
        std::array<std::deque<Job>, 4> late;
        {
            std::lock_guard lock(mutex_);
            late.swap(queues_);
            stopping_ = false;
            idle_ = 0;
        }
        for (auto& q : late)
            for (auto& j : q) discard(j);
    }

    void runSerial(const std::shared_ptr<SerialState>& s) {
        std::function<void()> block;
        {
            std::lock_guard lock(s->mutex);
            if (s->blocks.empty()) {
                s->scheduled = false;
                return;
            }
            block = std::move(s->blocks.front());
            s->blocks.pop_front();
        }
        if (block) block();
        block = nullptr;
        --workCount();
        {
            std::lock_guard lock(s->mutex);
            if (s->blocks.empty()) {
                s->scheduled = false;
                return;
            }
        }
        submit(QueuePriority::Default, Job{nullptr, s});
    }

private:
    static std::size_t maxThreads() { return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 2, 4); }

    void work() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                ++idle_;
                cv_.wait(lock, [this] {
                    if (stopping_) return true;
                    for (const auto& q : queues_)
                        if (!q.empty()) return true;
                    return false;
                });
                --idle_;
                if (stopping_) return;
                for (auto& q : queues_) {
                    if (!q.empty()) {
                        job = std::move(q.front());
                        q.pop_front();
                        break;
                    }
                }
            }
            if (job.serial) {
                runSerial(job.serial);
            } else if (job.block) {
                job.block();
                job.block = nullptr;
                --workCount();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable cv_;
    std::array<std::deque<Job>, 4> queues_;  // by QueuePriority, highest first
    std::vector<std::thread> threads_;
    std::size_t idle_ = 0;
    bool stopping_ = false;
    bool closed_ = false;  // after exit: nothing runs any more
};

void shutdownAll(bool forGood);

// Joins the workers when the program exits; the pool itself is never
// destroyed, so late users at exit find it closed rather than gone.
struct PoolJoiner {
    ~PoolJoiner() { shutdownAll(true); }
};

Pool& pool() {
    static Pool* p = new Pool;
    static PoolJoiner joiner;
    return *p;
}

void shutdownAll(bool forGood) {
    // Blocks a worker waits for on the main loop are dropped, so it wakes.
    RunLoopInternals::setPostingClosed(RunLoop::main(), true);
    pool().shutdown(forGood);
    if (!forGood) RunLoopInternals::setPostingClosed(RunLoop::main(), false);
}

// Released when the block it rides with has run or has been dropped.
struct SyncSignal {
    std::mutex mutex;
    std::condition_variable cv;
    bool done = false;
};

class SyncRelease {
public:
    explicit SyncRelease(std::shared_ptr<SyncSignal> s) : signal_(std::move(s)) {}
    SyncRelease(const SyncRelease&) = delete;
    SyncRelease& operator=(const SyncRelease&) = delete;
    ~SyncRelease() {
        std::lock_guard lock(signal_->mutex);
        signal_->done = true;
        signal_->cv.notify_all();
    }

private:
    std::shared_ptr<SyncSignal> signal_;
};

template <class Submit>
void runAndWait(const std::function<void()>& block, Submit&& submit) {
    auto signal = std::make_shared<SyncSignal>();
    auto release = std::make_shared<SyncRelease>(signal);
    // The caller waits below, so the block may be captured by reference.
    submit(std::function<void()>([release, &block]() mutable {
        block();
        release.reset();
    }));
    release.reset();
    std::unique_lock lock(signal->mutex);
    signal->cv.wait(lock, [&] { return signal->done; });
}

void asyncSerial(SerialQueue& q, std::function<void()> block) {
    ++workCount();
    bool schedule = false;
    {
        std::lock_guard lock(q.state->mutex);
        q.state->blocks.push_back(std::move(block));
        if (!q.state->scheduled) q.state->scheduled = schedule = true;
    }
    if (schedule) pool().submit(QueuePriority::Default, Job{nullptr, q.state});
}

}  // namespace dispatch_detail

namespace dispatch_internal {
bool workPending() { return dispatch_detail::workCount().load() > 0; }
}  // namespace dispatch_internal

DispatchQueuePtr mainQueue() {
    static const DispatchQueuePtr q = std::make_shared<dispatch_detail::MainQueue>();
    return q;
}

DispatchQueuePtr globalQueue(QueuePriority priority) {
    static const std::array<DispatchQueuePtr, 4> queues = {
        std::make_shared<dispatch_detail::GlobalQueue>(QueuePriority::High, "ns.global.high"),
        std::make_shared<dispatch_detail::GlobalQueue>(QueuePriority::Default, "ns.global.default"),
        std::make_shared<dispatch_detail::GlobalQueue>(QueuePriority::Low, "ns.global.low"),
        std::make_shared<dispatch_detail::GlobalQueue>(QueuePriority::Background, "ns.global.background"),
    };
    return queues[static_cast<std::size_t>(priority)];
}

DispatchQueuePtr createSerialQueue(std::string label) {
    return std::make_shared<dispatch_detail::SerialQueue>(std::move(label));
}

void dispatchAsync(const DispatchQueuePtr& queue, std::function<void()> block) {
    if (!queue || !block) return;
    switch (queue->kind()) {
        case DispatchQueue::Kind::Main:
            RunLoop::main().post(std::move(block));
            break;
        case DispatchQueue::Kind::Global:
            ++dispatch_detail::workCount();
            dispatch_detail::pool().submit(static_cast<dispatch_detail::GlobalQueue&>(*queue).priority,
                                           dispatch_detail::Job{std::move(block), nullptr});
            break;
        case DispatchQueue::Kind::Serial:
            dispatch_detail::asyncSerial(static_cast<dispatch_detail::SerialQueue&>(*queue), std::move(block));
            break;
    }
}

void dispatchSync(const DispatchQueuePtr& queue, std::function<void()> block) {
    if (!queue || !block) return;
    switch (queue->kind()) {
        case DispatchQueue::Kind::Main:
            if (isMainThread()) {
                block();
                return;
            }
            dispatch_detail::runAndWait(block, [](std::function<void()> b) { RunLoop::main().post(std::move(b)); });
            break;
        case DispatchQueue::Kind::Global:
            block();  // a concurrent queue may run it on the caller's thread
            break;
        case DispatchQueue::Kind::Serial: {
            auto& serial = static_cast<dispatch_detail::SerialQueue&>(*queue);
            dispatch_detail::runAndWait(
                block, [&serial](std::function<void()> b) { dispatch_detail::asyncSerial(serial, std::move(b)); });
            break;
        }
    }
}

void dispatchAfter(double seconds, const DispatchQueuePtr& queue, std::function<void()> block) {
    if (!queue || !block) return;
    auto schedule = [seconds, queue, block = std::move(block)] {
        auto timer = Timer::timerWithTimeInterval(seconds, false, [queue, block](Timer&) {
            if (queue->kind() == DispatchQueue::Kind::Main)
                block();
            else
                dispatchAsync(queue, block);
        });
        RunLoop::main().addTimer(timer, RunLoop::kCommonModes);
    };
    if (isMainThread())
        schedule();
    else
        RunLoop::main().post(std::move(schedule));
}

void performOnMainThread(std::function<void()> block, bool waitUntilDone) {
    if (!block) return;
    if (isMainThread()) {
        if (waitUntilDone)
            block();
        else
            RunLoop::main().post(std::move(block));
        return;
    }
    if (waitUntilDone)
        dispatchSync(mainQueue(), std::move(block));
    else
        dispatchAsync(mainQueue(), std::move(block));
}

bool isMainThread() { return RunLoop::isMainThread(); }

void resetDispatch() { dispatch_detail::shutdownAll(false); }

}  // namespace ns
