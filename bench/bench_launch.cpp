// Cold start of the phone program to its first drawn frame, headless: a
// fresh home each time (so the launch installs the databases and shows the
// splash), the first screen drawn to a PNG, then the end. The program is
// the one of this build tree (bench/../app/main/zelvane).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace bench_launch {

std::string program() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "app/main/zelvane").string();
}

void ColdStartToFirstFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / ("zelvane-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "first.txt") << "shot first\nquit\n";
    const std::string path = program();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(dir / "home");
        setenv("ZELVANE_HOME", (dir / "home").c_str(), 1);
        std::vector<std::string> args = {path, "--drive", (dir / "first.txt").string(), "--shots",
                                         (dir / "shots").string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        state.ResumeTiming();
        pid_t pid = -1;
        if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("zelvane could not be started");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        state.PauseTiming();
        posix_spawn_file_actions_destroy(&actions);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("zelvane did not end cleanly");
            break;
        }
        state.ResumeTiming();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(ColdStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace bench_launch

BENCHMARK_MAIN();
