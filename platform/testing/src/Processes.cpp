#include "ns/testing/Processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

extern char** environ;

namespace ns::testing {

pid_t spawnTiedChild(const std::string& path, const std::vector<std::string>& argv, const ChildSetup& setup) {
    // Everything the child needs is made before the fork: between fork and
    // exec it calls only what is safe in a copy of a threaded process.
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    if (setup.environment) {
        for (const auto& e : *setup.environment) env.push_back(const_cast<char*>(e.c_str()));
        env.push_back(nullptr);
    }
    char* const* envp = setup.environment ? env.data() : environ;
    const char* directory = setup.directory.empty() ? nullptr : setup.directory.c_str();
    // The exec's failure comes back through a pipe that a successful exec closes.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return -1;
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        close(report[0]);
        close(report[1]);
        return -1;
    }
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The test may have died before the line above.
        if (getppid() != parent) _exit(127);
        // It hears Ctrl+C as from a terminal, even when the test runs as a
        // background job (which ignores SIGINT), and nothing stays blocked.
        struct sigaction byDefault {};
        byDefault.sa_handler = SIG_DFL;
        sigaction(SIGINT, &byDefault, nullptr);
        sigaction(SIGQUIT, &byDefault, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (const auto& [from, to] : setup.descriptors) {
            if (from == to)
                fcntl(to, F_SETFD, 0);
            else
                dup2(from, to);
        }
        for (int fd : setup.silenced) {
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0 && null != fd) {
                dup2(null, fd);
                close(null);
            }
        }
        if (directory && chdir(directory) != 0) {
            const int e = errno;
            (void)!write(report[1], &e, sizeof e);
            _exit(127);
        }
        execve(path.c_str(), args.data(), envp);
        const int e = errno;
        (void)!write(report[1], &e, sizeof e);
        _exit(127);
    }
    close(report[1]);
    int childErrno = 0;
    ssize_t n;
    while ((n = read(report[0], &childErrno, sizeof childErrno)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    if (n > 0) {
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

std::vector<int> childProcessesNamed(std::string_view name) {
    std::vector<int> pids;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const int pid = std::atoi(entry.path().filename().c_str());
        if (pid <= 0) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // "pid (name) state ppid ...": the name may hold spaces and parentheses.
        const auto open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        if (std::string_view(line).substr(open + 1, close - open - 1).find(name) == std::string_view::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        int ppid = 0;
        rest >> state >> ppid;
        if (ppid == getpid()) pids.push_back(pid);
    }
    return pids;
}

}  // namespace ns::testing
