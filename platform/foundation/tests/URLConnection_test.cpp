#include "ns/URLConnection.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "ns/Clock.h"
#include "ns/Dispatch.h"
#include "ns/Reachability.h"
#include "ns/ReplyPatience.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"
#include "ns/Timer.h"

namespace urlconnection_test {

std::string gzipped(const std::string& text) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, text.size()) + 32, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = static_cast<uInt>(text.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    return s;
}

// A real HTTP server on 127.0.0.1, in a thread of its own.
class Server {
public:
    // keepAlive: how long (s) an idle connection is kept; stop() waits for it.
    explicit Server(int keepAlive = 5) {
        s_.set_keep_alive_max_count(1000);
        s_.set_keep_alive_timeout(keepAlive);
        s_.set_tcp_nodelay(true);
        s_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            res.set_header("X-Method", req.method);
            res.set_header("X-Content-Type", req.get_header_value("Content-Type"));
            res.set_header("X-Custom", req.get_header_value("X-Custom"));
            res.set_header("X-UA", req.get_header_value("User-Agent"));
            res.set_header("X-Chunked", req.get_header_value("Transfer-Encoding"));
            res.set_content(req.body, "application/octet-stream");
        });
        s_.Get("/hello", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            res.set_header("X-UA", req.get_header_value("User-Agent"));
            res.set_header("X-Accept-Encoding", req.get_header_value("Accept-Encoding"));
            res.set_content("hello", "application/octet-stream");
        });
        s_.Get("/bytes", [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            const std::size_t n = std::strtoul(req.get_param_value("n").c_str(), nullptr, 10);
            auto body = std::make_shared<std::string>(pattern(n));
            res.set_content_provider(n, "application/octet-stream",
                                     [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                         sink.write(body->data() + offset, std::min<std::size_t>(length, 65536));
                                         return true;
                                     });
        });
        s_.Get("/chunked", [](const httplib::Request& req, httplib::Response& res) {
            const std::size_t n = std::strtoul(req.get_param_value("n").c_str(), nullptr, 10);
            auto body = std::make_shared<std::string>(pattern(n));
            auto sent = std::make_shared<std::size_t>(0);
            res.set_chunked_content_provider(
                "application/octet-stream", [body, sent](std::size_t, httplib::DataSink& sink) {
                    if (*sent >= body->size()) {
                        sink.done();
                        return true;
                    }
                    const std::size_t k = std::min<std::size_t>(65536, body->size() - *sent);
                    sink.write(body->data() + *sent, k);
                    *sent += k;
                    return true;
                });
        });
        s_.Get("/gzip", [](const httplib::Request& req, httplib::Response& res) {
            const std::size_t n = std::strtoul(req.get_param_value("n").c_str(), nullptr, 10);
            res.set_header("Content-Encoding", "gzip");
            res.set_content(gzipped(pattern(n)), "application/octet-stream");
        });
        s_.Get("/notfound", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "application/octet-stream");
        });
        s_.Get(R"(/redirect/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            const int n = std::atoi(req.matches[1].str().c_str());
            if (n > 0)
                res.set_redirect("/redirect/" + std::to_string(n - 1));
            else
                res.set_content("arrived", "application/octet-stream");
        });
        s_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        // Redirects to wherever "to" says, keeping the method and body (307).
        s_.Post("/moved", [](const httplib::Request& req, httplib::Response& res) {
            res.set_redirect(req.get_param_value("to"), 307);
        });
        s_.Get("/tofile",
               [](const httplib::Request&, httplib::Response& res) { res.set_redirect("file:///etc/passwd"); });
        // Declares 1 MB, sends 100 KB, then drops the connection.
        s_.Get("/drop", [](const httplib::Request&, httplib::Response& res) {
            auto body = std::make_shared<std::string>(pattern(100000));
            res.set_content_provider(1000000, "application/octet-stream",
                                     [body](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset >= body->size()) return false;
                                         sink.write(body->data(), body->size());
                                         return true;
                                     });
        });
        // Sends a little, then nothing until released.
        s_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
            auto first = std::make_shared<bool>(true);
            res.set_chunked_content_provider("application/octet-stream",
                                             [this, first](std::size_t, httplib::DataSink& sink) {
                                                 if (*first) {
                                                     *first = false;
                                                     sink.write("partial", 7);
                                                     return true;
                                                 }
                                                 waitForRelease();
                                                 return false;
                                             });
        });
        // One byte each half second until released: a reply that never ends.
        s_.Get("/trickle", [this](const httplib::Request&, httplib::Response& res) {
            const int generation = generation_;
            res.set_chunked_content_provider("application/octet-stream",
                                             [this, generation](std::size_t, httplib::DataSink& sink) {
                                                 if (generation_ != generation) return false;
                                                 std::this_thread::sleep_for(std::chrono::milliseconds(500));
                                                 return sink.write("x", 1);
                                             });
        });
        // Never answers until released.
        s_.Get("/silent", [this](const httplib::Request&, httplib::Response& res) {
            waitForRelease();
            res.status = 500;
        });
        port = s_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { s_.listen_after_bind(); });
        while (!s_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~Server() {
        release();
        s_.stop();
        thread_.join();
    }

    // Lets stalled handlers go.
    void release() { ++generation_; }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    int port = 0;
    std::atomic<int> hits{0};

private:
    void waitForRelease() {
        const int generation = generation_;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (generation_ == generation && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    httplib::Server s_;
    std::thread thread_;
    std::atomic<int> generation_{0};
};

struct Recorder : ns::URLConnectionDelegate {
    std::vector<ns::URLResponse> responses;
    ns::Data body;
    int pieces = 0;
    bool finished = false;
    std::optional<ns::Error> error;
    int afterEnd = 0;  // callbacks after the last one
    std::function<void(const std::shared_ptr<ns::URLConnection>&)> onResponse, onPiece;

    bool done() const { return finished || error.has_value(); }

    void connectionDidReceiveResponse(const std::shared_ptr<ns::URLConnection>& c, const ns::URLResponse& r) override {
        if (done()) ++afterEnd;
        responses.push_back(r);
        body.clear();
        if (onResponse) onResponse(c);
    }
    void connectionDidReceiveData(const std::shared_ptr<ns::URLConnection>& c, const ns::Data& d) override {
        if (done()) ++afterEnd;
        ++pieces;
        body.insert(body.end(), d.begin(), d.end());
        if (onPiece) onPiece(c);
    }
    void connectionDidFinishLoading(const std::shared_ptr<ns::URLConnection>&) override {
        if (done()) ++afterEnd;
        finished = true;
    }
    void connectionDidFailWithError(const std::shared_ptr<ns::URLConnection>&, const ns::Error& e) override {
        if (done()) ++afterEnd;
        error = e;
    }
};

// One server for the suite: the connections that curl keeps alive close with
// the test's reset, so the server never waits for them.
class URLConnectionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server_ = new Server; }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void TearDown() override { server_->release(); }

    Server& server = *server_;

private:
    static Server* server_;
};
Server* URLConnectionTest::server_ = nullptr;

// Big bodies compare without printing them.
bool samePattern(const ns::Data& body, std::size_t n) { return ns::stringFromData(body) == pattern(n); }

std::shared_ptr<Recorder> load(ns::URLRequest request, double realTimeout = 20) {
    auto r = std::make_shared<Recorder>();
    ns::URLConnection::connectionWithRequest(std::move(request), r);
    EXPECT_TRUE(ns::Clock::runUntil([&] { return r->done(); }, realTimeout)) << "no end";
    return r;
}

int closedPort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

TEST_F(URLConnectionTest, PostAndGetWithHeadersAndBodies) {
    std::string json = "{\"rparams\":{\"q\":\"" + std::string(2000, 'x') + "\"}}";
    ns::URLRequest post(server.url("/echo"));
    post.setHTTPMethod("POST");
    post.setHTTPBody(ns::dataFromString(json));
    post.setValue(std::string("first"), "X-Custom");
    post.setValue(std::string("second"), "x-custom");  // same field, any case
    auto r = load(post);
    ASSERT_TRUE(r->finished) << (r->error ? r->error->localizedDescription() : "");
    ASSERT_EQ(r->responses.size(), 1u);
    const auto& resp = r->responses[0];
    EXPECT_EQ(resp.statusCode(), 200);
    EXPECT_EQ(resp.URL(), server.url("/echo"));
    EXPECT_EQ(resp.valueForHTTPHeaderField("x-method"), "POST");
    EXPECT_EQ(resp.valueForHTTPHeaderField("X-Custom"), "second");
    EXPECT_EQ(resp.valueForHTTPHeaderField("X-Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(resp.valueForHTTPHeaderField("X-UA"), "");  // none unless the request sets one
    EXPECT_EQ(resp.expectedContentLength(), static_cast<std::int64_t>(json.size()));
    EXPECT_EQ(resp.MIMEType(), "application/octet-stream");
    EXPECT_EQ(ns::stringFromData(r->body), json);
    EXPECT_EQ(r->afterEnd, 0);

    // A body stream goes out chunked.
    ns::URLRequest streamed(server.url("/echo"));
    streamed.setHTTPMethod("POST");
    streamed.setValue(std::string("application/octet-stream"), "Content-Type");
    streamed.setHTTPBodyStream(ns::URLRequest::streamWithData(ns::dataFromString(pattern(300000))));
    r = load(streamed);
    ASSERT_TRUE(r->finished);
    EXPECT_EQ(r->responses[0].valueForHTTPHeaderField("X-Chunked"), "chunked");
    EXPECT_EQ(r->responses[0].valueForHTTPHeaderField("X-Custom"), "");  // nothing left from the last request
    EXPECT_TRUE(samePattern(r->body, 300000));

    ns::URLRequest get(server.url("/hello"));
    get.setValue(ns::URLConnection::webViewUserAgent(), "User-Agent");
    r = load(get);
    ASSERT_TRUE(r->finished);
    EXPECT_EQ(r->responses[0].valueForHTTPHeaderField("X-UA"), ns::URLConnection::webViewUserAgent());
    EXPECT_NE(ns::URLConnection::webViewUserAgent().find("iPhone OS 9_0"), std::string::npos);
    EXPECT_EQ(r->responses[0].valueForHTTPHeaderField("X-Accept-Encoding"), "gzip, deflate");
    EXPECT_EQ(ns::stringFromData(r->body), "hello");
}

// Between requests the kept-alive connection stays watched. When its server
// goes away the dead connection is not reused, and the descriptor numbers
// closed with it, taken again by new connections, are watched anew: whether
// the loop sees the connection end first or curl finds it dead itself.
TEST_F(URLConnectionTest, AKeptConnectionWhoseServerWentAwayGivesWayToNewOnes) {
    for (const bool loopSeesTheEnd : {true, false}) {
        std::string goneURL;
        {
            Server gone(1);
            goneURL = gone.url("/hello");
            for (int i = 0; i < 3; ++i) {
                auto r = load(ns::URLRequest(goneURL));
                ASSERT_TRUE(r->finished);
                EXPECT_EQ(ns::stringFromData(r->body), "hello");
            }
        }  // closes the kept connection
        if (loopSeesTheEnd) ns::Clock::advanceBy(0);
        auto r = load(ns::URLRequest(goneURL));
        ASSERT_TRUE(r->error) << loopSeesTheEnd;
        EXPECT_EQ(r->error->code(), ns::kURLErrorCannotConnectToHost);
        for (int i = 0; i < 3; ++i) {
            r = load(ns::URLRequest(server.url("/hello")));
            ASSERT_TRUE(r->finished) << loopSeesTheEnd << i;
            EXPECT_EQ(ns::stringFromData(r->body), "hello");
        }
    }
}

TEST_F(URLConnectionTest, ManyAtOnceAndLargeBodiesInPieces) {
    // The connection keeps itself alive while it loads; nobody else holds it.
    std::vector<std::shared_ptr<Recorder>> recorders;
    std::vector<std::weak_ptr<ns::URLConnection>> connections;
    const std::size_t big = 8u * 1024 * 1024;
    for (int i = 0; i < 8; ++i) {
        auto r = std::make_shared<Recorder>();
        recorders.push_back(r);
        const std::size_t n = i == 0 ? big : 1000u * (i + 1);
        connections.push_back(ns::URLConnection::connectionWithRequest(
            ns::URLRequest(server.url((i % 2 ? "/chunked?n=" : "/bytes?n=") + std::to_string(n))), r));
    }
    ASSERT_TRUE(ns::Clock::runUntil(
        [&] { return std::all_of(recorders.begin(), recorders.end(), [](auto& r) { return r->done(); }); }, 30));
    for (int i = 0; i < 8; ++i) {
        const std::size_t n = i == 0 ? big : 1000u * (i + 1);
        EXPECT_TRUE(recorders[i]->finished) << i;
        EXPECT_EQ(recorders[i]->body.size(), n) << i;
        EXPECT_TRUE(samePattern(recorders[i]->body, n)) << i;
        EXPECT_TRUE(connections[i].expired()) << "let go after its last callback";
    }
    EXPECT_GT(recorders[0]->pieces, 4);
    EXPECT_EQ(recorders[0]->responses[0].expectedContentLength(), static_cast<std::int64_t>(big));
    EXPECT_EQ(recorders[1]->responses[0].expectedContentLength(), -1);  // chunked
}

TEST_F(URLConnectionTest, GzipArrivesInflatedAndErrorStatusesStillFinish) {
    auto r = load(ns::URLRequest(server.url("/gzip?n=200000")));
    ASSERT_TRUE(r->finished);
    EXPECT_EQ(r->responses[0].valueForHTTPHeaderField("Content-Encoding"), "gzip");
    EXPECT_EQ(r->responses[0].expectedContentLength(), -1);
    EXPECT_TRUE(samePattern(r->body, 200000));

    r = load(ns::URLRequest(server.url("/notfound")));
    ASSERT_TRUE(r->finished);
    EXPECT_EQ(r->responses[0].statusCode(), 404);
    EXPECT_EQ(ns::stringFromData(r->body), "no such page");
}

TEST_F(URLConnectionTest, RedirectsAreFollowedWithinLimits) {
    auto r = load(ns::URLRequest(server.url("/redirect/3")));
    ASSERT_TRUE(r->finished);
    ASSERT_EQ(r->responses.size(), 1u) << "only the final response reaches the delegate";
    EXPECT_EQ(r->responses[0].statusCode(), 200);
    EXPECT_EQ(r->responses[0].URL(), server.url("/redirect/0"));
    EXPECT_EQ(ns::stringFromData(r->body), "arrived");

    r = load(ns::URLRequest(server.url("/loop")));
    ASSERT_TRUE(r->error);
    EXPECT_EQ(r->error->code(), ns::kURLErrorHTTPTooManyRedirects);
    EXPECT_TRUE(r->responses.empty());

    r = load(ns::URLRequest(server.url("/tofile")));  // a redirect may not leave http(s)
    ASSERT_TRUE(r->error);
    EXPECT_EQ(r->error->code(), ns::kURLErrorUnsupportedURL);

    // A 307 re-posts the body only to the same scheme, host and port.
    Server elsewhere;
    auto post = [&](const std::string& to) {
        ns::URLRequest request(server.url("/moved?to=" + to));
        request.setHTTPMethod("POST");
        request.setHTTPBody(ns::dataFromString("{\"session\":\"secret\"}"));
        return load(request);
    };
    r = post("/echo");
    ASSERT_TRUE(r->finished);
    EXPECT_EQ(ns::stringFromData(r->body), "{\"session\":\"secret\"}");
    r = post("http://127.0.0.1:" + std::to_string(server.port) + "/echo");
    EXPECT_TRUE(r->finished);
    const std::string port = std::to_string(elsewhere.port);
    for (const std::string& to :
         {"http://127.0.0.1:" + port + "/echo", "http://localhost:" + std::to_string(server.port) + "/echo",
          "https://127.0.0.1:" + std::to_string(server.port) + "/echo"}) {
        r = post(to);
        ASSERT_TRUE(r->error) << to;
        EXPECT_EQ(r->error->code(), ns::kURLErrorBadServerResponse) << to;
        EXPECT_TRUE(r->responses.empty());
    }
    EXPECT_EQ(elsewhere.hits, 0);
}

TEST_F(URLConnectionTest, FailuresCarryFoundationCodes) {
    struct Case {
        std::string url;
        long code;
        long maxBody = 0;  // 0: the shipped bound
    } cases[] = {
        {server.url("/bytes?n=200000"), ns::kURLErrorDataLengthExceedsMaximum, 100000},    // declared too long
        {server.url("/chunked?n=200000"), ns::kURLErrorDataLengthExceedsMaximum, 100000},  // found out on the way
        {server.url("/gzip?n=200000"), ns::kURLErrorDataLengthExceedsMaximum, 100000},     // small on the wire only
        {server.url("/drop"), ns::kURLErrorNetworkConnectionLost},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", ns::kURLErrorCannotConnectToHost},
        {"file:///etc/passwd", ns::kURLErrorUnsupportedURL},
        {"ftp://127.0.0.1/x", ns::kURLErrorUnsupportedURL},
        {"not a url", ns::kURLErrorBadURL},
        {"http://", ns::kURLErrorBadURL},
    };
    for (const auto& c : cases) {
        ns::Settings::shared()->setOverride("network.maxBodyBytes", c.maxBody ? ns::Value(c.maxBody) : ns::Value());
        auto r = load(ns::URLRequest(c.url));
        ASSERT_TRUE(r->error) << c.url;
        EXPECT_EQ(r->error->domain(), ns::kURLErrorDomain);
        EXPECT_EQ(r->error->code(), c.code) << c.url;
        EXPECT_EQ(r->error->userInfo()[ns::kURLErrorFailingURLStringErrorKey].asString(), c.url);
        EXPECT_FALSE(r->error->localizedDescription().empty());
        if (c.maxBody) {
            EXPECT_LE(r->body.size(), static_cast<std::size_t>(c.maxBody)) << c.url;
        }
        EXPECT_EQ(r->afterEnd, 0);
    }

    // Refused URLs fail without touching the network, but never inside the call.
    auto r = std::make_shared<Recorder>();
    ns::URLConnection::connectionWithRequest(ns::URLRequest("file:///etc/passwd"), r);
    EXPECT_FALSE(r->done());
    ns::Clock::runUntil([&] { return r->done(); }, 5);
    EXPECT_EQ(r->error->code(), ns::kURLErrorUnsupportedURL);

    // No network: nothing reaches the server.
    const int before = server.hits;
    sc::Reachability::simulateNetwork(true);
    r = load(ns::URLRequest(server.url("/hello")));
    ASSERT_TRUE(r->error);
    EXPECT_EQ(r->error->code(), ns::kURLErrorNotConnectedToInternet);
    EXPECT_EQ(server.hits, before);
}

TEST_F(URLConnectionTest, CancelStopsEveryCallbackAndVirtualGuardsStillFire) {
    // Cancelled from inside did-receive-data while the server stalls.
    auto r = std::make_shared<Recorder>();
    r->onPiece = [](const std::shared_ptr<ns::URLConnection>& c) { c->cancel(); };
    std::weak_ptr<ns::URLConnection> weak =
        ns::URLConnection::connectionWithRequest(ns::URLRequest(server.url("/stall")), r);
    ASSERT_TRUE(ns::Clock::runUntil([&] { return r->pieces > 0; }, 10));
    ns::Clock::runUntil([] { return false; }, 0.5);
    EXPECT_EQ(r->pieces, 1);
    EXPECT_EQ(ns::stringFromData(r->body), "partial");
    EXPECT_FALSE(r->done());
    EXPECT_TRUE(weak.expired());

    // Cancelled from the response, with the body and the end already queued.
    auto early = std::make_shared<Recorder>();
    early->onResponse = [](const std::shared_ptr<ns::URLConnection>& c) { c->cancel(); };
    ns::URLConnection::connectionWithRequest(ns::URLRequest(server.url("/hello")), early);
    ASSERT_TRUE(ns::Clock::runUntil([&] { return !early->responses.empty(); }, 10));
    ns::Clock::runUntil([] { return false; }, 0.2);
    EXPECT_EQ(early->pieces, 0);
    EXPECT_FALSE(early->done());

    // A server that never answers: the program's own 60 s guard (a virtual
    // timer) fires after a quiet spell of real time (the reply patience,
    // made short here) and cancels.
    ns::replyPatience::setSeconds(0.2);
    auto silent = std::make_shared<Recorder>();
    auto c = ns::URLConnection::connectionWithRequest(ns::URLRequest(server.url("/silent")), silent);
    const ns::Date start = ns::Clock::now();
    bool guardFired = false;
    ns::Timer::scheduledTimerWithTimeInterval(60, false, [&](ns::Timer&) {
        guardFired = true;
        c->cancel();
    });
    ASSERT_TRUE(ns::Clock::runUntil([&] { return guardFired; }, 10));
    EXPECT_GE(ns::Clock::now().timeIntervalSinceDate(start), 60);
    ns::replyPatience::setSeconds(ns::replyPatience::kDefaultSeconds);
    ns::Clock::runUntil([] { return false; }, 0.3);
    EXPECT_TRUE(silent->responses.empty());
    EXPECT_FALSE(silent->done());
    weak = c;
    c.reset();
    EXPECT_TRUE(weak.expired());

    // Not started, then cancelled: nothing at all.
    auto idle = std::make_shared<Recorder>();
    auto never = ns::URLConnection::createWithRequest(ns::URLRequest(server.url("/hello")), idle, false);
    never->cancel();
    never->start();
    ns::Clock::runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(idle->responses.empty());
    EXPECT_FALSE(idle->done());
}

// A reply that trickles in holds virtual time only for the reply patience
// after the request went out: then the program's own guard fires.
TEST_F(URLConnectionTest, ATrickledReplyHoldsVirtualTimeOnlyForThePatience) {
    ns::replyPatience::setSeconds(1);
    auto trickled = std::make_shared<Recorder>();
    auto c = ns::URLConnection::connectionWithRequest(ns::URLRequest(server.url("/trickle")), trickled);
    bool guardFired = false;
    ns::Timer::scheduledTimerWithTimeInterval(60, false, [&](ns::Timer&) {
        guardFired = true;
        c->cancel();
    });
    EXPECT_TRUE(ns::Clock::runUntil([&] { return guardFired; }, 30));
    ns::replyPatience::setSeconds(ns::replyPatience::kDefaultSeconds);
    EXPECT_FALSE(trickled->done());
}

// The reset between tests lets go of a load still waiting for its server:
// the connection holds the curl driver and the driver tracks the connection.
TEST_F(URLConnectionTest, TheResetReleasesALoadStillInFlight) {
    auto waiting = std::make_shared<Recorder>();
    std::weak_ptr<ns::URLConnection> weak =
        ns::URLConnection::connectionWithRequest(ns::URLRequest(server.url("/silent")), waiting);
    ASSERT_FALSE(weak.expired());
    ns::resetSingletons();
    EXPECT_TRUE(weak.expired());
    server.release();
    ns::Clock::runUntil([] { return false; }, 0.2);
    EXPECT_TRUE(waiting->responses.empty());
    EXPECT_FALSE(waiting->done());
}

TEST_F(URLConnectionTest, DelegateMayStartTheNextLoadFromItsLastCallback) {
    struct Chain : ns::URLConnectionDelegate, std::enable_shared_from_this<Chain> {
        std::string url;
        int left = 20;
        int finished = 0;
        void connectionDidFinishLoading(const std::shared_ptr<ns::URLConnection>&) override {
            ++finished;
            if (--left > 0) ns::URLConnection::connectionWithRequest(ns::URLRequest(url), weak_from_this());
        }
    };
    auto chain = std::make_shared<Chain>();
    chain->url = server.url("/hello");
    ns::URLConnection::connectionWithRequest(ns::URLRequest(chain->url), chain);
    ASSERT_TRUE(ns::Clock::runUntil([&] { return chain->finished == 20; }, 20));
}

// Requests alike in all but their bodies share a kept easy handle's options:
// each still sends its own body, and a setting read per request still counts.
TEST_F(URLConnectionTest, RequestsAlikeEachSendTheirOwnBody) {
    for (const std::string& text : {std::string("first"), pattern(3000), std::string(), std::string("last")}) {
        ns::URLRequest post(server.url("/echo"));
        post.setHTTPMethod("POST");
        post.setValue(std::string("same"), "X-Custom");
        post.setHTTPBody(ns::dataFromString(text));
        auto r = load(post);
        ASSERT_TRUE(r->finished) << text.size();
        EXPECT_EQ(r->responses[0].valueForHTTPHeaderField("X-Method"), "POST");
        EXPECT_EQ(r->responses[0].valueForHTTPHeaderField("X-Custom"), "same");
        EXPECT_EQ(ns::stringFromData(r->body), text);
    }
    const std::string url = server.url("/bytes?n=2000");
    for (const long maxBody : {1000L, 0L}) {
        ns::Settings::shared()->setOverride("network.maxBodyBytes", maxBody ? ns::Value(maxBody) : ns::Value());
        auto r = load(ns::URLRequest(url));
        EXPECT_EQ(r->finished, maxBody == 0) << maxBody;
        EXPECT_EQ(r->error.has_value(), maxBody != 0) << maxBody;
    }
}

// curl's time-outs run on one timer, moved each time curl asks: after many
// requests an idle time-out still fires, and a delegate called from that
// firing may run the loop for a load of its own, whose time-outs fire too.
TEST_F(URLConnectionTest, ATimeOutAfterManyRequestsFiresAndMayRunALoadInside) {
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(load(ns::URLRequest(server.url("/hello")))->finished);
    struct Nesting : Recorder {
        std::shared_ptr<Recorder> inner;
        std::string url;
        void connectionDidFailWithError(const std::shared_ptr<ns::URLConnection>& c, const ns::Error& e) override {
            Recorder::connectionDidFailWithError(c, e);
            inner = std::make_shared<Recorder>();
            ns::URLConnection::connectionWithRequest(ns::URLRequest(url), inner);
            ns::Clock::runUntil([&] { return inner->done(); }, 10);
        }
    };
    auto r = std::make_shared<Nesting>();
    r->url = server.url("/hello");
    ns::URLRequest silent(server.url("/silent"));
    silent.setTimeoutInterval(1);
    ns::URLConnection::connectionWithRequest(silent, r);
    ASSERT_TRUE(ns::Clock::runUntil([&] { return r->done(); }, 8)) << "no time-out";
    ASSERT_TRUE(r->error);
    EXPECT_EQ(r->error->code(), ns::kURLErrorTimedOut);
    ASSERT_TRUE(r->inner);
    EXPECT_TRUE(r->inner->finished) << "the load inside did not end";
    EXPECT_EQ(ns::stringFromData(r->inner->body), "hello");
}

TEST_F(URLConnectionTest, SynchronousRequestOnABackgroundQueue) {
    std::atomic<bool> done{false};
    std::optional<ns::Data> data;
    ns::URLResponse response;
    ns::Error failure;
    std::optional<ns::Data> refused;
    ns::dispatchAsync(ns::globalQueue(), [&] {
        data =
            ns::URLConnection::sendSynchronousRequest(ns::URLRequest(server.url("/gzip?n=5000")), &response, nullptr);
        refused = ns::URLConnection::sendSynchronousRequest(
            ns::URLRequest("http://127.0.0.1:" + std::to_string(closedPort()) + "/"), nullptr, &failure);
        done = true;
    });
    ASSERT_TRUE(ns::Clock::runUntil([&] { return done.load(); }, 20));
    ASSERT_TRUE(data);
    EXPECT_TRUE(samePattern(*data, 5000));
    EXPECT_EQ(response.statusCode(), 200);
    EXPECT_FALSE(refused);
    EXPECT_EQ(failure.code(), ns::kURLErrorCannotConnectToHost);

    ns::Error error;
    EXPECT_FALSE(ns::URLConnection::sendSynchronousRequest(ns::URLRequest("file:///etc/passwd"), nullptr, &error));
    EXPECT_EQ(error.code(), ns::kURLErrorUnsupportedURL);
}

}  // namespace urlconnection_test
