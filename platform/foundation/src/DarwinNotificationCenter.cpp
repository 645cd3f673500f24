#include "ns/DarwinNotificationCenter.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "IpcSocket.h"
#include "ns/Crypto.h"
#include "ns/RunLoop.h"
#include "ns/Singleton.h"

namespace ns {
namespace darwin_detail {

constexpr std::size_t kMaxName = 1024;

std::string registryDirectory() { return ipc_detail::groupDirectory() + "/Library/Caches/NotifyListeners"; }

// "<pid>.<hex token>": anything else in the folder is not ours.
bool isEntryName(std::string_view s) {
    auto dot = s.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot + 1 == s.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (i == dot) continue;
        if (i < dot ? !std::isdigit(c) : !std::isxdigit(c)) return false;
    }
    return true;
}

bool fromSameUser(msghdr& msg) {
    for (cmsghdr* c = CMSG_FIRSTHDR(&msg); c; c = CMSG_NXTHDR(&msg, c)) {
        if (c->cmsg_level != SOL_SOCKET || c->cmsg_type != SCM_CREDENTIALS || c->cmsg_len < CMSG_LEN(sizeof(ucred)))
            continue;
        ucred cred{};
        std::memcpy(&cred, CMSG_DATA(c), sizeof cred);
        return cred.uid == ::geteuid();
    }
    return false;
}

struct Observer {
    std::uint64_t id = 0;
    std::string name;
    DarwinNotificationCenter::Callback callback;
    const void* owner = nullptr;
    bool removed = false;
};

}  // namespace darwin_detail

struct DarwinNotificationCenter::State : std::enable_shared_from_this<DarwinNotificationCenter::State> {
    std::vector<std::shared_ptr<darwin_detail::Observer>> observers;
    std::uint64_t nextId = 1;
    int fd = -1;
    std::string entryPath;

    void startListening() {
        if (fd >= 0) return;
        const std::string dir = darwin_detail::registryDirectory();
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        const std::string entry = std::to_string(::getpid()) + "." + crypto::hexString(crypto::randomBytes(8));
        sockaddr_un addr;
        const unsigned len = ipc_detail::fillAddress(&addr, ipc_detail::abstractName("notify." + entry));
        const int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (s < 0) return;
        // Every datagram then carries its sender's credentials.
        const int on = 1;
        if (len == 0 || ::setsockopt(s, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0 ||
            ::bind(s, reinterpret_cast<const sockaddr*>(&addr), len) != 0) {
            ::close(s);
            return;
        }
        fd = s;
        std::weak_ptr<State> weak = weak_from_this();
        RunLoop::main().addFileDescriptor(
            fd, RunLoop::kRead,
            [weak](int, unsigned) {
                if (auto st = weak.lock()) st->receive();
            },
            RunLoop::kCommonModes);
        // Registered only once the socket can take posts.
        entryPath = dir + "/" + entry;
        if (FILE* f = std::fopen(entryPath.c_str(), "w")) std::fclose(f);
    }

    void stopListening() {
        if (fd < 0) return;
        RunLoop::main().removeFileDescriptor(fd);
        ::close(fd);
        fd = -1;
        if (!entryPath.empty()) ::unlink(entryPath.c_str());
        entryPath.clear();
    }

    void receive() {
        auto keep = shared_from_this();
        char buffer[darwin_detail::kMaxName];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        for (int i = 0; i < 256 && fd >= 0; ++i) {
            iovec iov{buffer, sizeof buffer};
            msghdr msg{};
            msg.msg_iov = &iov;
            msg.msg_iovlen = 1;
            msg.msg_control = control;
            msg.msg_controllen = sizeof control;
            const ssize_t n = ::recvmsg(fd, &msg, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return;
            // Only posts of our own user, and only whole names.
            if (!darwin_detail::fromSameUser(msg) || (msg.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) || n == 0) continue;
            deliver(std::string(buffer, static_cast<std::size_t>(n)));
        }
    }

    void deliver(const std::string& name) {
        std::vector<std::shared_ptr<darwin_detail::Observer>> matching;
        for (const auto& o : observers)
            if (o->name == name) matching.push_back(o);
        for (const auto& o : matching)
            if (!o->removed && o->callback) o->callback(name);
    }

    void prune() {
        observers.erase(std::remove_if(observers.begin(), observers.end(), [](const auto& o) { return o->removed; }),
                        observers.end());
        if (observers.empty()) stopListening();
    }
};

DarwinNotificationCenter::DarwinNotificationCenter() : state_(std::make_shared<State>()) {}

DarwinNotificationCenter::~DarwinNotificationCenter() {
    for (auto& o : state_->observers) o->removed = true;
    state_->stopListening();
}

std::shared_ptr<DarwinNotificationCenter> DarwinNotificationCenter::defaultCenter() {
    return sharedInstance<DarwinNotificationCenter>([] { return std::make_shared<DarwinNotificationCenter>(); });
}

DarwinNotificationCenter::ObserverToken DarwinNotificationCenter::addObserver(std::string name, Callback callback,
                                                                              const void* observer) {
    auto o = std::make_shared<darwin_detail::Observer>();
    o->id = state_->nextId++;
    o->name = std::move(name);
    o->callback = std::move(callback);
    o->owner = observer;
    state_->observers.push_back(o);
    state_->startListening();
    return ObserverToken{o->id};
}

void DarwinNotificationCenter::removeObserver(ObserverToken token) {
    for (auto& o : state_->observers)
        if (o->id == token.id) o->removed = true;
    state_->prune();
}

void DarwinNotificationCenter::removeObserver(const void* observer, std::string_view name) {
    for (auto& o : state_->observers)
        if (o->owner == observer && (name.empty() || o->name == name)) o->removed = true;
    state_->prune();
}

void DarwinNotificationCenter::postNotification(std::string_view name) {
    if (name.empty() || name.size() > darwin_detail::kMaxName) return;
    const std::string dir = darwin_detail::registryDirectory();
    std::error_code ec;
    std::filesystem::directory_iterator it(dir, ec);
    if (ec) return;
    const int s = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (s < 0) return;
    const std::string prefix = ipc_detail::abstractName("notify.");
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string entry = it->path().filename().string();
        if (!darwin_detail::isEntryName(entry)) continue;
        sockaddr_un addr;
        const unsigned len = ipc_detail::fillAddress(&addr, prefix + entry);
        if (len == 0) continue;
        ssize_t n;
        do {
            n = ::sendto(s, name.data(), name.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                         reinterpret_cast<const sockaddr*>(&addr), len);
        } while (n < 0 && errno == EINTR);
        // Nobody on that socket: its program died without cleaning up.
        if (n < 0 && (errno == ECONNREFUSED || errno == ENOENT)) ::unlink(it->path().c_str());
    }
    ::close(s);
}

}  // namespace ns
