// The watch side of the session tests, in a process of its own. It shares
// the test's home through $ZELVANE_HOME.
//   wc_peer [SECONDS]   serves as the watch until "quit" or SECONDS (30)
//
// Messages with a reply ({"op": ...}): "echo" (replies {"echo": message}),
// "stats" ({"plain": messages heard without reply, "lastPlain", "contexts":
// context updates heard, "lastContext", "received": the stored phone
// context, "offMain": every callback ran off the main thread}),
// "setContext" (sends "context" as its own, replies {"ok"}), "drop" (never
// replies), "quit".
#include <atomic>
#include <cstdlib>
#include <mutex>

#include "ns/Clock.h"
#include "ns/Dispatch.h"
#include "wc/Session.h"

namespace wc_peer {

class Peer : public ns::Object, public wc::SessionDelegate {
    ZEL_OBJECT(Peer, ns::Object)
public:
    void sessionDidReceiveMessage(const std::shared_ptr<wc::Session>&, const ns::Value& message) override {
        std::lock_guard lock(mutex);
        offMain = offMain && !ns::isMainThread();
        ++plain;
        lastPlain = message;
    }
    void sessionDidReceiveMessageReplyHandler(const std::shared_ptr<wc::Session>& session, const ns::Value& message,
                                              ReplyHandler reply) override {
        const std::string op = message["op"].stringValue();
        std::lock_guard lock(mutex);
        offMain = offMain && !ns::isMainThread();
        if (op == "echo") {
            reply(ns::Value::dictionary({{"echo", message}}));
        } else if (op == "stats") {
            reply(ns::Value::dictionary({{"plain", plain},
                                         {"lastPlain", lastPlain},
                                         {"contexts", contexts},
                                         {"lastContext", lastContext},
                                         {"received", session->receivedApplicationContext()},
                                         {"offMain", offMain}}));
        } else if (op == "setContext") {
            reply(ns::Value::dictionary({{"ok", session->updateApplicationContext(message["context"])}}));
        } else if (op == "quit") {
            reply(ns::Value::emptyDictionary());
            quit = true;
        }
        // "drop": the reply goes unused.
    }
    void sessionDidReceiveApplicationContext(const std::shared_ptr<wc::Session>&, const ns::Value& context) override {
        std::lock_guard lock(mutex);
        offMain = offMain && !ns::isMainThread();
        ++contexts;
        lastContext = context;
    }

    std::mutex mutex;
    long plain = 0;
    long contexts = 0;
    ns::Value lastPlain = ns::Value::emptyDictionary();
    ns::Value lastContext = ns::Value::emptyDictionary();
    bool offMain = true;
    std::atomic<bool> quit{false};
};

ZEL_DEFINE_CLASS(Peer)

}  // namespace wc_peer

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::strtod(argv[1], nullptr) : 30;
    wc::Session::setSide(wc::Session::Side::Watch);
    auto peer = wc_peer::Peer::create();
    auto session = wc::Session::defaultSession();
    session->setDelegate(std::weak_ptr<wc::SessionDelegate>(peer));
    session->activateSession();
    if (session->activationState() != wc::ActivationState::Activated) return 1;
    ns::Clock::runUntil([&] { return peer->quit.load(); }, seconds);
    // Let the quit reply leave before the process ends.
    ns::Clock::runUntil([] { return false; }, 0.1);
    return 0;
}
