#include "mc/Session.h"

#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "ns/Crypto.h"
#include "ns/RunLoop.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ns/UUID.h"

ZEL_DEFINE_CLASS_NAMED(mc::PeerID, "MCPeerID")
ZEL_DEFINE_CLASS_NAMED(mc::Session, "MCSession")
ZEL_DEFINE_CLASS_NAMED(mc::AdvertiserAssistant, "MCAdvertiserAssistant")

namespace mc {

namespace mc_detail {

constexpr std::size_t kMaxFrame = 16u * 1024 * 1024;
constexpr std::size_t kKeySize = 32;
constexpr std::size_t kTagSize = 16;
constexpr const char kGreeting[] = "MC1";
constexpr std::size_t kGreetingSize = 3;
constexpr const char* kErrorDomain = "MCErrorDomain";

ns::Error error(long code, const std::string& message) { return ns::Error(kErrorDomain, code, message); }

unsigned fillAddress(sockaddr_un& a, const std::string& name) {
    std::memset(&a, 0, sizeof a);
    a.sun_family = AF_UNIX;
    if (name.size() + 1 > sizeof(a.sun_path)) return 0;
    std::memcpy(a.sun_path + 1, name.data(), name.size());
    return static_cast<unsigned>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

// The other end belongs to this user.
bool sameUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == getuid();
}

bool writeAll(int fd, const std::uint8_t* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

bool writeFrame(int fd, const ns::Data& payload) {
    const auto n = static_cast<std::uint32_t>(payload.size());
    const std::uint8_t head[4] = {std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)};
    return writeAll(fd, head, 4) && writeAll(fd, payload.data(), payload.size());
}

struct KeyPair {
    EVP_PKEY* key = nullptr;
    ns::Data publicKey;
    KeyPair() {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_id(EVP_PKEY_X25519, nullptr);
        if (ctx && EVP_PKEY_keygen_init(ctx) == 1 && EVP_PKEY_keygen(ctx, &key) == 1) {
            std::size_t len = kKeySize;
            publicKey.resize(len);
            if (EVP_PKEY_get_raw_public_key(key, publicKey.data(), &len) != 1) publicKey.clear();
        }
        EVP_PKEY_CTX_free(ctx);
    }
    ~KeyPair() { EVP_PKEY_free(key); }
    KeyPair(const KeyPair&) = delete;
    KeyPair& operator=(const KeyPair&) = delete;
};

// Two 32-byte keys, one per direction, from the agreed secret.
std::optional<ns::Data> agree(const KeyPair& mine, const ns::Data& theirs) {
    std::optional<ns::Data> out;
    EVP_PKEY* peer = EVP_PKEY_new_raw_public_key(EVP_PKEY_X25519, nullptr, theirs.data(), theirs.size());
    EVP_PKEY_CTX* ctx = peer ? EVP_PKEY_CTX_new(mine.key, nullptr) : nullptr;
    ns::Data secret(kKeySize);
    std::size_t len = secret.size();
    const bool derived = ctx && EVP_PKEY_derive_init(ctx) == 1 && EVP_PKEY_derive_set_peer(ctx, peer) == 1 &&
                         EVP_PKEY_derive(ctx, secret.data(), &len) == 1;
    EVP_PKEY_CTX_free(ctx);
    EVP_PKEY_free(peer);
    if (!derived) return out;
    // Salt: both public keys, smaller first, so both sides agree.
    ns::Data salt = std::min(mine.publicKey, theirs);
    const ns::Data& other = std::max(mine.publicKey, theirs);
    salt.insert(salt.end(), other.begin(), other.end());
    static const char kInfo[] = "zelvane.mc.session";
    EVP_PKEY_CTX* kdf = EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr);
    ns::Data keys(2 * kKeySize);
    std::size_t keysLen = keys.size();
    if (kdf && EVP_PKEY_derive_init(kdf) == 1 && EVP_PKEY_CTX_set_hkdf_md(kdf, EVP_sha256()) == 1 &&
        EVP_PKEY_CTX_set1_hkdf_salt(kdf, salt.data(), static_cast<int>(salt.size())) == 1 &&
        EVP_PKEY_CTX_set1_hkdf_key(kdf, secret.data(), static_cast<int>(len)) == 1 &&
        EVP_PKEY_CTX_add1_hkdf_info(kdf, reinterpret_cast<const unsigned char*>(kInfo), sizeof kInfo - 1) == 1 &&
        EVP_PKEY_derive(kdf, keys.data(), &keysLen) == 1)
        out = std::move(keys);
    EVP_PKEY_CTX_free(kdf);
    std::fill(secret.begin(), secret.end(), 0);
    return out;
}

void nonceFor(std::uint64_t counter, std::uint8_t nonce[12]) {
    std::memset(nonce, 0, 12);
    for (int i = 0; i < 8; ++i) nonce[11 - i] = static_cast<std::uint8_t>(counter >> (8 * i));
}

std::optional<ns::Data> seal(const ns::Data& key, std::uint64_t counter, const ns::Data& plain) {
    std::uint8_t nonce[12];
    nonceFor(counter, nonce);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    ns::Data out(plain.size() + kTagSize);
    int len = 0, fin = 0;
    const bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
                    EVP_EncryptUpdate(ctx, out.data(), &len, plain.data(), static_cast<int>(plain.size())) == 1 &&
                    EVP_EncryptFinal_ex(ctx, out.data() + len, &fin) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagSize, out.data() + plain.size()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::nullopt;
    return out;
}

std::optional<ns::Data> open(const ns::Data& key, std::uint64_t counter, const ns::Data& sealed) {
    if (sealed.size() < kTagSize) return std::nullopt;
    std::uint8_t nonce[12];
    nonceFor(counter, nonce);
    const std::size_t n = sealed.size() - kTagSize;
    ns::Data out(n);
    ns::Data tag(sealed.end() - kTagSize, sealed.end());
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0, fin = 0;
    const bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key.data(), nonce) == 1 &&
                    EVP_DecryptUpdate(ctx, out.data(), &len, sealed.data(), static_cast<int>(n)) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) == 1 &&
                    EVP_DecryptFinal_ex(ctx, out.data() + len, &fin) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) return std::nullopt;
    return out;
}

std::string groupDigest() {
    const std::string dir = ns::appGroupDirectory(ns::Settings::shared()->string("appGroup", "group.ZelvanePro"));
    return ns::crypto::hexString(ns::crypto::sha1(ns::crypto::bytesOf(dir))).substr(0, 20);
}

}  // namespace mc_detail

struct Session::Connection {
    int fd = -1;
    mc_detail::KeyPair keys;
    ns::Data buffer;
    PeerIDPtr peer;  // after the greeting
    ns::Data sendKey, receiveKey;
    std::uint64_t sent = 0, received = 0;
};

std::shared_ptr<PeerID> PeerID::createWithDisplayName(std::string displayName) {
    auto p = create();
    p->displayName_ = std::move(displayName);
    return p;
}

std::shared_ptr<Session> Session::createWithPeer(PeerIDPtr myPeerID, EncryptionPreference preference) {
    auto s = create();
    s->myPeerID_ = std::move(myPeerID);
    s->preference_ = preference;
    return s;
}

Session::~Session() { disconnect(); }

std::vector<PeerIDPtr> Session::connectedPeers() const {
    std::vector<PeerIDPtr> out;
    for (const auto& c : connections_)
        if (c->peer) out.push_back(c->peer);
    return out;
}

void Session::disconnect() {
    while (!connections_.empty()) drop(connections_.front()->fd);
}

bool Session::connectToAdvertiser(const std::string& socketName, ns::Error* error) {
    sockaddr_un address;
    const unsigned len = mc_detail::fillAddress(address, socketName);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || len == 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), len) != 0 ||
        !mc_detail::sameUser(fd)) {
        if (fd >= 0) ::close(fd);
        if (error) *error = mc_detail::error(1, "the advertiser cannot be reached");
        return false;
    }
    startConnection(fd);
    return true;
}

void Session::adoptConnection(int fd) {
    if (!mc_detail::sameUser(fd)) {
        ::close(fd);
        return;
    }
    startConnection(fd);
}

void Session::startConnection(int fd) {
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    ns::Data hello(mc_detail::kGreeting, mc_detail::kGreeting + mc_detail::kGreetingSize);
    hello.insert(hello.end(), c->keys.publicKey.begin(), c->keys.publicKey.end());
    const std::string& name = myPeerID_ ? myPeerID_->displayName() : std::string();
    hello.insert(hello.end(), name.begin(), name.end());
    if (c->keys.publicKey.size() != mc_detail::kKeySize || !mc_detail::writeFrame(fd, hello)) {
        ::close(fd);
        return;
    }
    connections_.push_back(std::move(c));
    std::weak_ptr<Session> weak = self<Session>();
    ns::RunLoop::main().addFileDescriptor(fd, ns::RunLoop::kRead, [weak](int readyFd, unsigned) {
        if (auto s = weak.lock()) s->readable(readyFd);
    });
}

void Session::drop(int fd) {
    auto it = std::find_if(connections_.begin(), connections_.end(), [fd](const auto& c) { return c->fd == fd; });
    if (it == connections_.end()) return;
    ns::RunLoop::main().removeFileDescriptor(fd);
    ::close(fd);
    PeerIDPtr peer = (*it)->peer;
    connections_.erase(it);
    if (peer)
        if (auto d = delegate()) d->sessionPeerDidChangeState(*this, peer, SessionState::NotConnected);
}

void Session::readable(int fd) {
    namespace d = mc_detail;
    auto it = std::find_if(connections_.begin(), connections_.end(), [fd](const auto& c) { return c->fd == fd; });
    if (it == connections_.end()) return;
    Connection& c = **it;
    std::uint8_t chunk[4096];
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) {
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
        drop(fd);
        return;
    }
    c.buffer.insert(c.buffer.end(), chunk, chunk + n);
    auto self = this->self<Session>();  // a delegate may let go of the session
    while (c.buffer.size() >= 4) {
        const std::size_t size = (std::size_t(c.buffer[0]) << 24) | (std::size_t(c.buffer[1]) << 16) |
                                 (std::size_t(c.buffer[2]) << 8) | std::size_t(c.buffer[3]);
        if (size > d::kMaxFrame) return drop(fd);
        if (c.buffer.size() < 4 + size) return;
        ns::Data frame(c.buffer.begin() + 4, c.buffer.begin() + 4 + static_cast<std::ptrdiff_t>(size));
        c.buffer.erase(c.buffer.begin(), c.buffer.begin() + 4 + static_cast<std::ptrdiff_t>(size));
        if (!c.peer) {
            if (frame.size() < d::kGreetingSize + d::kKeySize ||
                std::memcmp(frame.data(), d::kGreeting, d::kGreetingSize) != 0)
                return drop(fd);
            ns::Data theirs(frame.begin() + d::kGreetingSize, frame.begin() + d::kGreetingSize + d::kKeySize);
            auto keys = d::agree(c.keys, theirs);
            if (!keys) return drop(fd);
            const bool first = c.keys.publicKey < theirs;
            ns::Data a(keys->begin(), keys->begin() + d::kKeySize), b(keys->begin() + d::kKeySize, keys->end());
            c.sendKey = first ? a : b;
            c.receiveKey = first ? b : a;
            c.peer =
                PeerID::createWithDisplayName(std::string(frame.begin() + d::kGreetingSize + d::kKeySize, frame.end()));
            if (auto del = delegate()) del->sessionPeerDidChangeState(*this, c.peer, SessionState::Connected);
            continue;
        }
        auto plain = d::open(c.receiveKey, c.received++, frame);
        if (!plain) return drop(fd);
        PeerIDPtr peer = c.peer;
        if (auto del = delegate()) del->sessionDidReceiveData(*this, *plain, peer);
        // The delegate may have disconnected.
        if (std::none_of(connections_.begin(), connections_.end(), [fd](const auto& x) { return x->fd == fd; })) return;
    }
}

bool Session::sendData(const ns::Data& data, const std::vector<PeerIDPtr>& peers, ns::Error* error) {
    bool any = false;
    std::vector<int> broken;
    for (auto& c : connections_) {
        if (!c->peer || std::find(peers.begin(), peers.end(), c->peer) == peers.end()) continue;
        auto sealed = mc_detail::seal(c->sendKey, c->sent++, data);
        if (sealed && mc_detail::writeFrame(c->fd, *sealed))
            any = true;
        else
            broken.push_back(c->fd);
    }
    for (int fd : broken) drop(fd);
    if (!any && error) *error = mc_detail::error(2, "no connected peer to send to");
    return any;
}

std::shared_ptr<AdvertiserAssistant> AdvertiserAssistant::createWithServiceType(std::string serviceType,
                                                                                SessionPtr session) {
    auto a = create();
    a->serviceType_ = std::move(serviceType);
    a->session_ = std::move(session);
    return a;
}

AdvertiserAssistant::~AdvertiserAssistant() { stop(); }

bool AdvertiserAssistant::start(ns::Error* error) {
    if (fd_ >= 0) return true;
    socketName_ = Browser::socketPrefix(serviceType_) + ns::UUID::create().UUIDString();
    sockaddr_un address;
    const unsigned len = mc_detail::fillAddress(address, socketName_);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || len == 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), len) != 0 || listen(fd, 8) != 0) {
        if (fd >= 0) ::close(fd);
        if (error) *error = mc_detail::error(3, "the advertiser cannot listen");
        return false;
    }
    fd_ = fd;
    std::weak_ptr<Session> weakSession = session_;
    ns::RunLoop::main().addFileDescriptor(fd_, ns::RunLoop::kRead, [weakSession](int listening, unsigned) {
        const int client = accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) return;
        if (auto s = weakSession.lock())
            s->adoptConnection(client);
        else
            ::close(client);
    });
    return true;
}

void AdvertiserAssistant::stop() {
    if (fd_ < 0) return;
    ns::RunLoop::main().removeFileDescriptor(fd_);
    ::close(fd_);
    fd_ = -1;
}

std::string Browser::socketPrefix(const std::string& serviceType) {
    return "zelvane." + mc_detail::groupDigest() + ".mc." + serviceType + ".";
}

std::vector<std::string> Browser::advertisers(const std::string& serviceType) {
    // Listening abstract sockets show in /proc/net/unix as "@name" (state 01
    // is unconnected, which a listener is).
    std::vector<std::string> out;
    std::string prefix = "@";
    prefix += socketPrefix(serviceType);
    std::ifstream in("/proc/net/unix");
    std::string line;
    while (std::getline(in, line)) {
        const auto at = line.find(prefix);
        if (at == std::string::npos) continue;
        std::string name = line.substr(at + 1);
        if (auto end = name.find_first_of(" \t\r\n"); end != std::string::npos) name.resize(end);
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    }
    return out;
}

}  // namespace mc
