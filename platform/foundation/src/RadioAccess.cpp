/*
 * Turns one configured word into the simulated radio, either as a RadioKind or as a CoreTelephony
 * technology name. Both public queries read that word afresh on each call, so an override or
 * setting that changes shows up in the next answer.
 */
#include "ns/RadioAccess.h"

#include "NetworkSimulation.h"
#include "ns/Settings.h"

namespace ct {
namespace radio_detail {

std::string radioWord() {
    // An override set through simulateNetwork() wins over the setting; with neither, the word is
    // "wifi".
    if (auto o = ns::network_detail::radioOverride()) return *o;
    return ns::Settings::shared()->string("network.radio", "wifi");
}

}  // namespace radio_detail

std::optional<RadioKind> radioKindOfTechnology(std::string_view t) {
    if (t == CTRadioAccessTechnologyLTE) return RadioKind::LTE;
    if (t == CTRadioAccessTechnologyEdge || t == CTRadioAccessTechnologyGPRS || t == CTRadioAccessTechnologyCDMA1x)
        return RadioKind::TwoG;
    for (const char* name : {CTRadioAccessTechnologyWCDMA, CTRadioAccessTechnologyHSDPA, CTRadioAccessTechnologyHSUPA,
                             CTRadioAccessTechnologyCDMAEVDORev0, CTRadioAccessTechnologyCDMAEVDORevA,
                             CTRadioAccessTechnologyCDMAEVDORevB, CTRadioAccessTechnologyeHRPD})
        if (t == name) return RadioKind::ThreeG;
    // Short words such as "3g" are not technology names and end here too; the callers map those
    // themselves.
    return std::nullopt;
}

RadioKind currentRadioKind() {
    const std::string w = radio_detail::radioWord();
    if (w == "none") return RadioKind::None;
    if (w == "lte") return RadioKind::LTE;
    if (w == "3g") return RadioKind::ThreeG;
    if (w == "2g") return RadioKind::TwoG;
    if (auto k = radioKindOfTechnology(w)) return *k;
    // Any unrecognised word counts as WiFi, not as no network.
    return RadioKind::WiFi;
}

std::optional<std::string> TelephonyNetworkInfo::currentRadioAccessTechnology() const {
    const std::string w = radio_detail::radioWord();
    // A full technology name is handed back as it is; "wifi", "none" and unknown words fall
    // through to nullopt.
    if (radioKindOfTechnology(w)) return w;
    if (w == "lte") return std::string(CTRadioAccessTechnologyLTE);
    if (w == "3g") return std::string(CTRadioAccessTechnologyWCDMA);
    if (w == "2g") return std::string(CTRadioAccessTechnologyEdge);
    return std::nullopt;
}

}  // namespace ct
