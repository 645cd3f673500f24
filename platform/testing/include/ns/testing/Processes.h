#pragma once
// Processes a test starts and the ones it left: a program a test starts ends
// with the test process (a crash included), and the children still running
// are found through /proc.

#include <sys/types.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ns::testing {

// How a started program is set up between fork and exec.
struct ChildSetup {
    // Descriptors put in place: {from, to}, e.g. {pipe's write end, STDOUT_FILENO}.
    std::vector<std::pair<int, int>> descriptors;
    // Descriptors that write to /dev/null instead of the test's output.
    std::vector<int> silenced;
    // The folder it starts in (empty: this one's).
    std::string directory;
    // Its whole environment as NAME=VALUE (null: this process's).
    const std::vector<std::string>* environment = nullptr;
};

// Starts path with argv (argv[0] included). The kernel sends it SIGTERM when
// the thread that started it ends, so call it from the test's own thread: a
// test that crashes leaves no sample back end or display behind. It starts
// with SIGINT at its default and no signal blocked. Its pid, or
// -1 when it could not be started (the program missing, not executable).
pid_t spawnTiedChild(const std::string& path, const std::vector<std::string>& argv, const ChildSetup& setup = {});

// The processes whose parent is this one and whose name (as /proc cuts it,
// at 15 characters) contains the text.
std::vector<int> childProcessesNamed(std::string_view name);

}  // namespace ns::testing
