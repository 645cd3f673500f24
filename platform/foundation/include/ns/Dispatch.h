#pragma once
// Dispatch queues, as Grand Central Dispatch: the main queue (blocks run on
// the main run loop, in the common modes), global concurrent queues on a
// small pool of worker threads (started on first use, joined at exit and by
// resetDispatch()), and serial queues on the same pool.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace ns {

enum class QueuePriority { High, Default, Low, Background };

class DispatchQueue {
public:
    enum class Kind { Main, Global, Serial };
    virtual ~DispatchQueue() = default;
    const std::string& label() const { return label_; }
    Kind kind() const { return kind_; }

protected:
    DispatchQueue(Kind kind, std::string label) : kind_(kind), label_(std::move(label)) {}

private:
    Kind kind_;
    std::string label_;
};

using DispatchQueuePtr = std::shared_ptr<DispatchQueue>;

DispatchQueuePtr mainQueue();
DispatchQueuePtr globalQueue(QueuePriority priority = QueuePriority::Default);
// Runs its blocks one at a time, in order, on the pool.
DispatchQueuePtr createSerialQueue(std::string label);

void dispatchAsync(const DispatchQueuePtr& queue, std::function<void()> block);
// Returns after block has run. On the main queue from the main thread, and
// on a global queue, it runs inline. From inside a serial queue onto the same
// queue it deadlocks, as it does in GCD.
void dispatchSync(const DispatchQueuePtr& queue, std::function<void()> block);
// The delay is measured by a timer on the main run loop (so tests step it in
// virtual time); then the block goes to queue.
void dispatchAfter(double seconds, const DispatchQueuePtr& queue, std::function<void()> block);

using OnceFlag = std::once_flag;
template <class F>
void dispatchOnce(OnceFlag& flag, F&& block) {
    std::call_once(flag, std::forward<F>(block));
}

// performSelectorOnMainThread:withObject:waitUntilDone:. From the main thread
// it runs inline when waiting, else at the next turn.
void performOnMainThread(std::function<void()> block, bool waitUntilDone);
bool isMainThread();

// Test fixture and exit: drops queued blocks (releasing threads that wait on
// them), lets running blocks finish and joins the workers. The next use starts
// them again.
void resetDispatch();

}  // namespace ns
