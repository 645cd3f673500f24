#include "StartupBackend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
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
#include "ns/testing/Fixture.h"
#include "ns/testing/Processes.h"

extern char** environ;

namespace startup_backend {
namespace backend_detail {

struct Backend {
    pid_t pid = -1;
    int port = -1;
    Backend() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return;
        std::string exe = buildTreeProgram("tools/sample-backend/zelvane-sample-backend");
        ns::testing::ChildSetup setup;
        setup.descriptors = {{fds[1], STDOUT_FILENO}};
        pid = ns::testing::spawnTiedChild(exe, {exe, "--port", "0"}, setup);
        close(fds[1]);
        if (pid < 0) {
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

std::string buildTreeProgram(const std::string& relative) { return ns::testing::buildDir() + "/" + relative; }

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
    std::vector<std::string> envCopy;
    for (char** e = environ; *e; ++e) envCopy.emplace_back(*e);
    envCopy.insert(envCopy.end(), env.begin(), env.end());
    ns::testing::ChildSetup setup;
    setup.environment = &envCopy;
    const pid_t pid = ns::testing::spawnTiedChild(path, all, setup);
    if (pid < 0) return -1;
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
