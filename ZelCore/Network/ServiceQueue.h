#pragma once
// The install queue: calls that wait for a client identifier, and the mark
// of a running install or re-install call. The phone program's request entry
// and the extensions' entry share it, and the install step runs off the main
// thread, so every test and change goes under the instance's lock.
//
// A queued call is a dictionary {"zelAPI", "APIKey", "params", "delegate"
// (the caller's delegate object), "loadingType"}.
//
// The plain operations (getTopService ... setInstalling) take no lock: hold
// mutex() around them. The policy operations take the lock themselves and
// run their callbacks after releasing it, so a callback may start calls that
// reach the queue again:
//   enqueueOrStartInstall  a call found no client identifier: it waits, and
//                          the first one asks for the one re-install;
//   beginInstall           an install or re-install call is about to be sent;
//   finishInstall          that call ended: the waiting calls are replayed
//                          when it brought identifiers, otherwise each gets
//                          its failure once; either way the queue empties and
//                          the mark clears, so the next call starts afresh.
// Never more than one install runs or is asked for at a time.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class ServiceQueue : public ns::Object {
    ZEL_OBJECT(ServiceQueue, ns::Object)
public:
    using EntryCallback = std::function<void(const ns::Value& entry)>;

    static std::shared_ptr<ServiceQueue> getIMDelegateInstance();
    // Drops the instance; the next getIMDelegateInstance() makes an empty one.
    static void releaseInstance();

    // A queued call as the request entries make it.
    static ns::Value makeEntry(long zelAPI, std::string apiKey, ns::Value params, std::shared_ptr<ns::Object> delegate,
                               long loadingType);

    // The lock of the instance (recursive, so a holder may call the policy
    // operations; their callbacks then run while the holder still has it).
    std::recursive_mutex& mutex() const { return mutex_; }

    // ---- plain operations, under mutex() ----
    // The first waiting call, or absent when none waits.
    ns::Value getTopService() const;
    void addQueue(ns::Value entry);
    // Removes every entry equal to entry.
    void removeQueue(const ns::Value& entry);
    void removeAllQueues();
    const ns::Array& queue() const { return queue_; }
    // An install or re-install call runs or has been asked for.
    bool installing() const { return state_ != State::Idle; }
    // true marks an install as running; false clears the mark (the queue is
    // left as it is).
    void setInstalling(bool installing);

    // ---- policy, each under the lock ----
    // Queues entry. When no install runs or has been asked for, marks one as
    // asked for and calls startInstall with the entry's "loadingType" (0 when
    // absent); true then. The caller's startInstall sends the re-install
    // (on the main thread) and that send calls beginInstall.
    bool enqueueOrStartInstall(ns::Value entry, const std::function<void(long loadingType)>& startInstall);
    // Marks the install or re-install call that is about to be sent as
    // running. False, changing nothing, while another one runs: the caller
    // must not send a second. An install asked for by enqueueOrStartInstall
    // is taken over.
    bool beginInstall();
    // The install or re-install call has ended. Clears the mark and empties
    // the queue; then, in queue order and once each, hands every entry to
    // replay when the call brought identifiers (success), else to fail.
    void finishInstall(bool success, const EntryCallback& replay, const EntryCallback& fail);

private:
    enum class State { Idle, Requested, Running };

    mutable std::recursive_mutex mutex_;
    ns::Array queue_;
    State state_ = State::Idle;
};
