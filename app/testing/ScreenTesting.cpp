/*
 * Drives the app's screens from a test, either against the sample back end's process or with calls
 * caught before they are sent. Requests reach a log through the factory installed in
 * ZelRequestHandler, while a CallCatcher plays the server by calling the delegate's load methods
 * itself. The fixture sets up databases, server and settings before it starts the log and shows a
 * window, and it takes the factory out again at the end. Nearly every step finishes by advancing
 * the virtual clock or settling, so that a test reads the screen only after calls and animations
 * have had time to run.
 */
#include "app/testing/ScreenTesting.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ZelCore/Network/ApiNumbers.h"
#include "ZelCore/Network/ZelService.h"
#include "app/AppClasses.h"
#include "app/services/ZelRequestAdapter.h"
#include "app/services/ZelRequestHandler.h"
#include "app/storage/DbHelper.h"
#include "app/storage/LocalDataManager.h"
#include "ns/Clock.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "ns/testing/Fixture.h"
#include "ui/Testing.h"

namespace app_testing {

const std::vector<int>& allDatabases() {
    // Built on the first call and shared from then on, so the reference stays valid for callers.
    static const std::vector<int> all = {DbHelper::kCacheDB, DbHelper::kActivityDB, DbHelper::kMyJourneyDB,
                                         DbHelper::kNewMessageDB, DbHelper::kPrimaryDB};
    return all;
}

// ---- the requests ----

void captureRequests(std::vector<std::shared_ptr<service_testing::CapturingURLRequest>>& requests) {
    // The factory keeps a reference to the caller's vector, so the vector must stay alive and in
    // place until another factory is set or RequestLog::release() clears this one.
    ZelRequestHandler::setRequestFactory([&requests] {
        auto request = service_testing::CapturingURLRequest::create();
        request->forward = true;
        // Stored when it is made, not when it goes out, so an entry may still have no sent
        // request.
        requests.push_back(request);
        return request;
    });
}

void RequestLog::capture() { captureRequests(captured); }

void RequestLog::release() { ZelRequestHandler::setRequestFactory(nullptr); }

std::vector<ns::URLRequest> RequestLog::requests() const {
    std::vector<ns::URLRequest> out;
    for (const auto& r : captured)
        if (r->sent) out.push_back(*r->sent);
    return out;
}

std::vector<ns::Value> RequestLog::sent(const std::string& apiName) const {
    // The envelope carries the name from the API table's entry, so the caller's key is translated
    // once here and compared with "rname" below.
    const std::string name = ZelService::apiEntry(apiName)["name"].stringValue();
    std::vector<ns::Value> out;
    for (const auto& r : requests()) {
        const ns::Value envelope = service_testing::postedEnvelope(r).envelope;
        if (envelope["rname"].stringValue() == name) out.push_back(envelope["rparams"]);
    }
    return out;
}

// Goes from number to name and then through the overload above, so both forms match the same
// envelopes.
std::vector<ns::Value> RequestLog::sent(int api) const { return sent(std::string(ZelApi::nameForNumber(api))); }

// ---- the caught calls ----

CallCatcher::Hook CallCatcher::catchCalls() {
    // The hook holds this catcher's address, so the catcher must outlive the hook and must not be
    // moved while it is installed.
    return [this](const ns::Value& api, const ns::Value& params, const std::shared_ptr<ZelServiceDelegate>& delegate,
                  long loadingType) {
        // The delegate is stored as a weak pointer, so a caught call does not keep its screen
        // alive.
        calls.push_back({api["API"].integerValue(), params, delegate, loadingType});
    };
}

std::shared_ptr<ZelService> CallCatcher::service(const CaughtCall& call) const {
    auto s = ZelService::create();
    s->setServiceType(call.api);
    s->setLoadingStyle(call.loadingType);
    return s;
}

void CallCatcher::answer(const ns::Value& reply, long index) {
    ASSERT_FALSE(calls.empty());
    // A negative index takes the last call: with three caught, -1 becomes 3 - 1 = 2. Any other
    // index must be below calls.size(). The call is copied because the delegate may start further
    // calls while it is being answered, and the hook's push_back could then move the vector's
    // elements.
    const CaughtCall call = calls[index < 0 ? calls.size() - 1 : static_cast<std::size_t>(index)];
    auto d = call.delegate.lock();
    // An answer needs a living screen, so the test fails here if the delegate is gone.
    ASSERT_TRUE(d);
    auto s = service(call);
    d->serviceDidStartLoad(s);
    // The data goes in between the two notifications, so the delegate sees the start without this
    // reply and the finish with it.
    s->setData(reply);
    d->serviceDidFinishLoad(s);
    ui::testing::advance(0.05);
}

void CallCatcher::fail(long index) {
    ASSERT_FALSE(calls.empty());
    const CaughtCall call = calls[index < 0 ? calls.size() - 1 : static_cast<std::size_t>(index)];
    auto s = service(call);
    // Unlike answer(), a failure whose screen is already gone is passed over quietly, and only the
    // clock advances.
    if (auto d = call.delegate.lock()) {
        d->serviceDidStartLoad(s);
        // The delegate gets a null error, so this exercises its handling of a failure without
        // details.
        d->serviceDidFailLoadWithError(s, nullptr);
    }
    ui::testing::advance(0.05);
}

void CallCatcher::cancel() {
    ASSERT_FALSE(calls.empty());
    auto d = calls.back().delegate.lock();
    ASSERT_TRUE(d);
    auto s = ZelService::create();
    s->setServiceType(calls.back().api);
    // Only the cancellation is reported, with no start before it, and the service carries the
    // API's number but not the call's loading style.
    d->serviceDidCancelLoad(s);
    ui::testing::advance(0.05);
}

long CallCatcher::count(long api) const {
    long n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (const auto& c : calls) n += c.api == api;
    return n;
}

ns::Value CallCatcher::envelope(const ns::Value& pdata, long code, const std::string& message) {
    ns::Value presp = ns::Value::dictionary({{"perrcode", code}, {"perrmsg", message}});
    // An absent pdata leaves the key out altogether, which gives a reply without a data part.
    if (!pdata.isAbsent()) presp.set("pdata", pdata);
    return ns::Value::dictionary({{"presp", presp}});
}

// ---- setting up ----

::testing::AssertionResult ScreenHelpers::installDatabases(const std::vector<int>& types) {
    for (int type : types)
        if (!DbHelper().copyDatabase(type)) return ::testing::AssertionFailure() << "database " << type;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ScreenHelpers::useSampleBackend() {
    if (!service_testing::SampleBackendProcess::shared().running())
        return ::testing::AssertionFailure() << "the sample back end did not start";
    service_testing::useGoldenSettings();
    useBackend();
    LocalDataManager::saveClientID(std::string("10086001"));
    return ::testing::AssertionSuccess();
}

void ScreenHelpers::useBackend() {
    service_testing::useServer(service_testing::SampleBackendProcess::shared().origin());
}

void ScreenHelpers::useSampleWebPages() {
    // The sample back end serves these pages under /web of the same origin as its API.
    ns::Settings::shared()->setOverride("api.webHost",
                                        ns::Value(service_testing::SampleBackendProcess::shared().origin() + "/web"));
}

void ScreenHelpers::useClosedPort() {
    // The port has no listener, so a connection to it fails before any reply can exist.
    service_testing::useServer("http://127.0.0.1:" + std::to_string(service_testing::closedPort()));
}

void ScreenHelpers::useScreen(double width, double height) {
    ns::Settings::shared()->setOverride("screen.width", ns::Value(width));
    ns::Settings::shared()->setOverride("screen.height", ns::Value(height));
}

void ScreenHelpers::showStack(ui::WindowPtr& window, ui::NavigationControllerPtr& nav) {
    window = ui::Window::create();
    nav = ui::NavigationController::createWithRootViewController(ui::ViewController::create());
    ui::setRootViewController(*window, nav);
    window->makeKeyAndVisible();
    ui::testing::advance(0.1);
}

// ---- the running screens ----

bool ScreenHelpers::settle(double realSeconds) {
    // Both counts must be zero at the same moment. The result is fixed here, before the clock
    // advances, so it says nothing about calls that the following second starts.
    const bool ended = ns::Clock::runUntil(
        [] { return ZelRequestAdapter::liveCount() == 0 && service_testing::registrySize() == 0; }, realSeconds);
    ui::testing::advance(1);
    return ended;
}

void ScreenHelpers::wait(double seconds) {
    // Time passes first, so that calls started by timers in that span are already there for
    // settle() to wait for.
    ui::testing::advance(seconds);
    settle();
}

bool ScreenHelpers::waitFor(const std::function<bool()>& condition, double realSeconds) {
    // Recorded before settling, since the condition may stop holding while the remaining calls and
    // animations run.
    const bool held = ns::Clock::runUntil(condition, realSeconds);
    settle();
    return held;
}

void ScreenHelpers::tap(const ui::ViewPtr& view) {
    // A failed assertion returns from this helper only; the test that called it carries on unless
    // it checks for fatal failures.
    ASSERT_TRUE(view);
    ui::testing::tap(*view);
    ui::testing::advance(0.3);
    settle();
}

void ScreenHelpers::tapText(const std::string& text) {
    auto view = ui::testing::findViewWithText(text);
    ASSERT_TRUE(view) << text;
    tap(view);
}

std::vector<std::shared_ptr<ui::AlertView>> ScreenHelpers::alerts() { return ui::AlertView::visibleAlerts(); }

std::shared_ptr<ui::AlertView> ScreenHelpers::frontAlert() {
    auto shown = alerts();
    // The front alert is the last in the list; null when none is shown, which the text helpers
    // turn into an empty string.
    return shown.empty() ? nullptr : shown.back();
}

std::string ScreenHelpers::alertText() {
    auto a = frontAlert();
    return a ? a->message() : std::string();
}

std::string ScreenHelpers::alertTitle() {
    auto a = frontAlert();
    return a ? a->title() : std::string();
}

std::vector<std::string> ScreenHelpers::alertMessages() {
    std::vector<std::string> out;
    for (const auto& a : alerts()) out.push_back(a->message());
    return out;
}

void ScreenHelpers::dismissAlerts() {
    // alerts() returns a list of its own, so closing alerts does not disturb the loop. An alert
    // that appears in the course of it is not in that list and stays open.
    for (const auto& a : alerts()) a->dismissWithClickedButtonIndex(0, false);
    ui::testing::advance(0.5);
}

std::string ScreenHelpers::takeAlert() {
    // Read before closing, since afterwards there is no front alert to ask.
    const std::string message = alertText();
    dismissAlerts();
    return message;
}

std::vector<std::string> ScreenHelpers::takeAlerts() {
    auto out = alertMessages();
    dismissAlerts();
    return out;
}

void ScreenHelpers::answerAlert(const std::string& title) {
    auto a = frontAlert();
    ASSERT_TRUE(a) << "no alert to answer with " << title;
    // The search is limited to the alert's own view, so the same text on the screen behind it
    // cannot be tapped by mistake.
    auto button = ui::testing::findViewWithText(title, a.get());
    ASSERT_TRUE(button) << title;
    ui::testing::tap(*button);
    ui::testing::advance(0.5);
    settle();
}

// ---- pictures and the sandbox ----

std::string ScreenHelpers::shotsDir() {
    const char* dir = std::getenv("ZEL_SHOTS_DIR");
    // A variable set to an empty string counts as not set.
    return dir && *dir ? std::string(dir) : std::string();
}

std::string ScreenHelpers::shotFile(const std::string& name) {
    const std::string dir = shotsDir();
    if (dir.empty()) return "";
    std::filesystem::create_directories(dir);
    return dir + "/" + name + ".png";
}

bool ScreenHelpers::shot(const ui::View& view, const std::string& name) {
    const std::string file = shotFile(name);
    // Without a folder for pictures this returns true, so a test can expect success whether or not
    // pictures are wanted.
    return file.empty() || ui::testing::renderToPNG(view, file);
}

std::string ScreenHelpers::shotPath(const std::string& name) {
    const std::string dir = shotsDir();
    // Only builds the path; unlike shotFile(), it does not make the folder.
    return (dir.empty() ? ns::testing::testHome() : dir) + "/" + name + ".png";
}

std::vector<std::string> ScreenHelpers::filesHolding(const std::string& text) {
    namespace fs = std::filesystem;
    // Defaults still held in memory would be missed by a search through files, so they are written
    // out first.
    ns::UserDefaults::standardUserDefaults()->synchronize();
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(ns::testing::testHome())) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Read whole and in binary, so the text is also found inside databases and other files
        // that are not plain text.
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (content.find(text) != std::string::npos) out.push_back(entry.path().string());
    }
    return out;
}

// ---- the usual fixture ----

void ScreenTest::SetUp() {
    appRegisterClasses();
    ASSERT_TRUE(installDatabases(databases));
    // A failed assertion ends SetUp here; googletest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(useSampleBackend());
    // Recording starts before the window is shown, so requests made while the stack appears are
    // kept too.
    requestLog.capture();
    showStack(window, nav);
}

void ScreenTest::TearDown() {
    // An expectation rather than an assertion, so a call that never ends fails the test but the
    // cleanup below still runs.
    EXPECT_TRUE(settle());
    dismissAlerts();
    // The window is null when SetUp stopped before showStack().
    if (window) window->setHidden(true);
    // Must happen before the fixture is destroyed, because the factory refers to requestLog's
    // vector.
    RequestLog::release();
}

void ScreenTest::push(const ui::ViewControllerPtr& screen) {
    nav->pushViewController(screen, false);
    ui::testing::advance(0.3);
    settle();
}

ui::ViewControllerPtr ScreenTest::top() const { return nav->topViewController(); }

std::string ScreenTest::topClass() const { return top() ? top()->className() : std::string(); }

void ScreenTest::shot(const std::string& name) const { ScreenHelpers::shot(*window, name); }

}  // namespace app_testing
