#pragma once
// Notifications between the programs of the app group, as the Darwin notify
// centre (CFNotificationCenterGetDarwinNotifyCenter): a name without
// payload, delivered promptly to every observer in every running program of
// the group (the posting one too), on its main run loop in the common modes.
// Nothing is queued: a program that is not running when a name is posted
// never sees it.
//
// How: a program with observers listens on a datagram socket in the abstract
// namespace (see ns/ProcessChannel.h for the naming) and leaves an entry
// named "<pid>.<token>" in <app group>/Library/Caches/NotifyListeners/. A
// post sends the name to every entry's socket and removes the entries whose
// socket is gone (their program died), so nothing of a dead program stays.
//
// addObserver and removeObserver are for the main thread; posting works from
// any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace ns {

class DarwinNotificationCenter {
public:
    using Callback = std::function<void(const std::string& name)>;

    struct ObserverToken {
        std::uint64_t id = 0;
        explicit operator bool() const { return id != 0; }
    };

    // The process's centre (reset between tests).
    static std::shared_ptr<DarwinNotificationCenter> defaultCenter();

    // CFNotificationCenterAddObserver: observer (may be null) only names the
    // registration for removeObserver.
    ObserverToken addObserver(std::string name, Callback callback, const void* observer = nullptr);
    void removeObserver(ObserverToken token);
    // The observer's registrations for name; every name when it is empty.
    void removeObserver(const void* observer, std::string_view name = {});
    void removeEveryObserver(const void* observer) { removeObserver(observer, {}); }

    // CFNotificationCenterPostNotification (deliverImmediately). Names are at
    // most 1024 bytes; longer ones are not sent.
    void postNotification(std::string_view name);

    DarwinNotificationCenter();
    ~DarwinNotificationCenter();
    DarwinNotificationCenter(const DarwinNotificationCenter&) = delete;
    DarwinNotificationCenter& operator=(const DarwinNotificationCenter&) = delete;

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace ns
