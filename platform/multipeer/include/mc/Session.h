#pragma once
// Nearby sessions (MultipeerConnectivity's peer, session, advertiser
// assistant and browser). "Nearby" is this machine: an advertiser listens on
// a stream socket in Linux's abstract namespace named
// "zelvane.<digest of the app-group folder>.mc.<service type>.<uuid>", as the
// app-group channel names its sockets, and a browser finds the advertisers
// of a service type in /proc/net/unix.
//
// Peers must belong to the same user (the socket's peer credentials); any
// other connection is closed at once. Every session is enciphered whatever
// preference it is made with: each connection agrees a key (X25519 and
// HKDF-SHA256) and every frame after the greeting is AES-256-GCM with a
// counter nonce per direction; a frame that does not open ends the
// connection. Main thread; the sockets are run-loop sources.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ns/Data.h"
#include "ns/Error.h"
#include "ns/Object.h"

namespace mc {

class PeerID : public ns::Object {
    ZEL_OBJECT(PeerID, ns::Object)
public:
    static std::shared_ptr<PeerID> createWithDisplayName(std::string displayName);
    const std::string& displayName() const { return displayName_; }

private:
    std::string displayName_;
};
using PeerIDPtr = std::shared_ptr<PeerID>;

enum class EncryptionPreference { Optional, Required, None };
enum class SessionState { NotConnected, Connecting, Connected };

class Session;

class SessionDelegate {
public:
    virtual ~SessionDelegate() = default;
    virtual void sessionPeerDidChangeState(Session& session, const PeerIDPtr& peer, SessionState state) {
        (void)session, (void)peer, (void)state;
    }
    virtual void sessionDidReceiveData(Session& session, const ns::Data& data, const PeerIDPtr& peer) {
        (void)session, (void)data, (void)peer;
    }
};

class Session : public ns::Object {
    ZEL_OBJECT(Session, ns::Object)
public:
    // The preference is kept for callers that ask; the session enciphers
    // all the same.
    static std::shared_ptr<Session> createWithPeer(PeerIDPtr myPeerID, EncryptionPreference preference);
    ~Session() override;

    const PeerIDPtr& myPeerID() const { return myPeerID_; }
    EncryptionPreference encryptionPreference() const { return preference_; }
    // Always true: no frame travels in the clear.
    bool isEncrypted() const { return true; }
    std::vector<PeerIDPtr> connectedPeers() const;

    void setDelegate(std::weak_ptr<SessionDelegate> d) { delegate_ = std::move(d); }
    // To every given peer that is connected; false (with *error) when none is.
    bool sendData(const ns::Data& data, const std::vector<PeerIDPtr>& peers, ns::Error* error = nullptr);
    void disconnect();

    // Joins the advertiser listening under the socket name (a browser's find).
    bool connectToAdvertiser(const std::string& socketName, ns::Error* error = nullptr);
    // A connection an advertiser accepted (the socket is the session's now).
    void adoptConnection(int fd);

    struct Connection;

private:
    void startConnection(int fd);
    void readable(int fd);
    void drop(int fd);
    std::shared_ptr<SessionDelegate> delegate() const { return delegate_.lock(); }

    PeerIDPtr myPeerID_;
    EncryptionPreference preference_ = EncryptionPreference::Required;
    std::weak_ptr<SessionDelegate> delegate_;
    std::vector<std::unique_ptr<Connection>> connections_;
};
using SessionPtr = std::shared_ptr<Session>;

class AdvertiserAssistant : public ns::Object {
    ZEL_OBJECT(AdvertiserAssistant, ns::Object)
public:
    static std::shared_ptr<AdvertiserAssistant> createWithServiceType(std::string serviceType, SessionPtr session);
    ~AdvertiserAssistant() override;
    // Listens; false (with *error) when the socket cannot be made.
    bool start(ns::Error* error = nullptr);
    void stop();
    bool isAdvertising() const { return fd_ >= 0; }
    const std::string& socketName() const { return socketName_; }
    const std::string& serviceType() const { return serviceType_; }

private:
    std::string serviceType_;
    SessionPtr session_;
    std::string socketName_;
    int fd_ = -1;
};

class Browser {
public:
    // The socket prefix of a service type's advertisers in this app group.
    static std::string socketPrefix(const std::string& serviceType);
    // The socket names of the advertisers of the service type now listening.
    static std::vector<std::string> advertisers(const std::string& serviceType);
};

}  // namespace mc
