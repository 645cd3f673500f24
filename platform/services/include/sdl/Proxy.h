#pragma once
// The head-unit client library's proxy: one connection to a head unit over
// the accessory transport (sdl/AccessoryLink.h) with one listener, whose
// events all arrive on the main run loop.
//
// Built, the proxy waits for a head unit. When one plugs in it starts the RPC
// session and reports the proxy opened; the listener then registers its app.
// Responses and notifications go to the listener by name. The proxy reports
// the lock-screen status the phone should show, worked out from the HMI
// level and driver distraction, each time it changes. When the head unit
// goes away the proxy reports itself closed and takes no other head unit;
// its owner builds a new one.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"
#include "sdl/Protocol.h"

namespace sdl {

class AccessoryLink;
class AccessoryListener;

class ProxyListener {
public:
    virtual ~ProxyListener() = default;
    virtual void onProxyOpened() {}
    virtual void onProxyClosed() {}
    virtual void onResponse(const RPCMessage& /*response*/) {}
    virtual void onNotification(const RPCMessage& /*notification*/) {}
    // {"lockScreenStatus": "REQUIRED"|"OPTIONAL"|"OFF", "hmiLevel",
    //  "userSelected", "driverDistractionStatus"}
    virtual void onOnLockScreenNotification(const ns::Value& /*status*/) {}
};

class Proxy : public ns::Object {
    ZEL_OBJECT(Proxy, ns::Object)
public:
    // A proxy on the accessory transport; it listens at once.
    static std::shared_ptr<Proxy> buildProxyWithListener(std::weak_ptr<ProxyListener> listener);

    // Sends a request. Without a head unit the request is dropped with a log
    // line: nothing queues for a car that may never come.
    void sendRPC(const RPCMessage& request);
    // Ends the session and the transport; the listener hears nothing more.
    void dispose();
    bool isDisposed() const { return disposed_; }
    // A head unit is connected and the session runs.
    bool isConnected() const;
    bool isListening() const;

    // A value its owners keep with the proxy (the message filter's session).
    std::uint8_t sessionID() const { return ownerSessionID_; }
    void setSessionID(std::uint8_t id) { ownerSessionID_ = id; }

    // Put in front of the proxy's handling of every incoming protocol
    // message; false drops the message. One for the process.
    using MessageFilter = std::function<bool(Proxy& proxy, const FrameHeader& header)>;
    static void setProtocolMessageFilter(MessageFilter filter);
    static bool hasProtocolMessageFilter();

    // The library's debug log (standard error).
    static void debugLog(const std::string& text);

    // The requests sent since the proxy was built (tests).
    std::size_t sentCount() const { return sent_; }
    // The messages received from the head unit (also those a filter drops).
    std::size_t receivedCount() const { return received_; }

    Proxy();
    ~Proxy() override;

private:
    void accepted(std::shared_ptr<AccessoryLink> link);
    void onFrame(const Frame& frame);
    void handleProtocolMessage(const Frame& frame);
    void linkClosed();
    void updateLockScreen(const RPCMessage& notification);

    std::weak_ptr<ProxyListener> listener_;
    std::unique_ptr<AccessoryListener> accessoryListener_;
    std::shared_ptr<AccessoryLink> link_;
    unsigned long accessoryID_ = 0;
    bool sessionStarted_ = false;
    bool disposed_ = false;
    std::uint8_t protocolSessionID_ = 0;
    std::uint8_t ownerSessionID_ = 0;
    std::size_t sent_ = 0;
    std::size_t received_ = 0;
    // Lock-screen inputs.
    std::string hmiLevel_ = "NONE";
    bool userSelected_ = false;
    bool driverDistracted_ = false;
    std::string lockStatus_;
};

}  // namespace sdl
