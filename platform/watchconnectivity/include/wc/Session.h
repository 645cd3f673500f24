#pragma once
// The watch session (WCSession) between the phone program and the watch
// extension, on the foundation's cross-process channel (ns::ProcessChannel):
//
// - sendMessage: the message gets exactly one reply or one error. A peer that
//   is not running (or has not activated its session) fails at once with
//   kErrorNotReachable; a session that is not activated with
//   kErrorSessionNotActivated.
// - updateApplicationContext: replaces this side's context, kept in the app
//   group, so a peer that starts later reads it with
//   receivedApplicationContext(); a running peer's delegate hears it.
//
// Each program is one side: the phone program and the watch extension call
// setSide() before their first defaultSession(). The delegate's callbacks,
// and the reply and error handlers of sendMessage, run on the session's
// worker queue (a serial queue off the main thread), as the platform
// delivers them. Paired, installed and reachable are settings
// ("watchConnectivity.paired", ".watchAppInstalled", ".reachable", all true
// unless set); "watchConnectivity.supported" (true) answers isSupported().

#include <functional>
#include <memory>
#include <mutex>

#include "ns/Dispatch.h"
#include "ns/Error.h"
#include "ns/Object.h"
#include "ns/Value.h"

namespace ns {
class ProcessChannel;
}

namespace wc {

// WCErrorDomain and its codes.
inline constexpr const char* kErrorDomain = "WCErrorDomain";
inline constexpr long kErrorGenericError = 7001;
inline constexpr long kErrorSessionNotSupported = 7002;
inline constexpr long kErrorSessionNotActivated = 7004;
inline constexpr long kErrorDeviceNotPaired = 7005;
inline constexpr long kErrorWatchAppNotInstalled = 7006;
inline constexpr long kErrorNotReachable = 7007;
inline constexpr long kErrorPayloadUnsupportedTypes = 7010;
inline constexpr long kErrorMessageReplyFailed = 7011;

enum class ActivationState { NotActivated = 0, Inactive = 1, Activated = 2 };

class Session;

// Every operation is optional.
class SessionDelegate {
public:
    using ReplyHandler = std::function<void(ns::Value replyMessage)>;

    virtual ~SessionDelegate() = default;
    // A message whose sender gave no reply handler.
    virtual void sessionDidReceiveMessage(const std::shared_ptr<Session>& session, const ns::Value& message) {
        (void)session;
        (void)message;
    }
    // A message that waits for a reply: call replyHandler once, on any
    // thread. Dropping it unused (as this default does) fails the sender with
    // kErrorMessageReplyFailed.
    virtual void sessionDidReceiveMessageReplyHandler(const std::shared_ptr<Session>& session, const ns::Value& message,
                                                      ReplyHandler replyHandler) {
        (void)session;
        (void)message;
        (void)replyHandler;
    }
    virtual void sessionDidReceiveApplicationContext(const std::shared_ptr<Session>& session,
                                                     const ns::Value& applicationContext) {
        (void)session;
        (void)applicationContext;
    }
};

class Session : public ns::Object {
    ZEL_OBJECT(Session, ns::Object)
public:
    using ReplyHandler = std::function<void(ns::Value replyMessage)>;
    using ErrorHandler = std::function<void(const ns::Error& error)>;

    enum class Side { Phone, Watch };
    // The side of this program (Phone unless set; reset between tests).
    // Takes effect for the next session made.
    static void setSide(Side side);
    static Side side();

    static bool isSupported();
    // The process's session (reset between tests).
    static std::shared_ptr<Session> defaultSession();

    // Held weakly.
    std::shared_ptr<SessionDelegate> delegate() const;
    void setDelegate(std::weak_ptr<SessionDelegate> delegate);

    // Starts receiving the peer's messages and context updates. Main thread.
    // Again: does nothing. Not supported, or the side already served by
    // another running program: the session stays not activated.
    void activateSession();
    ActivationState activationState() const;

    bool isPaired() const;
    bool isWatchAppInstalled() const;
    // Activated, and the setting does not say otherwise.
    bool isReachable() const;

    // A property-list dictionary; false with *error when the session is not
    // activated or the context cannot be kept.
    bool updateApplicationContext(const ns::Value& applicationContext, ns::Error* error = nullptr);
    // What this side sent last; an empty dictionary when none.
    ns::Value applicationContext() const;
    // The peer's latest context; an empty dictionary when none.
    ns::Value receivedApplicationContext() const;

    // Both handlers are optional; without a reply handler the peer's
    // delegate hears sessionDidReceiveMessage and the exchange ends there.
    // Any thread.
    void sendMessage(const ns::Value& message, ReplyHandler replyHandler, ErrorHandler errorHandler);

    Session();
    ~Session() override;

private:
    void deliver(std::function<void(const std::shared_ptr<SessionDelegate>&)> call);
    void sendOnMain(const ns::Value& message, ReplyHandler replyHandler, ErrorHandler errorHandler);
    void fail(ErrorHandler errorHandler, ns::Error error);

    mutable std::mutex mutex_;
    std::weak_ptr<SessionDelegate> delegate_;
    ActivationState state_ = ActivationState::NotActivated;
    Side side_ = Side::Phone;
    std::shared_ptr<ns::ProcessChannel> channel_;
    ns::DispatchQueuePtr queue_;
};

}  // namespace wc
