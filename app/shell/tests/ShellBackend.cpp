/*
 * Runs one sample server for the whole test program and points the application's addresses at it.
 * The server starts on the first use and reads its replies from a private copy of the shipped
 * folder, so tests can overwrite files there without touching the originals. The waiting helpers
 * turn the main run loop, while the server answers from its own thread.
 */
#include "ShellBackend.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "SampleBackend.h"
#include "ZelCore/Network/ServiceQuence.h"
#include "ZelCore/ZelCore.h"
#include "app/storage/DbHelper.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Bundle.h"
#include "ns/RunLoop.h"
#include "ns/Settings.h"

namespace shell_backend {
namespace backend_detail {

namespace fs = std::filesystem;

struct Server {
    std::string repliesDir;
    std::string shipped;
    std::unique_ptr<SampleBackend> backend;
    std::thread thread;
    int port = -1;

    Server() {
        shipped = ns::Bundle::mainBundle()->resourcePath() + "/sample-replies";
        // The process id keeps test programs that run side by side out of each other's replies.
        repliesDir = (fs::temp_directory_path() / ("zel-shell-replies-" + std::to_string(::getpid()))).string();
        copyShipped();
        SampleBackend::Options options;
        options.port = 0;
        options.repliesDir = repliesDir;
        backend = std::make_unique<SampleBackend>(options);
        std::string error;
        // On a failed load or listen no thread starts and port stays at or below zero, which
        // origin turns into an empty string and useBackend into false.
        if (!backend->load(&error)) return;
        port = backend->listen(&error);
        if (port > 0) thread = std::thread([b = backend.get()] { b->run(); });
    }
    ~Server() {
        if (thread.joinable()) {
            // The thread uses a bare pointer to backend, so it must be stopped and joined before
            // the members are destroyed.
            backend->stop();
            thread.join();
        }
        std::error_code ec;
        fs::remove_all(repliesDir, ec);
    }
    void copyShipped() {
        std::error_code ec;
        // The folder is emptied first, because copying alone would leave behind a reply file that
        // a test added under a new name.
        fs::remove_all(repliesDir, ec);
        fs::create_directories(repliesDir, ec);
        fs::copy(shipped, repliesDir, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    }
};

Server& server() {
    static Server s;
    return s;
}

}  // namespace backend_detail

std::string origin() {
    auto& s = backend_detail::server();
    return s.port > 0 ? "http://127.0.0.1:" + std::to_string(s.port) : std::string();
}

bool useBackend() {
    const std::string o = origin();
    if (o.empty()) return false;
    auto settings = ns::Settings::shared();
    settings->setOverride("api.baseURL", o + "/zelvane");
    settings->setOverride("api.communityBaseURL", o + "/zelvane");
    settings->setOverride("api.webHost", o + "/web");
    auto core = ZelCore::sharedInstance();
    core->setRpVer(std::string("1.0"));
    core->setRcVer(std::string("IOS_i03_04.04.108"));
    core->setRcChannel(std::string("00000000"));
    // The databases are installed before the client id is saved, and the result of that save is
    // the function's answer.
    DbHelper::installDatabasesAtLaunch();
    return LocalDataManager::saveClientID(std::string("CID-SHELL-1"));
}

void setReply(const std::string& apiName, const std::string& json) {
    // The stream is a temporary, so the file is closed by the end of this statement and complete
    // before a later call reads it.
    std::ofstream(backend_detail::server().repliesDir + "/" + apiName + ".json") << json;
}

void restoreReplies() { backend_detail::server().copyShipped(); }

bool runUntil(const std::function<bool()>& done) { return ns::RunLoop::main().runUntil(done, 20); }

bool finishRunningCalls() {
    return runUntil([] { return ServiceQuence::getSharedInstance()->serviceArray().empty(); });
}

}  // namespace shell_backend
