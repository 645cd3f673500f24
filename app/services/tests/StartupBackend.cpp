/*
 * Points service calls at a shared local back end, runs built programs as child processes under a
 * time limit, and counts how calls end. The backend setup first asks for the back end's address
 * and gives up before changing anything if there is none. Its settings overrides and header values
 * go into shared objects and are still set when it returns.
 */
#include "StartupBackend.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ZelCore/ZelCore.h"
#include "ZelCore/tests/ServiceTesting.h"
#include "app/storage/DbHelper.h"
#include "app/storage/LocalDataManager.h"
#include "ns/RunLoop.h"
#include "ns/Settings.h"
#include "ns/testing/Processes.h"

extern char** environ;

namespace startup_backend {

std::string buildTreeProgram(const std::string& relative) { return service_testing::buildTreeProgram(relative); }

std::string origin() {
    auto& backend = service_testing::SampleBackendProcess::shared();
    return backend.running() ? backend.origin() : std::string();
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
    // Only the address of envCopy is stored here, so the vector must stay alive and unchanged
    // through the spawn.
    setup.environment = &envCopy;
    const pid_t pid = ns::testing::spawnTiedChild(path, all, setup);
    if (pid < 0) return -1;
    int status = 0;
    // A start that hangs fails the test instead of holding the suite.
    for (int tenths = 0; tenths < 1200; ++tenths) {
        // WNOHANG makes waitpid return 0 while the child runs, so the loop sleeps 0.1 s and asks
        // again, 1200 times at most.
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // The status is not decoded: an exit code of 1 arrives as 256, so callers need WIFEXITED
        // and WEXITSTATUS.
        if (done == pid) return status;
        if (done < 0) return -1;
        usleep(100000);
    }
    kill(pid, SIGKILL);
    // This wait blocks until the killed child is reaped, so no zombie is left behind.
    waitpid(pid, &status, 0);
    return -1;
}

bool installDatabases() {
    // The primary database is not copied when copying the cache database fails.
    return DbHelper().copyDatabase(DbHelper::kCacheDB) && DbHelper().copyDatabase(DbHelper::kPrimaryDB);
}

bool runUntil(const std::function<bool()>& done) { return ns::RunLoop::main().runUntil(done, 20); }

void RecordingDelegate::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    finished.push_back(service);
    // The service is stored before the callback runs, so a callback that checks ended() already
    // gets true.
    if (onFinish) onFinish(service);
}

void RecordingDelegate::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>&, const ns::ErrorPtr&) {
    ++failed;
}

void RecordingDelegate::serviceDidCancelLoad(const std::shared_ptr<ZelService>&) { ++cancelled; }

}  // namespace startup_backend
