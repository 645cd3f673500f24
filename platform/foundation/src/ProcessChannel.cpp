/*
 * Connects two named roles in two ways: request and reply messages over a framed socket, and a
 * context dictionary that each role stores in its own property list file. The socket, the file and
 * the notification are all named after a role, so one side's local role has to equal the other
 * side's peer role. A context update writes the file first and then posts a notification; the
 * other side reads the file again when that arrives. Callbacks hold the channel weakly, so a
 * registered handler does not keep it alive.
 */
#include "ns/ProcessChannel.h"

#include <filesystem>

#include "IpcSocket.h"
#include "ns/DarwinNotificationCenter.h"
#include "ns/PropertyList.h"

namespace ns {
namespace channel_detail {

// Roles become parts of file and socket names.
std::string plainRole(std::string role) {
    // Works on bytes, so "a/b" becomes "a_b" and a two-byte UTF-8 letter becomes "__". Different
    // roles can therefore end up with the same name.
    for (char& c : role) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                        c == '_' || c == '.';
        if (!ok) c = '_';
    }
    // The loop lets dots through, so the two directory names are replaced here, as is an empty
    // role.
    if (role.empty() || role == "." || role == "..") role = "_";
    return role;
}

std::string contextDirectory() { return ipc_detail::groupDirectory() + "/Library/ApplicationContext"; }
std::string contextPath(const std::string& role) { return contextDirectory() + "/" + role + ".plist"; }
std::string contextNotification(const std::string& role) { return "zelvane.applicationContext." + role; }

// A missing, damaged or non-dictionary file reads as an empty dictionary, so callers cannot tell
// these cases from a context that was set empty.
Value readContext(const std::string& role) {
    auto v = readPropertyListFromFile(contextPath(role));
    return v && v->isDictionary() ? *v : Value::emptyDictionary();
}

Error channelError(long code, const char* text) { return Error(kProcessChannelErrorDomain, code, text); }

}  // namespace channel_detail

ZEL_DEFINE_CLASS(ProcessChannel)

struct ProcessChannel::State {
    ipc_detail::FrameServer server;
    DispatchQueuePtr queue = mainQueue();
    std::shared_ptr<DarwinNotificationCenter> center;
    DarwinNotificationCenter::ObserverToken contextToken;
};

ProcessChannel::ProcessChannel() : state_(std::make_unique<State>()) {}

ProcessChannel::~ProcessChannel() {
    state_->server.close();
    if (state_->center && state_->contextToken) state_->center->removeObserver(state_->contextToken);
}

std::shared_ptr<ProcessChannel> ProcessChannel::createWithRoles(std::string localRole, std::string peerRole) {
    auto c = create();
    c->localRole_ = channel_detail::plainRole(std::move(localRole));
    c->peerRole_ = channel_detail::plainRole(std::move(peerRole));
    return c;
}

bool ProcessChannel::registerHandler(MessageHandler handler, Error* error) {
    state_->server.setErrors(
        channel_detail::channelError(kProcessChannelErrorMessageReplyFailed, "the peer did not reply"),
        channel_detail::channelError(kProcessChannelErrorPayloadUnsupportedTypes, "the reply is not a property list"));
    std::weak_ptr<Object> weak = weak_from_this();
    // The handler sits behind a shared pointer, so work already queued can still run it after the
    // channel is gone.
    auto shared = std::make_shared<MessageHandler>(std::move(handler));
    return state_->server.listen(
        ipc_detail::abstractName("channel." + localRole_),
        [weak, shared](Value message, ipc_detail::FrameServer::Reply reply) {
            auto self = std::static_pointer_cast<ProcessChannel>(weak.lock());
            // Looked up for each message, so a later setDeliveryQueue applies to the messages that
            // arrive after it. The main queue stands in when the channel is gone.
            DispatchQueuePtr queue = self ? self->state_->queue : mainQueue();
            dispatchAsync(queue, [shared, message = std::move(message), reply = std::move(reply)]() mutable {
                if (*shared) (*shared)(std::move(message), std::move(reply));
            });
        },
        error);
}

void ProcessChannel::unregisterHandler() { state_->server.close(); }

void ProcessChannel::setDeliveryQueue(DispatchQueuePtr queue) {
    state_->queue = queue ? std::move(queue) : mainQueue();
}

// A reply goes to replyHandler and a failure to errorHandler. An empty one is skipped, so a
// failure without an errorHandler passes silently. The delivery queue is not used here.
void ProcessChannel::sendMessage(const Value& message, ReplyHandler replyHandler, ErrorHandler errorHandler) {
    ipc_detail::CallCodes codes{kProcessChannelErrorDomain, kProcessChannelErrorNotReachable,
                                kProcessChannelErrorMessageReplyFailed, kProcessChannelErrorPayloadUnsupportedTypes};
    ipc_detail::call(ipc_detail::abstractName("channel." + peerRole_), message, codes,
                     [replyHandler = std::move(replyHandler), errorHandler = std::move(errorHandler)](
                         std::optional<Value> reply, const Error& error) {
                         if (reply) {
                             if (replyHandler) replyHandler(std::move(*reply));
                         } else if (errorHandler) {
                             errorHandler(error);
                         }
                     });
}

bool ProcessChannel::updateApplicationContext(const Value& context, Error* error) {
    if (!context.isDictionary() || !isPropertyList(context)) {
        if (error)
            *error = channel_detail::channelError(kProcessChannelErrorPayloadUnsupportedTypes,
                                                  "the context is not a property-list dictionary");
        return false;
    }
    std::error_code ec;
    // ec is not looked at: when the directory could not be made, the write below is what reports
    // the failure.
    std::filesystem::create_directories(channel_detail::contextDirectory(), ec);
    Error writeError;
    if (!writePropertyListToFile(context, channel_detail::contextPath(localRole_), PropertyListFormat::Binary,
                                 &writeError)) {
        if (error) *error = writeError;
        return false;
    }
    DarwinNotificationCenter::defaultCenter()->postNotification(channel_detail::contextNotification(localRole_));
    return true;
}

Value ProcessChannel::applicationContext() const { return channel_detail::readContext(localRole_); }

Value ProcessChannel::receivedApplicationContext() const { return channel_detail::readContext(peerRole_); }

// Keeps at most one observer: the old one goes first, and an empty handler just ends the
// observing. The handler gets the file as it is on delivery, so two quick updates may both show
// the second context.
void ProcessChannel::setApplicationContextHandler(ContextHandler handler) {
    if (state_->center && state_->contextToken) state_->center->removeObserver(state_->contextToken);
    state_->contextToken = {};
    if (!handler) return;
    state_->center = DarwinNotificationCenter::defaultCenter();
    std::weak_ptr<Object> weak = weak_from_this();
    state_->contextToken = state_->center->addObserver(
        channel_detail::contextNotification(peerRole_),
        [weak, handler = std::move(handler)](const std::string&) {
            if (auto self = std::static_pointer_cast<ProcessChannel>(weak.lock()))
                handler(self->receivedApplicationContext());
        },
        this);
}

}  // namespace ns
