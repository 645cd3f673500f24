#pragma once
// Process-wide instances. Each is made once under a lock on first use and
// registers a reset, so that the test fixture can start every test clean.
//
//   std::shared_ptr<LoadingView> LoadingView::getInstance() {
//       return ns::sharedInstance<LoadingView>([] { return LoadingView::create(); });
//   }

#include <functional>
#include <memory>
#include <mutex>

namespace ns {

// Adds a reset to run by resetSingletons(); called once per instance kind.
void registerSingletonReset(std::function<void()> reset);
// Runs every registered reset, newest first (the test fixture calls it).
void resetSingletons();

namespace detail {
template <class T>
struct SingletonSlot {
    static std::recursive_mutex& mutex() {
        static std::recursive_mutex m;
        return m;
    }
    static std::shared_ptr<T>& instance() {
        static std::shared_ptr<T> p;
        return p;
    }
    static bool& registered() {
        static bool r = false;
        return r;
    }
};
}  // namespace detail

template <class T>
void releaseSharedInstance();

template <class T, class Make>
std::shared_ptr<T> sharedInstance(Make&& make) {
    using Slot = detail::SingletonSlot<T>;
    std::lock_guard lock(Slot::mutex());
    if (!Slot::registered()) {
        Slot::registered() = true;
        registerSingletonReset([] { releaseSharedInstance<T>(); });
    }
    if (!Slot::instance()) Slot::instance() = make();
    return Slot::instance();
}

// Drops the instance; the next sharedInstance makes a new one. The old one is
// released outside the lock, since its destructor may reach other singletons.
template <class T>
void releaseSharedInstance() {
    using Slot = detail::SingletonSlot<T>;
    std::shared_ptr<T> old;
    {
        std::lock_guard lock(Slot::mutex());
        old.swap(Slot::instance());
    }
}

// The instance if it exists, without making it.
template <class T>
std::shared_ptr<T> existingInstance() {
    using Slot = detail::SingletonSlot<T>;
    std::lock_guard lock(Slot::mutex());
    return Slot::instance();
}

}  // namespace ns
