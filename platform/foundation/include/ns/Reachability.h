#pragma once
// Network reachability, as SCNetworkReachability (with the status words of
// the usual Reachability wrapper).
//
// What is reachable:
// - nothing while the network is forced off (setting
//   "network.forceNoNetwork", or the test hook below) or the radio kind
//   (ct::currentRadioKind) is None;
// - a loopback target (127.0.0.0/8, ::1, "localhost") always otherwise;
// - any other target, and the whole internet (0.0.0.0), when the API host
//   (setting "network.apiHost", else the host of "api.baseURL") is a
//   loopback one or a non-loopback network interface is up. Host names are
//   not resolved (no blocking look-up on the main thread).
// A reachable target is reported via WWAN (kIsWWAN) when the radio kind is
// cellular.
//
// Notifiers re-evaluate when the test hook changes the network and post
// kReachabilityChangedNotification (object: the Reachability) through the
// default ns::NotificationCenter on the main run loop when their flags
// changed.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ns/Object.h"
#include "ns/RadioAccess.h"

namespace sc {

using ReachabilityFlags = std::uint32_t;
inline constexpr ReachabilityFlags kReachabilityFlagsTransientConnection = 1u << 0;
inline constexpr ReachabilityFlags kReachabilityFlagsReachable = 1u << 1;
inline constexpr ReachabilityFlags kReachabilityFlagsConnectionRequired = 1u << 2;
inline constexpr ReachabilityFlags kReachabilityFlagsIsLocalAddress = 1u << 16;
inline constexpr ReachabilityFlags kReachabilityFlagsIsDirect = 1u << 17;
inline constexpr ReachabilityFlags kReachabilityFlagsIsWWAN = 1u << 18;

enum class NetworkStatus { NotReachable = 0, ReachableViaWiFi = 1, ReachableViaWWAN = 2 };

inline constexpr const char* kReachabilityChangedNotification = "kNetworkReachabilityChangedNotification";

class Reachability : public ns::Object {
    ZEL_OBJECT(Reachability, ns::Object)
public:
    // The internet as a whole (the zero address).
    static std::shared_ptr<Reachability> reachabilityForInternetConnection();
    // A numeric IPv4 or IPv6 address ("0.0.0.0" is the internet as a whole);
    // nullptr when it does not read as one.
    static std::shared_ptr<Reachability> reachabilityWithAddress(std::string_view address);
    static std::shared_ptr<Reachability> reachabilityWithHostName(std::string_view hostName);

    // SCNetworkReachabilityGetFlags: false when the flags cannot be read.
    bool getFlags(ReachabilityFlags* flags) const;
    ReachabilityFlags flags() const;
    NetworkStatus currentReachabilityStatus() const;
    bool connectionRequired() const;

    // Starts posting kReachabilityChangedNotification on changes.
    bool startNotifier();
    void stopNotifier();

    // Whether loads fail at once with "not connected" (setting or hook).
    static bool isNetworkForcedOff();

    // Test hook (reset between tests): forcedOff replaces the setting
    // "network.forceNoNetwork" and radio (the words of "network.radio") the
    // radio setting; nullopt goes back to the setting. Started notifiers
    // re-evaluate.
    static void simulateNetwork(std::optional<bool> forcedOff, std::optional<std::string> radio = std::nullopt);

    Reachability() = default;
    ~Reachability() override;

    const std::string& target() const { return target_; }

private:
    std::string target_;  // "" for the internet as a whole
    bool loopback_ = false;
    bool notifying_ = false;
    ReachabilityFlags lastFlags_ = 0;
};

}  // namespace sc
