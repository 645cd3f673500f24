// Darwin-style notifications, request/reply and the application context
// between this process and ipc_peer, and opening the phone program by URL.
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ValuePrinter.h"
#include "ns/Base64.h"
#include "ns/Clock.h"
#include "ns/Crypto.h"
#include "ns/DarwinNotificationCenter.h"
#include "ns/FileManager.h"
#include "ns/ProcessChannel.h"
#include "ns/PropertyList.h"
#include "ns/RunLoop.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ns/Spawn.h"
#include "ns/URLOpener.h"
#include "ns/testing/Fixture.h"

// Tests messaging between live processes: a helper binary is spawned or a child is forked, and
// this process reaches it through the ns classes or talks to its own listeners over raw Unix
// sockets. Tests with a Peer first create a Counter for "peer.ready", then start the Peer, run the
// loop until the count is 1, and only then exchange messages through request(). Waiting means
// running the loop with ns::Clock::runUntil, so that callbacks can arrive meanwhile. The listener
// entries, the socket names and the launch file all derive from the app group's directory, which
// ties the helpers together.
extern char** environ;

namespace crossprocess_test {

// The link /proc/self/exe leads to the running test binary, so ipc_peer has to sit in the same
// directory, whatever the working directory is.
std::string peerPath() { return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ipc_peer").string(); }

std::string groupDir() { return ns::appGroupDirectory(ns::Settings::shared()->string("appGroup")); }

std::vector<std::string> listenerEntries() {
    std::vector<std::string> out;
    std::error_code ec;
    // With the error_code overload, a directory that does not exist gives an empty list instead of
    // an exception.
    for (const auto& e : std::filesystem::directory_iterator(groupDir() + "/Library/Caches/NotifyListeners", ec))
        out.push_back(e.path().filename().string());
    return out;
}

// A running ipc_peer; killed (if still running) and reaped when it goes.
class Peer {
public:
    // Returning from here means the process was started, not that it listens yet. Callers wait for
    // its "peer.ready" post before they send to it.
    explicit Peer(std::vector<std::string> args) {
        std::string exe = peerPath();
        // The program name goes in before any pointer is taken: an insert afterwards could move
        // the strings and leave argv dangling.
        args.insert(args.begin(), exe);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&pid_, exe.c_str(), nullptr, nullptr, argv.data(), environ), 0) << exe;
    }
    ~Peer() {
        // The check matters because reap() sets pid_ to -1, and kill(-1, SIGKILL) would hit every
        // process this user may signal.
        if (pid_ > 0) kill(pid_, SIGKILL);
        reap();
    }
    pid_t pid() const { return pid_; }
    // Waits for the process to be gone, so the caller's next step meets a dead peer, not a dying
    // one.
    void kill9() {
        kill(pid_, SIGKILL);
        reap();
    }
    // The exit status, or -1.
    int reap() {
        // A second call returns the remembered status, which lets a test reap explicitly and the
        // destructor reap again.
        if (pid_ <= 0) return status_;
        int st = 0;
        // Only a normal exit gives a status: exit code 3 gives 3, death by SIGKILL gives -1.
        if (waitpid(pid_, &st, 0) == pid_) status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        // Once reaped, the kernel may give the number to another process, so it is forgotten here.
        pid_ = -1;
        return status_;
    }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

// Observes a name, counting posts.
struct Counter {
    // The callback holds this object's address, so a Counter has to stay where it was made. A copy
    // would count nothing itself, and its destructor would remove the original's observer.
    explicit Counter(const std::string& name) {
        token = ns::DarwinNotificationCenter::defaultCenter()->addObserver(name, [this](const std::string&) { ++n; });
    }
    ~Counter() { ns::DarwinNotificationCenter::defaultCenter()->removeObserver(token); }
    int n = 0;
    ns::DarwinNotificationCenter::ObserverToken token;
};

// What request() brings back. done is set by whichever callback runs, and error tells the two
// apart; after a timeout done is false and error is empty.
struct Outcome {
    bool done = false;
    ns::Value reply;
    std::optional<ns::Error> error;
};

// Makes the asynchronous send look synchronous by running the loop until one of the callbacks has
// fired. A timeout fails the test but still returns, so callers check error or reply themselves.
Outcome request(const std::shared_ptr<ns::ProcessChannel>& channel, const ns::Value& message, double timeout = 20) {
    // Shared with both callbacks, so one that fires after the timeout still writes to living
    // memory.
    auto out = std::make_shared<Outcome>();
    channel->sendMessage(
        message,
        [out](ns::Value r) {
            out->reply = std::move(r);
            out->done = true;
        },
        [out](const ns::Error& e) {
            out->error = e;
            out->done = true;
        });
    EXPECT_TRUE(ns::Clock::runUntil([&] { return out->done; }, timeout)) << message.description();
    return *out;
}

ns::Value op(const char* name) { return ns::Value::dictionary({{"op", name}}); }

// The peer answers each "ping" it hears with a "pong" and counts it, so pings shows what reached
// it and pong what came back.
TEST(CrossProcess, DarwinNotificationsReachRunningObserversOnly) {
    Counter ready("peer.ready"), pong("pong"), self("self.check");
    auto center = ns::DarwinNotificationCenter::defaultCenter();
    center->postNotification("ping");  // nobody runs yet: nothing may be kept for later

    Peer peer({"phone", "watch"});
    ASSERT_TRUE(ns::Clock::runUntil([&] { return ready.n == 1; }, 20));
    auto channel = ns::ProcessChannel::createWithRoles("watch", "phone");
    // Zero shows that the ping posted before the start was not stored; had it been, it would be
    // counted by now.
    EXPECT_EQ(request(channel, op("stats")).reply["pings"].intValue(), 0);

    center->postNotification("ping");
    ASSERT_TRUE(ns::Clock::runUntil([&] { return pong.n == 1; }, 10));
    EXPECT_EQ(request(channel, op("stats")).reply["pings"].intValue(), 1);
    // The posting process hears its own names too.
    center->postNotification("self.check");
    ASSERT_TRUE(ns::Clock::runUntil([&] { return self.n == 1; }, 5));

    // A peer that dies leaves an entry behind only until the next post.
    EXPECT_EQ(listenerEntries().size(), 2u);
    // SIGKILL leaves the peer no chance to remove its own entry. The two entries before were one
    // for the peer and one for this process, whose three Counters share it.
    peer.kill9();
    center->postNotification("ping");
    // Read without running the loop first: the post itself has to have cleared the dead entry by
    // the time it returns.
    auto entries = listenerEntries();
    ASSERT_EQ(entries.size(), 1u);
    // rfind with position 0 is a prefix test. The dot ends the number, so pid 432 does not match
    // an entry that begins with "4321.".
    EXPECT_EQ(entries[0].rfind(std::to_string(getpid()) + ".", 0), 0u);
    // A condition that is never true makes this a plain 0.2 second run of the loop, time for a
    // stray pong to show up.
    ns::Clock::runUntil([] { return false; }, 0.2);
    EXPECT_EQ(pong.n, 1);
}

TEST(CrossProcess, DarwinObserversAreRemovedByTokenOrOwner) {
    auto center = ns::DarwinNotificationCenter::defaultCenter();
    int a = 0, b = 0, c = 0;
    // Only the address of this variable is used, as the identity of the owner; its value plays no
    // part.
    int owner = 0;
    auto ta = center->addObserver("n", [&](const std::string&) { ++a; });
    center->addObserver(
        "n", [&](const std::string&) { ++b; }, &owner);
    center->addObserver(
        "other", [&](const std::string&) { ++c; }, &owner);
    center->postNotification("n");
    center->postNotification("other");
    ASSERT_TRUE(ns::Clock::runUntil([&] { return a == 1 && b == 1 && c == 1; }, 5));
    // Drops the owner's observer of "n" but not the one of "other". The second round therefore
    // brings a and c to 2 while b stays at 1.
    center->removeObserver(&owner, "n");
    center->postNotification("n");
    center->postNotification("other");
    ASSERT_TRUE(ns::Clock::runUntil([&] { return a == 2 && c == 2; }, 5));
    EXPECT_EQ(b, 1);
    // Takes the owner's remaining observer, the one of "other"; with the token's removal after it
    // nobody observes, and the entry must be gone.
    center->removeEveryObserver(&owner);
    center->removeObserver(ta);
    EXPECT_TRUE(listenerEntries().empty()) << "no observers, no listener";
}

// Walks through the ways a request can end: no listener, a reply, an unsendable message, a dropped
// reply and a peer that dies. NotReachable means nobody took the request, MessageReplyFailed that
// it was taken but never answered.
TEST(CrossProcess, RequestsGetExactlyOneReplyOrAnError) {
    Counter ready("peer.ready");
    auto channel = ns::ProcessChannel::createWithRoles("watch", "phone");

    // Nobody listens yet: an error at once.
    auto none = request(channel, op("echo"));
    ASSERT_TRUE(none.error);
    EXPECT_EQ(none.error->domain(), ns::kProcessChannelErrorDomain);
    EXPECT_EQ(none.error->code(), ns::kProcessChannelErrorNotReachable);

    Peer peer({"phone", "watch"});
    ASSERT_TRUE(ns::Clock::runUntil([&] { return ready.n == 1; }, 20));

    // Data and dates survive the trip (binary plists).
    ns::Value message = ns::Value::dictionary({{"op", "echo"},
                                               {"ActionKey", "GetHomeInfo"},
                                               {"Data", ns::Value::dictionary({{"userAuthenFlag", 1}})},
                                               {"blob", ns::Value(ns::dataFromString(std::string("\0\1\2", 3)))},
                                               {"when", ns::Value(ns::Date(500000000.25))}});
    // The blob starts with a zero byte, hence its explicit length of 3, and the date has a quarter
    // second, which a double holds exactly. The comparison below can thus demand full equality.
    auto echo = request(channel, message);
    ASSERT_FALSE(echo.error);
    EXPECT_EQ(echo.reply["echo"], message);
    // The pid proves that the spawned process answered, not this one.
    EXPECT_EQ(echo.reply["pid"].intValue(), peer.pid());

    // Not a property list: refused before anything is sent.
    auto bad = request(channel, ns::Value::dictionary({{"op", "echo"}, {"x", ns::Value::null()}}));
    ASSERT_TRUE(bad.error);
    EXPECT_EQ(bad.error->code(), ns::kProcessChannelErrorPayloadUnsupportedTypes);

    // The handler drops its reply: the requester still hears.
    auto dropped = request(channel, op("drop"));
    ASSERT_TRUE(dropped.error);
    EXPECT_EQ(dropped.error->code(), ns::kProcessChannelErrorMessageReplyFailed);

    // The other way round, answered on a worker thread here.
    ASSERT_TRUE(channel->registerHandler([](ns::Value m, ns::ProcessChannel::ReplyHandler reply) {
        reply(ns::Value::dictionary({{"doubled", m["n"].intValue() * 2}}));
    }));
    // With the global queue the handler does not need the main loop, which is busy inside
    // request() while the peer asks back.
    channel->setDeliveryQueue(ns::globalQueue());
    // The peer sends the inner message back here as a request of its own and returns the answer
    // under "reply": n is 21, the handler doubles it, and 42 comes back.
    auto asked =
        request(channel, ns::Value::dictionary({{"op", "ask"}, {"message", ns::Value::dictionary({{"n", 21}})}}));
    EXPECT_EQ(asked.reply["reply"]["doubled"].intValue(), 42) << asked.reply.description();
    // A second listener for a role that a running process holds is refused.
    ns::Error taken;
    // The first role is the caller's own, so with the roles swapped this channel tries to listen
    // as "phone", which the peer already holds.
    EXPECT_FALSE(ns::ProcessChannel::createWithRoles("phone", "watch")
                     ->registerHandler([](ns::Value, ns::ProcessChannel::ReplyHandler) {}, &taken));
    EXPECT_EQ(taken.code(), EADDRINUSE);

    // The peer dies in the middle of a request: an error, not a hang.
    auto died = request(channel, op("die"));
    ASSERT_TRUE(died.error);
    EXPECT_EQ(died.error->code(), ns::kProcessChannelErrorMessageReplyFailed);
    // Status 3 shows that the peer exited by itself. Waiting for it also makes sure its socket is
    // closed before the next request, which has to find nobody.
    EXPECT_EQ(peer.reap(), 3);
    auto gone = request(channel, op("echo"));
    ASSERT_TRUE(gone.error);
    EXPECT_EQ(gone.error->code(), ns::kProcessChannelErrorNotReachable);
}

// The abstract socket name of kind in this test's app group.
std::string socketName(const std::string& kind) {
    // The library builds its socket names the same way, and the tests connect to them directly, so
    // a change there has to be repeated here. Twenty hex digits are the first 10 bytes of the
    // SHA-1.
    const std::string digest = ns::crypto::hexString(ns::crypto::sha1(ns::crypto::bytesOf(groupDir())));
    return "zelvane." + digest.substr(0, 20) + "." + kind;
}

// An abstract name starts after a zero byte, which the empty initializer provides, and has no
// terminator. The name must leave room for that byte in sun_path.
sockaddr_un abstractAddress(const std::string& name, socklen_t& len) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path + 1, name.data(), name.size());
    // The length is part of the name: counting the unused zeros behind it would address a
    // different socket. A 40 character name gives the offset of sun_path plus 41.
    len = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return a;
}

// Runs body in a child process (of user nobody unless sameUser) while this
// one runs its loop; the child's exit status, or -1. Only system calls in
// the child: the parent has threads.
int inChild(const std::function<int()>& body, bool sameUser = false) {
    const pid_t pid = fork();
    if (pid == 0) {
        // Groups go first and the user id last, since without root the process could no longer
        // change its groups. Exit status 99 marks a failed switch, apart from the results of the
        // bodies.
        if (!sameUser &&
            (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0))
            _exit(99);
        // _exit skips the exit handlers and buffered output that the child copied from the parent.
        _exit(body());
    }
    int status = 0;
    bool reaped = false;
    // Polls instead of blocking: the child may be waiting for a listener served by this process's
    // loop, and a blocking wait would then leave both stuck.
    ns::Clock::runUntil([&] { return reaped = waitpid(pid, &status, WNOHANG) == pid; }, 20);
    if (!reaped) kill(pid, SIGKILL), waitpid(pid, &status, 0);
    return reaped && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CrossProcess, PeersOfAnotherUserAreRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to run a process of another user";
    // plistlib's {'k': '\u00e9\x00'} in a frame: once enough to end the listener.
    const std::string plist = ns::stringFromData(
        *ns::base64Decode("YnBsaXN0MDDRAQJRa2IA6QAACAsNAAAAAAAAAQEAAAAAAAAAAwAAAAAAAAAAAAAAAAAAABI="));
    // A frame is a four byte length, highest byte first, then the body. Only the last length byte
    // is filled in, so the body must stay below 256 bytes; the explicit 3 keeps the zeros from
    // ending the string.
    const std::string frame = std::string("\0\0\0", 3) + char(plist.size()) + plist;
    const std::string ok = [] {
        auto body = *ns::writePropertyList(op("echo"), ns::PropertyListFormat::Binary);
        return std::string("\0\0\0", 3) + char(body.size()) + ns::stringFromData(body);
    }();

    auto channel = ns::ProcessChannel::createWithRoles("phone", "watch");
    int handled = 0;
    ASSERT_TRUE(channel->registerHandler([&](ns::Value, ns::ProcessChannel::ReplyHandler reply) {
        ++handled;
        reply(ns::Value("answered"));
    }));
    socklen_t len = 0;
    const sockaddr_un listener = abstractAddress(socketName("channel.phone"), len);
    // 0: closed without a byte of reply; 1: answered; 2: no connection.
    auto send = [&](const std::string& bytes) {
        // bytes is copied because the parameter is gone once this returns. The address and len are
        // held by reference and read when the child runs.
        return [&, bytes] {
            const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
            if (connect(fd, reinterpret_cast<const sockaddr*>(&listener), len) != 0) return 2;
            // MSG_NOSIGNAL turns a connection already closed by the listener into an error return.
            // Without it SIGPIPE would kill the child, and inChild would report -1 instead of 0.
            if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) != ssize_t(bytes.size())) return 0;
            char c;
            return recv(fd, &c, 1, 0) > 0 ? 1 : 0;
        };
    };
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(inChild(send(frame)), 0);
    // Even a well-formed request gets no answer, so it is the user that is refused, not the
    // content.
    EXPECT_EQ(inChild(send(ok)), 0);
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("refused a connection of uid 65534"), std::string::npos) << log;
    EXPECT_EQ(handled, 0);
    // The listener is still there for our own user, and a malformed frame
    // costs only its own connection.
    EXPECT_EQ(inChild(send(frame), true), 0);
    // Sent after the malformed frame, so an answer proves the listener outlived it; handled goes
    // from 0 to 1.
    EXPECT_EQ(inChild(send(ok), true), 1);
    EXPECT_EQ(handled, 1);

    // Darwin-style posts of another user are not delivered.
    Counter counter("zelvane.test.post");
    auto entries = listenerEntries();
    ASSERT_EQ(entries.size(), 1u);
    // Overwrites len, which the send lambda reads by reference, so send must not be used for the
    // channel socket below this line.
    const sockaddr_un observer = abstractAddress(socketName("notify." + entries[0]), len);
    auto post = [&] {
        const int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
        const char name[] = "zelvane.test.post";
        // The datagram is the bare name, without the terminating zero of the array.
        return sendto(fd, name, sizeof name - 1, 0, reinterpret_cast<const sockaddr*>(&observer), len) > 0 ? 0 : 1;
    };
    // The child reports success although the post is ignored, since a datagram sender does not
    // learn what the receiver does with it. Hence the wait and the check of the count.
    EXPECT_EQ(inChild(post), 0);
    ns::Clock::runUntil([] { return false; }, 0.2);
    EXPECT_EQ(counter.n, 0);
    EXPECT_EQ(inChild(post, true), 0);
    EXPECT_TRUE(ns::Clock::runUntil([&] { return counter.n == 1; }, 5));

    // A listener of another user that took a name first gets no request.
    const sockaddr_un squatted = abstractAddress(socketName("channel.squat"), len);
    int ready[2];
    // The pipe tells when the child is listening. Without it the request could come too early and
    // fail as not reachable merely because no socket existed yet.
    ASSERT_EQ(pipe(ready), 0);
    const pid_t squatter = fork();
    if (squatter == 0) {
        if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) _exit(99);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (bind(fd, reinterpret_cast<const sockaddr*>(&squatted), len) != 0 || listen(fd, 4) != 0) _exit(98);
        (void)!write(ready[1], "r", 1);
        const int c = accept(fd, nullptr, nullptr);
        char b;
        // Status 0 means the connection ended without a byte, 1 that something of the request
        // arrived.
        _exit(recv(c, &b, 1, 0) > 0 ? 1 : 0);
    }
    // With the parent's copy of the write end closed, a child that exits early makes the read
    // below return 0 instead of blocking forever.
    close(ready[1]);
    char r = 0;
    const bool listening = read(ready[0], &r, 1) == 1;
    close(ready[0]);
    Outcome refused;
    if (listening) {
        ::testing::internal::CaptureStderr();
        refused = request(ns::ProcessChannel::createWithRoles("x", "squat"), op("echo"));
        ::testing::internal::GetCapturedStderr();
    }
    int status = 0;
    bool reaped = false;
    ns::Clock::runUntil([&] { return reaped = waitpid(squatter, &status, WNOHANG) == squatter; }, 5);
    if (!reaped) kill(squatter, SIGKILL), waitpid(squatter, &status, 0);
    // The assertions wait until the child is reaped, since a failing ASSERT leaves the test at
    // once and would leave the child behind.
    ASSERT_TRUE(listening);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code(), ns::kProcessChannelErrorNotReachable);
    EXPECT_TRUE(reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the squatter read our request";
}

TEST(CrossProcess, ApplicationContextIsKeptForAPeerThatStartsLater) {
    auto channel = ns::ProcessChannel::createWithRoles("watch", "phone");
    EXPECT_EQ(channel->receivedApplicationContext(), ns::Value::emptyDictionary());
    // The context has to be a dictionary; an array is turned down.
    EXPECT_FALSE(channel->updateApplicationContext(ns::Value::array({1})));
    ns::Value first = ns::Value::dictionary(
        {{"ActionKey", "HomePageInfo"},
         {"DataKey", ns::Value::dictionary({{"when", ns::Value(ns::Date(480000000.5))}, {"n", 7}})}});
    ASSERT_TRUE(channel->updateApplicationContext(first));
    EXPECT_EQ(channel->applicationContext(), first);

    Counter ready("peer.ready");
    Peer peer({"phone", "watch"});
    ASSERT_TRUE(ns::Clock::runUntil([&] { return ready.n == 1; }, 20));
    EXPECT_EQ(request(channel, op("context")).reply["context"], first);

    // While it runs, the peer hears every update.
    ns::Value second = ns::Value::dictionary({{"ActionKey", "ClearInfo"}});
    ASSERT_TRUE(channel->updateApplicationContext(second));
    ns::Value stats;
    // An update has no reply to wait for, so the peer's statistics are asked for again until they
    // show one.
    ASSERT_TRUE(ns::Clock::runUntil(
        [&] {
            stats = request(channel, op("stats")).reply;
            return stats["contexts"].intValue() >= 1;
        },
        10));
    EXPECT_EQ(stats["lastContext"], second);

    // And this side hears the peer's.
    std::optional<ns::Value> heard;
    channel->setApplicationContextHandler([&](ns::Value c) { heard = std::move(c); });
    ns::Value fromPeer = ns::Value::dictionary({{"ActionKey", "historyflag"}, {"DataKey", "1"}});
    EXPECT_TRUE(
        request(channel, ns::Value::dictionary({{"op", "setContext"}, {"context", fromPeer}})).reply["ok"].boolValue());
    // The reply above only says that the peer took the order; the context travels separately and
    // may come later.
    ASSERT_TRUE(ns::Clock::runUntil([&] { return heard.has_value(); }, 10));
    EXPECT_EQ(*heard, fromPeer);
    EXPECT_EQ(channel->receivedApplicationContext(), fromPeer);
    request(channel, op("quit"));
    EXPECT_EQ(peer.reap(), 0);
}

TEST(CrossProcess, OpeningThePhoneProgramByURL) {
    const std::string launched = groupDir() + "/launched-url";
    // Waits for the completion callback and returns its result; no callback within 20 seconds
    // fails the test and counts as false.
    auto open = [](const std::string& url) {
        std::optional<bool> result;
        ns::URLOpener::openURL(url, [&](bool ok) { result = ok; });
        EXPECT_TRUE(ns::Clock::runUntil([&] { return result.has_value(); }, 20));
        return result.value_or(false);
    };

    // Not running, and nothing to start.
    unsetenv("ZELVANE_PHONE_PROGRAM");
    EXPECT_FALSE(open("ZelvaneProTodayWidget://MyTrip"));

    // Not running: started with the URL as its launch argument.
    setenv("ZELVANE_PHONE_PROGRAM", peerPath().c_str(), 1);
    EXPECT_TRUE(open("ZelvaneProTodayWidget://CheckIn"));
    // The started program writes its URL to the file in its own time, so the file is polled; while
    // it is missing the value is an empty string.
    ASSERT_TRUE(ns::Clock::runUntil(
        [&] {
            return ns::FileManager::defaultManager()->readString(launched).value_or("") ==
                   "ZelvaneProTodayWidget://CheckIn";
        },
        20));
    // Removed so that the check further down can take a file there as the sign of another start.
    std::filesystem::remove(launched);

    // Running: handed over, nothing started.
    Counter ready("peer.ready");
    Peer peer({"phone", "watch"});
    ASSERT_TRUE(ns::Clock::runUntil([&] { return ready.n == 1; }, 20));
    // ZELVANE_PHONE_PROGRAM still names a program that could be started, so a missing launch file
    // afterwards shows that the running peer was preferred.
    EXPECT_TRUE(open("ZelvaneProTodayWidget://MyTripDetail?id=1"));
    auto channel = ns::ProcessChannel::createWithRoles("watch", "phone");
    EXPECT_EQ(request(channel, op("stats")).reply["urls"],
              ns::Value::array({"ZelvaneProTodayWidget://MyTripDetail?id=1"}));
    ns::Clock::runUntil([] { return false; }, 0.2);
    EXPECT_FALSE(std::filesystem::exists(launched));
    unsetenv("ZELVANE_PHONE_PROGRAM");
    request(channel, op("quit"));
    peer.reap();

    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> url;
        std::vector<std::string> rest;
    } cases[] = {
        {{"zelvane", "--open-url", "x://y", "--headless"}, "x://y", {"zelvane", "--headless"}},
        {{"zelvane", "--open-url=x://z"}, "x://z", {"zelvane"}},
        {{"zelvane", "--open-url"}, std::nullopt, {"zelvane", "--open-url"}},
        {{"zelvane"}, std::nullopt, {"zelvane"}},
    };
    // takeLaunchURL edits argc and argv in place. In the first case four arguments become two,
    // option and value both gone; an option without a value stays where it is.
    for (auto& c : cases) {
        std::vector<char*> argv;
        for (auto& a : c.args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(c.args.size());
        EXPECT_EQ(ns::URLOpener::takeLaunchURL(argc, argv.data()), c.url);
        // Only the first argc pointers count after the call.
        std::vector<std::string> rest(argv.begin(), argv.begin() + argc);
        EXPECT_EQ(rest, c.rest);
    }
}

// The programs block SIGINT and SIGTERM to hear them on their loop; a program
// they start (the phone a widget's tap opens) must not inherit that, or a
// SIGTERM would never end it.
TEST(CrossProcess, AStartedProgramHasNoSignalBlocked) {
    const std::string out = ns::testing::testHome() + "/started-mask";
    sigset_t blocked, before;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    // A started program inherits the mask of the thread that starts it, so blocking both signals
    // here sets up the situation under test.
    pthread_sigmask(SIG_BLOCK, &blocked, &before);
    // cp copies its own status (a shell would clear its mask itself).
    const bool started = ns::spawnDetached({"cp", "/proc/self/status", out}, true);
    // Restored before the assertion, which could otherwise leave the test with the signals still
    // blocked for those that follow.
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ASSERT_TRUE(started);
    std::string status;
    ASSERT_TRUE(ns::Clock::runUntil(
        [&] {
            status = ns::FileManager::defaultManager()->readString(out).value_or("");
            return status.find("nonvoluntary_ctxt_switches:") != std::string::npos;  // the last line
        },
        20));
    const std::size_t at = status.find("\nSigBlk:");
    ASSERT_NE(at, std::string::npos) << status;
    // The offset 8 skips the newline and "SigBlk:"; strtoull skips the tab and reads hex. SIGINT
    // is 2 and SIGTERM 15, so an inherited mask would read 4002.
    EXPECT_EQ(std::strtoull(status.c_str() + at + 8, nullptr, 16), 0u) << status.substr(at, 26);
}

// Peers that connect and send nothing, or half a frame: the listener holds at
// most 64 of them, the oldest make room for newer ones, a URL still gets
// through, and each is closed once its ten seconds to send are up.
TEST(CrossProcess, TheURLListenerHoldsFewIdlePeersAndClosesThemInTime) {
    std::vector<std::string> urls;
    ASSERT_TRUE(ns::URLOpener::startListening([&](const std::string& url) { urls.push_back(url); }));
    socklen_t len = 0;
    const sockaddr_un address = abstractAddress(socketName("open-url"), len);
    // One pass over the loop without waiting, in which the listener can accept, drop and time out
    // connections.
    auto turn = [] { ns::RunLoop::main().runInMode(ns::RunLoop::kDefaultMode, 0, false); };
    auto closedByListener = [](int fd) {
        char c;
        const ssize_t n = recv(fd, &c, 1, MSG_DONTWAIT);
        // Zero bytes is an orderly close, ECONNRESET a close with unread data, as for the half
        // frame. An open, silent connection gives EAGAIN and counts as not closed.
        return n == 0 || (n < 0 && errno == ECONNRESET);
    };
    std::vector<int> peers;
    for (int i = 0; i < 100; ++i) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&address), len), 0) << i;
        // The first claims a frame of 100 ('d') bytes and sends 3.
        if (i == 0) {
            ASSERT_EQ(::send(fd, "\0\0\0" "dabc", 7, MSG_NOSIGNAL), 7);
        }
        peers.push_back(fd);
        // A pass after each connection lets the listener take it, so the connections do not pile
        // up in the socket's backlog.
        turn();
    }
    turn();
    auto closedCount = [&] {
        return std::count_if(peers.begin(), peers.end(), [&](int fd) { return closedByListener(fd); });
    };
    // 100 connections less the 64 that may stay are 36, and the loop below checks that they are
    // the oldest, 0 to 35.
    EXPECT_EQ(closedCount(), 36);
    for (int i = 0; i < 36; ++i) EXPECT_TRUE(closedByListener(peers[i])) << i;

    std::optional<bool> opened;
    ns::URLOpener::openURL("ZelvaneProTodayWidget://MyTrip", [&](bool ok) { opened = ok; });
    ASSERT_TRUE(ns::Clock::runUntil([&] { return opened.has_value(); }, 20));
    EXPECT_TRUE(*opened);
    EXPECT_EQ(urls, std::vector<std::string>{"ZelvaneProTodayWidget://MyTrip"});
    // The opener's own connection needed a place too, which cost the next oldest peer its own: 36
    // and 1 make 37.
    EXPECT_EQ(closedCount(), 37);

    // Moves the clock instead of waiting. After 9 seconds the newest peer is still within its ten;
    // 2 more make 11, and the 63 that were left are closed as well.
    ns::Clock::advanceBy(9);
    turn();
    EXPECT_FALSE(closedByListener(peers.back()));
    ns::Clock::advanceBy(2);
    turn();
    EXPECT_EQ(closedCount(), 100);
    for (int fd : peers) close(fd);
    ns::URLOpener::stopListening();
}

}  // namespace crossprocess_test
