/*
 * Runs programs as child processes with their output caught in pipes, and talks to servers over
 * loopback sockets. spawn() is the common start: run() reads both pipes until they close and then
 * reaps the child, while Backend keeps the child's pid and learns the port from the line it
 * prints. Time limits are deadlines on a steady clock, which msLeft() turns into poll() time-outs.
 * A started child must be reaped once, so Backend sets pid_ to -1 after its wait.
 */
#include "ToolTesting.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>

#include "ns/testing/Processes.h"

extern char** environ;

namespace tool_testing {

namespace tool_testing_detail {

using Clock = std::chrono::steady_clock;

// Never below 0, because poll() takes a negative time-out as "wait for ever". Fractions are cut
// off: 0.4 ms left gives 0, and poll() then returns at once.
int msLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return int(std::max<long long>(0, left));
}

std::vector<std::string> environmentWithout(const std::vector<std::string>& names) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // The whole name is compared, so leaving out "PATH" keeps "PATH_EXTRA".
        const std::string name = entry.substr(0, entry.find('='));
        if (std::find(names.begin(), names.end(), name) == names.end()) env.push_back(entry);
    }
    return env;
}

struct Child {
    pid_t pid = -1;
    int out = -1;
    int err = -1;
};

// Gives the child's pid with the read ends of its two pipes, which the caller must close. On
// failure pid stays -1 and no descriptor is left open.
Child spawn(const std::string& path, const std::vector<std::string>& args, const RunOptions& options) {
    Child c;
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0) return c;
    if (pipe2(err, O_CLOEXEC) != 0) {
        close(out[0]);
        close(out[1]);
        return c;
    }
    std::vector<std::string> leftOut = options.unsetEnvironment;
    // A variable to be set is first taken out of the inherited ones; otherwise the child would get
    // two entries of that name.
    for (const auto& e : options.setEnvironment) leftOut.push_back(e.substr(0, e.find('=')));
    auto env = environmentWithout(leftOut);
    env.insert(env.end(), options.setEnvironment.begin(), options.setEnvironment.end());
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), args.begin(), args.end());
    ns::testing::ChildSetup setup;
    setup.descriptors = {{out[1], STDOUT_FILENO}, {err[1], STDERR_FILENO}};
    setup.directory = options.directory;
    setup.environment = &env;
    c.pid = ns::testing::spawnTiedChild(path, argv, setup);
    // Our copies of the write ends must go: while one is open, reading the pipe would never come
    // to its end.
    close(out[1]);
    close(err[1]);
    if (c.pid < 0) {
        close(out[0]);
        close(err[0]);
        return c;
    }
    c.out = out[0];
    c.err = err[0];
    return c;
}

}  // namespace tool_testing_detail

std::string program(const std::string& relative) {
    std::error_code ec;
    // The link names the running test binary, so the path does not depend on the working folder.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path() / relative).string();
}

Run run(const std::string& path, const std::vector<std::string>& args, const RunOptions& options) {
    namespace d = tool_testing_detail;
    Run result;
    d::Child c = d::spawn(path, args, options);
    if (c.pid < 0) return result;
    const auto deadline = d::Clock::now() + std::chrono::duration_cast<d::Clock::duration>(
                                                std::chrono::duration<double>(options.timeoutSeconds));
    std::string* into[2] = {&result.out, &result.err};
    int fds[2] = {c.out, c.err};
    // Both pipes are watched together: a child that fills one while we wait on the other would
    // block, and neither side would go on.
    while ((fds[0] >= 0 || fds[1] >= 0) && d::Clock::now() < deadline) {
        // poll() ignores a negative descriptor and leaves its revents 0, so a pipe already closed
        // needs no special case.
        pollfd p[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
        if (poll(p, 2, d::msLeft(deadline)) <= 0) continue;
        for (int k = 0; k < 2; ++k) {
            if (fds[k] < 0 || !p[k].revents) continue;
            char buf[4096];
            const ssize_t n = read(fds[k], buf, sizeof buf);
            if (n > 0) {
                into[k]->append(buf, std::size_t(n));
            } else {
                close(fds[k]);
                fds[k] = -1;
            }
        }
    }
    // Still open means the deadline passed during reading; the wait below is then skipped and the
    // child killed.
    const bool open = fds[0] >= 0 || fds[1] >= 0;
    for (int fd : fds)
        if (fd >= 0) close(fd);
    int status = 0;
    pid_t reaped = 0;
    while (!open && (reaped = waitpid(c.pid, &status, WNOHANG)) == 0 && d::Clock::now() < deadline) usleep(10000);
    if (reaped != c.pid) {
        kill(c.pid, SIGKILL);
        waitpid(c.pid, &status, 0);
        result.status = -2;
        return result;
    }
    // A death by signal is given as shells give it: signal 11 becomes 139.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

Backend::Backend(std::vector<std::string> args, bool keepLog) {
    namespace d = tool_testing_detail;
    d::Child c = d::spawn(program("sample-backend/zelvane-sample-backend"), args, {});
    if (c.pid < 0) return;
    pid_ = c.pid;
    if (keepLog)
        err_ = c.err;
    else
        close(c.err);
    std::string out;
    const auto deadline = d::Clock::now() + std::chrono::seconds(20);
    // Waits for the whole line, since a single read may end in the middle of the port number.
    while (out.find('\n') == std::string::npos && d::Clock::now() < deadline) {
        pollfd p{c.out, POLLIN, 0};
        if (poll(&p, 1, d::msLeft(deadline)) <= 0) continue;
        char buf[256];
        const ssize_t n = read(c.out, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, std::size_t(n));
    }
    close(c.out);
    const std::string prefix = "listening on http://127.0.0.1:";
    const auto at = out.find(prefix);
    // Without the announcement port_ stays -1, but pid_ is set, so the child is still ended by
    // stop().
    if (at != std::string::npos) port_ = std::atoi(out.c_str() + at + prefix.size());
}

// Ends the child also when a failed ASSERT leaves the test early.
Backend::~Backend() { stop(); }

double Backend::terminate(double boundSeconds) {
    namespace d = tool_testing_detail;
    if (pid_ <= 0) return -1;
    const auto start = d::Clock::now();
    // This descriptor becomes readable when the process ends, so poll() can wait with a bound,
    // which waitpid() cannot.
    const int process = int(syscall(SYS_pidfd_open, pid_, 0));
    kill(pid_, SIGTERM);
    pollfd p{process, POLLIN, 0};
    // 2.5 seconds become 2500 ms. Without a descriptor the child counts as not ended, is killed,
    // and the result is -1.
    const bool ended = process >= 0 && poll(&p, 1, int(boundSeconds * 1000)) == 1;
    const double took = std::chrono::duration<double>(d::Clock::now() - start).count();
    if (process >= 0) close(process);
    if (!ended) kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return ended ? took : -1;
}

std::string Backend::stop() {
    // After terminate() pid_ is -1, and only the kept log is left to read.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    std::string log;
    if (err_ < 0) return log;
    char buf[4096];
    // The child has been reaped by now; what it wrote still waits in the pipe.
    for (ssize_t n; (n = read(err_, buf, sizeof buf)) > 0;) log.append(buf, std::size_t(n));
    close(err_);
    err_ = -1;
    return log;
}

int connectTo(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(std::uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::string exchange(int port, const std::string& request, double timeoutSeconds) {
    namespace d = tool_testing_detail;
    const int fd = connectTo(port);
    if (fd < 0) return "";
    std::size_t sent = 0;
    while (sent < request.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error; a SIGPIPE would end the
        // test binary.
        const ssize_t n = send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;  // the peer may refuse before reading it all
        sent += std::size_t(n);
    }
    const auto deadline = d::Clock::now() + std::chrono::duration_cast<d::Clock::duration>(
                                                std::chrono::duration<double>(timeoutSeconds));
    std::string reply;
    while (d::Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, d::msLeft(deadline)) <= 0) continue;
        char buf[4096];
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        reply.append(buf, std::size_t(n));
        // One reply is enough: its head and the body it announces.
        const auto end = reply.find("\r\n\r\n");
        // The 16 below is the length of this text. With the head's end found at 100 and a length
        // of 50, the reply is whole at 154 bytes. Without the header, reading goes on until the
        // peer closes or the time runs out.
        const auto length = reply.find("Content-Length: ");
        if (end != std::string::npos && length != std::string::npos &&
            reply.size() >= end + 4 + std::size_t(std::atol(reply.c_str() + length + 16)))
            break;
    }
    close(fd);
    return reply;
}

}  // namespace tool_testing
