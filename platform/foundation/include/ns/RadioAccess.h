#pragma once
// The radio behind the device's network, as Core Telephony reports it
// (CTTelephonyNetworkInfo.currentRadioAccessTechnology). Here it comes from
// the setting "network.radio": "wifi" (the default), "lte", "3g", "2g",
// "none", or one of the technology names below for a precise radio.

#include <optional>
#include <string>
#include <string_view>

namespace ct {

enum class RadioKind { None, WiFi, LTE, ThreeG, TwoG };

inline constexpr const char* CTRadioAccessTechnologyGPRS = "CTRadioAccessTechnologyGPRS";
inline constexpr const char* CTRadioAccessTechnologyEdge = "CTRadioAccessTechnologyEdge";
inline constexpr const char* CTRadioAccessTechnologyWCDMA = "CTRadioAccessTechnologyWCDMA";
inline constexpr const char* CTRadioAccessTechnologyHSDPA = "CTRadioAccessTechnologyHSDPA";
inline constexpr const char* CTRadioAccessTechnologyHSUPA = "CTRadioAccessTechnologyHSUPA";
inline constexpr const char* CTRadioAccessTechnologyCDMA1x = "CTRadioAccessTechnologyCDMA1x";
inline constexpr const char* CTRadioAccessTechnologyCDMAEVDORev0 = "CTRadioAccessTechnologyCDMAEVDORev0";
inline constexpr const char* CTRadioAccessTechnologyCDMAEVDORevA = "CTRadioAccessTechnologyCDMAEVDORevA";
inline constexpr const char* CTRadioAccessTechnologyCDMAEVDORevB = "CTRadioAccessTechnologyCDMAEVDORevB";
inline constexpr const char* CTRadioAccessTechnologyeHRPD = "CTRadioAccessTechnologyeHRPD";
inline constexpr const char* CTRadioAccessTechnologyLTE = "CTRadioAccessTechnologyLTE";

// The kind of a technology name: LTE; Edge, GPRS and CDMA1x are 2G; the
// other names 3G. nullopt for a name that is not one of them.
std::optional<RadioKind> radioKindOfTechnology(std::string_view technology);

// The radio now (the test hook of sc::Reachability overrides the setting).
RadioKind currentRadioKind();

class TelephonyNetworkInfo {
public:
    // The technology name of a cellular radio (lte: LTE, 3g: WCDMA, 2g:
    // Edge, unless the setting names one); nullopt on Wi-Fi or with no radio.
    std::optional<std::string> currentRadioAccessTechnology() const;
};

}  // namespace ct
