#pragma once
// Shared by the loading-overlay and data-source tests: the registered
// classes, a key window, a chosen screen size, and server calls that really
// run: sent to a loopback port that takes the connection and never answers,
// so they stay running until cancelled.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "app/testing/ScreenTesting.h"
#include "ns/Object.h"
#include "ui/Window.h"

namespace loading_testing {

using SilentServer = service_testing::SilentServer;

// A screen's share of a call: shows the overlay at the start and hides it at
// each end, as the base screen does; records "start", "finish", "fail",
// "cancel".
class ScreenDelegate : public ns::Object, public ZelServiceDelegate {
    ZEL_OBJECT(ScreenDelegate, ns::Object)
public:
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;
    std::string joined() const;

    std::vector<std::string> events;
};

class LoadingTest : public ::testing::Test, public app_testing::ScreenHelpers {
protected:
    void SetUp() override;
    void TearDown() override;

    // A call of the style that nobody sends.
    static std::shared_ptr<ZelService> idleCall(long style, long serviceType = 59);
    // A call of the style sent to the silent server; the delegate hears its start.
    std::shared_ptr<ZelService> runningCall(long style, const std::shared_ptr<ZelServiceDelegate>& delegate,
                                            long apiNumber = 59);
    static bool networkIndicatorOn();
    // The view is on the key window (the fade is stepped through first).
    bool onScreen(const ui::View& view);

    ui::WindowPtr window;
    std::unique_ptr<SilentServer> server;
};

}  // namespace loading_testing
