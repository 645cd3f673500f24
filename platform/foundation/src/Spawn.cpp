#include "ns/Spawn.h"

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
    pid_t pid = -1;
    const int rc = searchPath ? posix_spawnp(&pid, raw[0], nullptr, nullptr, raw.data(), environ)
                              : posix_spawn(&pid, raw[0], nullptr, nullptr, raw.data(), environ);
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
