#pragma once
// Processes a test started, found through /proc: for tests that check what a
// program leaves behind or that kill helpers it spawned.

#include <string_view>
#include <vector>

namespace ns::testing {

// The processes whose parent is this one and whose name (as /proc cuts it,
// at 15 characters) contains the text.
std::vector<int> childProcessesNamed(std::string_view name);

}  // namespace ns::testing
