#include "PrivateDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace wk_gtk {

namespace private_display_detail {

pid_t server = -1;

// Seconds Xvfb may take to name its display, and to end when asked.
constexpr int kStartSeconds = 20;
constexpr int kStopSeconds = 5;

std::string findXvfb() {
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty()) {
            const std::string candidate = dir + "/Xvfb";
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
        }
        start = end + 1;
    }
    return {};
}

long monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return long(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// Reaps the server within the time, true once it is gone.
bool reap(int seconds) {
    const long deadline = monotonicMs() + long(seconds) * 1000;
    for (;;) {
        const pid_t r = waitpid(server, nullptr, WNOHANG);
        if (r == server || (r < 0 && errno != EINTR)) return true;
        if (monotonicMs() >= deadline) return false;
        timespec nap{0, 10 * 1000 * 1000};
        nanosleep(&nap, nullptr);
    }
}

}  // namespace private_display_detail

std::optional<std::string> startPrivateDisplay(std::string* why) {
    namespace d = private_display_detail;
    static std::optional<std::string> display;
    static std::string failure;
    static bool tried = false;
    if (tried) {
        if (why) *why = failure;
        return display;
    }
    tried = true;
    const std::string xvfb = d::findXvfb();
    if (xvfb.empty()) {
        failure = "there is no Xvfb to start one";
        if (why) *why = failure;
        return std::nullopt;
    }
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        failure = "Xvfb did not start";
        if (why) *why = failure;
        return std::nullopt;
    }
    // Out of the way of the descriptors the child sets up first.
    const int writeEnd = fcntl(fds[1], F_DUPFD_CLOEXEC, 10);
    close(fds[1]);
    // Everything the child needs is made before the fork.
    std::vector<std::string> args = {"Xvfb",   "-displayfd", "3",   "-screen", "0", "1024x1280x24",
                                     "-nolisten", "tcp",      "-nocursor"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = writeEnd < 0 ? -1 : fork();
    if (pid == 0) {
        // Only async-signal-safe calls until exec. The program blocks the
        // signals it hears on its loop: the server gets them as usual.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        for (int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(s, SIG_DFL);
        // Its own group: Ctrl+C at the terminal ends the program, which ends
        // the server after its web pages, not before.
        setpgid(0, 0);
        // Ended by the kernel when the program dies without its exit.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(1);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
        }
        dup2(writeEnd, 3);
        execv(xvfb.c_str(), argv.data());
        _exit(127);
    }
    if (writeEnd >= 0) close(writeEnd);
    if (pid < 0) {
        close(fds[0]);
        failure = "Xvfb did not start";
        if (why) *why = failure;
        return std::nullopt;
    }
    d::server = pid;
    // Xvfb writes the display's number once it accepts clients.
    std::string number;
    const long deadline = d::monotonicMs() + d::kStartSeconds * 1000L;
    while (number.find('\n') == std::string::npos) {
        const long left = deadline - d::monotonicMs();
        if (left <= 0) break;
        pollfd p{fds[0], POLLIN, 0};
        const int ready = poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) break;
        char buf[32];
        const ssize_t n = read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        number.append(buf, std::size_t(n));
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == ' ')) number.pop_back();
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) {
        stopPrivateDisplay();
        failure = "Xvfb gave no display";
        if (why) *why = failure;
        return std::nullopt;
    }
    // As late as can be: after the exit of everything made from here on.
    std::atexit(stopPrivateDisplay);
    display = ":" + number;
    return display;
}

void stopPrivateDisplay() {
    namespace d = private_display_detail;
    if (d::server <= 0) return;
    kill(d::server, SIGTERM);
    if (!d::reap(d::kStopSeconds)) {
        kill(d::server, SIGKILL);
        d::reap(d::kStopSeconds);
    }
    d::server = -1;
}

}  // namespace wk_gtk
