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

// The build folder this test executable belongs to (the nearest folder
// above it holding CMakeCache.txt), for tests that run the build's programs;
// and the source tree it was configured from (that cache's
// CMAKE_HOME_DIRECTORY), for tests that read fixtures from it. Found from the
// executable's own place, so a test runs from any folder and without ctest.
const std::string& buildDir();
const std::string& sourceDir();

}  // namespace ns::testing
