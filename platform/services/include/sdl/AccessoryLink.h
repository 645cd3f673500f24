#pragma once
// The accessory transport: one stream between the phone and a head unit.
//
// The phone listens on a stream socket in Linux's abstract namespace named
// "zelvane.<first 20 hex digits of the SHA-1 of the app-group folder>.sdl.iap"
// (every home has its own); the head unit connects, as an accessory that
// plugs in. Only peers of the same user are taken. The accessory first sends
// its identification (a 4-byte big-endian length and a JSON object with
// "manufacturer", "name" and "model"), then the protocol's frames flow both
// ways (sdl/Protocol.h). Everything runs on the main run loop; writes queue
// and go out as the socket takes them. A peer that has not identified itself
// within kIdentityDeadline seconds is dropped (it would hold the only slot),
// and one wake-up reads at most kMaxReadPerWake bytes, so that a fast writer
// cannot keep the main loop to itself.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ns/Timer.h"
#include "ns/Value.h"
#include "sdl/Protocol.h"

namespace sdl {

std::string accessorySocketName();

class AccessoryLink : public std::enable_shared_from_this<AccessoryLink> {
public:
    static constexpr double kIdentityDeadline = 5;
    static constexpr std::size_t kMaxReadPerWake = 256 * 1024;

    using FrameHandler = std::function<void(const Frame& frame)>;
    using IdentityHandler = std::function<void(const ns::Value& identity)>;
    using ClosedHandler = std::function<void()>;

    // The head unit's side: connects to the phone; null when nobody listens.
    static std::shared_ptr<AccessoryLink> connect(const ns::Value& identity, std::string* error);
    // Takes a connected descriptor (the phone's side, from the listener).
    static std::shared_ptr<AccessoryLink> adopt(int fd, bool expectIdentity);

    ~AccessoryLink();
    AccessoryLink(const AccessoryLink&) = delete;
    AccessoryLink& operator=(const AccessoryLink&) = delete;

    void setFrameHandler(FrameHandler h) { onFrame_ = std::move(h); }
    void setIdentityHandler(IdentityHandler h) { onIdentity_ = std::move(h); }
    // Runs once, when the peer goes away or the stream breaks (not on close()).
    void setClosedHandler(ClosedHandler h) { onClosed_ = std::move(h); }

    void send(const Frame& frame);
    // One message of a session, cut into frames as needed.
    void sendMessage(ServiceType service, std::uint8_t sessionID, const ns::Data& message);
    bool isOpen() const { return fd_ >= 0; }
    // Writes what is queued (best effort) and closes without the closed handler.
    void close();

    AccessoryLink() = default;

private:
    void watch();
    void onEvent(unsigned events);
    void readSome();
    void writeSome();
    void fail();

    void stopIdentityTimer();

    int fd_ = -1;
    bool expectIdentity_ = false;
    std::shared_ptr<ns::Timer> identityTimer_;
    ns::Data in_;
    ns::Data out_;
    FrameReader reader_;
    MessageAssembler assembler_;
    std::uint32_t nextMessageID_ = 1;
    FrameHandler onFrame_;
    IdentityHandler onIdentity_;
    ClosedHandler onClosed_;
};

// The phone's listener: hands each accepted head unit to the handler.
class AccessoryListener {
public:
    using AcceptHandler = std::function<void(std::shared_ptr<AccessoryLink> link)>;
    AccessoryListener() = default;
    AccessoryListener(const AccessoryListener&) = delete;
    AccessoryListener& operator=(const AccessoryListener&) = delete;
    ~AccessoryListener();
    // False when another running program listens for this home.
    bool listen(AcceptHandler handler, std::string* error);
    void close();
    bool isListening() const { return fd_ >= 0; }

private:
    int fd_ = -1;
    std::shared_ptr<AcceptHandler> handler_;
};

}  // namespace sdl
