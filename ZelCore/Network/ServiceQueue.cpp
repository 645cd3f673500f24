/*
 * Keeps calls waiting while an install is asked for or running, then hands them all on when it
 * ends. The state goes from Idle to Requested in enqueueOrStartInstall, to Running in beginInstall
 * and back to Idle in finishInstall. These three change it under the lock and run their callbacks
 * after their own lock is released.
 */
#include "ZelCore/Network/ServiceQueue.h"

#include <algorithm>

#include "ns/Singleton.h"

ZEL_DEFINE_CLASS(ServiceQueue)

std::shared_ptr<ServiceQueue> ServiceQueue::getIMDelegateInstance() {
    return ns::sharedInstance<ServiceQueue>([] { return ServiceQueue::create(); });
}

void ServiceQueue::releaseInstance() {
    ns::releaseSharedInstance<ServiceQueue>();
}

ns::Value ServiceQueue::makeEntry(long zelAPI, std::string apiKey, ns::Value params,
                                  std::shared_ptr<ns::Object> delegate, long loadingType) {
    ns::Value entry = ns::Value::emptyDictionary();
    entry.set("zelAPI", zelAPI);
    entry.set("APIKey", std::move(apiKey));
    entry.set("params", params.exists() ? std::move(params) : ns::Value::emptyDictionary());
    if (delegate) entry.set("delegate", ns::Value(std::move(delegate)));
    entry.set("loadingType", loadingType);
    return entry;
}

ns::Value ServiceQueue::getTopService() const { return queue_.empty() ? ns::Value() : queue_.front(); }

void ServiceQueue::addQueue(ns::Value entry) {
    if (entry.exists()) queue_.push_back(std::move(entry));
}

void ServiceQueue::removeQueue(const ns::Value& entry) {
    queue_.erase(std::remove(queue_.begin(), queue_.end(), entry), queue_.end());
}

void ServiceQueue::removeAllQueues() { queue_.clear(); }

void ServiceQueue::setInstalling(bool installing) { state_ = installing ? State::Running : State::Idle; }

bool ServiceQueue::enqueueOrStartInstall(ns::Value entry, const std::function<void(long)>& startInstall) {
    long loadingType = 0;
    bool start = false;
    {
        std::lock_guard lock(mutex_);
        // Read before the entry is moved into the queue below.
        loadingType = entry["loadingType"].integerValue();
        start = state_ == State::Idle;
        // Set under the same lock as the test, so a second caller finds the state taken and only
        // queues.
        if (start) state_ = State::Requested;
        addQueue(std::move(entry));
    }
    if (start && startInstall) startInstall(loadingType);
    return start;
}

bool ServiceQueue::beginInstall() {
    std::lock_guard lock(mutex_);
    // Requested passes this test, since that mark is the promise of the very call now being sent.
    if (state_ == State::Running) return false;
    state_ = State::Running;
    return true;
}

void ServiceQueue::finishInstall(bool success, const EntryCallback& replay, const EntryCallback& fail) {
    ns::Array waiting;
    {
        std::lock_guard lock(mutex_);
        state_ = State::Idle;
        // Swapping leaves the member queue empty, so calls that a callback queues again wait for
        // the next install and are not visited by the loop below.
        waiting.swap(queue_);
    }
    const EntryCallback& each = success ? replay : fail;
    if (!each) return;
    for (const auto& entry : waiting) each(entry);
}
