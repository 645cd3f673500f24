// The watch session between this process (the phone side) and wc_peer (the
// watch side): messages with and without replies, the application context
// both ways and for a peer that starts later, and the failures.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ns/Clock.h"
#include "ns/Dispatch.h"
#include "ns/Settings.h"
#include "wc/Session.h"

// Drives the phone side of the default session in this process and checks what comes back, with a
// spawned wc_peer answering where a test needs a watch. Handlers fill an Outcome and delegate
// calls fill a Recorder, both behind a mutex because they arrive off the main thread, while the
// test runs the clock until the awaited state shows. The peer's own view is read by sending it
// "stats". The order is fixture activation, then spawning, then waitForPeer, since a spawned
// process may not be listening yet.
extern char** environ;

namespace session_test {

// A running wc_peer; killed (if still running) and reaped when it goes.
class PeerProcess {
public:
    // The path comes from this binary's own location, so wc_peer must sit in the same directory.
    // Passing environ on gives the peer the same $ZELVANE_HOME, without which the two sides would
    // not share a home. No SECONDS argument is given, so a peer serves for 30 seconds at most.
    PeerProcess() {
        std::string exe = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "wc_peer").string();
        std::vector<char*> argv{exe.data(), nullptr};
        EXPECT_EQ(posix_spawn(&pid_, exe.c_str(), nullptr, nullptr, argv.data(), environ), 0) << exe;
    }
    ~PeerProcess() {
        // kill with pid -1 would signal every process this user may signal, and with 0 the whole
        // process group.
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        int st = 0;
        // Without the wait the killed peer would stay behind as a zombie.
        waitpid(pid_, &st, 0);
    }

private:
    pid_t pid_ = -1;
};

// What the handlers of one sendMessage heard, and on which thread.
struct Outcome {
    std::mutex mutex;
    std::optional<ns::Value> reply;
    std::optional<ns::Error> error;
    // Stays false until a handler runs, so it says something only once reply or error is set.
    bool onMain = false;

    bool done() {
        std::lock_guard lock(mutex);
        return reply || error;
    }
};

// The handlers share ownership of the outcome, so one that fires after the caller has stopped
// waiting still writes to live memory. With wantsReply false the reply handler is an empty
// function, which makes the peer hear the callback without a reply; errors are recorded either
// way.
std::shared_ptr<Outcome> send(const ns::Value& message, bool wantsReply = true) {
    auto out = std::make_shared<Outcome>();
    wc::Session::ReplyHandler onReply;
    if (wantsReply)
        onReply = [out](ns::Value r) {
            std::lock_guard lock(out->mutex);
            out->onMain = ns::isMainThread();
            out->reply = std::move(r);
        };
    wc::Session::defaultSession()->sendMessage(message, onReply, [out](const ns::Error& e) {
        std::lock_guard lock(out->mutex);
        out->onMain = ns::isMainThread();
        out->error = e;
    });
    return out;
}

// Returns the outcome even when time runs out; reply and error are then both empty, so callers
// check before dereferencing.
std::shared_ptr<Outcome> sendAndWait(const ns::Value& message, double seconds = 5) {
    auto out = send(message);
    ns::Clock::runUntil([&] { return out->done(); }, seconds);
    return out;
}

ns::Value op(const char* name) { return ns::Value::dictionary({{"op", name}}); }

// Asks until the peer answers (it needs a moment to start).
bool waitForPeer() {
    // While sends fail at once, the pauses alone give the peer about 100 x 0.05 = 5 seconds to
    // start. If every echo instead ran into its 2 second limit, the loop would take about 205
    // seconds.
    for (int i = 0; i < 100; ++i) {
        auto out = sendAndWait(op("echo"), 2);
        if (out->reply) return true;
        ns::Clock::runUntil([] { return false; }, 0.05);
    }
    return false;
}

class Recorder : public ns::Object, public wc::SessionDelegate {
    ZEL_OBJECT(Recorder, ns::Object)
public:
    void sessionDidReceiveApplicationContext(const std::shared_ptr<wc::Session>&, const ns::Value& context) override {
        std::lock_guard lock(mutex);
        contexts.push_back(context);
        // Sticky: one call on the main thread keeps it true, whatever later calls do.
        onMain = onMain || ns::isMainThread();
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return contexts.size();
    }
    std::mutex mutex;
    std::vector<ns::Value> contexts;
    bool onMain = false;
};

ZEL_DEFINE_CLASS(Recorder)

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder = Recorder::create();
        auto s = wc::Session::defaultSession();
        // The session is handed a weak pointer, so the fixture's member is what keeps the recorder
        // alive during the test. It is set before activation so that no early callback finds the
        // session without a delegate.
        s->setDelegate(std::weak_ptr<wc::SessionDelegate>(recorder));
        s->activateSession();
        ASSERT_EQ(s->activationState(), wc::ActivationState::Activated);
    }
    std::shared_ptr<Recorder> recorder;
};

TEST_F(SessionTest, MessagesGetOneReplyOffTheMainThread) {
    PeerProcess peer;
    ASSERT_TRUE(waitForPeer());

    auto echo = sendAndWait(ns::Value::dictionary({{"op", "echo"}, {"city", "北京"}, {"n", 7}}));
    ASSERT_TRUE(echo->reply);
    EXPECT_EQ((*echo->reply)["echo"]["city"], ns::Value("北京"));
    EXPECT_EQ((*echo->reply)["echo"]["n"].intValue(), 7);
    EXPECT_FALSE(echo->onMain);

    // Without a reply handler the peer hears the other callback.
    auto plain = send(ns::Value::dictionary({{"ActionKey", "GetHomeInfo"}}), false);
    std::shared_ptr<Outcome> stats;
    // Nothing reports the delivery of a plain message, so the peer's counter is polled. The polls
    // carry a reply handler and do not raise that counter, which is why exactly 1 can be expected
    // afterwards however many were sent.
    ns::Clock::runUntil(
        [&] {
            stats = sendAndWait(op("stats"));
            return stats->reply && (*stats->reply)["plain"].intValue() > 0;
        },
        5);
    ASSERT_TRUE(stats->reply);
    EXPECT_EQ((*stats->reply)["plain"].intValue(), 1);
    EXPECT_EQ((*stats->reply)["lastPlain"]["ActionKey"], ns::Value("GetHomeInfo"));
    EXPECT_TRUE((*stats->reply)["offMain"].boolValue());
    EXPECT_FALSE(plain->error);

    // A handler that never replies fails the sender.
    auto dropped = sendAndWait(op("drop"));
    ASSERT_TRUE(dropped->error);
    EXPECT_EQ(dropped->error->domain(), wc::kErrorDomain);
    EXPECT_EQ(dropped->error->code(), wc::kErrorMessageReplyFailed);
    EXPECT_FALSE(dropped->reply);
}

TEST_F(SessionTest, ContextTravelsBothWaysAndWaitsForALaterPeer) {
    auto s = wc::Session::defaultSession();
    const ns::Value early =
        ns::Value::dictionary({{"ActionKey", "TripsInfo"}, {"DataKey", ns::Value::dictionary({{"historyflag", "1"}})}});
    // Written before the watch runs: it reads it when it starts.
    ASSERT_TRUE(s->updateApplicationContext(early));
    EXPECT_EQ(s->applicationContext(), early);

    PeerProcess peer;
    ASSERT_TRUE(waitForPeer());
    auto stats = sendAndWait(op("stats"));
    ASSERT_TRUE(stats->reply);
    // "received" is the context stored in the peer's session, not one its delegate counted, so
    // this holds whether or not a callback announced it.
    EXPECT_EQ((*stats->reply)["received"], early);

    // A running peer hears each update, the last one replacing the first.
    const ns::Value clear = ns::Value::dictionary({{"ActionKey", "ClearInfo"}});
    ASSERT_TRUE(s->updateApplicationContext(clear));
    ns::Clock::runUntil(
        [&] {
            auto st = sendAndWait(op("stats"));
            // At least 1 rather than exactly 1, because the early context may have been announced
            // to the peer's delegate too.
            return st->reply && (*st->reply)["contexts"].intValue() >= 1 && (*st->reply)["lastContext"] == clear;
        },
        5);
    EXPECT_EQ((*sendAndWait(op("stats"))->reply)["lastContext"], clear);

    // The watch's context reaches this side's delegate off the main thread.
    const ns::Value watchContext = ns::Value::dictionary({{"ActionKey", "GetUserInfo"}});
    auto set = sendAndWait(ns::Value::dictionary({{"op", "setContext"}, {"context", watchContext}}));
    ASSERT_TRUE(set->reply);
    EXPECT_TRUE((*set->reply)["ok"].boolValue());
    // The "ok" reply only tells that the peer's update was accepted; its arrival here is a
    // separate event and needs its own wait.
    ASSERT_TRUE(ns::Clock::runUntil([&] { return recorder->count() >= 1; }, 5));
    {
        // count() takes this same non-recursive mutex, so it must not be called inside this block.
        std::lock_guard lock(recorder->mutex);
        EXPECT_EQ(recorder->contexts.back(), watchContext);
        EXPECT_FALSE(recorder->onMain);
    }
    EXPECT_EQ(s->receivedApplicationContext(), watchContext);
}

TEST_F(SessionTest, FailuresComeAtOnceWithTheirCodes) {
    struct Case {
        const char* what;
        ns::Value message;
        long code;
    };
    // No peer runs for any of these cases, yet the two bad payloads expect the payload code: the
    // message must be checked before reachability.
    const Case cases[] = {
        {"no peer running", op("echo"), wc::kErrorNotReachable},
        {"not a property list", ns::Value::dictionary({{"op", ns::Value::null()}}), wc::kErrorPayloadUnsupportedTypes},
        {"not a dictionary", ns::Value("echo"), wc::kErrorPayloadUnsupportedTypes},
    };
    for (const auto& c : cases) {
        auto out = sendAndWait(c.message, 2);
        ASSERT_TRUE(out->error) << c.what;
        EXPECT_EQ(out->error->code(), c.code) << c.what;
        EXPECT_FALSE(out->onMain) << c.what;
    }
    ns::Settings::shared()->setOverride("watchConnectivity.reachable", false);
    EXPECT_FALSE(wc::Session::defaultSession()->isReachable());
    auto unreachable = sendAndWait(op("echo"), 2);
    ASSERT_TRUE(unreachable->error);
    EXPECT_EQ(unreachable->error->code(), wc::kErrorNotReachable);
}

// Needs a session that nothing in this process has activated yet, as the fixture's SetUp does.
TEST(SessionActivation, NothingGoesOutBeforeActivationOrWithoutSupport) {
    auto s = wc::Session::defaultSession();
    EXPECT_EQ(s->activationState(), wc::ActivationState::NotActivated);
    EXPECT_FALSE(s->isReachable());
    ns::Error error;
    EXPECT_FALSE(s->updateApplicationContext(ns::Value::dictionary({{"ActionKey", "ClearInfo"}}), &error));
    EXPECT_EQ(error.code(), wc::kErrorSessionNotActivated);
    auto out = sendAndWait(op("echo"), 2);
    ASSERT_TRUE(out->error);
    EXPECT_EQ(out->error->code(), wc::kErrorSessionNotActivated);

    ns::Settings::shared()->setOverride("watchConnectivity.supported", false);
    EXPECT_FALSE(wc::Session::isSupported());
    // Activation is tried only after support is switched off, so the unchanged state shows that
    // the call was refused. Pairing and installation are still reported as true.
    s->activateSession();
    EXPECT_EQ(s->activationState(), wc::ActivationState::NotActivated);
    EXPECT_TRUE(s->isPaired());
    EXPECT_TRUE(s->isWatchAppInstalled());
}

}  // namespace session_test
