#pragma once
// Request and reply between two programs of the app group, and the latest
// application context kept in the group: the base of the watch session and
// of WatchKit's parent requests.
//
// A channel joins a local role ("phone") with a peer role ("watch"). The side
// that registers a handler listens on a stream socket in Linux's abstract
// namespace named "zelvane.<first 20 hex digits of the SHA-1 of the app-group
// folder>.channel.<role>" (a file path can be too long for a socket
// address, and a home of its own gives every test its own names).
//
// - sendMessage: the message (a property-list value, binary-plist framed)
//   gets exactly one reply or one error, on the main run loop. A peer that is
//   not running fails at once (kProcessChannelErrorNotReachable); one that
//   dies or drops the reply fails with kProcessChannelErrorMessageReplyFailed;
//   a value that is no property list with ...PayloadUnsupportedTypes.
// - The handler runs on the delivery queue (the main queue unless set); its
//   reply function may be called on any thread, once. Dropping it unused
//   answers the requester with an error.
// - updateApplicationContext writes the context atomically to
//   <app group>/Library/ApplicationContext/<local role>.plist and posts the
//   Darwin notification "zelvane.applicationContext.<local role>";
//   receivedApplicationContext reads the peer's file, so a peer that starts
//   later reads it; the context handler hears the peer's updates while it
//   runs.
//
// Main thread, except where said.

#include <functional>
#include <memory>
#include <string>

#include "ns/Dispatch.h"
#include "ns/Error.h"
#include "ns/Object.h"
#include "ns/Value.h"

namespace ns {

inline constexpr const char* kProcessChannelErrorDomain = "WCErrorDomain";
inline constexpr long kProcessChannelErrorGeneric = 7001;
inline constexpr long kProcessChannelErrorNotReachable = 7007;
inline constexpr long kProcessChannelErrorPayloadUnsupportedTypes = 7010;
inline constexpr long kProcessChannelErrorMessageReplyFailed = 7011;

class ProcessChannel : public Object {
    ZEL_OBJECT(ProcessChannel, Object)
public:
    using ReplyHandler = std::function<void(Value reply)>;
    using ErrorHandler = std::function<void(const Error& error)>;
    using MessageHandler = std::function<void(Value message, ReplyHandler reply)>;
    using ContextHandler = std::function<void(Value context)>;

    static std::shared_ptr<ProcessChannel> createWithRoles(std::string localRole, std::string peerRole);

    const std::string& localRole() const { return localRole_; }
    const std::string& peerRole() const { return peerRole_; }

    // Starts listening for the peer's messages. False (with *error) when
    // another running program holds the local role.
    bool registerHandler(MessageHandler handler, Error* error = nullptr);
    void unregisterHandler();
    // Where the handler runs.
    void setDeliveryQueue(DispatchQueuePtr queue);

    // Both handlers are optional; they run on the main run loop.
    void sendMessage(const Value& message, ReplyHandler replyHandler, ErrorHandler errorHandler);

    // False when the context is not a property-list dictionary or cannot be
    // written.
    bool updateApplicationContext(const Value& context, Error* error = nullptr);
    // The context this side wrote last; an empty dictionary when none.
    Value applicationContext() const;
    // The peer's latest context; an empty dictionary when none.
    Value receivedApplicationContext() const;
    // Called with the peer's context after each of its updates.
    void setApplicationContextHandler(ContextHandler handler);

    ProcessChannel();
    ~ProcessChannel() override;

    struct State;

private:
    std::string localRole_;
    std::string peerRole_;
    std::unique_ptr<State> state_;
};

}  // namespace ns
