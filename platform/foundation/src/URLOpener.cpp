/*
 * Opens URLs by passing them to a program that is already running, over a local socket, and can
 * start the phone program when the call fails as not running. openURL and handToRunningProgram
 * send the same request, a dictionary with the URL, to the listener set up by startListening,
 * which answers with an "ok" flag. A program started this way receives the URL on its command
 * line, where takeLaunchURL picks it up.
 */
#include "ns/URLOpener.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "IpcSocket.h"
#include "ns/Log.h"
#include "ns/RunLoop.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"
#include "ns/Spawn.h"

namespace ns {
namespace opener_detail {

constexpr const char* kDomain = "ZelURLOpenerErrorDomain";
constexpr long kNotRunning = 1;

struct Listener {
    ipc_detail::FrameServer server;
};

std::shared_ptr<Listener> listener() {
    return sharedInstance<Listener>([] { return std::make_shared<Listener>(); });
}

std::vector<std::string>& launchArguments() {
    return *sharedInstance<std::vector<std::string>>([] { return std::make_shared<std::vector<std::string>>(); });
}

// A non-empty environment variable wins over the setting.
std::string programPath() {
    if (const char* p = std::getenv("ZELVANE_PHONE_PROGRAM"); p && *p) return p;
    return Settings::shared()->string("phoneProgram");
}

bool launch(const std::string& url) {
    std::string program = programPath();
    if (program.empty()) {
        ns::logWarning("URLOpener: no phone program to start (ZELVANE_PHONE_PROGRAM or setting phoneProgram)\n");
        return false;
    }
    std::string failure;
    // The order is program, extra launch arguments, flag, URL. Flag and URL are separate
    // arguments, one of the two forms takeLaunchURL reads.
    std::vector<std::string> argv{program};
    for (const auto& a : launchArguments()) argv.push_back(a);
    argv.push_back(URLOpener::kLaunchArgument);
    argv.push_back(url);
    if (!spawnDetached(argv, false, &failure)) {
        ns::logWarning("URLOpener: cannot start %s: %s\n", program.c_str(), failure.c_str());
        return false;
    }
    return true;
}

}  // namespace opener_detail

void URLOpener::setLaunchArguments(std::vector<std::string> arguments) {
    opener_detail::launchArguments() = std::move(arguments);
}

void URLOpener::openURL(const std::string& url, std::function<void(bool success)> completion) {
    ipc_detail::CallCodes codes{opener_detail::kDomain, opener_detail::kNotRunning, 2, 3};
    ipc_detail::call(
        ipc_detail::abstractName("open-url"), Value::dictionary({{"url", url}}), codes,
        [url, completion = std::move(completion)](std::optional<Value> reply, const Error& error) {
            bool ok = reply.has_value() && (*reply)["ok"].boolValue();
            // Only the not-running error starts the program. A listener that answered without
            // "ok", or a call that failed in another way, counts as failure and launches nothing.
            if (!reply && error.domain() == opener_detail::kDomain && error.code() == opener_detail::kNotRunning)
                ok = opener_detail::launch(url);
            if (completion) completion(ok);
        });
}

bool URLOpener::handToRunningProgram(const std::string& url) {
    ipc_detail::CallCodes codes{opener_detail::kDomain, opener_detail::kNotRunning, 2, 3};
    // Shared with the callback, because the answer may come after the wait below has given up and
    // this function has returned.
    auto answered = std::make_shared<std::optional<bool>>();
    ipc_detail::call(ipc_detail::abstractName("open-url"), Value::dictionary({{"url", url}}), codes,
                     [answered](std::optional<Value> reply, const Error&) {
                         *answered = reply.has_value() && (*reply)["ok"].boolValue();
                     });
    // The answer comes on the main run loop; a listener answers at once.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!answered->has_value() && std::chrono::steady_clock::now() < until)
        RunLoop::main().runInMode(RunLoop::kDefaultMode, 0.05, true);
    return answered->value_or(false);
}

bool URLOpener::startListening(std::function<void(const std::string& url)> handler, Error* error) {
    auto l = opener_detail::listener();
    auto shared = std::make_shared<std::function<void(const std::string&)>>(std::move(handler));
    return l->server.listen(
        ipc_detail::abstractName("open-url"),
        [shared](Value request, ipc_detail::FrameServer::Reply reply) {
            const std::string url = request["url"].stringValue();
            // Answers before the handler runs, so the sender does not wait for it. "ok" says only
            // that the URL was not empty.
            reply(Value::dictionary({{"ok", !url.empty()}}));
            if (!url.empty() && *shared) (*shared)(url);
        },
        error);
}

void URLOpener::stopListening() {
    // Looks up the listener without creating one, so stopping before any start does nothing.
    if (auto l = existingInstance<opener_detail::Listener>()) l->server.close();
}

// Takes the launch flag and its URL out of argv and closes the gap in place, leaving argv[0]
// alone. With the four arguments prog, -x, flag, u it returns u and leaves prog, -x with argc 2.
// If the flag is repeated, the last URL wins.
std::optional<std::string> URLOpener::takeLaunchURL(int& argc, char** argv) {
    std::optional<std::string> url;
    const std::string_view flag = kLaunchArgument;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        // A flag in last place has no value, so it stays in argv as an ordinary argument.
        if (a == flag && i + 1 < argc) {
            url = argv[++i];
            continue;
        }
        // The joined form, flag=URL. Nothing after the equals sign gives an empty string, not
        // nullopt.
        if (a.size() > flag.size() && a.substr(0, flag.size()) == flag && a[flag.size()] == '=') {
            url = std::string(a.substr(flag.size() + 1));
            continue;
        }
        argv[out++] = argv[i];
    }
    if (argc > 0) {
        argc = out;
        // Keeps the C rule that argv ends in a null pointer. The slot exists because out never
        // exceeds the old argc; with argc 0 it would, hence the test.
        argv[argc] = nullptr;
    }
    return url;
}

}  // namespace ns
