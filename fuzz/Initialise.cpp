#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzTargets.h"
#include "ZelCore/ZelCoreClasses.h"
#include "ns/Registration.h"

namespace zel_fuzz {

void initialise() {
    static bool done = false;
    if (done) return;
    done = true;
    // Nothing a target does may touch the user's own files.
    if (!std::getenv("ZELVANE_HOME")) {
        const auto home = std::filesystem::temp_directory_path() / ("zelvane-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(home);
        ::setenv("ZELVANE_HOME", home.c_str(), 1);
    }
    ns::registerClasses();
    zelCoreRegisterClasses();
}

}  // namespace zel_fuzz
