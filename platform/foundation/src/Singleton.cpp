/*
 * Keeps a process-wide list of reset callbacks and runs them in reverse order of registration.
 */
#include "ns/Singleton.h"

#include <vector>

namespace ns {
namespace singleton_detail {
std::mutex& resetsMutex() {
    static std::mutex m;
    return m;
}
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace singleton_detail

void registerSingletonReset(std::function<void()> reset) {
    std::lock_guard lock(singleton_detail::resetsMutex());
    singleton_detail::resets().push_back(std::move(reset));
}

void resetSingletons() {
    std::vector<std::function<void()>> copy;
    {
        // The callbacks run from a copy after the lock is released, because one that registers
        // again would deadlock on this mutex.
        std::lock_guard lock(singleton_detail::resetsMutex());
        copy = singleton_detail::resets();
    }
    for (auto it = copy.rbegin(); it != copy.rend(); ++it) (*it)();
}

}  // namespace ns
