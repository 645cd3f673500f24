#pragma once
// A display for tests that open real windows: DISPLAY as it is, or a
// private Xvfb that picks a free display (skipped when there is none).

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ns/testing/Processes.h"

extern char** environ;

namespace ns::testing {

// A display for the test: DISPLAY as it is, or a private Xvfb.
class TestDisplay {
public:
    TestDisplay() {
        const char* d = std::getenv("DISPLAY");
        if (d && *d) {
            ready_ = true;
            return;
        }
        if (!std::filesystem::exists("/usr/bin/Xvfb")) {
            why_ = "no DISPLAY and no /usr/bin/Xvfb";
            return;
        }
        int fds[2];
        if (pipe(fds) != 0) return;
        // Xvfb picks a free display and writes its number to the descriptor.
        std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1024x1280x24", "-nolisten", "tcp"};
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        ns::testing::ChildSetup setup;
        // Not the test's output: a test that crashes must not leave CTest
        // waiting on a pipe that Xvfb still holds.
        setup.silenced = {1, 2};
        pid_ = ns::testing::spawnTiedChild("/usr/bin/Xvfb", args, setup);
        close(fds[1]);
        if (pid_ < 0) {
            close(fds[0]);
            why_ = "Xvfb did not start";
            return;
        }
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        char buf[32];
        while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
            const ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, std::size_t(n));
        }
        close(fds[0]);
        while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
        if (number.empty()) {
            why_ = "Xvfb gave no display";
            return;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        ready_ = true;
    }
    ~TestDisplay() {
        if (pid_ > 0) {
            unsetenv("DISPLAY");
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    bool ready() const { return ready_; }
    const std::string& why() const { return why_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
    std::string why_;
};

}  // namespace ns::testing
