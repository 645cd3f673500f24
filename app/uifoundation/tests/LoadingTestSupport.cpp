/*
 * Sets up and takes down the window, the server and the calls that the loading tests share. A call
 * made by runningCall reports to its delegate; ScreenDelegate notes each event and passes the call
 * to the LoadingView singleton, which shows or hides itself. The overlay and the call list outlive
 * a single test, so TearDown cancels what still runs and detaches the overlay.
 */
#include "LoadingTestSupport.h"

#include "ZelCore/Network/ApiNumbers.h"
#include "ZelCore/Network/ServiceQuence.h"
#include "ZelCore/Network/ZelURLRequest.h"
#include "app/AppClasses.h"
#include "app/uifoundation/LoadingView.h"
#include "ns/Clock.h"
#include "ns/ReplyPatience.h"
#include "ns/Settings.h"
#include "ui/Application.h"
#include "ui/Testing.h"

ZEL_DEFINE_CLASS(loading_testing::ScreenDelegate)

namespace loading_testing {

void ScreenDelegate::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    events.push_back("start");
    LoadingView::getInstance()->showLoadingWithService(service);
}

void ScreenDelegate::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    events.push_back("finish");
    LoadingView::getInstance()->hiddenLoading(service);
}

void ScreenDelegate::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr&) {
    events.push_back("fail");
    LoadingView::getInstance()->hiddenLoading(service);
}

void ScreenDelegate::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    events.push_back("cancel");
    LoadingView::getInstance()->hiddenLoading(service);
}

// Events in order of arrival, separated by single blanks, for example "start cancel"; empty if
// nothing was reported.
std::string ScreenDelegate::joined() const {
    std::string s;
    for (const auto& e : events) s += (s.empty() ? "" : " ") + e;
    return s;
}

void LoadingTest::SetUp() {
    appRegisterClasses();
    window = ui::Window::create();
    window->makeKeyAndVisible();
}

void LoadingTest::TearDown() {
    // No call may outlive its test.
    const auto running = ServiceQuence::getSharedInstance()->serviceArray();
    for (const auto& service : running) service->cancelService();
    EXPECT_TRUE(ServiceQuence::getSharedInstance()->serviceArray().empty());
    // The singleton would otherwise stay attached to the window of a finished test.
    LoadingView::getInstance()->removeFromSuperview();
    window->setHidden(true);
}

std::shared_ptr<ZelService> LoadingTest::idleCall(long style, long serviceType) {
    auto service = ZelService::create();
    service->setLoadingStyle(style);
    service->setServiceType(serviceType);
    return service;
}

std::shared_ptr<ZelService> LoadingTest::runningCall(long style, const std::shared_ptr<ZelServiceDelegate>& delegate,
                                                     long apiNumber) {
    // Created on first use and shared by all further calls of the same test; gtest builds a new
    // fixture for each test.
    if (!server) server = std::make_unique<SilentServer>();
    // The server never answers: no use waiting for it before the clock moves on.
    ns::replyPatience::setSeconds(0.2);
    EXPECT_GT(server->port(), 0);
    const std::string origin = "http://127.0.0.1:" + std::to_string(server->port());
    // Both base addresses lead to the local server, so whichever one a call uses, it stays on this
    // machine. The overrides must be in place before invoke.
    ns::Settings::shared()->setOverride("api.baseURL", ns::Value(origin + "/zelvane"));
    ns::Settings::shared()->setOverride("api.communityBaseURL", ns::Value(origin + "/zelvane"));
    ns::Value api = ns::Value::dictionary(
        {{"API", apiNumber}, {"APIKey", std::string(ZelApi::nameForNumber(static_cast<int>(apiNumber)))}});
    ns::Value body = ns::Value::dictionary({{"rparams", ns::Value::dictionary({{"flightNo", "CA1501"}})}});
    auto service = ZelService::create();
    service->invoke(api, body, ZelURLRequest::create(), delegate, style);
    // Waits until the call has its request attached, but no longer than the limit. The call is
    // returned in either case, so a test that needs it started should check the delegate's events.
    ns::Clock::runUntil([&] { return service->zelURLRequest() != nullptr; }, 1);
    return service;
}

bool LoadingTest::networkIndicatorOn() {
    return ui::Application::sharedApplication()->isNetworkActivityIndicatorVisible();
}

bool LoadingTest::onScreen(const ui::View& view) {
    // Moves the animation time on by 0.6, so this check has a side effect: a fade under way is
    // finished before the window is compared. A detached view has no window and gives false.
    ui::testing::advance(0.6);
    return view.window() == window.get();
}

}  // namespace loading_testing
