#pragma once
// The fixture every test runs in. Before each test: a fresh temporary home
// folder (ZELVANE_HOME), every registered singleton reset, and the hooks that
// other layers add (the virtual clock, fresh user defaults). After it: the
// home folder removed (kept when ZEL_KEEP_TEST_HOME is set).

#include <functional>
#include <string>

namespace ns::testing {

// The home folder of the running test.
const std::string& testHome();

// Adds work to run before every test, after the singletons are reset.
void addBeforeEachTest(std::function<void()> hook);

// The source tree, for tests that read fixtures from it.
std::string sourceDir();

}  // namespace ns::testing
