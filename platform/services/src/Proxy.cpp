/*
 * Runs one head-unit connection from listening to shutdown, and keeps the list of attached
 * accessories. A proxy listens, accepts a single link, asks for a session once the link has
 * identified itself, and counts as connected only after the session is acknowledged. From then on
 * sendRPC carries requests out, while incoming frames pass the shared filter before they are
 * decoded for the listener. Lock-screen state is derived here from two of the notifications.
 */
#include "sdl/Proxy.h"

#include <cstdio>

#include "ea/AccessoryManager.h"
#include "ns/Log.h"
#include "ns/Singleton.h"
#include "sdl/AccessoryLink.h"

ZEL_DEFINE_CLASS_NAMED(sdl::Proxy, "SDLProxy")
ZEL_DEFINE_CLASS_NAMED(ea::AccessoryManager, "EAAccessoryManager")

namespace ea {

std::shared_ptr<AccessoryManager> AccessoryManager::sharedAccessoryManager() {
    return ns::sharedInstance<AccessoryManager>([] { return AccessoryManager::create(); });
}

unsigned long AccessoryManager::accessoryDidConnect(Accessory accessory) {
    // The ID is assigned here, overwriting whatever the caller set, and accessoryDidDisconnect
    // later finds the entry by it.
    accessory.connectionID = next_++;
    accessories_.push_back(std::move(accessory));
    return accessories_.back().connectionID;
}

void AccessoryManager::accessoryDidDisconnect(unsigned long connectionID) {
    std::erase_if(accessories_, [&](const Accessory& a) { return a.connectionID == connectionID; });
}

}  // namespace ea

namespace sdl {
namespace {

// One slot serves every proxy in the process; the function-local static is built on first use,
// whatever the static initialisation order.
Proxy::MessageFilter& filterSlot() {
    static Proxy::MessageFilter f;
    return f;
}

}  // namespace

Proxy::Proxy() = default;

Proxy::~Proxy() {
    if (accessoryID_) ea::AccessoryManager::sharedAccessoryManager()->accessoryDidDisconnect(accessoryID_);
    if (link_) link_->close();
}

std::shared_ptr<Proxy> Proxy::buildProxyWithListener(std::weak_ptr<ProxyListener> listener) {
    auto proxy = Proxy::create();
    proxy->listener_ = std::move(listener);
    proxy->accessoryListener_ = std::make_unique<AccessoryListener>();
    // The proxy owns the accessory listener, so a strong capture would form a cycle and keep the
    // proxy alive for good.
    std::weak_ptr<Proxy> weak = proxy;
    std::string error;
    if (!proxy->accessoryListener_->listen(
            [weak](std::shared_ptr<AccessoryLink> link) {
                if (auto self = weak.lock()) self->accepted(std::move(link));
                else link->close();
            },
            &error))
        debugLog(error);
    return proxy;
}

void Proxy::setProtocolMessageFilter(MessageFilter filter) { filterSlot() = std::move(filter); }
bool Proxy::hasProtocolMessageFilter() { return static_cast<bool>(filterSlot()); }

void Proxy::debugLog(const std::string& text) { ns::logDebug("sdl: %s\n", text.c_str()); }

bool Proxy::isConnected() const { return link_ && link_->isOpen() && sessionStarted_; }
bool Proxy::isListening() const { return accessoryListener_ && accessoryListener_->isListening(); }

void Proxy::accepted(std::shared_ptr<AccessoryLink> link) {
    if (link_ || disposed_) {
        // One head unit per proxy.
        link->close();
        return;
    }
    link_ = std::move(link);
    sent_ = 0;
    received_ = 0;
    // The transport takes one accessory; the next proxy listens again.
    accessoryListener_->close();
    std::weak_ptr<Proxy> weak = std::static_pointer_cast<Proxy>(shared_from_this());
    link_->setIdentityHandler([weak](const ns::Value& identity) {
        auto self = weak.lock();
        if (!self) return;
        ea::Accessory a;
        a.manufacturer = identity["manufacturer"].stringValue();
        a.name = identity["name"].stringValue();
        a.modelNumber = identity["model"].stringValue();
        self->accessoryID_ = ea::AccessoryManager::sharedAccessoryManager()->accessoryDidConnect(std::move(a));
        // Session ID 0 goes out because none has been assigned yet; the acknowledgement brings the
        // real one.
        self->link_->send(controlFrame(kStartSession, 0));
    });
    link_->setFrameHandler([weak](const Frame& frame) {
        if (auto self = weak.lock()) self->onFrame(frame);
    });
    link_->setClosedHandler([weak] {
        if (auto self = weak.lock()) self->linkClosed();
    });
}

void Proxy::onFrame(const Frame& frame) {
    // A listener callback may drop the last outside reference, so this one keeps the proxy alive
    // until the frame is done.
    auto keep = shared_from_this();
    // Counted before the filter runs, so data frames that the filter swallows still show in the
    // count.
    if (frame.header.frameType != FrameType::Control) ++received_;
    if (filterSlot() && !filterSlot()(*this, frame.header)) return;
    handleProtocolMessage(frame);
}

void Proxy::handleProtocolMessage(const Frame& frame) {
    if (frame.header.frameType == FrameType::Control) {
        // A repeated acknowledgement is ignored, so onProxyOpened fires once per session and the
        // session ID stays fixed.
        if (frame.header.frameInfo == kStartSessionACK && !sessionStarted_) {
            sessionStarted_ = true;
            protocolSessionID_ = frame.header.sessionID;
            if (auto l = listener_.lock()) l->onProxyOpened();
        } else if (frame.header.frameInfo == kEndSession) {
            if (link_) link_->close();
            // If closing the link already got here through the closed handler, this second run
            // finds link_ empty and the listener is not told twice.
            linkClosed();
        }
        return;
    }
    if (!sessionStarted_ || frame.header.serviceType != ServiceType::RPC) return;
    auto message = decodeRPC(frame.payload);
    if (!message) {
        debugLog("dropped a message that is no known RPC");
        return;
    }
    auto listener = listener_.lock();
    if (message->type == RPCType::Response) {
        if (listener) listener->onResponse(*message);
    } else if (message->type == RPCType::Notification) {
        if (listener) listener->onNotification(*message);
        if (message->name == "OnHMIStatus" || message->name == "OnDriverDistraction") updateLockScreen(*message);
    }
}

// Example: FULL while not distracted gives OPTIONAL; DD_ON then gives REQUIRED; a move to
// BACKGROUND keeps REQUIRED because userSelected_ is still set; NONE clears it and gives OFF, and
// BACKGROUND straight after that stays OFF.
void Proxy::updateLockScreen(const RPCMessage& n) {
    if (n.name == "OnHMIStatus") {
        hmiLevel_ = n["hmiLevel"].stringValue();
        if (hmiLevel_ == "FULL") userSelected_ = true;
        if (hmiLevel_ == "NONE") userSelected_ = false;
    } else {
        driverDistracted_ = n["state"].stringValue() == "DD_ON";
    }
    std::string status = "OFF";
    if (hmiLevel_ == "FULL" || hmiLevel_ == "LIMITED")
        status = driverDistracted_ ? "REQUIRED" : "OPTIONAL";
    else if (hmiLevel_ == "BACKGROUND" && userSelected_)
        status = driverDistracted_ ? "REQUIRED" : "OPTIONAL";
    // Only a changed status is reported, so going from FULL to LIMITED with the same distraction
    // state is silent.
    if (status == lockStatus_) return;
    lockStatus_ = status;
    if (auto l = listener_.lock())
        l->onOnLockScreenNotification(ns::Value::dictionary({{"lockScreenStatus", status},
                                                             {"hmiLevel", hmiLevel_},
                                                             {"userSelected", userSelected_},
                                                             {"driverDistractionStatus", driverDistracted_}}));
}

void Proxy::sendRPC(const RPCMessage& request) {
    if (!isConnected()) {
        debugLog("no head unit is connected; dropped " + request.name);
        return;
    }
    auto payload = encodeRPC(request);
    if (!payload) {
        debugLog("not a known request: " + request.name);
        return;
    }
    // Counted only once the request has been encoded; dropped and unknown requests leave the count
    // alone.
    ++sent_;
    link_->sendMessage(ServiceType::RPC, protocolSessionID_, *payload);
}

void Proxy::dispose() {
    // Set first, so that a closed handler triggered by the close below returns early and the
    // listener hears no onProxyClosed for a shutdown its owner asked for.
    disposed_ = true;
    if (accessoryListener_) accessoryListener_->close();
    if (link_) {
        if (sessionStarted_) link_->send(controlFrame(kEndSession, protocolSessionID_));
        link_->close();
    }
    link_.reset();
    sessionStarted_ = false;
    if (accessoryID_) ea::AccessoryManager::sharedAccessoryManager()->accessoryDidDisconnect(accessoryID_);
    accessoryID_ = 0;
}

void Proxy::linkClosed() {
    if (disposed_) return;
    // Remembered before the reset, because the listener should hear of the end of a link only if
    // there was one.
    const bool wasOpen = link_ != nullptr;
    link_.reset();
    sessionStarted_ = false;
    if (accessoryID_) ea::AccessoryManager::sharedAccessoryManager()->accessoryDidDisconnect(accessoryID_);
    accessoryID_ = 0;
    if (!wasOpen) return;
    if (auto l = listener_.lock()) l->onProxyClosed();
}

}  // namespace sdl
