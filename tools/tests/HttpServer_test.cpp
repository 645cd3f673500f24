// The back end's HTTP server: what it bounds, and that idle and slow peers
// do not keep it from answering.

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "HttpServer.h"
#include "ToolTesting.h"

namespace tools_http_server {

using tool_testing::exchange;

// A server on a free port in its own thread; the handler echoes the body.
class EchoServer {
public:
    explicit EchoServer(sample_http::Limits limits)
        : server_(
              [](const sample_http::Request& req, sample_http::Response& res) {
                  res.body = req.method + " " + req.path + " a=" + req.param("a") + " body=" + req.body;
              },
              limits) {
        // Listening comes before the thread starts, so the port is already known, and port_ is no
        // longer written, once the constructor returns.
        port_ = server_.listen(0, nullptr);
        thread_ = std::thread([this] { server_.run(); });
    }
    // The thread must be joined before the members go: it uses server_, and destroying a
    // std::thread that is still joinable ends the program.
    ~EchoServer() {
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }

private:
    sample_http::Server server_;
    int port_ = -1;
    std::thread thread_;
};

// Small enough that a short request crosses each size limit, and that a connection times out
// within a fraction of a second.
sample_http::Limits smallLimits() {
    sample_http::Limits l;
    l.maxHeadBytes = 4096;
    l.maxHeaders = 20;
    l.maxBodyBytes = 1000;
    l.headSeconds = 0.3;
    l.idleSeconds = 0.3;
    l.bodySeconds = 0.3;
    l.workers = 2;
    return l;
}

// With no line end in the reply, find gives npos and substr returns all of it, so an empty or cut
// reply appears as it is in the failure.
std::string statusLine(const std::string& reply) { return reply.substr(0, reply.find("\r\n")); }

TEST(SampleHttpServer, BoundsHeadersAndBodies) {
    EchoServer server(smallLimits());
    ASSERT_GT(server.port(), 0);
    // Thirty headers of at most 9 bytes come to under 300 bytes, far below maxHeadBytes, so it is
    // the count limit of 20 that this request crosses.
    std::string manyHeaders = "GET / HTTP/1.1\r\n";
    for (int i = 0; i < 30; ++i) manyHeaders += "X-" + std::to_string(i) + ": v\r\n";
    // The size 40 is hexadecimal, 64 bytes, so no single chunk is too large; the sum passes 1000
    // at the sixteenth (15 * 64 = 960, 16 * 64 = 1024). No closing zero chunk is sent, so the
    // refusal has to come while the body is still arriving.
    std::string chunks = "POST /c HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n";
    for (int i = 0; i < 30; ++i) chunks += "40\r\n" + std::string(64, 'x') + "\r\n";  // 1920 bytes in all
    // The two requests that announce huge bodies send none of them, so the 413 must follow from
    // the stated length alone. A length with trailing letters, and a length together with chunked
    // encoding, are malformed rather than too large and expect 400.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"GET /p?a=1%202+3 HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 200 OK"},
        {manyHeaders + "\r\n", "HTTP/1.1 431 Request Header Fields Too Large"},
        {"GET / HTTP/1.1\r\nX-Big: " + std::string(5000, 'a') + "\r\n\r\n", "HTTP/1.1 431 Request Header Fields Too Large"},
        {"POST / HTTP/1.1\r\nContent-Length: 400000000\r\n\r\n", "HTTP/1.1 413 Content Too Large"},
        {"POST / HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n10000000\r\n", "HTTP/1.1 413 Content Too Large"},
        {chunks, "HTTP/1.1 413 Content Too Large"},
        {"POST / HTTP/1.1\r\nContent-Length: 12x\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"POST / HTTP/1.1\r\nContent-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", "HTTP/1.1 400 Bad Request"},
        {"NONSENSE\r\n\r\n", "HTTP/1.1 400 Bad Request"},
    };
    for (const auto& [request, expected] : cases) {
        SCOPED_TRACE(request.substr(0, 60));
        EXPECT_EQ(statusLine(exchange(server.port(), request)), expected);
    }
    // Both %20 and + stand for a space in the query, so 1%202+3 arrives as "1 2 3", and the path
    // is echoed without its query.
    const auto echoed = exchange(server.port(), "GET /p?a=1%202+3 HTTP/1.1\r\n\r\n");
    EXPECT_NE(echoed.find("GET /p a=1 2 3 body="), std::string::npos) << echoed;
    // Chunks of 5 and 6 bytes, the second counting its leading space, join to "hello world"; the
    // ";ext=1" and the trailer must not reach the body. Because of the Expect header the interim
    // 100 reply comes first, so it is the first status line, and the echo is searched for in the
    // whole text.
    const auto chunked = exchange(server.port(),
                                  "POST /c HTTP/1.1\r\nTransfer-Encoding: chunked\r\nExpect: 100-continue\r\n\r\n"
                                  "5\r\nhello\r\n6;ext=1\r\n world\r\n0\r\nX-Trailer: 1\r\n\r\n");
    EXPECT_EQ(statusLine(chunked), "HTTP/1.1 100 Continue");
    EXPECT_NE(chunked.find("POST /c a= body=hello world"), std::string::npos) << chunked;
}

// Reads until the peer closes; the seconds it took, or -1 past the limit.
double secondsUntilClosed(int fd, double limit) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (spent > limit) return -1;
        // Waiting in 50 ms slices lets the limit be checked even when the peer stays silent. A
        // timeout and a failed poll both just go round again.
        if (poll(&p, 1, 50) <= 0) continue;
        char buf[512];
        // Zero is an orderly close and a negative result, such as a reset, counts as closed too.
        // Bytes that arrive before it are dropped and the wait goes on.
        if (recv(fd, buf, sizeof buf, 0) <= 0) return spent;
    }
}

TEST(SampleHttpServer, ClosesIdleAndSlowConnectionsAndKeepsAliveTheOthers) {
    EchoServer server(smallLimits());
    const int idle = tool_testing::connectTo(server.port());
    const int slow = tool_testing::connectTo(server.port());
    ASSERT_GE(idle, 0);
    ASSERT_GE(slow, 0);
    // A request line without the blank line that ends the head, so the server is left waiting for
    // the rest.
    ASSERT_GT(send(slow, "GET / HTTP/1.1\r\n", 16, MSG_NOSIGNAL), 0);
    // The waits run one after the other, so the slow connection may already be closed when its
    // turn comes and give nearly 0; only -1 means failure.
    EXPECT_GE(secondsUntilClosed(idle, 5), 0);
    EXPECT_GE(secondsUntilClosed(slow, 5), 0);
    close(idle);
    close(slow);

    // Two requests on one connection, the second sent before the first is answered.
    const auto both = exchange(server.port(),
                               "GET /one HTTP/1.1\r\n\r\nPOST /two HTTP/1.1\r\nContent-Length: 2\r\nConnection: close\r\n\r\nhi");
    EXPECT_NE(both.find("GET /one a= body="), std::string::npos) << both;
}

// Room for the idle connections below, where the soft limit is low.
void raiseDescriptorLimit() {
    rlimit limit{};
    // Only the soft limit is raised, and no higher than the hard one, which needs no privilege:
    // 1024 becomes 4096, or 2048 where that is the hard limit.
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max && limit.rlim_cur < 4096) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 4096);
        setrlimit(RLIMIT_NOFILE, &limit);
    }
}

TEST(SampleBackendLoad, AnswersUnder1000IdleConnectionsAnd16SlowSenders) {
    // Done before the backend is made, since a process started afterwards inherits the limit and
    // one already running would not.
    raiseDescriptorLimit();
    tool_testing::Backend backend;
    ASSERT_GT(backend.port(), 0);
    std::vector<int> idle;
    for (int i = 0; i < 1000; ++i) {
        const int fd = tool_testing::connectTo(backend.port());
        if (fd < 0) break;
        idle.push_back(fd);
    }
    // A failed connection stops the loop above, so a shortage shows here as a smaller count; the
    // test still goes on and closes what it opened.
    EXPECT_EQ(idle.size(), 1000u);
    std::vector<int> slow;
    for (int i = 0; i < 16; ++i) {
        const int fd = tool_testing::connectTo(backend.port());
        if (fd < 0) break;
        send(fd, "POST /zelvane/x HTTP/1.1\r\n", 26, MSG_NOSIGNAL);
        slow.push_back(fd);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // One more header, still without the blank line, makes these peers slow senders in mid-head
    // rather than silent ones.
    for (int fd : slow) send(fd, "X-Slow: 1\r\n", 11, MSG_NOSIGNAL);

    const auto start = std::chrono::steady_clock::now();
    const auto picture = exchange(backend.port(), "GET /zelvane/getImage?filekey=head_120_120.png HTTP/1.1\r\n\r\n", 10);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(statusLine(picture), "HTTP/1.1 200 OK");
    std::printf("a picture under load in %.3f s\n", seconds);
    // A whole call through the core library, too.
    const auto call = tool_testing::run(tool_testing::program("call/zelvane-call"),
                                        {"--server", backend.origin(), "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO",
                                         R"({"flightNo": "CA1501"})"},
                                        {.timeoutSeconds = 30});
    EXPECT_EQ(call.status, 0) << call.err;
    // Closed only now, so that this end holds its connections open through both the picture
    // request and the library call.
    for (int fd : idle) close(fd);
    for (int fd : slow) close(fd);
}

}  // namespace tools_http_server
