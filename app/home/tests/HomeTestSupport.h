#pragma once
// The fixture of the home tests: the program's classes, a screen size, a key
// window, services as the template data gives them, and a page table of the
// test's own next to the shipped resources.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ZelCore/Models/HomepageConfigureInfoModel.h"
#include "ZelCore/Models/TemplateServiceModel.h"
#include "app/testing/ScreenTesting.h"
#include "ns/Value.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace home_testing {

class HomeTest : public ::testing::Test, public app_testing::ScreenHelpers {
protected:
    void SetUp() override;
    void TearDown() override;

    // A service of a template with its data.
    static std::shared_ptr<TemplateServiceModel> service(long templateId, ns::Value tdata, long serviceId = 1);
    // A configuration of blocks of template ids; with a trip when trip is set.
    static std::shared_ptr<HomepageConfigureInfoModel> configuration(const std::vector<std::vector<long>>& blocks,
                                                                     bool trip);
    // The bundle: the shipped resources plus this page table.
    void usePageTable(const std::vector<std::pair<std::string, std::string>>& pages);
    // The shipped sample replies of the API (each case's, or the one reply),
    // their dates and addresses filled in ({{base}} as base).
    static std::vector<ns::Value> sampleReplies(const std::string& api, const std::string& base = "http://127.0.0.1:1");

    ui::WindowPtr window;

private:
    bool changedResources_ = false;
    std::string oldResources_;
};

}  // namespace home_testing
