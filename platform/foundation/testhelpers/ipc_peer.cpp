// The other process of the cross-process tests. It shares the test's home
// through $ZELVANE_HOME.
//   ipc_peer ROLE PEER_ROLE [SECONDS]  serves requests as ROLE until "quit"
//                                      or SECONDS (30) have passed
//   ipc_peer --open-url URL            stands in for the phone program that
//                                      URLOpener starts: writes URL to
//                                      <app group>/launched-url and exits
//
// Requests ({"op": ...}): "echo" (replies {"echo": message, "pid": pid}),
// "stats" ({"pings", "contexts", "lastContext", "urls"}), "context" (the
// received application context), "setContext" (updates its own), "ask"
// (sends "message" to the test and replies {"reply": ...} or {"error": code}),
// "drop" (never replies), "die" (exits at once), "quit".
// It answers the Darwin notification "ping" with "pong", listens for opened
// URLs, and posts "peer.ready" once all is set up.
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "ns/Clock.h"
#include "ns/DarwinNotificationCenter.h"
#include "ns/FileManager.h"
#include "ns/ProcessChannel.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ns/URLOpener.h"

int main(int argc, char** argv) {
    if (auto url = ns::URLOpener::takeLaunchURL(argc, argv)) {
        const std::string group = ns::appGroupDirectory(ns::Settings::shared()->string("appGroup"));
        return ns::FileManager::defaultManager()->writeString(*url, group + "/launched-url") ? 0 : 1;
    }
    if (argc < 3) return 2;
    const double seconds = argc > 3 ? std::strtod(argv[3], nullptr) : 30;

    auto channel = ns::ProcessChannel::createWithRoles(argv[1], argv[2]);
    auto center = ns::DarwinNotificationCenter::defaultCenter();
    long pings = 0, contexts = 0;
    ns::Value lastContext = ns::Value::emptyDictionary();
    ns::Value urls = ns::Value::emptyArray();
    bool quit = false;

    center->addObserver("ping", [&](const std::string&) {
        ++pings;
        center->postNotification("pong");
    });
    channel->setApplicationContextHandler([&](ns::Value context) {
        ++contexts;
        lastContext = std::move(context);
    });
    ns::URLOpener::startListening([&](const std::string& url) { urls.append(url); });

    ns::Error error;
    bool ok = channel->registerHandler(
        [&](ns::Value m, ns::ProcessChannel::ReplyHandler reply) {
            const std::string op = m["op"].stringValue();
            if (op == "echo") {
                reply(ns::Value::dictionary({{"echo", m}, {"pid", static_cast<long>(getpid())}}));
            } else if (op == "stats") {
                reply(ns::Value::dictionary(
                    {{"pings", pings}, {"contexts", contexts}, {"lastContext", lastContext}, {"urls", urls}}));
            } else if (op == "context") {
                reply(ns::Value::dictionary({{"context", channel->receivedApplicationContext()}}));
            } else if (op == "setContext") {
                reply(ns::Value::dictionary({{"ok", channel->updateApplicationContext(m["context"])}}));
            } else if (op == "ask") {
                channel->sendMessage(
                    m["message"],
                    [reply](ns::Value r) {
                        reply(ns::Value::dictionary({{"reply", r}}));
                    },
                    [reply](const ns::Error& e) {
                        reply(ns::Value::dictionary({{"error", e.code()}}));
                    });
            } else if (op == "die") {
                _exit(3);
            } else if (op == "quit") {
                reply(ns::Value::emptyDictionary());
                quit = true;
            }
            // "drop": the reply is let go unused.
        },
        &error);
    if (!ok) return 1;

    center->postNotification("peer.ready");
    ns::Clock::runUntil([&] { return quit; }, seconds);
    // Lets the last reply go out.
    ns::Clock::runUntil([] { return false; }, 0.1);
    return 0;
}
