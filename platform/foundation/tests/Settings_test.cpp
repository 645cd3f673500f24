#include "ns/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "ns/Device.h"
#include "ns/FileManager.h"
#include "ns/Sandbox.h"
#include "ns/Singleton.h"
#include "ns/testing/Fixture.h"

namespace settings_test {

std::string writeFile(const std::string& name, const std::string& text) {
    std::string path = ns::pathByAppending(ns::testing::testHome(), name);
    EXPECT_TRUE(ns::FileManager::defaultManager()->writeString(text, path));
    return path;
}

TEST(Settings, ShippedDefaults) {
    auto s = ns::Settings::shared();
    EXPECT_EQ(s->string("systemVersion"), "9.0");
    EXPECT_EQ(s->integer("screen.width"), 320);
    EXPECT_EQ(s->real("screen.scale"), 2.0);
    EXPECT_EQ(s->string("appGroup"), "group.ZelvanePro");
    EXPECT_EQ(s->string("screen.missing", "fallback"), "fallback");
    EXPECT_EQ(s->integer("locale.deeper", -1), -1);
    EXPECT_FALSE(s->value("nothing.here").exists());
}

TEST(Settings, FilesOverrideOnlyTheKeysTheyGive) {
    std::string env = writeFile("env.json", R"({"screen": {"width": 375, "height": 667}, "locale": "en_US"})");
    std::string cli = writeFile("cli.json", R"({"screen": {"width": 414}, "extra": {"on": true}})");
    setenv("ZELVANE_SETTINGS", env.c_str(), 1);
    std::string a0 = "zelvane", a1 = "--settings", a2 = cli, a3 = "--headless";
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
    int argc = 4;
    EXPECT_TRUE(ns::Settings::loadFromCommandLine(argc, argv));
    EXPECT_EQ(argc, 2);
    EXPECT_STREQ(argv[1], "--headless");

    ns::Settings s;
    unsetenv("ZELVANE_SETTINGS");
    ns::Settings::setCommandLineFile("");
    EXPECT_EQ(s.integer("screen.width"), 414);   // command line over environment
    EXPECT_EQ(s.integer("screen.height"), 667);  // environment over shipped
    EXPECT_EQ(s.real("screen.scale"), 2.0);      // shipped, kept by the merge
    EXPECT_EQ(s.string("locale"), "en_US");
    EXPECT_EQ(s.string("timeZone"), "Asia/Shanghai");
    EXPECT_TRUE(s.boolean("extra.on"));

    int argc2 = 2;
    std::string b0 = "zelvane", b1 = "--settings";
    char* argv2[] = {b0.data(), b1.data(), nullptr};
    EXPECT_FALSE(ns::Settings::loadFromCommandLine(argc2, argv2));
    std::string broken = "--settings=" + writeFile("broken.json", R"({"a":)");
    char* argv3[] = {b0.data(), broken.data(), nullptr};
    int argc3 = 2;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(ns::Settings::loadFromCommandLine(argc3, argv3));
    // The warning says where the JSON breaks off.
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(": warning: Settings: cannot read "), std::string::npos) << said;
    EXPECT_NE(said.find("broken.json: not JSON: parse error at line 1, column 6"), std::string::npos) << said;
    EXPECT_EQ(ns::Settings().integer("screen.width"), 320);
}

TEST(Settings, OverridesLastUntilTheReset) {
    auto s = ns::Settings::shared();
    s->setOverride("screen.width", ns::Value(414));
    s->setOverride("systemVersion", ns::Value("7.1"));
    EXPECT_EQ(s->integer("screen.width"), 414);
    EXPECT_EQ(s->value("screen")["height"].intValue(), 568);
    EXPECT_EQ(ns::Device::current()->screen().width, 414);
    EXPECT_EQ(ns::Device::current()->systemVersion(), "7.1");
    s->setOverride("screen.width", ns::Value());
    EXPECT_EQ(s->integer("screen.width"), 320);

    ns::resetSingletons();
    EXPECT_EQ(ns::Settings::shared()->string("systemVersion"), "9.0");
}

TEST(Settings, ACachedSettingReadsEveryChange) {
    ns::CachedSetting<long> width("screen.width", 0);
    ns::CachedSetting<bool> extra("extra.on", false);
    EXPECT_EQ(width.get(), 320);
    EXPECT_FALSE(extra.get());
    ns::Settings::shared()->setOverride("screen.width", ns::Value(414));
    EXPECT_EQ(width.get(), 414);
    ns::Settings::shared()->clearOverrides();
    EXPECT_EQ(width.get(), 320);

    ns::Settings::shared()->setOverride("screen.width", ns::Value(375));
    EXPECT_EQ(width.get(), 375);
    ns::resetSingletons();  // the override goes with the instance
    EXPECT_EQ(width.get(), 320);

    // A command-line file given later reloads the instance in place.
    const auto instance = ns::Settings::shared();
    ns::Settings::setCommandLineFile(writeFile("later.json", R"({"extra": {"on": true}})"));
    EXPECT_TRUE(extra.get());
    ns::Settings::setCommandLineFile("");
    EXPECT_FALSE(extra.get());
}

TEST(Device, SystemVersionTestsCompareNumbersPerComponent) {
    auto device = ns::Device::current();
    auto settings = ns::Settings::shared();
    EXPECT_EQ(device->model(), "iPhone");
    EXPECT_EQ(device->systemName(), "iOS");
    EXPECT_EQ(device->localeIdentifier(), "zh_CN");
    EXPECT_EQ(device->timeZoneName(), "Asia/Shanghai");
    EXPECT_EQ(device->screen().height, 568);
    EXPECT_EQ(device->screen().scale, 2);

    struct Case {
        const char* system;
        const char* atLeast;
        bool expected;
    } cases[] = {
        {"9.0", "7.0", true},    {"9.0", "9", true},       {"9.0", "9.0.1", false}, {"9.0", "10.0", false},
        {"10.3.1", "9.3", true}, {"10.0", "10.0.0", true}, {"6.1", "7.0", false},   {"8.4", "8.10", false},
    };
    for (const auto& c : cases) {
        settings->setOverride("systemVersion", ns::Value(c.system));
        EXPECT_EQ(device->isSystemVersionAtLeast(c.atLeast), c.expected) << c.system << " >= " << c.atLeast;
    }
    settings->setOverride("systemVersion", ns::Value("8.4"));
    EXPECT_NEAR(device->systemVersionFloat(), 8.4, 1e-9);
    EXPECT_EQ(ns::Device::compareVersions("10.0", "9.3"), 1);
    EXPECT_EQ(ns::Device::compareVersions("7", "7.0"), 0);
}

TEST(Device, IdentifierForVendorIsMadeOnceAndKept) {
    std::string id = ns::Device::current()->identifierForVendor();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << id;
    ns::resetSingletons();
    EXPECT_EQ(ns::Device::current()->identifierForVendor(), id);
}

TEST(ApplicationInfo, StateAndVersions) {
    auto app = ns::ApplicationInfo::shared();
    EXPECT_EQ(app->applicationState(), ns::ApplicationState::Active);
    app->setApplicationState(ns::ApplicationState::Background);
    EXPECT_EQ(ns::ApplicationInfo::shared()->applicationState(), ns::ApplicationState::Background);
    EXPECT_EQ(app->shortVersionString(), "4.4.108");
    EXPECT_EQ(app->bundleVersion(), "4.4.108.1");
    EXPECT_EQ(app->displayName(), "Zelvane");
    EXPECT_EQ(app->bundleIdentifier(), "com.zelvane.pro");
}

}  // namespace settings_test
