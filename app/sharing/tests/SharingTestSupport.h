#pragma once
// Shared by the sharing tests: the registered classes, the databases, the
// sample back end as the peer of the three social services (its origin in
// the service settings), the clock at the real time (the peers check
// OAuth timestamps), a key window with a navigation stack, and helpers for
// the peers' log, alerts and sign-ins.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppClasses.h"
#include "app/profile/UserInfo.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/sharing/WeiboRequestAdapter.h"
#include "app/sharing/WeiboService.h"
#include "app/sharing/WeiboServiceManager.h"
#include "app/storage/LocalDataManager.h"
#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/LoadingView.h"
#include "ns/Base64.h"
#include "ns/Clock.h"
#include "ns/Json.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ns/URLConnection.h"
#include "ns/testing/Fixture.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/Window.h"
#include "wk/WebEngine.h"

namespace sharing_testing {

// What an adapter's delegate heard.
struct RecordingAdapterDelegate : IWeiboAdapterDelegate {
    std::vector<long> codes;  // 0 for success, -1 for a transport failure
    std::vector<std::string> texts;
    ns::Value context;
    void weiboAdapterSucceed(WeiboRequestAdapter&, const ns::Value& c) override {
        codes.push_back(0);
        texts.emplace_back();
        context = c;
    }
    void weiboAdapterFailedError(WeiboRequestAdapter&, const ns::Error& e) override {
        codes.push_back(-1);
        texts.push_back(e.localizedDescription());
    }
    void weiboAdapterFailedErrorCode(WeiboRequestAdapter&, long code, const std::string& text) override {
        codes.push_back(code);
        texts.push_back(text);
    }
};

// A web engine that loads nothing and never fails: the tests read the peers' pages themselves.
struct SilentPage : wk::Page {
    std::string url;
    void loadURL(const std::string& u) override { url = u; }
    void loadHTML(const std::string&, const std::string& base) override { url = base; }
    void stopLoading() override {}
    void reload() override {}
    bool canGoBack() const override { return false; }
    bool canGoForward() const override { return false; }
    void goBack() override {}
    void goForward() override {}
    std::string currentURL() const override { return url; }
    std::optional<std::string> evaluate(const std::string&) override { return std::nullopt; }
    void addScriptFunction(const std::string&) override {}
    void setSize(cg::Size) override {}
    void setZoom(double) override {}
    void pointer(int, cg::Point) override {}
    void scroll(cg::Vector) override {}
    cg::ImageRef snapshot() override { return {}; }
};

struct RecordingAuthorDelegate : AuthorDelegate {
    std::vector<std::string> events;
    void authorSuccessed(const WeiboServicePtr&) override { events.emplace_back("success"); }
    void authorFailed(const WeiboServicePtr&, const ns::Error* error) override {
        events.emplace_back(error ? "failed:error" : "failed");
    }
};

class SharingTest : public ::testing::Test, public app_testing::ScreenHelpers {
protected:
    void SetUp() override {
        appRegisterClasses();
        if (!wk::hasEngine()) wk::setEngine([](wk::WebView::PageEvents) { return std::make_unique<SilentPage>(); });
        ASSERT_TRUE(installDatabases());
        ASSERT_TRUE(useSampleBackend());
        const std::string o = origin();
        auto settings = ns::Settings::shared();
        settings->setOverride("sina.redirectURI", o + "/web/weibo-callback.html");
        settings->setOverride("sina.apiHost", o + "/social/sina");
        settings->setOverride("sina.uploadHost", o + "/social/sina");
        settings->setOverride("tqq.host", o + "/social/tqq");
        settings->setOverride("tqq.callbackURL", o + "/social/tqq/callback");
        settings->setOverride("qq.openApiHost", o + "/social/qzone");
        settings->setOverride("weChat.oauthBaseURL", o + "/social/weixin/sns/oauth2/");
        // The peers compare OAuth timestamps with their own clock.
        const double now =
            std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
        ns::Clock::useVirtualTime(ns::Date::dateWithTimeIntervalSince1970(now));
        window = ui::Window::create();
        root = ui::ViewController::create();
        nav = ui::NavigationController::createWithRootViewController(root);
        ui::setRootViewController(*window, nav);
        window->makeKeyAndVisible();
        ui::testing::advance(0.1);
    }
    void TearDown() override {
        // The registry lives for the process: no sign-in or token outlives a test.
        for (int type : {0, 1, 2})
            if (auto s = WeiboServiceManager::weiboServiceByType(type); s && s->authorizationPending())
                s->cancelAuthotication();
        WeiboServiceManager::logoutMemeryWeibo();
        ns::Clock::runUntil([] { return ZelRequestAdapter::liveCount() == 0; }, 10);
        ui::testing::advance(1);
        for (const auto& a : ui::AlertView::visibleAlerts()) a->dismissWithClickedButtonIndex(0, false);
        LoadingView::releaseInstance();
        if (window) window->setHidden(true);  // none when the set-up failed
    }

    // What shows over the screen (or over its navigation stack).
    static ui::ViewControllerPtr presentedOver(const ui::ViewControllerPtr& vc) {
        if (!vc) return nullptr;
        if (auto p = vc->presentedViewController()) return p;
        auto* nav = vc->navigationController();
        return nav ? nav->presentedViewController() : nullptr;
    }

    static std::string origin() { return service_testing::SampleBackendProcess::shared().origin(); }

    // A GET on the peer, on this thread.
    static std::string fetch(const std::string& url, long* status = nullptr) {
        ns::URLResponse response;
        ns::Error error;
        auto data = ns::URLConnection::sendSynchronousRequest(ns::URLRequest(url), &response, &error);
        if (status) *status = response.statusCode();
        return data ? ns::stringFromData(*data) : std::string();
    }
    // The peer's log of one service, oldest first.
    static ns::Value peerLog(const std::string& service) {
        return ns::json::parse(fetch(origin() + "/social/_log?service=" + service)).value_or(ns::Value());
    }
    static std::string lastBody(const std::string& service) {
        const ns::Value log = peerLog(service);
        if (log.count() == 0) return {};
        auto bytes = ns::base64Decode(log[log.count() - 1]["body"].stringValue());
        return bytes ? ns::stringFromData(*bytes) : std::string();
    }
    // The href of the link titled text in a page.
    static std::string link(const std::string& html, const std::string& text) {
        const auto at = html.find(">" + text + "</a>");
        if (at == std::string::npos) return {};
        const auto href = html.rfind("href=\"", at);
        if (href == std::string::npos) return {};
        return html.substr(href + 6, html.find('"', href + 6) - href - 6);
    }
    // Runs the loop until the adapter's delegate heard once.
    static bool answered(const RecordingAdapterDelegate& d, std::size_t count = 1) {
        return ns::Clock::runUntil([&] { return d.codes.size() >= count; }, 10);
    }

    // Each login has a session of its own: the back end remembers bindings per session.
    static void logIn(const ns::Value& twitters = ns::Value::emptyArray()) {
        static int next = 1;
        ASSERT_TRUE(LocalDataManager::saveUserInfo(ns::Value::dictionary({{"puuid", "SIDSHARE" + std::to_string(next++)},
                                                                          {"pid", "10086"},
                                                                          {"pnickname", "xiaozhou"},
                                                                          {"ptwitterdata", twitters}})));
    }

    ui::WindowPtr window;
    ui::ViewControllerPtr root;
    ui::NavigationControllerPtr nav;
};

}  // namespace sharing_testing
