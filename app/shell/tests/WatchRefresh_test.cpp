// The watch's refresh frames against the server: a burst of them costs at
// most two calls.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ShellBackend.h"
#include "ZelCore/Network/ZelService.h"
#include "ZelCore/Network/ZelURLRequest.h"
#include "app/AppClasses.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/services/ZelRequestHandler.h"
#include "app/shell/ZelvaneAppDelegate.h"
#include "ns/Json.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ns/UserDefaults.h"
#include "ui/Application.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace shell_watch_refresh_test {

// Sends as usual and keeps the path and the parameters of what it sent.
class CountingRequest : public ZelURLRequest {
    ZEL_OBJECT(CountingRequest, ZelURLRequest)
public:
    static std::vector<std::pair<std::string, std::string>>& sent() {
        static std::vector<std::pair<std::string, std::string>> all;
        return all;
    }

protected:
    std::shared_ptr<ns::URLConnection> openConnection(const ns::URLRequest& request) override {
        const std::string url = request.URL();
        sent().emplace_back(url.substr(0, url.find('?')), ns::stringFromData(request.HTTPBody()));
        return ZelURLRequest::openConnection(request);
    }
};

}  // namespace shell_watch_refresh_test

ZEL_DEFINE_CLASS(shell_watch_refresh_test::CountingRequest)

namespace shell_watch_refresh_test {

class WatchRefreshTest : public ::testing::Test {
protected:
    void SetUp() override {
        appRegisterClasses();
        ns::Settings::shared()->setOverride("screen.width", ns::Value(320));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(568));
        ASSERT_TRUE(shell_backend::useBackend());
        // Plain bodies, so that the test reads the frames' parameters.
        ns::Settings::shared()->setOverride("crypto.encipheredBodyKey", ns::Value(""));
        ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("2.0.4"), "2.0.4");
        delegate = ZelvaneAppDelegate::create();
        app = ui::Application::sharedApplication();
        app->setDelegate(delegate);
        app->finishLaunching(ns::Value());
        ui::testing::advance(0.5);
        ASSERT_TRUE(shell_backend::finishRunningCalls());
        CountingRequest::sent().clear();
        ZelRequestHandler::setRequestFactory([] { return CountingRequest::create(); });
    }
    void TearDown() override {
        shell_backend::finishRunningCalls();
        ZelRequestHandler::setRequestFactory(nullptr);
        for (const auto& w : app->windows()) w->setHidden(true);
    }
    // The bodies of the calls sent to path.
    static std::vector<std::string> sentTo(const std::string& path) {
        std::vector<std::string> out;
        for (const auto& [url, body] : CountingRequest::sent())
            if (ns::hasSuffix(url, path)) out.push_back(body);
        return out;
    }
    // The frames reach the main thread at its next turn; then their calls end.
    static bool callsEnded() {
        ui::testing::advance(0.1);
        return shell_backend::runUntil([] { return ZelRequestAdapter::liveCount() == 0; });
    }

    ZelvaneAppDelegatePtr delegate;
    ui::ApplicationPtr app;
};

// 300 frames of one kind at once: the first goes out, the others wait for
// one more call with the last frame's parameters; once both are back, the
// next frame goes out at once again.
TEST_F(WatchRefreshTest, ABurstOfFramesCostsAtMostTwoCalls) {
    const struct {
        const char* action;
        const char* path;
    } cases[] = {{"TripsInfo", "/myjourney/sync"}, {"GetHomeInfo", "/home/homeviewupdate"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        CountingRequest::sent().clear();
        for (int i = 1; i <= 300; ++i)
            delegate->sessionDidReceiveMessage(
                nullptr, ns::Value::dictionary({{"ActionKey", c.action},
                                                {"DataKey", ns::Value::dictionary({{"frame", i}})}}));
        ASSERT_TRUE(callsEnded());
        auto bodies = sentTo(c.path);
        ASSERT_EQ(bodies.size(), 2u);
        EXPECT_NE(bodies[0].find("\"frame\":1"), std::string::npos) << bodies[0];
        EXPECT_NE(bodies[1].find("\"frame\":300"), std::string::npos) << bodies[1];

        delegate->sessionDidReceiveMessage(
            nullptr,
            ns::Value::dictionary({{"ActionKey", c.action}, {"DataKey", ns::Value::dictionary({{"frame", 301}})}}));
        ASSERT_TRUE(callsEnded());
        EXPECT_EQ(sentTo(c.path).size(), 3u);
    }
}

}  // namespace shell_watch_refresh_test
