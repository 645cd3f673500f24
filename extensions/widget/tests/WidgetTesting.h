#pragma once
// The widget's page shown in its Today host, with the app group the phone
// program would have filled, and its calls held: each posted request waits
// until the test answers it.

#include <memory>
#include <string>
#include <vector>

#include "ZelCore/tests/ServiceTesting.h"
#include "extensions/widget/TodayViewController.h"
#include "nc/TodayView.h"
#include "ns/Value.h"
#include "ui/Window.h"

namespace widget_testing {

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The page in its host and window, loaded (and shown when show is true).
    void open(bool show = true);
    // The held calls, by API number, in the order they were posted.
    std::vector<std::shared_ptr<service_testing::CapturingURLRequest>> held(long api) const;
    // The API number of every posted call, in order.
    std::vector<long> postedApis() const;
    static ns::Value rparams(const service_testing::CapturingURLRequest& request);
    // Answers a held call with the reply (a whole "presp" envelope).
    static void answer(const std::shared_ptr<service_testing::CapturingURLRequest>& request, const ns::Value& reply);
    static ns::Value envelope(const ns::Value& pdata, long perrcode = 0);
    // The URLs the page handed to the phone program, once they arrived.
    std::vector<std::string> openedURLs(std::size_t atLeast);

    std::shared_ptr<TodayViewController> page;
    std::shared_ptr<nc::TodayViewHost> host;
    std::shared_ptr<ui::Window> window;
    std::vector<std::shared_ptr<service_testing::CapturingURLRequest>> requests;
    std::vector<std::string> opened;
};

// A next trip as the home-data reply's "pdata" holds it.
ns::Value homeData(ns::Value ticket = ns::Value());
// A followed flight in the current format.
ns::Value followed(const char* number, const char* date, const char* status);

}  // namespace widget_testing
