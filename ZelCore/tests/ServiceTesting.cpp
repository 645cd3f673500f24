/*
 * Runs helper programs and loopback sockets, points the settings at them, and records what a
 * service call posts and what its delegate hears. A child's stdout comes back through a pipe that
 * is read against a deadline, both for the shared back end and for runProgram. A call goes out
 * through startCall with a capturing request and a recording delegate, and runUntilEnded then
 * turns the loop until the delegate holds an ending. Settings are shared state: useGoldenSettings
 * also resets the base URLs, so useServer has to come after it.
 */
#include "ServiceTesting.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "ZelCore/Network/ExtensionRequestManager.h"
#include "ZelCore/Network/ServiceQuence.h"
#include "ZelCore/Utils/CryptUtil.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ZelCore/ZelCore.h"
#include "ns/Clock.h"
#include "ns/Json.h"
#include "ns/URLConnection.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ns/testing/Fixture.h"
#include "ns/testing/Processes.h"

extern char** environ;

ZEL_DEFINE_CLASS(service_testing::CapturingURLRequest)
ZEL_DEFINE_CLASS(service_testing::RecordingDelegate)

namespace service_testing {

namespace detail {

// Both members stay -1 when the pipe or the spawn failed, so a caller that sees a negative pid has
// nothing to close or wait for.
struct Spawned {
    pid_t pid = -1;
    int out = -1;  // read end of the child's stdout
};

Spawned spawnWithPipe(const std::string& path, const std::vector<std::string>& args) {
    Spawned s;
    int fds[2];
    // Close-on-exec keeps both ends out of children spawned later. An inherited write end would
    // hold the pipe open after this child ended.
    if (pipe2(fds, O_CLOEXEC) != 0) return s;
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), args.begin(), args.end());
    ns::testing::ChildSetup setup;
    setup.descriptors = {{fds[1], STDOUT_FILENO}};
    const pid_t pid = ns::testing::spawnTiedChild(path, argv, setup);
    // The child has its own copy by now. With this one left open, read would never report the end
    // of the stream.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return s;
    }
    s.pid = pid;
    s.out = fds[0];
    return s;
}

// Reads what is there within the time left; false at the end of the stream.
bool readSome(int fd, std::string& into, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    // A timeout and a poll error both count as "nothing yet" and return true, so every caller
    // loops against a deadline of its own.
    if (poll(&p, 1, timeoutMs) <= 0) return true;
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return false;
    into.append(buf, static_cast<std::size_t>(n));
    return true;
}

}  // namespace detail

using detail::readSome;
using detail::spawnWithPipe;

// ---- processes ----

std::string buildTreeProgram(const std::string& relative) { return ns::testing::buildDir() + "/" + relative; }

SampleBackendProcess& SampleBackendProcess::shared() {
    // Built once, on the first call, even when threads race for it; the destructor runs at normal
    // process exit.
    static SampleBackendProcess process;
    return process;
}

SampleBackendProcess::SampleBackendProcess() {
    // Port 0 lets the system pick a free port, so the number is known only from the line the child
    // prints.
    std::vector<std::string> args = {"--port", "0"};
    if (const char* log = std::getenv("ZEL_TEST_BACKEND_LOG"); log && std::strcmp(log, "1") == 0)
        args.push_back("--log");
    detail::Spawned s = spawnWithPipe(buildTreeProgram("tools/sample-backend/zelvane-sample-backend"), args);
    if (s.pid < 0) return;
    pid_ = s.pid;
    std::string out;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Reads in steps of at most 100 ms until a whole line is there. A child that ends early closes
    // the pipe and breaks the loop before the 20 seconds are over.
    while (out.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline)
        if (!readSome(s.out, out, 100)) break;
    close(s.out);
    const std::string prefix = "listening on http://127.0.0.1:";
    const auto at = out.find(prefix);
    if (at != std::string::npos) port_ = ns::Value(out.substr(at + prefix.size())).intValue();
}

SampleBackendProcess::~SampleBackendProcess() {
    // The check matters: kill with a pid of -1 would signal every process this user may signal.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        // Collects the ended child, which would otherwise stay behind as a zombie.
        waitpid(pid_, &status, 0);
    }
}

std::string SampleBackendProcess::origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

// One deadline covers both reading and waiting. A timeout and a death by signal give -1 as well,
// and out is written only when the child ended by itself.
int runProgram(const std::string& path, const std::vector<std::string>& args, std::string* out, double timeoutSeconds) {
    detail::Spawned s = spawnWithPipe(path, args);
    if (s.pid < 0) return -1;
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    while (std::chrono::steady_clock::now() < deadline)
        if (!readSome(s.out, text, 100)) break;
    close(s.out);
    int status = 0;
    // The end of stdout is not the end of the process, so its exit is polled every 5 ms until the
    // same deadline.
    while (waitpid(s.pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            kill(s.pid, SIGKILL);
            // SIGKILL cannot be caught, so this blocking wait ends soon.
            waitpid(s.pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (out) *out = std::move(text);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int closedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 makes bind choose a free port, and getsockname then tells which one.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);  // bound, never listened: connections are refused
    return port;
}

SilentServer::SilentServer() {
    fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // The kernel completes connections into the backlog of 16 without any accept, so a client
    // connects and then waits for an answer. If a step fails, port_ stays -1.
    if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && listen(fd_, 16) == 0 &&
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port_ = ntohs(addr.sin_port);
}

SilentServer::~SilentServer() {
    if (fd_ >= 0) close(fd_);
}

// ---- settings ----

void useServer(const std::string& origin) {
    auto settings = ns::Settings::shared();
    settings->setOverride("api.baseURL", origin + "/zelvane");
    settings->setOverride("api.communityBaseURL", origin + "/zelvane");
    settings->setOverride("api.imageServiceBaseURL", origin + "/image/service");
    settings->setOverride("api.imageFrontBaseURL", origin + "/zelvane");
}

void useGoldenSettings() {
    auto core = ZelCore::sharedInstance();
    core->setRpVer(std::string("1.0"));
    core->setRcVer(std::string("IOS_i03_04.04.108"));
    core->setRcChannel(std::string("00000000"));
    auto settings = ns::Settings::shared();
    settings->setOverride("crypto.digestInitialWords",
                          ns::Value::array({3078020245LL, 633867653LL, 1190060230LL, 1865562289LL}));
    settings->setOverride("crypto.digestAlphabet", "hqaZoM5CUn_fIewiOjEGuylH3-A2Lt0pBTdKxXJrYWR8kNcmD74FbSsQP69zVg1v");
    settings->setOverride("crypto.digestPadding", "**~");
    settings->setOverride("crypto.bodyKeyPassPhrase", "8wZr6TwMMwR0lC");
    settings->setOverride("crypto.encipheredBodyKey", "3G1QVHkEPPWO8Fl1aGoEyw==");
    useServer("http://127.0.0.1:8600");
}

std::optional<std::string> bodyKey() {
    auto settings = ns::Settings::shared();
    auto key = CryptUtil::decrypt(ns::dataFromString(settings->string("crypto.encipheredBodyKey")),
                                  settings->string("crypto.bodyKeyPassPhrase"));
    // A failed decipherment and an empty key look the same to callers: there is no key.
    if (!key || key->empty()) return std::nullopt;
    return key;
}

// encrypt stays -1 when the URL ends in neither flag, and the body is then read as plain text. A
// missing key, a failed decipherment or bad JSON leaves envelope absent, while url and bodyText
// are filled in all the same.
PostedEnvelope postedEnvelope(const ns::URLRequest& request) {
    PostedEnvelope p;
    p.url = request.URL();
    if (ns::hasSuffix(p.url, "?encrypt=1"))
        p.encrypt = 1;
    else if (ns::hasSuffix(p.url, "?encrypt=0"))
        p.encrypt = 0;
    p.bodyText = ns::stringFromData(request.HTTPBody());
    std::optional<std::string> json;
    if (p.encrypt == 1) {
        if (auto key = bodyKey()) json = CryptUtil::decrypt(request.HTTPBody(), *key);
    } else {
        json = p.bodyText;
    }
    if (json)
        if (auto v = ns::json::parse(*json)) p.envelope = std::move(*v);
    return p;
}

// ---- request and delegate ----

std::shared_ptr<ns::URLConnection> CapturingURLRequest::openConnection(const ns::URLRequest& request) {
    // Kept before the choice below, so sent is set whether or not the request goes out. With
    // forward off no connection is opened and no server is needed.
    sent = request;
    return forward ? ZelURLRequest::openConnection(request) : nullptr;
}

void RecordingDelegate::serviceDidStartLoad(const std::shared_ptr<ZelService>&) {
    events.push_back("start");
    registrySizes.push_back(registrySize());
}

void RecordingDelegate::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    events.push_back("finish");
    // Taken only on a finish; after a failure or a cancel data stays absent.
    data = service->data();
    registrySizes.push_back(registrySize());
}

void RecordingDelegate::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>&, const ns::ErrorPtr& e) {
    events.push_back("fail");
    error = e;
    registrySizes.push_back(registrySize());
}

void RecordingDelegate::serviceDidCancelLoad(const std::shared_ptr<ZelService>&) {
    events.push_back("cancel");
    registrySizes.push_back(registrySize());
}

// False before the first callback and while "start" is the last one; any other last event is an
// ending.
bool RecordingDelegate::ended() const { return !events.empty() && events.back() != "start"; }

std::string RecordingDelegate::joined() const {
    std::string s;
    for (const auto& e : events) s += (s.empty() ? "" : " ") + e;
    return s;
}

ns::Value descriptor(long number, const std::string& name) {
    ns::Value d = ns::Value::emptyDictionary();
    d.set("API", number);
    d.set("APIKey", name);
    return d;
}

// The service gets only a weak pointer, so the caller must hold the delegate for as long as it
// wants to hear callbacks. body is passed by reference because the service adds members to it,
// which tests read back.
void startCall(const ns::Value& api, ns::Value& body, const std::shared_ptr<ZelURLRequest>& request,
               const std::shared_ptr<RecordingDelegate>& delegate, long loadingType) {
    ZelService::create()->invoke(api, body, request, std::weak_ptr<ZelServiceDelegate>(delegate), loadingType);
}

bool runUntilEnded(const RecordingDelegate& delegate, double realSeconds) {
    return ns::Clock::runUntil([&] { return delegate.ended(); }, realSeconds);
}

std::size_t registrySize() { return ServiceQuence::getSharedInstance()->serviceArray().size(); }

// With n = 3, {"a": [x, y], "b": [], "c": 1} becomes {"a": [x, x, x], "b": [], "c": 1}: an empty
// list has no first item to copy. An n below a list's length shortens it, and a reply without a
// pdata dictionary comes back as it was.
ns::Value withListsGrown(const ns::Value& reply, std::size_t n) {
    ns::Value out = reply;
    ns::Value pdata = reply["presp"]["pdata"];
    if (!pdata.isDictionary()) return out;
    for (const auto& [key, member] : reply["presp"]["pdata"].asDictionary())
        if (member.isArray() && member.count() > 0) pdata.set(key, ns::Value(ns::Array(n, member[0])));
    // Put back from the inside out: pdata into presp, then presp into the reply.
    ns::Value presp = reply["presp"];
    presp.set("pdata", pdata);
    out.set("presp", presp);
    return out;
}

// Goes down through lists and dictionaries alike: [[1, 2, 3], [4]] has 2 items outside and 3 in
// its first member, so the answer is 3. A plain value gives 0.
std::size_t longestList(const ns::Value& value) {
    std::size_t most = 0;
    if (value.isArray()) {
        most = value.count();
        for (const auto& item : value.asArray()) most = std::max(most, longestList(item));
    } else if (value.isDictionary()) {
        for (const auto& [key, member] : value.asDictionary()) most = std::max(most, longestList(member));
    }
    return most;
}

bool useBackendForExtensions(std::vector<std::shared_ptr<CapturingURLRequest>>& requests) {
    ExtensionDataManager::setGroups("group.ZelvanePro");
    useGoldenSettings();
    if (!SampleBackendProcess::shared().running()) return false;
    useServer(SampleBackendProcess::shared().origin());
    // The factory holds requests by reference, so the vector must live for as long as extensions
    // can still ask for a request.
    ExtensionRequestManager::setRequestFactory([&requests] {
        auto r = CapturingURLRequest::create();
        r->forward = true;
        requests.push_back(r);
        return r;
    });
    return true;
}

std::vector<UnreadableEnding> unreadableEndings() {
    // The closure keeps its own reply, as it is played after this function has returned. The data
    // is set before the finish callback because a delegate reads it from the service there.
    const auto answered = [](ns::Value reply) {
        return [reply](ZelServiceDelegate& adapter, const std::shared_ptr<ZelService>& service) {
            adapter.serviceDidStartLoad(service);
            service->setData(reply);
            adapter.serviceDidFinishLoad(service);
        };
    };
    const auto errorBlock = [](const char* message) {
        return ns::Value::dictionary(
            {{"perror", ns::Value::dictionary({{"pcode", 9}, {"pmessage", message}, {"pname", "query"}})}});
    };
    return {
        {"lost: the connection cut",
         [](ZelServiceDelegate& adapter, const std::shared_ptr<ZelService>& service) {
             adapter.serviceDidStartLoad(service);
             adapter.serviceDidFailLoadWithError(
                 service, std::make_shared<ns::Error>(ns::kURLErrorDomain, ns::kURLErrorNetworkConnectionLost));
         },
         true, ""},
        // The request hands on no parsed reply for these.
        {"no reply read: an error page, a 503, an empty or a cut body", answered(ns::Value()), false, ""},
        {"the back end's error block", answered(errorBlock("系统维护中")), false, "系统维护中"},
        {"an error block without a message", answered(errorBlock("")), false, ""},
    };
}

}  // namespace service_testing
