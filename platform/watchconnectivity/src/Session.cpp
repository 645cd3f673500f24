/*
 * Joins a program to its peer over a process channel and moves each call to the thread it belongs
 * on. defaultSession() builds the session with its channel and serial queue, and activateSession()
 * then registers the handlers that pass incoming messages and contexts to the delegate. Outgoing
 * messages are checked on the caller's thread, sent from the main thread, and answered on the
 * serial queue. The delegate and the state are shared between these threads and are guarded by
 * mutex_.
 */
#include "wc/Session.h"

#include <atomic>
#include <cstdio>

#include "ns/Log.h"
#include "ns/ProcessChannel.h"
#include "ns/PropertyList.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"

namespace wc {
namespace session_detail {

// A local static exists from its first use on, whatever order other statics are built in. It is
// atomic because the side may be set and read on different threads.
std::atomic<Session::Side>& sideSlot() {
    static std::atomic<Session::Side> side{Session::Side::Phone};
    return side;
}

const char* roleOf(Session::Side side) { return side == Session::Side::Phone ? "phone" : "watch"; }

bool setting(const char* key) { return ns::Settings::shared()->boolean(key, true); }

// What travels over the channel: the message, and whether its sender waits
// for a reply (a message without one is only acknowledged).
ns::Value frame(const ns::Value& message, bool wantsReply) {
    // The handler in activateSession() reads these same two keys, so both places must change
    // together.
    return ns::Value::dictionary({{"message", message}, {"wantsReply", wantsReply}});
}

ns::Error error(long code, const char* text) { return ns::Error(kErrorDomain, code, text); }

}  // namespace session_detail

ZEL_DEFINE_CLASS_NAMED(Session, "WCSession")

Session::Session() = default;

Session::~Session() {
    // A session not made by defaultSession() has no channel.
    if (channel_) channel_->unregisterHandler();
}

void Session::setSide(Side side) {
    static std::once_flag once;
    // Registered once, however often the side is set, so that resets do not pile up.
    std::call_once(once, [] { ns::registerSingletonReset([] { session_detail::sideSlot() = Side::Phone; }); });
    session_detail::sideSlot() = side;
}

Session::Side Session::side() { return session_detail::sideSlot(); }

bool Session::isSupported() { return session_detail::setting("watchConnectivity.supported"); }

std::shared_ptr<Session> Session::defaultSession() {
    return ns::sharedInstance<Session>([] {
        auto s = Session::create();
        // The side is copied here, so the channel's two roles stay fixed for the life of this
        // session.
        s->side_ = side();
        const Side peer = s->side_ == Side::Phone ? Side::Watch : Side::Phone;
        s->channel_ =
            ns::ProcessChannel::createWithRoles(session_detail::roleOf(s->side_), session_detail::roleOf(peer));
        s->queue_ = ns::createSerialQueue("wc.session");
        s->channel_->setDeliveryQueue(s->queue_);
        return s;
    });
}

std::shared_ptr<SessionDelegate> Session::delegate() const {
    std::lock_guard lock(mutex_);
    // The caller gets a strong reference, so the delegate cannot go away while it is being called.
    // Null when none is set or it has ended.
    return delegate_.lock();
}

void Session::setDelegate(std::weak_ptr<SessionDelegate> delegate) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
}

ActivationState Session::activationState() const {
    std::lock_guard lock(mutex_);
    return state_;
}

bool Session::isPaired() const { return session_detail::setting("watchConnectivity.paired"); }

bool Session::isWatchAppInstalled() const { return session_detail::setting("watchConnectivity.watchAppInstalled"); }

bool Session::isReachable() const {
    return activationState() == ActivationState::Activated && session_detail::setting("watchConnectivity.reachable");
}

void Session::deliver(std::function<void(const std::shared_ptr<SessionDelegate>&)> call) {
    std::weak_ptr<Session> weak = self<Session>();
    // The delegate is looked up when the block runs and not when it is queued, so one set in
    // between hears the call. Without a session or a delegate the call is dropped.
    ns::dispatchAsync(queue_, [weak, call = std::move(call)] {
        auto me = weak.lock();
        if (!me) return;
        if (auto d = me->delegate()) call(d);
    });
}

void Session::activateSession() {
    if (activationState() == ActivationState::Activated || !isSupported() || !channel_) return;
    // The session owns the channel, so a strong reference in the channel's handlers would keep the
    // session alive through itself.
    std::weak_ptr<Session> weak = self<Session>();
    // The channel runs the handler on queue_, the worker the delegate hears on.
    ns::Error error;
    const bool listening = channel_->registerHandler(
        [weak](ns::Value frame, ns::ProcessChannel::ReplyHandler reply) {
            auto me = weak.lock();
            if (!me) return;
            auto d = me->delegate();
            if (!d) return;  // the reply is dropped: the sender hears that it failed
            const ns::Value& message = frame["message"];
            if (!frame["wantsReply"].boolValue()) {
                d->sessionDidReceiveMessage(me, message);
                // The empty reply completes the exchange; the sender has no handler for it and
                // discards it in sendOnMain().
                reply(ns::Value::emptyDictionary());
                return;
            }
            d->sessionDidReceiveMessageReplyHandler(me, message, std::move(reply));
        },
        &error);
    // The state is still NotActivated here, so a later call may try again.
    if (!listening) {
        ns::logWarning("WCSession: cannot activate: %s\n", error.localizedDescription().c_str());
        return;
    }
    channel_->setApplicationContextHandler([weak](ns::Value context) {
        auto me = weak.lock();
        if (!me) return;
        // The block holds the session strongly, but just until it has run.
        me->deliver([me, context = std::move(context)](const std::shared_ptr<SessionDelegate>& d) {
            d->sessionDidReceiveApplicationContext(me, context);
        });
    });
    // The lock is taken this late because a handler already running on queue_ calls delegate(),
    // which needs the same mutex.
    std::lock_guard lock(mutex_);
    state_ = ActivationState::Activated;
}

bool Session::updateApplicationContext(const ns::Value& applicationContext, ns::Error* error) {
    if (activationState() != ActivationState::Activated) {
        if (error) *error = session_detail::error(kErrorSessionNotActivated, "the session is not activated");
        return false;
    }
    // Activated implies a channel, since activateSession() returns early without one. Errors from
    // here on are the channel's own.
    return channel_->updateApplicationContext(applicationContext, error);
}

ns::Value Session::applicationContext() const {
    return channel_ ? channel_->applicationContext() : ns::Value::emptyDictionary();
}

ns::Value Session::receivedApplicationContext() const {
    return channel_ ? channel_->receivedApplicationContext() : ns::Value::emptyDictionary();
}

void Session::fail(ErrorHandler errorHandler, ns::Error error) {
    if (!errorHandler) return;
    // Even a failure known at once is reported from queue_ and not from within the caller's stack.
    ns::dispatchAsync(queue_,
                      [errorHandler = std::move(errorHandler), error = std::move(error)] { errorHandler(error); });
}

// The first check that fails decides the error: a message of the wrong type on a session that is
// not activated reports 7004, not 7010.
void Session::sendMessage(const ns::Value& message, ReplyHandler replyHandler, ErrorHandler errorHandler) {
    if (activationState() != ActivationState::Activated)
        return fail(std::move(errorHandler),
                    session_detail::error(kErrorSessionNotActivated, "the session is not activated"));
    if (!session_detail::setting("watchConnectivity.reachable"))
        return fail(std::move(errorHandler), session_detail::error(kErrorNotReachable, "the peer is not reachable"));
    if (!message.isDictionary() || !ns::isPropertyList(message))
        return fail(std::move(errorHandler),
                    session_detail::error(kErrorPayloadUnsupportedTypes, "the message is not a property list"));
    if (ns::isMainThread()) return sendOnMain(message, std::move(replyHandler), std::move(errorHandler));
    // The channel's connections belong to the main run loop.
    std::weak_ptr<Session> weak = self<Session>();
    // The message is captured by value, as the caller's reference may end before the main queue
    // runs this. The lambda is mutable so that the handlers can be moved out of it.
    ns::dispatchAsync(ns::mainQueue(), [weak, message, replyHandler = std::move(replyHandler),
                                        errorHandler = std::move(errorHandler)]() mutable {
        if (auto me = weak.lock()) me->sendOnMain(message, std::move(replyHandler), std::move(errorHandler));
    });
}

void Session::sendOnMain(const ns::Value& message, ReplyHandler replyHandler, ErrorHandler errorHandler) {
    // Must be read before replyHandler is moved into the callback below, after which its content
    // is unspecified.
    const bool wantsReply = static_cast<bool>(replyHandler);
    // The callbacks hold the queue and not the session, so an answer can still be passed on after
    // the session has ended.
    auto queue = queue_;
    channel_->sendMessage(
        session_detail::frame(message, wantsReply),
        [queue, replyHandler = std::move(replyHandler)](ns::Value reply) {
            if (!replyHandler) return;
            ns::dispatchAsync(queue, [replyHandler, reply = std::move(reply)] { replyHandler(reply); });
        },
        [queue, errorHandler = std::move(errorHandler)](const ns::Error& error) {
            if (!errorHandler) return;
            ns::dispatchAsync(queue, [errorHandler, error] { errorHandler(error); });
        });
}

}  // namespace wc
