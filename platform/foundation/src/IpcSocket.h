#pragma once
// Sockets between the programs of the app group. Private to the library.
//
// Names live in Linux's abstract namespace (no file, gone with the
// process), made from a digest of the app-group folder, so every home has
// its own: "zelvane.<sha1 of the folder, 20 hex digits>.<kind>".
//
// Request/reply exchanges run over stream sockets, one connection per
// request: the request is one frame, the reply one frame. A frame is a
// 4-byte big-endian length and a binary property list. Everything runs on the
// main run loop.
//
// Every socket accepts only peers of the same user; a frame that cannot be
// read costs only its own connection or datagram.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ns/Data.h"
#include "ns/Error.h"
#include "ns/Value.h"

namespace ns::ipc_detail {

inline constexpr std::size_t kMaxFrame = 64u * 1024 * 1024;

// The app group's folder (setting "appGroup").
std::string groupDirectory();
// The abstract socket name for kind (without the leading NUL).
std::string abstractName(std::string_view kind);
// Fills a sockaddr_un for the name; returns its length (0 when too long).
unsigned fillAddress(void* sockaddrUn, std::string_view name);

std::optional<Data> encodeFrame(const Value& value, Error* error);

// Whether the process at the other end of a connected socket runs as our
// user. Abstract sockets have no file permissions, so this is their check.
bool peerIsSameUser(int fd);
// Logs the user and process of a refused peer.
void logRefusedPeer(int fd, const char* what);

// The reply or error carried by a reply frame.
std::optional<Value> replyOfFrame(const Value& frame, Error* error);

// Collects bytes until a whole frame is there.
class FrameBuffer {
public:
    void append(const std::uint8_t* bytes, std::size_t size) { buffer_.insert(buffer_.end(), bytes, bytes + size); }
    // The frame's value once complete; *bad when the stream is not frames.
    std::optional<Value> take(bool* bad);

private:
    Data buffer_;
};

// Sends one request to the listener of name and waits for its reply. done
// runs once on the main run loop (never inside start): the reply, or an
// error with the code the caller chose for "nobody listens" (connect
// refused) and for "no reply" (the peer closed or died first).
struct CallCodes {
    std::string domain;
    long notReachable = 0;
    long replyFailed = 0;
    long unsupported = 0;
};
void call(const std::string& name, const Value& request, const CallCodes& codes,
          std::function<void(std::optional<Value> reply, const Error& error)> done);

// A listener: every connection brings one request frame and takes one reply
// frame. The reply may be given on any thread, once; a reply function that
// is dropped unused answers with an error frame.
//
// A peer gets kRequestSeconds (on the clock) to send its request and as long
// to take the reply; then its connection is closed. At most kMaxConnections
// are open: a new peer beyond them pushes out the oldest one still sending
// its request (a URL still gets through idle peers), or is closed itself
// when every one is being answered.
class FrameServer {
public:
    using Reply = std::function<void(Value reply)>;
    using Handler = std::function<void(Value request, Reply reply)>;

    FrameServer() = default;
    FrameServer(const FrameServer&) = delete;
    FrameServer& operator=(const FrameServer&) = delete;
    ~FrameServer();

    // False (EADDRINUSE: another running process listens) or on failure.
    bool listen(const std::string& name, Handler handler, Error* error);
    void close();
    bool isListening() const { return fd_ >= 0; }
    std::size_t connectionCount() const { return connections_.size(); }

    static constexpr std::size_t kMaxConnections = 64;
    static constexpr double kRequestSeconds = 10;
    // What the requester gets when a handler drops its reply unused, and
    // when the reply is not a property list.
    void setErrors(Error noReply, Error unsupported) {
        noReply_ = std::move(noReply);
        unsupported_ = std::move(unsupported);
    }

    struct Connection;

private:
    void accept();
    // Makes room for one more connection; false when none can go.
    bool makeRoom();

    int fd_ = -1;
    std::uint64_t accepted_ = 0;
    std::shared_ptr<Handler> handler_;
    std::map<int, std::shared_ptr<Connection>> connections_;
    std::shared_ptr<bool> alive_;
    Error noReply_;
    Error unsupported_;
};

// A reply frame: {"reply": value} or {"error": {"domain", "code", "description"}}.
Value replyFrame(Value reply);
Value errorFrame(const Error& error);

}  // namespace ns::ipc_detail
