#pragma once
// What the tests that show web pages share: a display for the web process
// (DISPLAY, or a private Xvfb for the whole run), a delegate that records
// what the page did, and waits in real time.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "ns/RunLoop.h"
#include "ns/testing/TestDisplay.h"
#include "wk/WebView.h"

namespace wk_testing {

// The display of the whole run; made before the first page.
inline ns::testing::TestDisplay& display() {
    static ns::testing::TestDisplay d;
    return d;
}

#define ZEL_REQUIRE_WEB_DISPLAY()                                                            \
    do {                                                                                     \
        if (!::wk_testing::display().ready()) GTEST_SKIP() << ::wk_testing::display().why(); \
    } while (0)

// Seconds a page may take in the tests.
inline constexpr double kPageTimeout = 20;

inline bool waitUntil(const std::function<bool()>& done, double seconds = kPageTimeout) {
    return ns::RunLoop::main().runUntil(done, seconds);
}

// A loopback port nobody listens on.
inline int closedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

class RecordingDelegate : public wk::WebViewDelegate {
public:
    std::vector<std::string> log;  // "start", "finish", "fail", "decide URL"
    bool refuse(const std::string& url) const { return url.rfind("zelvane:", 0) == 0; }
    int finished = 0, failed = 0;
    ns::ErrorPtr lastError;

    std::optional<bool> webViewShouldStartLoadWithRequest(wk::WebView&, const ns::URLRequest& r,
                                                          wk::NavigationType) override {
        log.push_back("decide " + r.URL());
        return !refuse(r.URL());
    }
    void webViewDidStartLoad(wk::WebView&) override { log.push_back("start"); }
    void webViewDidFinishLoad(wk::WebView&) override {
        log.push_back("finish");
        ++finished;
    }
    void webViewDidFailLoadWithError(wk::WebView&, const ns::ErrorPtr& e) override {
        log.push_back("fail");
        ++failed;
        lastError = e;
    }
};

}  // namespace wk_testing
