// Nearby sessions between two sessions of this process, and connections that
// break the rules: another user's, and a frame that does not open.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "mc/Session.h"
#include "ns/Clock.h"
#include "ns/Crypto.h"

namespace multipeer_test {

struct Recorder : mc::SessionDelegate {
    std::vector<std::string> events;
    void sessionPeerDidChangeState(mc::Session&, const mc::PeerIDPtr& peer, mc::SessionState state) override {
        events.push_back((state == mc::SessionState::Connected ? "connected " : "gone ") + peer->displayName());
    }
    void sessionDidReceiveData(mc::Session&, const ns::Data& data, const mc::PeerIDPtr& peer) override {
        events.push_back(peer->displayName() + ": " + std::string(data.begin(), data.end()));
    }
};

ns::Data bytes(const std::string& s) { return ns::Data(s.begin(), s.end()); }

// A raw client of the advertiser's socket.
int rawConnect(const std::string& name) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path + 1, name.data(), name.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a),
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

void sendFrame(int fd, const ns::Data& payload) {
    const auto n = static_cast<std::uint32_t>(payload.size());
    const std::uint8_t head[4] = {std::uint8_t(n >> 24), std::uint8_t(n >> 16), std::uint8_t(n >> 8), std::uint8_t(n)};
    ASSERT_EQ(send(fd, head, 4, MSG_NOSIGNAL), 4);
    ASSERT_EQ(send(fd, payload.data(), payload.size(), MSG_NOSIGNAL), static_cast<ssize_t>(payload.size()));
}

class Multipeer : public ::testing::Test {
protected:
    void SetUp() override {
        host = mc::Session::createWithPeer(mc::PeerID::createWithDisplayName("旅客小周"),
                                           mc::EncryptionPreference::Optional);
        host->setDelegate(hostEvents);
        advertiser = mc::AdvertiserAssistant::createWithServiceType("zelvane", host);
        ASSERT_TRUE(advertiser->start());
    }
    static bool waitFor(const std::function<bool()>& done) { return ns::Clock::runUntil(done, 5); }

    mc::SessionPtr host;
    std::shared_ptr<mc::AdvertiserAssistant> advertiser;
    std::shared_ptr<Recorder> hostEvents = std::make_shared<Recorder>();
};

TEST_F(Multipeer, AdvertisedSessionsAreFoundJoinedAndCarryDataBothWays) {
    EXPECT_TRUE(host->isEncrypted());
    auto found = mc::Browser::advertisers("zelvane");
    ASSERT_EQ(found, std::vector<std::string>{advertiser->socketName()});
    EXPECT_TRUE(mc::Browser::advertisers("other").empty());

    auto guest =
        mc::Session::createWithPeer(mc::PeerID::createWithDisplayName("guest"), mc::EncryptionPreference::Required);
    auto guestEvents = std::make_shared<Recorder>();
    guest->setDelegate(guestEvents);
    ASSERT_TRUE(guest->connectToAdvertiser(found.front()));
    ASSERT_TRUE(waitFor([&] { return host->connectedPeers().size() == 1 && guest->connectedPeers().size() == 1; }));
    EXPECT_EQ(host->connectedPeers().front()->displayName(), "guest");
    EXPECT_EQ(guest->connectedPeers().front()->displayName(), "旅客小周");

    ASSERT_TRUE(guest->sendData(bytes("CA1501"), guest->connectedPeers()));
    ASSERT_TRUE(host->sendData(bytes("MU5101"), host->connectedPeers()));
    ASSERT_TRUE(guest->sendData(bytes("CZ3101"), guest->connectedPeers()));
    ASSERT_TRUE(waitFor([&] { return hostEvents->events.size() == 3 && guestEvents->events.size() == 2; }));
    EXPECT_EQ(hostEvents->events, (std::vector<std::string>{"connected guest", "guest: CA1501", "guest: CZ3101"}));
    EXPECT_EQ(guestEvents->events, (std::vector<std::string>{"connected 旅客小周", "旅客小周: MU5101"}));

    guest->disconnect();
    ASSERT_TRUE(waitFor([&] { return host->connectedPeers().empty(); }));
    EXPECT_EQ(hostEvents->events.back(), "gone guest");
    ns::Error error;
    EXPECT_FALSE(host->sendData(bytes("x"), {}, &error));

    advertiser->stop();
    EXPECT_TRUE(mc::Browser::advertisers("zelvane").empty());
    EXPECT_FALSE(guest->connectToAdvertiser(found.front()));
}

TEST_F(Multipeer, AFrameThatDoesNotOpenEndsTheConnection) {
    const int fd = rawConnect(advertiser->socketName());
    ASSERT_GE(fd, 0);
    ns::Data hello = bytes("MC1");
    const ns::Data key = ns::crypto::randomBytes(32);
    hello.insert(hello.end(), key.begin(), key.end());
    hello.insert(hello.end(), {'x'});
    sendFrame(fd, hello);
    ASSERT_TRUE(waitFor([&] { return host->connectedPeers().size() == 1; }));
    // Plain text where a sealed frame belongs.
    sendFrame(fd, bytes("plain text, no tag at all"));
    ASSERT_TRUE(waitFor([&] { return host->connectedPeers().empty(); }));
    EXPECT_EQ(hostEvents->events, (std::vector<std::string>{"connected x", "gone x"}));
    close(fd);
}

TEST_F(Multipeer, AnotherUsersConnectionIsClosed) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    const std::string name = advertiser->socketName();
    const pid_t child = fork();
    if (child == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
        const int fd = rawConnect(name);
        if (fd < 0) _exit(4);
        char c;
        // The advertiser closes at once: end of stream, no greeting.
        _exit(recv(fd, &c, 1, 0) == 0 ? 0 : 5);
    }
    int status = -1;
    ASSERT_TRUE(waitFor([&] { return waitpid(child, &status, WNOHANG) == child; }));
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(host->connectedPeers().empty());
    EXPECT_TRUE(hostEvents->events.empty());
}

}  // namespace multipeer_test
