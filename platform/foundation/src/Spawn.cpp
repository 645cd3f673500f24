#include "ns/Spawn.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace ns {

bool spawnDetached(const std::vector<std::string>& argv, bool searchPath, std::string* failure) {
    if (argv.empty() || argv[0].empty()) {
        if (failure) *failure = "no program";
        return false;
    }
    std::vector<std::string> args = argv;
    std::vector<char*> raw;
    for (auto& a : args) raw.push_back(a.data());
    raw.push_back(nullptr);
    // The signals this program blocks (to hear them on its loop) are not the
    // started one's: it starts with none blocked, so that SIGTERM ends it.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = -1;
    const int rc = searchPath ? posix_spawnp(&pid, raw[0], nullptr, &attr, raw.data(), environ)
                              : posix_spawn(&pid, raw[0], nullptr, &attr, raw.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        if (failure) *failure = std::strerror(rc);
        return false;
    }
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace ns
