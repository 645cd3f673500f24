#pragma once
// What the app's screen tests share: the databases and the sample back end
// set up, every request recorded on its way out, a navigation stack in a key
// window, and the steps a test takes on the running screens (waiting for the
// calls, tapping, reading and answering alerts, pictures for people to look
// at, the sandbox's files). The steps are static members of ScreenHelpers so
// that any fixture can take them in; ScreenTest is the usual whole fixture.

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "ZelCore/tests/ServiceTesting.h"
#include "ns/Clock.h"
#include "ns/URLRequest.h"
#include "ns/Value.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/Testing.h"
#include "ui/View.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace app_testing {

// The cache, activity, journey, message and primary databases.
const std::vector<int>& allDatabases();

// Each request the program makes lands in requests and is still sent.
void captureRequests(std::vector<std::shared_ptr<service_testing::CapturingURLRequest>>& requests);

// Each request the program makes, kept and still sent to its server.
class RequestLog {
public:
    // From now on the program's requests land here.
    void capture();
    // The program makes plain requests again.
    static void release();

    // Every request sent so far (uploads included), in order.
    std::vector<ns::URLRequest> requests() const;
    // The parameters of every call of the API (by name or number) sent so far, in order.
    std::vector<ns::Value> sent(const std::string& apiName) const;
    std::vector<ns::Value> sent(int api) const;

    std::vector<std::shared_ptr<service_testing::CapturingURLRequest>> captured;
};

// A call a screen asked for, caught instead of sent.
struct CaughtCall {
    long api = 0;
    ns::Value params;
    std::weak_ptr<ZelServiceDelegate> delegate;
    long loadingType = 0;
};

// Calls caught through a folder's invoke hook (airport::setInvokeHook and
// the like), which the test answers as the server would.
class CallCatcher {
public:
    using Hook = std::function<void(const ns::Value& api, const ns::Value& params,
                                    const std::shared_ptr<ZelServiceDelegate>& delegate, long loadingType)>;
    // The hook that keeps each call in calls.
    Hook catchCalls();

    // Answers the last call (or the one at index) with the reply.
    void answer(const ns::Value& reply, long index = -1);
    // The last call (or the one at index) fails in transport.
    void fail(long index = -1);
    // The last call was cancelled.
    void cancel();
    // How many calls of the API were caught.
    long count(long api) const;
    // A reply: {"presp": {"perrcode", "perrmsg", "pdata" unless absent}}.
    static ns::Value envelope(const ns::Value& pdata, long code = 0, const std::string& message = "");

    std::vector<CaughtCall> calls;

private:
    std::shared_ptr<ZelService> service(const CaughtCall& call) const;
};

class ScreenHelpers {
public:
    // The databases copied into the test's home.
    static ::testing::AssertionResult installDatabases(const std::vector<int>& types = allDatabases());
    // The sample back end as the server, with the fixed settings of the
    // golden envelopes and a client id, so calls go out at once.
    static ::testing::AssertionResult useSampleBackend();
    static void useBackend();
    // The sample back end's pages as the product's own web host, as --server makes them.
    static void useSampleWebPages();
    // Calls from now on fail in transport.
    static void useClosedPort();
    static void useScreen(double width, double height);
    // A key window showing a navigation stack over an empty screen.
    static void showStack(ui::WindowPtr& window, ui::NavigationControllerPtr& nav);

    // Every call has ended (its reply handled), then the animations; false
    // when a call still runs after realSeconds.
    static bool settle(double realSeconds = 10);
    // Virtual seconds pass, and any call they start is answered.
    static void wait(double seconds);
    // Runs the program (calls, timers, animations) until the condition holds
    // or realSeconds passed, then lets it settle; whether it held.
    static bool waitFor(const std::function<bool()>& condition, double realSeconds = 10);

    // Taps the view as a finger would and lets what it starts settle.
    static void tap(const ui::ViewPtr& view);
    // The same for the view on screen that shows the text.
    static void tapText(const std::string& text);

    // The alerts on screen, the front one last.
    static std::vector<std::shared_ptr<ui::AlertView>> alerts();
    static std::shared_ptr<ui::AlertView> frontAlert();
    // The front alert's message and title, "" when none shows.
    static std::string alertText();
    static std::string alertTitle();
    // The messages of the alerts on screen, oldest first.
    static std::vector<std::string> alertMessages();
    // Closes every alert with its first button.
    static void dismissAlerts();
    // The front alert's message, then every alert closed.
    static std::string takeAlert();
    // The messages of the alerts on screen, oldest first, then every alert closed.
    static std::vector<std::string> takeAlerts();
    // Taps the front alert's button of that title, as a person would.
    static void answerAlert(const std::string& title);

    // A picture of the view as <name>.png in $ZEL_SHOTS_DIR, for people to
    // look at; nothing without it. False when the picture was not written.
    static bool shot(const ui::View& view, const std::string& name);
    // <name>.png in $ZEL_SHOTS_DIR (the folder made), for a picture drawn by
    // other means than a view; "" when it is not set.
    static std::string shotFile(const std::string& name);
    // Where the picture <name>.png goes: $ZEL_SHOTS_DIR, else the test's home.
    static std::string shotPath(const std::string& name);
    // $ZEL_SHOTS_DIR, "" when it is not set.
    static std::string shotsDir();

    // Files of the sandbox that hold the text (the user defaults written out first).
    static std::vector<std::string> filesHolding(const std::string& text);
};

// The usual screen fixture: the classes, the databases, the sample back end
// as the server, every call sent recorded, a navigation stack in a key window.
class ScreenTest : public ::testing::Test, public ScreenHelpers {
protected:
    void SetUp() override;
    // Every call ended, the alerts closed, the window hidden, requests plain again.
    void TearDown() override;

    void push(const ui::ViewControllerPtr& screen);
    ui::ViewControllerPtr top() const;
    std::string topClass() const;
    // A picture of the window.
    void shot(const std::string& name) const;
    using ScreenHelpers::shot;

    // Every request sent so far, and the parameters of the API's calls.
    std::vector<ns::URLRequest> requests() const { return requestLog.requests(); }
    std::vector<ns::Value> sent(int api) const { return requestLog.sent(api); }
    std::vector<ns::Value> sent(const std::string& apiName) const { return requestLog.sent(apiName); }
    std::size_t count(int api) const { return sent(api).size(); }

    // Set before SetUp to copy fewer databases.
    std::vector<int> databases = allDatabases();
    ui::WindowPtr window;
    ui::NavigationControllerPtr nav;
    RequestLog requestLog;
};

}  // namespace app_testing
