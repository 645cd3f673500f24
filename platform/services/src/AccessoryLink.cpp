/*
 * Joins an accessory and the phone over an abstract Unix stream socket, driven by the main run
 * loop. The listener accepts connections and wraps each in a link through adopt; connect is the
 * other end, and queues a length-prefixed JSON identity ahead of its frames. Outgoing bytes wait
 * in out_ until the socket is writable. Incoming bytes pass through the identity step where one is
 * expected, then the frame reader and the assembler, to onFrame_. A broken connection or malformed
 * input ends in fail, which reports through onClosed_.
 */
#include "sdl/AccessoryLink.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "ns/Crypto.h"
#include "ns/Json.h"
#include "ns/Log.h"
#include "ns/RunLoop.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"

namespace sdl {
namespace {

constexpr std::size_t kMaxIdentity = 4096;

// Builds an abstract address: sun_path[0] stays zero and the name follows without a terminator, so
// the returned length marks where it ends. A 36-byte name gives offsetof(sun_path) + 37. Returns 0
// when the name does not fit.
socklen_t fillAddress(sockaddr_un& a, const std::string& name) {
    std::memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    if (name.size() + 1 > sizeof(a.sun_path)) return 0;
    std::memcpy(a.sun_path + 1, name.data(), name.size());
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// An abstract socket has no file permissions to keep other users out, so both ends compare the
// peer's uid with their own effective uid. A failed lookup counts as a mismatch.
bool sameUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof cred && cred.uid == ::geteuid();
}

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK); }

}  // namespace

// Both ends derive the name from the app group directory, so they meet only when they share it.
// Hashing keeps the name short whatever the length of the path.
std::string accessorySocketName() {
    const std::string dir = ns::appGroupDirectory(ns::Settings::shared()->string("appGroup", "group.ZelvanePro"));
    const std::string digest = ns::crypto::hexString(ns::crypto::sha1(ns::crypto::bytesOf(dir)));
    return "zelvane." + digest.substr(0, 20) + ".sdl.iap";
}

std::shared_ptr<AccessoryLink> AccessoryLink::connect(const ns::Value& identity, std::string* error) {
    sockaddr_un a{};
    const socklen_t len = fillAddress(a, accessorySocketName());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || len == 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&a), len) != 0) {
        if (error) *error = std::string("no phone takes the accessory: ") + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return nullptr;
    }
    if (!sameUser(fd)) {
        if (error) *error = "the phone runs as another user";
        ::close(fd);
        return nullptr;
    }
    auto link = adopt(fd, false);
    const std::string json = ns::json::write(identity);
    ns::Data id;
    const auto n = static_cast<std::uint32_t>(json.size());
    id.push_back(static_cast<std::uint8_t>(n >> 24));
    id.push_back(static_cast<std::uint8_t>(n >> 16));
    id.push_back(static_cast<std::uint8_t>(n >> 8));
    id.push_back(static_cast<std::uint8_t>(n));
    id.insert(id.end(), json.begin(), json.end());
    // Goes straight into the queue because the identity is not a frame; send would encode it as
    // one.
    link->out_.insert(link->out_.end(), id.begin(), id.end());
    // adopt registered the descriptor while out_ was empty, for reading only. Registering again
    // asks for write events too, which send relies on when it finds the queue not empty.
    link->watch();
    return link;
}

// Takes ownership of the descriptor. With expectIdentity the peer must identify itself before
// kIdentityDeadline, or the link fails.
std::shared_ptr<AccessoryLink> AccessoryLink::adopt(int fd, bool expectIdentity) {
    auto link = std::make_shared<AccessoryLink>();
    link->fd_ = fd;
    link->expectIdentity_ = expectIdentity;
    setNonBlocking(fd);
    link->watch();
    if (expectIdentity) {
        std::weak_ptr<AccessoryLink> weak = link;
        link->identityTimer_ = ns::Timer::scheduledTimerWithTimeInterval(kIdentityDeadline, false, [weak](ns::Timer&) {
            auto self = weak.lock();
            if (!self || !self->expectIdentity_) return;
            std::fprintf(stderr, "sdl: dropped an accessory that did not identify itself\n");
            self->fail();
        });
    }
    return link;
}

void AccessoryLink::stopIdentityTimer() {
    if (identityTimer_) identityTimer_->invalidate();
    identityTimer_.reset();
}

AccessoryLink::~AccessoryLink() {
    stopIdentityTimer();
    if (fd_ >= 0) {
        ns::RunLoop::main().removeFileDescriptor(fd_);
        ::close(fd_);
    }
}

void AccessoryLink::watch() {
    if (fd_ < 0) return;
    // The run loop holds only a weak reference, so its registration does not keep the link alive.
    std::weak_ptr<AccessoryLink> weak = weak_from_this();
    ns::RunLoop::main().addFileDescriptor(
        fd_, ns::RunLoop::kRead | (out_.empty() ? 0u : unsigned(ns::RunLoop::kWrite)),
        [weak](int, unsigned events) {
            if (auto self = weak.lock()) self->onEvent(events);
        });
}

void AccessoryLink::send(const Frame& frame) {
    if (fd_ < 0) return;
    const ns::Data bytes = encodeFrame(frame);
    // Write events are off only while the queue is empty, so only the first frame queued has to
    // turn them on.
    const bool idle = out_.empty();
    out_.insert(out_.end(), bytes.begin(), bytes.end());
    if (idle) ns::RunLoop::main().setFileDescriptorEvents(fd_, ns::RunLoop::kRead | ns::RunLoop::kWrite);
}

void AccessoryLink::sendMessage(ServiceType service, std::uint8_t sessionID, const ns::Data& message) {
    for (const Frame& f : framesForMessage(service, sessionID, nextMessageID_++, message)) send(f);
}

// A deliberate close: unlike fail, it does not call onClosed_.
void AccessoryLink::close() {
    stopIdentityTimer();
    if (fd_ < 0) return;
    if (!out_.empty()) {
        // Best effort: what the socket takes now.
        (void)::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        out_.clear();
    }
    // Unregistered before closing, since the system may give the same number to the next
    // descriptor opened.
    ns::RunLoop::main().removeFileDescriptor(fd_);
    ::close(fd_);
    fd_ = -1;
}

void AccessoryLink::onEvent(unsigned events) {
    // A handler may release the last outside reference to the link while it is still running.
    auto keep = shared_from_this();
    if (events & ns::RunLoop::kWrite) writeSome();
    if (fd_ >= 0 && (events & (ns::RunLoop::kRead | ns::RunLoop::kError))) readSome();
}

void AccessoryLink::writeSome() {
    while (fd_ >= 0 && !out_.empty()) {
        const ssize_t w = ::send(fd_, out_.data(), out_.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
        if (w <= 0) return fail();
        out_.erase(out_.begin(), out_.begin() + w);
    }
    // With nothing left to send, write events go off; a writable socket would otherwise keep
    // waking the loop.
    if (fd_ >= 0) ns::RunLoop::main().setFileDescriptorEvents(fd_, ns::RunLoop::kRead);
}

void AccessoryLink::readSome() {
    std::uint8_t buf[16384];
    // The rest waits for the next wake-up: the socket stays readable.
    for (std::size_t taken = 0; taken < kMaxReadPerWake; taken += sizeof buf) {
        const ssize_t r = ::recv(fd_, buf, sizeof buf, MSG_DONTWAIT);
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
        // Zero means the peer closed its end, which is handled like an error.
        if (r <= 0) return fail();
        if (expectIdentity_) {
            in_.insert(in_.end(), buf, buf + r);
        } else {
            reader_.append(buf, static_cast<std::size_t>(r));
        }
        if (expectIdentity_ && in_.size() >= 4) {
            const std::uint32_t n = static_cast<std::uint32_t>(in_[0]) << 24 | static_cast<std::uint32_t>(in_[1]) << 16 |
                                    static_cast<std::uint32_t>(in_[2]) << 8 | in_[3];
            // Checked before the body has arrived, so a huge announced length is not buffered.
            if (n > kMaxIdentity) return fail();
            // For prefix bytes 0, 0, 1, 44 n is 300, so parsing waits for 304 bytes. If 310 are
            // there, the last 6 already belong to frames and go to the reader.
            if (in_.size() >= 4 + n) {
                auto identity = ns::json::parse(std::string_view(reinterpret_cast<const char*>(in_.data() + 4), n));
                if (!identity || !identity->isDictionary()) return fail();
                expectIdentity_ = false;
                stopIdentityTimer();
                reader_.append(in_.data() + 4 + n, in_.size() - 4 - n);
                in_.clear();
                if (onIdentity_) onIdentity_(*identity);
                // The handler may have closed the link.
                if (fd_ < 0) return;
            }
        }
        if (expectIdentity_) continue;
        for (;;) {
            bool bad = false;
            auto frame = reader_.nextFrame(&bad);
            // bad separates malformed input from a frame that is merely incomplete, which waits
            // for more bytes.
            if (bad) return fail();
            if (!frame) break;
            auto whole = assembler_.add(std::move(*frame), &bad);
            if (bad) return fail();
            if (whole && onFrame_) onFrame_(*whole);
            if (fd_ < 0) return;
        }
    }
}

void AccessoryLink::fail() {
    stopIdentityTimer();
    if (fd_ < 0) return;
    ns::RunLoop::main().removeFileDescriptor(fd_);
    ::close(fd_);
    fd_ = -1;
    out_.clear();
    // Moved to a local first, so the closure outlives its run even if it releases the link.
    if (auto h = std::move(onClosed_)) h();
}

AccessoryListener::~AccessoryListener() { close(); }

bool AccessoryListener::listen(AcceptHandler handler, std::string* error) {
    // An earlier socket of this listener would still hold the name and make bind fail.
    close();
    sockaddr_un a{};
    const socklen_t len = fillAddress(a, accessorySocketName());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || len == 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), len) != 0 || ::listen(fd, 4) != 0) {
        if (error) *error = std::string("the accessory transport cannot listen: ") + std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return false;
    }
    fd_ = fd;
    handler_ = std::make_shared<AcceptHandler>(std::move(handler));
    // close drops handler_, after which the callback finds no handler and closes the connection it
    // accepted.
    std::weak_ptr<AcceptHandler> weak = handler_;
    ns::RunLoop::main().addFileDescriptor(fd_, ns::RunLoop::kRead, [weak](int lfd, unsigned) {
        for (;;) {
            const int c = ::accept4(lfd, nullptr, nullptr, SOCK_CLOEXEC);
            // The listening socket is non-blocking, so accept4 fails once no connection waits, and
            // that ends the loop.
            if (c < 0) return;
            if (!sameUser(c)) {
                ns::logWarning("sdl: refused an accessory of another user\n");
                ::close(c);
                continue;
            }
            auto h = weak.lock();
            if (!h) {
                ::close(c);
                return;
            }
            (*h)(AccessoryLink::adopt(c, true));
        }
    });
    return true;
}

void AccessoryListener::close() {
    if (fd_ < 0) return;
    ns::RunLoop::main().removeFileDescriptor(fd_);
    ::close(fd_);
    fd_ = -1;
    handler_.reset();
}

}  // namespace sdl
