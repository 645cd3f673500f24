#include <gtest/gtest.h>
#include <httplib.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "WebTesting.h"
#include "ns/Timer.h"
#include "ns/testing/Processes.h"
#include "ui/Font.h"
#include "ui/Testing.h"
#include "ui/UIKitClasses.h"
#include "ui/Window.h"
#include "wk/HTTPCookieStore.h"
#include "wk/WebEngine.h"

namespace webview_test {

using wk_testing::RecordingDelegate;
using wk_testing::waitUntil;

// Pages on loopback: one site, and a second origin ("localhost") for frames
// of another site.
class PageServer {
public:
    PageServer() {
        server_.Get("/page", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(
                "<html><head><title>第一页</title></head><body style='background:#ff0000'>"
                "<p>页面</p></body></html>",
                "text/html; charset=utf-8");
        });
        server_.Get("/frame", [](const httplib::Request& req, httplib::Response& res) {
            // A frame that tries the page functions and the command scheme.
            const std::string what = req.has_param("go") ? req.get_param_value("go") : "";
            res.set_content(
                "<html><body><script>"
                "try{window.parent.addCloseButton('frame');}catch(e){}"
                "try{window.webkit.messageHandlers.zelvaneBridge.postMessage("
                "JSON.stringify({t:'guess',f:'addCloseButton',a:['forged']}));}catch(e){}"
                "if('" +
                    what +
                    "'==='nav')location.href='zelvane://share?from=frame';"
                    "</script></body></html>",
                "text/html");
        });
        server_.Get("/cookie", [](const httplib::Request& req, httplib::Response& res) {
            const bool other = req.get_header_value("Host").rfind("localhost", 0) == 0;
            res.set_header("Set-Cookie", std::string("session=") + (other ? "other" : "first") + "; Path=/");
            res.set_content("<html><body>cookie</body></html>", "text/html");
        });
        server_.Post("/sent", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>sent</body></html>", "text/html");
        });
        // No kept-alive connections: stopping the server would wait for them.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ~PageServer() {
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    std::string otherOrigin(const std::string& path) const {
        return "http://localhost:" + std::to_string(port_) + path;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZEL_REQUIRE_WEB_DISPLAY();
        ui::registerClasses();
        ASSERT_TRUE(wk::hasEngine());
        wk::WebView::setCommandScheme("zelvane");
        view = wk::WebView::createWithFrame({0, 0, 320, 480});
        delegate = std::make_shared<RecordingDelegate>();
        view->setDelegate(delegate);
    }
    wk::WebViewPtr view;
    std::shared_ptr<RecordingDelegate> delegate;
    PageServer server;
};

TEST_F(WebViewTest, LoadsStartsAndFinishesThenFailsOnAClosedPort) {
    view->loadRequest(ns::URLRequest(server.url("/page")));
    ASSERT_TRUE(waitUntil([&] { return delegate->finished + delegate->failed > 0; }));
    EXPECT_EQ(delegate->failed, 0);
    ASSERT_GE(delegate->log.size(), 3u);
    EXPECT_EQ(delegate->log[0], "decide " + server.url("/page"));
    EXPECT_EQ(delegate->log[1], "start");
    EXPECT_EQ(delegate->log.back(), "finish");
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.title"), "第一页");
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("undefined"), "");
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("1+1"), "2");
    EXPECT_NE(view->visibleText().find("页面"), std::string::npos);
    // The page's picture reaches the layer: red, as the page's background.
    EXPECT_TRUE(waitUntil(
        [&] {
            const auto& c = view->layer()->contents();
            return c && c->width() == 640 && c->pixelAt(10, 10) == cg::Image::RGBA{255, 0, 0, 255};
        },
        5));

    // Nothing listens there: the load fails, the page stays.
    view->loadRequest(ns::URLRequest("http://127.0.0.1:" + std::to_string(wk_testing::closedPort()) + "/nothing"));
    ASSERT_TRUE(waitUntil([&] { return delegate->failed > 0; })) << ::testing::PrintToString(delegate->log);
    ASSERT_TRUE(delegate->lastError);
    EXPECT_EQ(delegate->finished, 1);
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.title"), "第一页");
}

// The engine draws in real time while the test's clock is virtual: a wait on
// the clock does not end before the page has drawn.
TEST_F(WebViewTest, AWaitOnTheVirtualClockLetsThePageDrawFirst) {
    view->loadRequest(ns::URLRequest(server.url("/page")));
    ns::RunLoop::main().runUntilDate(ns::Date::now().dateByAddingTimeInterval(30));
    EXPECT_EQ(delegate->finished, 1);
    const auto& c = view->layer()->contents();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->pixelAt(10, 10), (cg::Image::RGBA{255, 0, 0, 255}));
}

// The cookies come from the engine's network process, in real time: a slow
// one (stopped for a moment here) still answers before the clock goes on,
// and the page the answer loads is drawn.
TEST_F(WebViewTest, AWaitOnTheVirtualClockLetsASlowCookieCallAnswer) {
    view->loadRequest(ns::URLRequest(server.url("/cookie")));
    ASSERT_TRUE(waitUntil([&] { return delegate->finished == 1; }));
    const auto network = ns::testing::childProcessesNamed("WebKitNetworkP");
    ASSERT_FALSE(network.empty());
    for (int pid : network) kill(pid, SIGSTOP);
    std::thread resume([network] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        for (int pid : network) kill(pid, SIGCONT);
    });
    std::optional<std::size_t> removed;
    wk::HTTPCookieStore::removeCookiesForHosts({"127.0.0.1"}, [&](std::size_t n) {
        removed = n;
        view->loadRequest(ns::URLRequest(server.url("/page")));
    });
    ns::RunLoop::main().runUntilDate(ns::Date::now().dateByAddingTimeInterval(30));
    resume.join();
    EXPECT_EQ(removed, std::optional<std::size_t>(1));
    EXPECT_EQ(delegate->finished, 2);
    const auto& c = view->layer()->contents();
    ASSERT_TRUE(c);
    EXPECT_EQ(c->pixelAt(10, 10), (cg::Image::RGBA{255, 0, 0, 255}));
}

// A script the program waits for takes no time on its clock, however long
// the page computes: a timer due meanwhile fires after it.
TEST_F(WebViewTest, TheClockStandsStillWhileTheProgramWaitsForAScript) {
    view->loadHTMLString("<body>页面</body>", server.url("/"));
    ASSERT_TRUE(waitUntil([&] { return delegate->finished == 1; }));
    bool fired = false;
    auto timer = ns::Timer::scheduledTimerWithTimeInterval(1, false, [&](ns::Timer&) { fired = true; });
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString(
                  "var t = Date.now(); while (Date.now() - t < 600) {} 'done'"),
              "done");
    EXPECT_FALSE(fired);
    timer->invalidate();
}

// A page taller than the view: no desktop scroll bar at its edge (a phone
// shows none at rest), and it still scrolls.
TEST_F(WebViewTest, ATallPageShowsNoScrollBarAndStillScrolls) {
    view->loadHTMLString("<body style='margin:0;background:#ff0000'><div style='height:3000px'></div></body>", "");
    ns::RunLoop::main().runUntilDate(ns::Date::now().dateByAddingTimeInterval(30));
    ASSERT_EQ(delegate->finished, 1);
    const auto& c = view->layer()->contents();
    ASSERT_TRUE(c);
    ASSERT_EQ(c->width(), 640u);
    const cg::Image::RGBA red{255, 0, 0, 255};
    for (std::size_t y = 8; y < c->height(); y += 40)
        for (std::size_t x = c->width() - 24; x < c->width(); ++x)
            ASSERT_EQ(c->pixelAt(x, y), red) << x << "," << y;
    EXPECT_GT(view->contentSize().height, 2000);
    view->scrollWheel({0, 400});
    ns::RunLoop::main().runUntilDate(ns::Date::now().dateByAddingTimeInterval(5));
    EXPECT_GT(view->contentOffset().y, 0);
}

TEST_F(WebViewTest, ACommandOfTheMainFrameIsAskedAndNeverLoaded) {
    view->loadHTMLString(
        "<a id=a href='zelvane://share?x=1'>分享</a><a id=b href='ZELVANE://x'>x</a>"
        "<img src='zelvane://picture'>",
        server.url("/"));
    ASSERT_TRUE(waitUntil([&] { return delegate->finished > 0; }));
    const std::size_t before = delegate->log.size();
    view->stringByEvaluatingJavaScriptFromString("document.getElementById('a').click()");
    ASSERT_TRUE(waitUntil([&] { return delegate->log.back() == "decide zelvane://share?x=1"; }, 5));
    view->stringByEvaluatingJavaScriptFromString("document.getElementById('b').click()");
    ASSERT_TRUE(waitUntil([&] { return delegate->log.back() == "decide zelvane://x"; }, 5));
    // No load starts or fails for them, and the page stays; the picture is no command.
    ns::RunLoop::main().runUntil([] { return false; }, 0.3);
    EXPECT_EQ(delegate->log.size(), before + 2) << ::testing::PrintToString(delegate->log);
    EXPECT_EQ(view->currentURL(), server.url("/"));
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.getElementById('a').textContent"), "分享");
}

TEST_F(WebViewTest, AFrameOfAnotherSiteCanNeitherCallNorCommand) {
    auto context = view->mainFrameScriptContext();
    std::vector<std::string> calls;
    context->setFunction("addCloseButton",
                         [&](const std::vector<std::string>& args) { calls.push_back(args.empty() ? "()" : args[0]); });
    // The page calls it at once; a frame of another origin tries it, forges
    // a message and navigates itself to a command.
    view->loadHTMLString(
        "<script>addCloseButton('页', 2)</script><iframe src='" + server.otherOrigin("/frame?go=nav") + "'></iframe>",
        server.url("/"));
    ASSERT_TRUE(waitUntil([&] { return delegate->finished > 0; }));
    ns::RunLoop::main().runUntil([] { return false; }, 0.5);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], "页");
    for (const auto& line : delegate->log) EXPECT_EQ(line.find("zelvane:"), std::string::npos) << line;
    // A later page still has the function.
    view->loadHTMLString("<script>addCloseButton()</script>", server.url("/"));
    ASSERT_TRUE(waitUntil([&] { return calls.size() == 2; }));
    EXPECT_EQ(calls[1], "()");
}

TEST_F(WebViewTest, ATapOnAPageButtonChangesThePage) {
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    window->addSubview(view);
    view->loadHTMLString(
        "<body style='margin:0'><button id=b style='position:absolute;left:20px;top:40px;"
        "width:200px;height:60px' onclick=\"document.title='按过'\">按</button></body>",
        server.url("/"));
    ASSERT_TRUE(waitUntil([&] { return delegate->finished > 0; }));
    ui::testing::tapAt({100, 70});
    EXPECT_TRUE(waitUntil([&] { return view->stringByEvaluatingJavaScriptFromString("document.title") == "按过"; }, 5));
}

TEST_F(WebViewTest, ContentHeightFollowsTheWidth) {
    const std::string html = "<body style='margin:0;font-size:16px'>" + std::string(40, 'x') + " " +
                             "这是一段用来测量高度的中文文字，它在窄的页面上会折成更多行。</body>";
    auto heightAt = [&](double width) {
        delegate->finished = 0;
        view->setFrame({0, 0, width, 1});
        view->loadHTMLString(html, "");
        EXPECT_TRUE(waitUntil([&] { return delegate->finished > 0; }));
        view->setFrame({0, 0, width, 1});
        view->sizeToFit();
        return view->contentSize().height;
    };
    const double wide = heightAt(320);
    const double narrow = heightAt(160);
    EXPECT_GT(wide, 10);
    EXPECT_GT(narrow, wide);
}

}  // namespace webview_test

namespace webview_test {

// Keeps every request it is asked about.
class RequestDelegate : public wk::WebViewDelegate {
public:
    std::optional<bool> webViewShouldStartLoadWithRequest(wk::WebView&, const ns::URLRequest& r,
                                                          wk::NavigationType type) override {
        requests.push_back(r);
        types.push_back(type);
        return true;
    }
    void webViewDidFinishLoad(wk::WebView&) override { ++finished; }
    std::vector<ns::URLRequest> requests;
    std::vector<wk::NavigationType> types;
    int finished = 0;
};

TEST_F(WebViewTest, TheDelegateSeesTheMethodOfAFormItsPageSends) {
    auto d = std::make_shared<RequestDelegate>();
    view->setDelegate(d);
    view->loadHTMLString(
        "<form id=f method=post action='/sent'><input name=a value=1></form>"
        "<a id=l href='/page'>link</a>",
        server.url("/"));
    ASSERT_TRUE(waitUntil([&] { return d->finished > 0; }));
    view->stringByEvaluatingJavaScriptFromString("document.getElementById('f').submit()");
    ASSERT_TRUE(waitUntil([&] { return d->finished > 1; }));
    ASSERT_GE(d->requests.size(), 2u);
    const ns::URLRequest& sent = d->requests.back();
    EXPECT_EQ(sent.URL(), server.url("/sent"));
    EXPECT_EQ(sent.HTTPMethod(), "POST");
    EXPECT_EQ(d->types.back(), wk::NavigationType::FormSubmitted);
    // The page's own headers come with it.
    std::string headers;
    for (const auto& [k, v] : sent.allHTTPHeaderFields()) headers += k + ": " + v + "\n";
    EXPECT_NE(headers.find("application/x-www-form-urlencoded"), std::string::npos) << headers;

    view->loadRequest(ns::URLRequest(server.url("/page")));
    ASSERT_TRUE(waitUntil([&] { return d->finished > 2; }));
    EXPECT_EQ(d->requests.back().HTTPMethod(), "GET");
}

TEST_F(WebViewTest, CookiesOfOneHostAreRemovedAndAnothersKept) {
    for (const std::string& url : {server.url("/cookie"), server.otherOrigin("/cookie")}) {
        const int before = delegate->finished;
        view->loadRequest(ns::URLRequest(url));
        ASSERT_TRUE(waitUntil([&] { return delegate->finished > before; }));
    }
    auto domains = [] {
        std::vector<std::string> out;
        bool done = false;
        wk::HTTPCookieStore::getAllCookies([&](std::vector<wk::HTTPCookie> all) {
            for (const auto& c : all) out.push_back(c.domain + " " + c.name);
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; }, 10));
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(domains(), (std::vector<std::string>{"127.0.0.1 session", "localhost session"}));
    std::size_t removed = 99;
    wk::HTTPCookieStore::removeCookiesForHosts({"127.0.0.1", "weibo.com"}, [&](std::size_t n) { removed = n; });
    ASSERT_TRUE(waitUntil([&] { return removed != 99; }, 10));
    EXPECT_EQ(removed, 1u);
    EXPECT_EQ(domains(), std::vector<std::string>{"localhost session"});
    // The page of the kept host still sends its cookie.
    const int before = delegate->finished;
    view->loadRequest(ns::URLRequest(server.otherOrigin("/page")));
    ASSERT_TRUE(waitUntil([&] { return delegate->finished > before; }));
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.cookie"), "session=other");
    removed = 99;
    wk::HTTPCookieStore::removeCookiesForHosts({"localhost"}, [&](std::size_t n) { removed = n; });
    ASSERT_TRUE(waitUntil([&] { return removed == 1; }, 10));
}

TEST(CookieHosts, ADomainBelongsToItsHostAndItsSubdomainsOnly) {
    struct Case {
        const char* domain;
        const char* host;
        bool belongs;
    };
    for (const Case& c : {Case{"weibo.com", "weibo.com", true}, Case{".weibo.com", "weibo.com", true},
                          Case{"api.weibo.com", "weibo.com", true}, Case{"API.Weibo.com", ".weibo.com", true},
                          Case{"notweibo.com", "weibo.com", false}, Case{"weibo.com", "api.weibo.com", false},
                          Case{"zelvane.com", "weibo.com", false}, Case{"", "weibo.com", false}})
        EXPECT_EQ(wk::HTTPCookieStore::domainBelongsToHost(c.domain, c.host), c.belongs) << c.domain << " " << c.host;
}

TEST_F(WebViewTest, APageWhoseWebProcessDiesIsLoadedAgain) {
    view->loadRequest(ns::URLRequest(server.url("/page")));
    ASSERT_TRUE(waitUntil([&] { return delegate->finished == 1; }));
    const auto pids = ns::testing::childProcessesNamed("WebKitWebProces");
    ASSERT_FALSE(pids.empty());
    for (int pid : pids) kill(pid, SIGKILL);
    ASSERT_TRUE(waitUntil([&] { return delegate->finished == 2; }));
    EXPECT_EQ(view->stringByEvaluatingJavaScriptFromString("document.title"), "第一页");
}

// Fontconfig is set up once per process, by whoever comes first: a page
// opened before any text is drawn (in a fresh process) leaves it on the
// program's fonts.conf, which alone knows the system font's name.
TEST_F(WebViewTest, APageBeforeAnyTextLeavesTheProgramsFonts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            view->loadRequest(ns::URLRequest(server.url("/page")));
            const bool loaded = waitUntil([&] { return delegate->finished == 1; });
            _exit(!loaded ? 2 : ui::Font::fontWithName("Zelvane System", 12) ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace webview_test
