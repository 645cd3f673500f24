#include "StartupBackend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>

#include "ZelCore/ZelCore.h"
#include "app/storage/DbHelper.h"
#include "app/storage/LocalDataManager.h"
#include "ns/RunLoop.h"
#include "ns/Settings.h"

extern char** environ;

namespace startup_backend {
namespace backend_detail {

struct Backend {
    pid_t pid = -1;
    int port = -1;
    Backend() {
        int fds[2];
        if (pipe(fds) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string exe = buildTreeProgram("tools/sample-backend/zelvane-sample-backend");
        std::vector<std::string> args = {exe, "--port", "0"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) {
            pid = -1;
            close(fds[0]);
            return;
        }
        std::string out;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (out.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            char buf[256];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, static_cast<std::size_t>(n));
        }
        close(fds[0]);
        const std::string prefix = "listening on http://127.0.0.1:";
        auto at = out.find(prefix);
        if (at != std::string::npos) port = ns::Value(out.substr(at + prefix.size())).intValue();
    }
    ~Backend() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            int status = 0;
            waitpid(pid, &status, 0);
        }
    }
};

Backend& backend() {
    static Backend b;
    return b;
}

}  // namespace backend_detail

std::string buildTreeProgram(const std::string& relative) {
    auto root = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    return (root / relative).string();
}

std::string origin() {
    auto& b = backend_detail::backend();
    return b.port > 0 ? "http://127.0.0.1:" + std::to_string(b.port) : std::string();
}

bool useBackend() {
    std::string o = origin();
    if (o.empty()) return false;
    auto settings = ns::Settings::shared();
    settings->setOverride("api.baseURL", o + "/zelvane");
    settings->setOverride("api.communityBaseURL", o + "/zelvane");
    settings->setOverride("api.imageServiceBaseURL", o + "/image/service");
    settings->setOverride("api.imageFrontBaseURL", o + "/zelvane");
    auto core = ZelCore::sharedInstance();
    core->setRpVer(std::string("1.0"));
    core->setRcVer(std::string("IOS_i03_04.04.108"));
    core->setRcChannel(std::string("00000000"));
    return LocalDataManager::saveClientID(std::string("CID-TEST-1"));
}

int runProgram(const std::string& path, const std::vector<std::string>& args, const std::vector<std::string>& env) {
    std::vector<std::string> all = {path};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envCopy;
    for (char** e = environ; *e; ++e) envCopy.emplace_back(*e);
    envCopy.insert(envCopy.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (auto& e : envCopy) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return status;
}

bool installDatabases() {
    return DbHelper().copyDatabase(DbHelper::kCacheDB) && DbHelper().copyDatabase(DbHelper::kPrimaryDB);
}

bool runUntil(const std::function<bool()>& done) { return ns::RunLoop::main().runUntil(done, 20); }

void RecordingDelegate::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    finished.push_back(service);
    if (onFinish) onFinish(service);
}

void RecordingDelegate::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>&, const ns::ErrorPtr&) {
    ++failed;
}

void RecordingDelegate::serviceDidCancelLoad(const std::shared_ptr<ZelService>&) { ++cancelled; }

}  // namespace startup_backend
