/*
 * Prepares the app state and window for home page tests and builds the data they feed in: single
 * services, whole page configurations, a replacement page table and sample server replies. The
 * models are made from dictionaries through their own createWithData functions, so tests go
 * through that conversion too. Swapping the page table changes a process-wide environment variable
 * and drops the shared bundle; two members remember this so that teardown can put the variable
 * back for the next test.
 */
#include "HomeTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ReplyTemplate.h"
#include "app/AppClasses.h"
#include "ns/Bundle.h"
#include "ns/Date.h"
#include "ns/Json.h"
#include "ns/Settings.h"
#include "ns/Singleton.h"
#include "ns/testing/Fixture.h"
#include "ui/Testing.h"

namespace home_testing {

void HomeTest::SetUp() {
    appRegisterClasses();
    ASSERT_TRUE(installDatabases());
    useScreen(320, 568);
    // The sample replies' addresses are the web host's, as with --server.
    ns::Settings::shared()->setOverride("api.webHost", ns::Value("http://127.0.0.1:1/web"));
    window = ui::Window::create();
    window->makeKeyAndVisible();
}

void HomeTest::TearDown() {
    window->setHidden(true);
    // Runs only after usePageTable. An empty saved value means the variable was unset or empty
    // before, and both cases end with it unset. The bundle is released after the variable is
    // restored, so its next creation happens under the old setting.
    if (changedResources_) {
        if (oldResources_.empty())
            unsetenv("ZELVANE_RESOURCES");
        else
            setenv("ZELVANE_RESOURCES", oldResources_.c_str(), 1);
        ns::releaseSharedInstance<ns::Bundle>();
    }
}

std::shared_ptr<TemplateServiceModel> HomeTest::service(long templateId, ns::Value tdata, long serviceId) {
    return TemplateServiceModel::createWithData(
        ns::Value::dictionary({{"serviceId", serviceId}, {"templateId", templateId}, {"tdata", std::move(tdata)}}));
}

// Each inner vector is one layout block and each number in it a template id. Service ids run on
// across blocks: {{7}, {8, 9}} gives 101, then 102 and 103.
std::shared_ptr<HomepageConfigureInfoModel> HomeTest::configuration(const std::vector<std::vector<long>>& blocks,
                                                                    bool trip) {
    ns::Value list = ns::Value::emptyArray();
    long id = 100;
    for (const auto& b : blocks) {
        ns::Value services = ns::Value::emptyArray();
        for (long t : b)
            services.append(ns::Value::dictionary(
                {{"serviceId", ++id},
                 {"templateId", t},
                 {"tdata", ns::Value::dictionary({{"ju", std::to_string(100000 + id)}, {"ta", "服务"}})}}));
        list.append(ns::Value::dictionary({{"serviceList", services}}));
    }
    // The layout travels as JSON text inside a string value, not as a nested dictionary.
    ns::Value data =
        ns::Value::dictionary({{"isHaveFutureTrip", trip},
                               {"templateService", ns::json::write(ns::Value::dictionary({{"layoutList", list}}))}});
    if (trip)
        data.set("tripFlightInfo", ns::Value::dictionary({{"flightNo", "CA1501"},
                                                          {"deptFlightDate", "2026-12-19"},
                                                          {"deptCityCode", "PEK"},
                                                          {"destCityCode", "SHA"},
                                                          {"remainDay", 2},
                                                          {"activityId", "5203001"},
                                                          {"tktNo", "999-2153456789"},
                                                          {"coupon", "1"}}));
    return HomepageConfigureInfoModel::createWithData(data);
}

void HomeTest::usePageTable(const std::vector<std::pair<std::string, std::string>>& pages) {
    namespace fs = std::filesystem;
    const std::string shipped = ns::Bundle::mainBundle()->resourcePath();
    const std::string dir = ns::testing::testHome() + "/bundle";
    fs::create_directories(dir);
    // Mirrors the current resources as links, leaving out the page table; a link there would make
    // the write below go through to the original file. Names already present are skipped, so a
    // second call in the same directory works.
    for (const auto& entry : fs::directory_iterator(shipped)) {
        const fs::path target = fs::path(dir) / entry.path().filename();
        if (entry.path().filename() != "ViewControllerConfigure.xml" && !fs::exists(target))
            fs::create_symlink(entry.path(), target);
    }
    std::ofstream xml(dir + "/ViewControllerConfigure.xml");
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pages>\n";
    for (const auto& [id, cls] : pages)
        xml << "  <page><id>" << id << "</id><classname>" << cls << "</classname></page>\n";
    xml << "</pages>\n";
    // Closing flushes the table to disk before the bundle is released and can be created again.
    xml.close();
    // Only the first call saves the old value; a later one would save this test directory instead.
    if (!changedResources_) {
        const char* old = std::getenv("ZELVANE_RESOURCES");
        oldResources_ = old ? old : "";
        changedResources_ = true;
    }
    setenv("ZELVANE_RESOURCES", dir.c_str(), 1);
    ns::releaseSharedInstance<ns::Bundle>();
}

// Gives an empty list when the resource is missing or does not parse, without failing the test; a
// template that cannot be rendered also records a test failure. A file without "cases" counts as
// one reply, otherwise the "reply" of each case is returned in file order.
std::vector<ns::Value> HomeTest::sampleReplies(const std::string& api, const std::string& base) {
    auto path = ns::Bundle::mainBundle()->pathForResource(api, "json", "sample-replies");
    if (!path) return {};
    std::ifstream in(*path);
    std::stringstream text;
    text << in.rdbuf();
    auto file = ns::json::parse(text.str());
    std::vector<ns::Value> replies;
    if (!file) return replies;
    std::string error;
    auto filled = reply_template::render(*file, {ns::Date::now(), base, ns::Value()}, &error);
    EXPECT_TRUE(filled) << api << ": " << error;
    if (!filled) return replies;
    if (!filled->contains("cases")) return {*filled};
    for (const ns::Value& c : (*filled)["cases"].asArray()) replies.push_back(c["reply"]);
    return replies;
}

}  // namespace home_testing
