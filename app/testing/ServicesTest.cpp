/*
 * Runs the app's services against the sample back end with a user interface that writes down what
 * it is asked to do instead of showing it. Each UI request becomes a short text in one event list,
 * so a test can compare the order of loading signs, notices and alerts. The requests that went out
 * are decoded back into API names and parameters by matching their URLs with the API table. SetUp
 * installs the recording UI and the request log, and TearDown waits for running calls before it
 * removes them.
 */
#include "app/testing/ServicesTest.h"

#include "ZelCore/Network/ApiNumbers.h"
#include "ZelCore/Network/ServiceQuence.h"
#include "ZelCore/Network/ServiceQueue.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "app/AppClasses.h"
#include "app/services/ZelRequestAdapter.h"
#include "ns/Clock.h"
#include "ns/String.h"

namespace services_testing {

// ---- the recording UI ----

void RecordingUI::showLoading(const std::shared_ptr<ZelService>& service) {
    events.push_back("show:" + std::to_string(service->loadingStyle()));
    // The service itself is kept as well, since the event text holds only its loading style.
    loadingServices.push_back(service);
}

void RecordingUI::hideLoading(const std::shared_ptr<ZelService>&) { events.push_back("hide"); }

void RecordingUI::hideActivityIndicator() { events.push_back("indicatorOff"); }

void RecordingUI::showNotice(const std::string& text) { events.push_back("notice:" + text); }

void RecordingUI::showAlert(const std::string& title, const std::string& message,
                            const std::vector<std::string>& buttons, long tag, AlertTap onTap) {
    events.push_back("alert:" + std::to_string(tag) + ":" + message);
    // The handler is kept rather than run, so the alert stays unanswered until the test calls
    // tap().
    alerts.push_back({title, message, buttons, tag, std::move(onTap)});
}

void RecordingUI::backToHome(bool login) { events.push_back(std::string("home:") + (login ? "1" : "0")); }

bool RecordingUI::isSplashScreen(const std::shared_ptr<ZelServiceDelegate>& delegate) {
    // The first check matters when no splash screen is set: without it a null delegate would equal
    // the null splash and count as one.
    return splash && delegate == splash;
}

void RecordingUI::openURL(const std::string& url) { events.push_back("open:" + url); }

void RecordingUI::exitProgram(int status) { events.push_back("exit:" + std::to_string(status)); }

void RecordingUI::tap(std::size_t index) {
    ASSERT_LT(index, alerts.size());
    const Alert& alert = alerts[index];
    // Answers with button 0 and the alert's own tag; an alert without a handler ignores the tap.
    if (alert.onTap) alert.onTap(alert.tag, 0);
}

std::string RecordingUI::joined() const {
    std::string s;
    // The separator goes before every event but the first, so "show:1" and "hide" give "show:1 |
    // hide".
    for (const auto& e : events) s += (s.empty() ? "" : " | ") + e;
    return s;
}

// ---- the fixture ----

namespace detail {

// Each API's path, read once from the API table (which the service reads
// at every call).
const std::vector<std::pair<std::string, std::string>>& apiPaths() {
    static const auto paths = [] {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& n : ZelApi::kNumbers)
            if (auto url = ZelService::apiEntry(n.name)["url"].stringValue(); !url.empty())
                out.emplace_back(url, std::string(n.name));
        return out;
    }();
    return paths;
}

}  // namespace detail

using detail::apiPaths;

void ServicesTest::SetUp() {
    // The steps that can fail come before the UI and the request log are installed.
    appRegisterClasses();
    ASSERT_TRUE(app_testing::ScreenHelpers::installDatabases());
    ExtensionDataManager::setGroups("group.ZelvanePro");

    ASSERT_TRUE(service_testing::SampleBackendProcess::shared().running()) << "the sample back end did not start";
    service_testing::useGoldenSettings();
    service_testing::useServer(backendOrigin());

    ui = std::make_shared<RecordingUI>();
    ServiceUI::setShared(ui);
    requestLog.capture();
}

void ServicesTest::TearDown() {
    // No call may outlive its test.
    EXPECT_TRUE(ns::Clock::runUntil(
        [] { return ZelRequestAdapter::liveCount() == 0 && service_testing::registrySize() == 0; }, 10));
    app_testing::RequestLog::release();
    ServiceUI::setShared(nullptr);
}

std::vector<Posted> ServicesTest::posted() const {
    std::vector<Posted> out;
    for (const auto& request : requests) {
        // Requests that were made but never went out have no URL or body to decode.
        if (!request->sent) continue;
        Posted p;
        p.url = request->sent->URL();
        // A body stream marks an upload, whose parameters are read from the query instead of a
        // posted envelope.
        p.upload = static_cast<bool>(request->sent->HTTPBodyStream());
        // Without a '?', find() gives npos and the whole URL is the path.
        const std::string path = p.url.substr(0, p.url.find('?'));
        for (const auto& [url, name] : apiPaths())
            if (ns::hasSuffix(path, url)) p.apiName = name;
        if (p.upload) {
            p.envelope = ns::Value::emptyDictionary();
            const std::string query = p.url.substr(p.url.find('?') + 1);
            for (const auto& pair : ns::componentsSeparatedByString(query, "&")) {
                const auto eq = pair.find('=');
                // Splits at the first '=' only: "a=1&b=x=y" gives a as "1" and b as "x=y". Values
                // stay text, percent escapes are not decoded, and a piece without '=' is dropped.
                if (eq != std::string::npos) p.envelope.set(pair.substr(0, eq), pair.substr(eq + 1));
            }
        } else {
            p.envelope = service_testing::postedEnvelope(*request->sent).envelope;
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::vector<Posted> ServicesTest::posted(const std::string& apiName) const {
    std::vector<Posted> out;
    // posted() builds a new list on each call, so its items can be moved out without changing what
    // was recorded.
    for (auto& p : posted())
        if (p.apiName == apiName) out.push_back(std::move(p));
    return out;
}

std::vector<std::string> ServicesTest::postedApis() const {
    std::vector<std::string> out;
    // A request that matched no API still takes its place in the list, so positions agree with
    // posted().
    for (const auto& p : posted()) out.push_back(p.apiName);
    return out;
}

bool ServicesTest::runUntilSettled(const std::vector<std::shared_ptr<service_testing::RecordingDelegate>>& delegates,
                                   double seconds) {
    return ns::Clock::runUntil(
        [&] {
            // Delegates having ended is not enough, as adapters and registry entries must be gone
            // too. With an empty list only those two counts decide.
            for (const auto& d : delegates)
                if (!d->ended()) return false;
            return ZelRequestAdapter::liveCount() == 0 && service_testing::registrySize() == 0;
        },
        seconds);
}

ns::Value ServicesTest::api(long number) {
    return service_testing::descriptor(number, std::string(ZelApi::nameForNumber(static_cast<int>(number))));
}

std::string ServicesTest::backendOrigin() { return service_testing::SampleBackendProcess::shared().origin(); }

bool ServicesTest::queueIdle() {
    auto queue = ServiceQueue::getIMDelegateInstance();
    // Held across both reads, so the empty queue and the finished installation are seen at the
    // same moment.
    std::lock_guard lock(queue->mutex());
    return queue->queue().empty() && !queue->installing();
}

}  // namespace services_testing
