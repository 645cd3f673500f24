/*
 * Answers whether the network can be reached, from simulated state, settings and the machine's
 * interfaces, without sending any traffic. The factories decide once whether a target is loopback,
 * and each query then runs evaluate() afresh. Overrides sit in one mutex-guarded Simulation shared
 * by all instances. simulateNetwork() changes them and posts a block to the main run loop, which
 * notifies the started objects whose flags differ from those last seen.
 */
#include "ns/Reachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <vector>

#include "NetworkSimulation.h"
#include "ns/NotificationCenter.h"
#include "ns/RunLoop.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"

namespace sc {
namespace reachability_detail {

// An empty forcedOff or radio means no override, so the matching setting decides. The notifiers
// are weak, so being listed does not keep a Reachability alive.
struct Simulation {
    std::mutex mutex;
    std::optional<bool> forcedOff;
    std::optional<std::string> radio;
    std::vector<std::weak_ptr<Reachability>> notifiers;  // main thread
};

std::shared_ptr<Simulation> simulation() {
    return ns::sharedInstance<Simulation>([] { return std::make_shared<Simulation>(); });
}

bool isLoopbackAddress(std::string_view text) {
    std::string s(text);
    // Accepts the bracketed form used in URLs, so "[::1]" is tested as "::1".
    if (s.size() >= 2 && s.front() == '[' && s.back() == ']') s = s.substr(1, s.size() - 2);
    in_addr v4{};
    // The whole 127/8 block is loopback, so only the top byte in host order is compared.
    if (inet_pton(AF_INET, s.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, s.c_str(), &v6) == 1) {
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        // An IPv4-mapped address keeps its IPv4 part in bytes 12 to 15, so byte 12 is the one that
        // must be 127.
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

bool isLoopbackHost(std::string_view host) {
    std::string h(host);
    // The cast to unsigned char matters: tolower() is undefined for negative values, which plain
    // char can hold for non-ASCII bytes.
    for (char& c : h) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (!h.empty() && h.back() == '.') h.pop_back();
    // The suffix ".localhost" has 10 characters, so the size test demands at least one more in
    // front of it. "App.LocalHost." arrives here as "app.localhost" and matches.
    if (h == "localhost" || (h.size() > 10 && h.compare(h.size() - 10, 10, ".localhost") == 0)) return true;
    return isLoopbackAddress(h);
}

// Writes *any only when it returns true; it is set for the unspecified address, all zeros in
// either family. Brackets are not stripped here, so bracketed text is not numeric.
bool isNumericAddress(std::string_view text, bool* any) {
    std::string s(text);
    in_addr v4{};
    if (inet_pton(AF_INET, s.c_str(), &v4) == 1) {
        *any = v4.s_addr == 0;
        return true;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, s.c_str(), &v6) == 1) {
        *any = IN6_IS_ADDR_UNSPECIFIED(&v6);
        return true;
    }
    return false;
}

bool nonLoopbackInterfaceUp() {
    ifaddrs* list = nullptr;
    // A failed query counts as no interface, which evaluate() reports as unreachable.
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // Entries may come without an address, so the null test must precede the family check
        // below.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK)) continue;
        if (!(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING)) continue;
        up = i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6;
    }
    freeifaddrs(list);
    return up;
}

// "network.apiHost", else the host of "api.baseURL".
std::string apiHost() {
    auto settings = ns::Settings::shared();
    std::string host = settings->string("network.apiHost");
    if (!host.empty()) return host;
    // The view below points into this string, so it has to stay alive until the host is copied
    // out.
    const std::string copy = settings->string("api.baseURL");
    std::string_view u = copy;
    if (auto p = u.find("://"); p != std::string_view::npos) u.remove_prefix(p + 3);
    u = u.substr(0, u.find_first_of("/?#"));
    if (auto at = u.rfind('@'); at != std::string_view::npos) u.remove_prefix(at + 1);
    // An IPv6 host contains colons itself, so it is cut after ']' and not at the first ':'.
    // Without a closing bracket the result is empty.
    if (!u.empty() && u.front() == '[') return std::string(u.substr(0, u.find(']') + 1));
    return std::string(u.substr(0, u.find(':')));
}

// The order sets the priority: forced off and radio "none" beat even a loopback target, which in
// turn needs no interface.
ReachabilityFlags evaluate(bool loopbackTarget) {
    if (Reachability::isNetworkForcedOff()) return 0;
    const ct::RadioKind radio = ct::currentRadioKind();
    if (radio == ct::RadioKind::None) return 0;
    if (loopbackTarget)
        return kReachabilityFlagsReachable | kReachabilityFlagsIsLocalAddress | kReachabilityFlagsIsDirect;
    // A loopback API host counts as reachable with no other interface up, and spares the interface
    // scan. This result does not depend on the object's own target_.
    const bool reachable = isLoopbackHost(apiHost()) || nonLoopbackInterfaceUp();
    if (!reachable) return 0;
    return kReachabilityFlagsReachable | (radio == ct::RadioKind::WiFi ? 0u : kReachabilityFlagsIsWWAN);
}

}  // namespace reachability_detail

ZEL_DEFINE_CLASS_NAMED(Reachability, "Reachability")

Reachability::~Reachability() = default;

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection() { return create(); }

std::shared_ptr<Reachability> Reachability::reachabilityWithAddress(std::string_view address) {
    bool any = false;
    if (!reachability_detail::isNumericAddress(address, &any)) return nullptr;
    auto r = create();
    // The unspecified address leaves target_ and loopback_ as create() made them, the same object
    // reachabilityForInternetConnection() gives.
    if (!any) {
        r->target_ = std::string(address);
        r->loopback_ = reachability_detail::isLoopbackAddress(address);
    }
    return r;
}

std::shared_ptr<Reachability> Reachability::reachabilityWithHostName(std::string_view hostName) {
    auto r = create();
    r->target_ = std::string(hostName);
    r->loopback_ = reachability_detail::isLoopbackHost(hostName);
    return r;
}

bool Reachability::getFlags(ReachabilityFlags* flags) const {
    if (flags) *flags = reachability_detail::evaluate(loopback_);
    return true;
}

ReachabilityFlags Reachability::flags() const { return reachability_detail::evaluate(loopback_); }

NetworkStatus Reachability::currentReachabilityStatus() const {
    const ReachabilityFlags f = flags();
    if (!(f & kReachabilityFlagsReachable) || (f & kReachabilityFlagsConnectionRequired))
        return NetworkStatus::NotReachable;
    return (f & kReachabilityFlagsIsWWAN) ? NetworkStatus::ReachableViaWWAN : NetworkStatus::ReachableViaWiFi;
}

bool Reachability::connectionRequired() const { return (flags() & kReachabilityFlagsConnectionRequired) != 0; }

bool Reachability::startNotifier() {
    if (notifying_) return true;
    notifying_ = true;
    // The baseline for later comparison. It must be read before the lock below, because flags()
    // locks the same non-recursive mutex in isNetworkForcedOff() and radioOverride().
    lastFlags_ = flags();
    auto sim = reachability_detail::simulation();
    std::lock_guard lock(sim->mutex);
    auto& list = sim->notifiers;
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& w) { return w.expired(); }), list.end());
    // shared_from_this() needs an object owned by a shared_ptr, as the factories return. Expired
    // entries are purged just before, since the destructor does not unlist them.
    list.push_back(std::static_pointer_cast<Reachability>(shared_from_this()));
    return true;
}

void Reachability::stopNotifier() {
    if (!notifying_) return;
    notifying_ = false;
    auto sim = reachability_detail::simulation();
    std::lock_guard lock(sim->mutex);
    auto& list = sim->notifiers;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const auto& w) {
                                  auto r = w.lock();
                                  return !r || r.get() == this;
                              }),
               list.end());
}

bool Reachability::isNetworkForcedOff() {
    {
        // The inner scope releases the mutex before the setting is read; the simulated value, even
        // false, hides the setting.
        auto sim = reachability_detail::simulation();
        std::lock_guard lock(sim->mutex);
        if (sim->forcedOff) return *sim->forcedOff;
    }
    // Asked before every request.
    thread_local ns::CachedSetting<bool> forced("network.forceNoNetwork", false);
    return forced.get();
}

// Replaces both overrides at once; passing nullopt hands that one back to its setting.
void Reachability::simulateNetwork(std::optional<bool> forcedOff, std::optional<std::string> radio) {
    std::vector<std::weak_ptr<Reachability>> notifiers;
    {
        auto sim = reachability_detail::simulation();
        std::lock_guard lock(sim->mutex);
        sim->forcedOff = forcedOff;
        sim->radio = std::move(radio);
        // Copied so that the posted block runs without the mutex, which flags() takes again.
        notifiers = sim->notifiers;
    }
    // As SCNetworkReachability's callback: later, on the run loop.
    ns::RunLoop::main().post([notifiers] {
        for (const auto& weak : notifiers) {
            auto r = weak.lock();
            if (!r || !r->notifying_) continue;
            // Flags are read when the block runs, not when it was posted. After two quick calls
            // the first block already sees the final state, and the second finds nothing changed
            // and stays silent.
            const ReachabilityFlags now = r->flags();
            if (now == r->lastFlags_) continue;
            r->lastFlags_ = now;
            ns::NotificationCenter::defaultCenter()->postNotificationName(kReachabilityChangedNotification, r);
        }
    });
}

}  // namespace sc

namespace ns::network_detail {

// Lets radioWord() read the override without knowing Simulation; the value is copied out under the
// lock.
std::optional<std::string> radioOverride() {
    auto sim = sc::reachability_detail::simulation();
    std::lock_guard lock(sim->mutex);
    return sim->radio;
}

}  // namespace ns::network_detail
