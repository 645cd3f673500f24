#pragma once
// Helpers of the tools' tests: a program of the build tree run to its end
// with its output, and the sample back end as a child process.

#include <string>
#include <vector>

namespace tool_testing {

// build/tools/<relative>, next to this test binary.
std::string program(const std::string& relative);

struct Run {
    int status = -1;  // exit status; -1 when it could not start, -2 when killed at the time-out
    std::string out;
    std::string err;
};

struct RunOptions {
    double timeoutSeconds = 30;
    std::vector<std::string> unsetEnvironment;  // names left out of the child's environment
    std::vector<std::string> setEnvironment;    // "NAME=value", added
    std::string directory;                      // working folder ("" for ours)
};

Run run(const std::string& path, const std::vector<std::string>& args, const RunOptions& options = {});

// A sample back end started with args (a free port unless args say otherwise).
class Backend {
public:
    // keepLog: its standard error is kept for stop() (a few lines: the pipe is not read before).
    explicit Backend(std::vector<std::string> args = {"--port", "0"}, bool keepLog = false);
    ~Backend();
    // Ends it; what it wrote on standard error when kept.
    std::string stop();
    // Sends SIGTERM and waits on it up to bound: the seconds it took to end, or -1 when it was still
    // running then (and was killed).
    double terminate(double boundSeconds);
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    int port() const { return port_; }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int pid_ = -1;
    int port_ = -1;
    int err_ = -1;
};

// One HTTP exchange on a fresh loopback connection: the raw reply ("" when
// the peer closed without one or the time ran out).
std::string exchange(int port, const std::string& request, double timeoutSeconds = 5);

// A connected loopback socket, or -1.
int connectTo(int port);

}  // namespace tool_testing
