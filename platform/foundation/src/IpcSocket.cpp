/*
 * Carries single requests and replies between programs of the same user over Unix stream sockets,
 * each message being a binary property list behind a four-byte length. On the asking side, call()
 * connects and an IpcCall sends the request, collects the reply and reports once through done. On
 * the listening side, FrameServer keeps one Connection per peer, hands the finished request to the
 * handler and sends back what the handler answers. The socket work runs on the main run loop, and
 * replies made elsewhere are posted to it.
 */
#include "IpcSocket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "ns/Crypto.h"
#include "ns/Log.h"
#include "ns/PropertyList.h"
#include "ns/RunLoop.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ns/Timer.h"

namespace ns::ipc_detail {

std::string groupDirectory() { return appGroupDirectory(Settings::shared()->string("appGroup", "group.ZelvanePro")); }

// Programs that share a group directory compute the same name and so find each other. The digest
// replaces the path because a path may be too long for a socket address: the name takes 8 + 20 + 1
// = 29 characters plus the kind, whatever the length of the path.
std::string abstractName(std::string_view kind) {
    const std::string dir = groupDirectory();
    const std::string digest = crypto::hexString(crypto::sha1(crypto::bytesOf(dir)));
    return "zelvane." + digest.substr(0, 20) + "." + std::string(kind);
}

// Expects room for a sockaddr_un and returns the address length for bind() or connect(), or 0 when
// the name does not fit.
unsigned fillAddress(void* out, std::string_view name) {
    auto* a = static_cast<sockaddr_un*>(out);
    std::memset(a, 0, sizeof(*a));
    a->sun_family = AF_UNIX;
    if (name.size() + 1 > sizeof(a->sun_path)) return 0;
    // sun_path[0] == '\0': the abstract namespace.
    std::memcpy(a->sun_path + 1, name.data(), name.size());
    // Abstract names have no end mark; the length sets where they stop. Passing the full structure
    // size would make the trailing zeros part of the name. A name of 36 characters gives 2 + 1 +
    // 36 = 39.
    return static_cast<unsigned>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

std::optional<Data> encodeFrame(const Value& value, Error* error) {
    auto body = writePropertyList(value, PropertyListFormat::Binary, error);
    if (!body) return std::nullopt;
    // FrameBuffer::take() refuses frames above the same limit, so an oversized message fails here,
    // with a clear error, instead of at the peer.
    if (body->size() > kMaxFrame) {
        if (error) *error = Error(kPOSIXErrorDomain, EMSGSIZE, "message too large");
        return std::nullopt;
    }
    const auto n = static_cast<std::uint32_t>(body->size());
    // The length goes out with its highest byte first: 300 becomes 00 00 01 2C.
    Data frame{static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
               static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)};
    frame.insert(frame.end(), body->begin(), body->end());
    return frame;
}

// The kernel supplies these credentials, so the peer cannot choose them. Both sides ask before
// they exchange any message, since abstract names have no file permissions to keep other users
// out.
bool peerIsSameUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof cred && cred.uid == ::geteuid();
}

void logRefusedPeer(int fd, const char* what) {
    ucred cred{};
    socklen_t len = sizeof cred;
    // If the lookup fails, the uid is set to the highest value, because the zeroed field would
    // read as root in the log.
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0) cred.uid = static_cast<uid_t>(-1);
    ns::logWarning("ipc: refused %s of uid %ld (pid %ld)\n", what, static_cast<long>(cred.uid),
                 static_cast<long>(cred.pid));
}

// An error entry wins over a reply. Without one the optional is filled even if "reply" is missing,
// so an empty result always means that the peer sent an error.
std::optional<Value> replyOfFrame(const Value& frame, Error* error) {
    if (const Value& e = frame["error"]; e.isDictionary()) {
        if (error) *error = Error(e["domain"].stringValue(), e["code"].integerValue(), e["description"].stringValue());
        return std::nullopt;
    }
    return frame["reply"];
}

// An empty result has two meanings: with bad false, more bytes are needed; with bad true, the
// stream is unusable and the connection should end. With a length of 5 and 7 bytes in the buffer,
// 4 + 5 = 9 is not reached and the caller reads on.
std::optional<Value> FrameBuffer::take(bool* bad) {
    *bad = false;
    if (buffer_.size() < 4) return std::nullopt;
    const std::size_t n = (std::size_t(buffer_[0]) << 24) | (std::size_t(buffer_[1]) << 16) |
                          (std::size_t(buffer_[2]) << 8) | std::size_t(buffer_[3]);
    // Checked as soon as the length is known, before the body arrives. Otherwise a wrong length
    // could make the buffer grow towards 4 GiB.
    if (n > kMaxFrame) {
        *bad = true;
        return std::nullopt;
    }
    if (buffer_.size() < 4 + n) return std::nullopt;
    auto value = readPropertyList(Data(buffer_.begin() + 4, buffer_.begin() + 4 + static_cast<std::ptrdiff_t>(n)));
    // Only this frame is removed; bytes that follow it stay for the next take().
    buffer_.erase(buffer_.begin(), buffer_.begin() + 4 + static_cast<std::ptrdiff_t>(n));
    if (!value) *bad = true;
    return value;
}

Value replyFrame(Value reply) { return Value::dictionary({{"reply", std::move(reply)}}); }

// Only domain, code and description cross the socket. Other user info is lost, and replyOfFrame()
// builds the error again from these three.
Value errorFrame(const Error& error) {
    return Value::dictionary({{"error", Value::dictionary({{"domain", error.domain()},
                                                           {"code", error.code()},
                                                           {"description", error.localizedDescription()}})}});
}

// ---- one request ----

struct IpcCall : std::enable_shared_from_this<IpcCall> {
    int fd = -1;
    Data out;
    std::size_t written = 0;
    FrameBuffer in;
    CallCodes codes;
    // Called at most once; finish() empties it first.
    std::function<void(std::optional<Value>, const Error&)> done;

    ~IpcCall() {
        if (fd >= 0) ::close(fd);
    }

    Error error(long code, const char* text) const { return Error(codes.domain, code, text); }

    // Ends the call from whatever state it is in. A second call finds no descriptor and no
    // callback and does nothing.
    void finish(std::optional<Value> reply, const Error& err) {
        if (fd >= 0) {
            // The loop must forget the descriptor before it is closed, because the system may give
            // the same number to the next file opened.
            RunLoop::main().removeFileDescriptor(fd);
            ::close(fd);
            fd = -1;
        }
        // Moved to a local first, so that done is already cleared if the callback leads back here.
        auto d = std::move(done);
        done = nullptr;
        if (d) d(std::move(reply), err);
    }

    // False when finished.
    bool flush() {
        while (written < out.size()) {
            // MSG_NOSIGNAL turns a write to a closed peer into an error; without it SIGPIPE could
            // end the whole program.
            const ssize_t n = ::send(fd, out.data() + written, out.size() - written, MSG_NOSIGNAL);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            // The socket buffer is full. Returning true leaves the rest for the next write event,
            // and written marks where to go on.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
            finish(std::nullopt, error(codes.replyFailed, "the peer closed the connection"));
            return false;
        }
        return true;
    }

    void onEvent(unsigned events) {
        // The callback in the run loop owns this object, and finish() removes that callback.
        // Without this reference the object could be destroyed in the middle of the function.
        auto keep = shared_from_this();
        if (written < out.size()) {
            if (!flush()) return;
            // A socket with free buffer space stays writable, so asking for write events with
            // nothing left to send would wake the loop for no purpose.
            if (written == out.size()) RunLoop::main().setFileDescriptorEvents(fd, RunLoop::kRead);
            if (!(events & (RunLoop::kRead | RunLoop::kError))) return;
        }
        std::uint8_t buffer[16384];
        while (fd >= 0) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            if (n <= 0) {
                finish(std::nullopt, error(codes.replyFailed, "the peer went away before it replied"));
                return;
            }
            in.append(buffer, static_cast<std::size_t>(n));
            bool bad = false;
            auto frame = in.take(&bad);
            if (bad) {
                finish(std::nullopt, error(codes.replyFailed, "the reply could not be read"));
                return;
            }
            // Part of a frame is no error: keep reading until it is whole or the socket has no
            // more for now.
            if (!frame) continue;
            Error err;
            auto reply = replyOfFrame(*frame, &err);
            finish(std::move(reply), err);
            return;
        }
    }
};

void call(const std::string& name, const Value& request, const CallCodes& codes,
          std::function<void(std::optional<Value>, const Error&)> done) {
    auto c = std::make_shared<IpcCall>();
    c->codes = codes;
    c->done = std::move(done);
    // Early failures are posted, so the caller gets done after call() has returned, just as with a
    // real reply. The captured pointer keeps the call alive until then.
    auto failLater = [c](Error e) { RunLoop::main().post([c, e] { c->finish(std::nullopt, e); }); };
    Error encodeError;
    auto frame = encodeFrame(request, &encodeError);
    if (!frame) return failLater(c->error(codes.unsupported, "the message is not a property list"));
    c->out = std::move(*frame);

    sockaddr_un addr;
    const unsigned len = fillAddress(&addr, name);
    c->fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    // A length of 0 means that the name did not fit. A socket that was made all the same is closed
    // by finish().
    if (c->fd < 0 || len == 0) return failLater(c->error(codes.notReachable, "no socket"));
    int rc;
    do {
        rc = ::connect(c->fd, reinterpret_cast<const sockaddr*>(&addr), len);
    } while (rc != 0 && errno == EINTR);
    // Refused: nobody listens. EAGAIN: the listener's backlog is full.
    if (rc != 0) return failLater(c->error(codes.notReachable, "the peer is not running"));
    // A listener of another user may have taken the name first.
    if (!peerIsSameUser(c->fd)) {
        logRefusedPeer(c->fd, "a listener");
        return failLater(c->error(codes.notReachable, "the listener runs as another user"));
    }

    // Even the writing waits for the loop, so done never runs inside call().
    RunLoop::main().addFileDescriptor(
        c->fd, RunLoop::kRead | RunLoop::kWrite, [c](int, unsigned events) { c->onEvent(events); },
        RunLoop::kCommonModes);
}

// ---- listener ----

struct FrameServer::Connection : std::enable_shared_from_this<FrameServer::Connection> {
    int fd = -1;
    // Rises with each accepted connection, so the smallest number is the oldest one. The
    // descriptor cannot serve for this, as its numbers are reused.
    std::uint64_t order = 0;
    FrameBuffer in;
    Data out;
    std::size_t written = 0;
    // With answered, this gives the stage: both false while the request comes in, handling once
    // the handler has it, answered once the reply is on its way.
    bool handling = false;
    bool answered = false;
    FrameServer* server = nullptr;
    // Expires when the server closes. It is tested before the plain server pointer is used to
    // reach the connection list.
    std::weak_ptr<bool> alive;
    std::shared_ptr<Timer> deadline;

    ~Connection() {
        disarm();
        if (fd >= 0) ::close(fd);
    }

    // Only connections in this stage may be pushed out by makeRoom(); a request already with the
    // handler is never dropped for a newcomer.
    bool sendingRequest() const { return !handling && !answered; }

    // The peer has kRequestSeconds for what it must do now (send the request
    // or take the reply).
    void arm() {
        // Stopping the old timer first gives each stage its full time. The new one holds a weak
        // pointer, so a waiting timer does not keep a finished connection alive.
        disarm();
        std::weak_ptr<Connection> weak = weak_from_this();
        deadline = Timer::timerWithTimeInterval(FrameServer::kRequestSeconds, false, [weak](Timer&) {
            if (auto c = weak.lock()) c->drop();
        });
        RunLoop::main().addTimer(deadline, RunLoop::kCommonModes);
    }

    void disarm() {
        if (deadline) deadline->invalidate();
        deadline.reset();
    }

    void drop() {
        // The server's list may hold the last reference, and the erase below would then destroy
        // this object while it is still running.
        auto keep = shared_from_this();
        disarm();
        if (fd >= 0) {
            RunLoop::main().removeFileDescriptor(fd);
            ::close(fd);
        }
        // The list is keyed by descriptor, so the old number is kept for the erase after fd is set
        // to -1.
        const int old = fd;
        fd = -1;
        if (!alive.expired() && server) server->connections_.erase(old);
    }

    void sendReply(const Value& frame) {
        // A reply may arrive after the peer has left or the server has closed; it is then dropped.
        if (answered || fd < 0) return;
        answered = true;
        Error err;
        auto data = encodeFrame(frame, &err);
        // A reply that is too large or cannot be encoded is replaced by the server's unsupported
        // error, so the requester still learns that it failed.
        if (!data) data = encodeFrame(errorFrame(server ? server->unsupported_ : Error()), &err);
        if (!data) return drop();
        out = std::move(*data);
        written = 0;
        // The deadline was off while the handler worked. It starts again here, so a peer that does
        // not read its reply cannot hold the connection for ever.
        arm();
        flush();
    }

    // Ends in drop() both when all is sent and when the peer is gone. Only a full socket buffer
    // keeps the connection open, to go on at the next write event.
    void flush() {
        while (written < out.size()) {
            const ssize_t n = ::send(fd, out.data() + written, out.size() - written, MSG_NOSIGNAL);
            if (n > 0) {
                written += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                RunLoop::main().setFileDescriptorEvents(fd, RunLoop::kWrite);
                return;
            }
            break;  // the requester is gone
        }
        drop();
    }

    void onEvent(unsigned events) {
        auto keep = shared_from_this();
        if (answered) {
            if (events & RunLoop::kWrite) flush();
            return;
        }
        std::uint8_t buffer[16384];
        while (fd >= 0) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
            // The peer closed or failed before its request was complete, so there is nobody to
            // answer.
            if (n <= 0) return drop();
            in.append(buffer, static_cast<std::size_t>(n));
            bool bad = false;
            auto request = in.take(&bad);
            if (bad) return drop();
            if (!request) continue;
            // One request per connection: stop reading until the reply is out.
            // The handler may take its time (a server call): no deadline.
            RunLoop::main().setFileDescriptorEvents(fd, 0);
            disarm();
            handling = true;
            handle(std::move(*request));
            return;
        }
    }

    void handle(Value request);
};

// What a handler holds: answers once; answers with an error when dropped.
struct IpcReplyState {
    // Atomic because the handler may answer from another thread; the exchange lets only the first
    // answer through.
    std::atomic<bool> used{false};
    std::weak_ptr<FrameServer::Connection> connection;
    Error noReply;

    ~IpcReplyState() {
        if (used.load()) return;
        // Copied out because this object is gone by the time the posted task runs. Posting also
        // moves the work to the main loop, whichever thread dropped the last reference.
        auto weak = connection;
        Value frame = errorFrame(noReply);
        RunLoop::main().post([weak, frame] {
            if (auto c = weak.lock()) c->sendReply(frame);
        });
    }
};

void FrameServer::Connection::handle(Value request) {
    // Every copy of the reply function shares this state. When the last copy goes away unused, its
    // destructor sends the noReply error, so a handler that forgets to answer does not leave the
    // requester waiting.
    auto state = std::make_shared<IpcReplyState>();
    state->connection = weak_from_this();
    state->noReply = server ? server->noReply_ : Error();
    Reply reply = [state](Value v) {
        if (state->used.exchange(true)) return;
        auto weak = state->connection;
        Value frame = replyFrame(std::move(v));
        RunLoop::main().post([weak, frame] {
            if (auto c = weak.lock()) c->sendReply(frame);
        });
    };
    // This copy of the shared pointer keeps the handler alive while it runs, even if it closes the
    // server. With no handler set, the reply is dropped on return and the requester gets the
    // noReply error.
    auto handler = server ? server->handler_ : nullptr;
    if (handler && *handler) (*handler)(std::move(request), std::move(reply));
}

FrameServer::~FrameServer() { close(); }

bool FrameServer::listen(const std::string& name, Handler handler, Error* error) {
    // Listening again first ends the former listener and its connections.
    close();
    sockaddr_un addr;
    const unsigned len = fillAddress(&addr, name);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0 || len == 0) {
        if (fd >= 0) ::close(fd);
        if (error) *error = Error(kPOSIXErrorDomain, fd < 0 ? errno : ENAMETOOLONG, "cannot make a socket");
        return false;
    }
    // The kernel frees an abstract name with its last socket, so there is no stale file to delete,
    // and EADDRINUSE means that the name is really held.
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&addr), len) != 0 || ::listen(fd, 64) != 0) {
        const int e = errno;
        ::close(fd);
        if (error)
            *error = Error(kPOSIXErrorDomain, e, e == EADDRINUSE ? "another running program listens" : "cannot listen");
        return false;
    }
    fd_ = fd;
    handler_ = std::make_shared<Handler>(std::move(handler));
    alive_ = std::make_shared<bool>(true);
    // The callback holds a plain this pointer. The weak token tells it whether the server is still
    // open before it touches it.
    std::weak_ptr<bool> alive = alive_;
    RunLoop::main().addFileDescriptor(
        fd_, RunLoop::kRead,
        [this, alive](int, unsigned) {
            if (!alive.expired()) accept();
        },
        RunLoop::kCommonModes);
    return true;
}

void FrameServer::accept() {
    // At the bound, one connection a turn: those in get their turn to send
    // before the next one pushes out the oldest.
    for (bool first = true; first || connections_.size() < kMaxConnections; first = false) {
        const int c = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (c < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (!peerIsSameUser(c)) {
            logRefusedPeer(c, "a connection");
            ::close(c);
            continue;
        }
        // Fails when the list is full and every connection is already being handled or answered;
        // the newcomer is then turned away.
        if (!makeRoom()) {
            ::close(c);
            continue;
        }
        auto conn = std::make_shared<Connection>();
        conn->fd = c;
        conn->order = ++accepted_;
        conn->server = this;
        conn->alive = alive_;
        // The list owns the connection and the loop callback has only a weak pointer, so erasing
        // the entry is enough to let it go.
        connections_[c] = conn;
        std::weak_ptr<Connection> weak = conn;
        RunLoop::main().addFileDescriptor(
            c, RunLoop::kRead,
            [weak](int, unsigned events) {
                if (auto k = weak.lock()) k->onEvent(events);
            },
            RunLoop::kCommonModes);
        // Armed before the first read, because that read may already hand over the request and
        // stop the timer. The other order would put a deadline on a working handler.
        conn->arm();
        // A request sent with the connection is taken at once.
        conn->onEvent(RunLoop::kRead);
    }
}

// With order 3 in its handler and 5 and 8 still sending, 5 is dropped.
bool FrameServer::makeRoom() {
    if (connections_.size() < kMaxConnections) return true;
    std::shared_ptr<Connection> oldest;
    for (const auto& [fd, c] : connections_)
        if (c->sendingRequest() && (!oldest || c->order < oldest->order)) oldest = c;
    if (!oldest) return false;
    // Dropped after the loop, since drop() erases from the list being walked.
    oldest->drop();
    return true;
}

void FrameServer::close() {
    // Reset first, so that callbacks and drop() see the server as closed from here on.
    alive_.reset();
    if (fd_ >= 0) {
        RunLoop::main().removeFileDescriptor(fd_);
        ::close(fd_);
        fd_ = -1;
    }
    // Moved to a local, so the list is already empty while the connections are taken down.
    auto connections = std::move(connections_);
    connections_.clear();
    for (auto& [fd, c] : connections) {
        c->disarm();
        RunLoop::main().removeFileDescriptor(fd);
        ::close(fd);
        // Someone may still hold the connection. With fd at -1 a late sendReply() returns at once,
        // and the cleared pointer stops it from reaching this server.
        c->fd = -1;
        c->server = nullptr;
    }
    handler_.reset();
}

}  // namespace ns::ipc_detail
