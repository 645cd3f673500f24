#pragma once
// The network state that sc::Reachability's test hook replaces. Private.

#include <optional>
#include <string>

namespace ns::network_detail {

// The radio word the hook set, if any (the setting "network.radio" otherwise).
std::optional<std::string> radioOverride();

}  // namespace ns::network_detail
