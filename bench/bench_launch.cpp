// Starts of the phone program to its first drawn frame, headless, against the
// sample back end of this build tree, the first screen drawn to a PNG, then
// the end:
// - cold: a fresh home each time (the launch installs the databases and shows
//   the guide);
// - warm: a home a first launch has left behind, the guide passed (the launch
//   shows the home screen).
// Besides the wall time each reports the child's CPU time and its peak
// resident memory (the largest of the runs). The programs are those of this
// build tree (bench/../app/main/zelvane, bench/../tools/sample-backend/).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace bench_launch {

namespace fs = std::filesystem;

fs::path buildTree() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
}

struct Run {
    bool ok = false;
    double userSeconds = 0;
    double systemSeconds = 0;
    double peakMegabytes = 0;
};

double seconds(const timeval& tv) { return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1e6; }

// Runs the program to its end, its standard error to /dev/null; the rusage is the child's own.
Run runChild(const std::vector<std::string>& args) {
    std::vector<std::string> copy = args;
    std::vector<char*> argv;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    Run run;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    run.userSeconds = seconds(usage.ru_utime);
    run.systemSeconds = seconds(usage.ru_stime);
    run.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return run;
}

// The sample back end on a free port, for the life of the benchmark program.
class Backend {
public:
    static Backend& shared() {
        static Backend backend;
        return backend;
    }
    const std::string& origin() const { return origin_; }
    ~Backend() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    Backend() {
        const std::string path = (buildTree() / "tools/sample-backend/zelvane-sample-backend").string();
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> args = {path, "--port", "0"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int spawned = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (spawned != 0) {
            pid_ = -1;
            close(out[0]);
            return;
        }
        // It prints "listening on http://127.0.0.1:PORT" once it listens.
        std::string text;
        char buffer[256];
        for (ssize_t n; text.find('\n') == std::string::npos && (n = read(out[0], buffer, sizeof buffer)) > 0;)
            text.append(buffer, static_cast<std::size_t>(n));
        close(out[0]);
        if (auto at = text.find("http://"); at != std::string::npos)
            origin_ = text.substr(at, text.find_first_of(" \r\n", at) - at);
    }
    pid_t pid_ = -1;
    std::string origin_;
};

class Launches {
public:
    explicit Launches(benchmark::State& state) : state_(state) {
        dir_ = fs::temp_directory_path() / ("zelvane-bench-launch-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        std::ofstream(dir_ / "first.txt") << "shot first\nquit\n";
        // Past the guide to the home screen, as a first launch leaves its home.
        std::ofstream(dir_ / "guide.txt") << "wait 1\nswipe left\nswipe left\nswipe left\nwait 2\ntap 立即体验\n"
                                             "wait-text 当前行程\nwait 2\nquit\n";
    }
    ~Launches() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path home() const { return dir_ / "home"; }
    void freshHome() const {
        fs::remove_all(home());
        setenv("ZELVANE_HOME", home().c_str(), 1);
    }
    Run launch(const char* script) const {
        return runChild({(buildTree() / "app/main/zelvane").string(), "--headless", "--server",
                         Backend::shared().origin(), "--drive", (dir_ / script).string(), "--shots",
                         (dir_ / "shots").string()});
    }
    // One timed launch; false when it failed (the state is told).
    bool timed(const char* script) {
        state_.ResumeTiming();
        Run run = launch(script);
        state_.PauseTiming();
        if (!run.ok) {
            state_.SkipWithError("zelvane did not end cleanly");
            return false;
        }
        user_ += run.userSeconds;
        system_ += run.systemSeconds;
        peak_ = std::max(peak_, run.peakMegabytes);
        ++runs_;
        return true;
    }
    void report() {
        if (runs_ == 0) return;
        state_.counters["user_ms"] = user_ * 1000 / runs_;
        state_.counters["sys_ms"] = system_ * 1000 / runs_;
        state_.counters["peak_MB"] = peak_;
    }

private:
    benchmark::State& state_;
    fs::path dir_;
    double user_ = 0, system_ = 0, peak_ = 0;
    int runs_ = 0;
};

void ColdStartToFirstFrame(benchmark::State& state) {
    if (Backend::shared().origin().empty()) return state.SkipWithError("the sample back end did not start");
    Launches launches(state);
    for (auto _ : state) {
        state.PauseTiming();
        launches.freshHome();
        if (!launches.timed("first.txt")) break;
        state.ResumeTiming();
    }
    launches.report();
}
BENCHMARK(ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void WarmStartToFirstFrame(benchmark::State& state) {
    if (Backend::shared().origin().empty()) return state.SkipWithError("the sample back end did not start");
    Launches launches(state);
    launches.freshHome();
    if (!launches.launch("guide.txt").ok) return state.SkipWithError("the first launch did not pass the guide");
    for (auto _ : state) {
        state.PauseTiming();
        if (!launches.timed("first.txt")) break;
        state.ResumeTiming();
    }
    launches.report();
}
BENCHMARK(WarmStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace bench_launch

BENCHMARK_MAIN();
