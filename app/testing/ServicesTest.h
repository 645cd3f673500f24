#pragma once
// The fixture of the app services tests: the local-data databases installed,
// the app group named, the sample back end as the server, a recording UI in
// place of the screens, and every request posted kept for inspection.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "ZelCore/tests/ServiceTesting.h"
#include "app/services/ServiceUI.h"
#include "app/testing/ScreenTesting.h"
#include "ns/Value.h"

namespace services_testing {

// Records what the services asked of the screens.
class RecordingUI : public ServiceUI {
public:
    struct Alert {
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        long tag = 0;
        AlertTap onTap;
    };

    void showLoading(const std::shared_ptr<ZelService>& service) override;
    void hideLoading(const std::shared_ptr<ZelService>& service) override;
    void hideActivityIndicator() override;
    void showNotice(const std::string& text) override;
    void showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                   long tag, AlertTap onTap) override;
    void backToHome(bool login) override;
    bool isSplashScreen(const std::shared_ptr<ZelServiceDelegate>& delegate) override;
    bool pushIsOpen() override { return pushOpen; }
    void openURL(const std::string& url) override;
    void exitProgram(int status) override;

    // Taps the first button of the alert at index.
    void tap(std::size_t index);
    std::string joined() const;

    // "show:<style>", "hide", "indicatorOff", "notice:<text>",
    // "alert:<tag>:<message>", "home:<login>", "open:<url>", "exit:<status>".
    std::vector<std::string> events;
    std::vector<std::shared_ptr<ZelService>> loadingServices;
    std::vector<Alert> alerts;
    std::shared_ptr<ZelServiceDelegate> splash;
    bool pushOpen = true;
};

// One request as it went out.
struct Posted {
    std::string apiName;  // the API whose path the URL names ("" if none)
    std::string url;
    bool upload = false;  // the upload form (a body stream)
    ns::Value envelope;   // the JSON envelope; for an upload, the query members
};

using SilentServer = service_testing::SilentServer;

class ServicesTest : public ::testing::Test {
public:
    // The descriptor of an API number.
    static ns::Value api(long number);

protected:
    void SetUp() override;
    void TearDown() override;

    // The requests posted so far, in order.
    std::vector<Posted> posted() const;
    std::vector<Posted> posted(const std::string& apiName) const;
    // The API names of posted(), in order.
    std::vector<std::string> postedApis() const;

    // Runs the main loop until every delegate has ended and no adapter is
    // left (or seconds have passed).
    bool runUntilSettled(const std::vector<std::shared_ptr<service_testing::RecordingDelegate>>& delegates,
                         double seconds = 10);

    static std::shared_ptr<service_testing::RecordingDelegate> delegate() {
        return service_testing::RecordingDelegate::create();
    }
    static std::string backendOrigin();
    // Nothing waits in the install queue and no install runs.
    static bool queueIdle();

    std::shared_ptr<RecordingUI> ui;
    app_testing::RequestLog requestLog;
    std::vector<std::shared_ptr<service_testing::CapturingURLRequest>>& requests = requestLog.captured;
};

}  // namespace services_testing
