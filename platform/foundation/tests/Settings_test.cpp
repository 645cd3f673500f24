/*
 * Settings are built up in layers: shipped defaults, a file named by the environment, a file named
 * on the command line, and overrides made at run time, each replacing only the keys it gives. The
 * tests then read them directly, through cached readers and through the device. The environment
 * variable and the command-line file belong to the whole process, so a test that sets them clears
 * them again. Resetting the singletons drops the overrides with the shared instance, while the
 * vendor identifier outlasts it.
 */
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

// Puts a file in the test's home directory and returns its full path. A failed write is only
// recorded, because the fatal ASSERT macros cannot be used in a function that returns a value.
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
    // "locale" holds a string, so there is nothing below it to look up; stepping into it gives the
    // fallback, just as a missing key does.
    EXPECT_EQ(s->integer("locale.deeper", -1), -1);
    EXPECT_FALSE(s->value("nothing.here").exists());
}

TEST(Settings, FilesOverrideOnlyTheKeysTheyGive) {
    std::string env = writeFile("env.json", R"({"screen": {"width": 375, "height": 667}, "locale": "en_US"})");
    std::string cli = writeFile("cli.json", R"({"screen": {"width": 414}, "extra": {"on": true}})");
    setenv("ZELVANE_SETTINGS", env.c_str(), 1);
    // Writable strings, since argv holds non-const pointers; they have to outlive the array.
    std::string a0 = "zelvane", a1 = "--settings", a2 = cli, a3 = "--headless";
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
    // Passed by reference: the loader takes out the two arguments it used, so 4 becomes 2 and
    // "--headless" moves up to index 1 for the next parser.
    int argc = 4;
    EXPECT_TRUE(ns::Settings::loadFromCommandLine(argc, argv));
    EXPECT_EQ(argc, 2);
    EXPECT_STREQ(argv[1], "--headless");

    // Both files are read during construction, which is why their sources can be cleared at once
    // and the values below still hold.
    ns::Settings s;
    unsetenv("ZELVANE_SETTINGS");
    ns::Settings::setCommandLineFile("");
    EXPECT_EQ(s.integer("screen.width"), 414);   // command line over environment
    EXPECT_EQ(s.integer("screen.height"), 667);  // environment over shipped
    EXPECT_EQ(s.real("screen.scale"), 2.0);      // shipped, kept by the merge
    EXPECT_EQ(s.string("locale"), "en_US");
    EXPECT_EQ(s.string("timeZone"), "Asia/Shanghai");
    EXPECT_TRUE(s.boolean("extra.on"));

    // With both sources cleared, a new instance is back at the shipped width.
    EXPECT_EQ(ns::Settings().integer("screen.width"), 320);
}

// A file on the command line that cannot be used is refused with the reason:
// the file, and the key and value the programs' options would refuse too.
TEST(Settings, TheCommandLineRefusesAFileItCannotUse) {
    const std::string missing = ns::pathByAppending(ns::testing::testHome(), "missing.json");
    // The rows mark the edges of the checks. Widths 1 and 99999 pass while 100000 is refused;
    // 375.0 passes as a whole number but the string "375" does not. Only known keys are checked,
    // so a width of 0 under "other" is accepted.
    struct Case {
        std::string argument;  // after "zelvane"
        std::string error;     // "" when the file is taken
    } cases[] = {
        {"--settings", "--settings needs a file name"},
        {"--settings=", "--settings needs a file name"},
        {"--settings=" + missing, "--settings " + missing + ": cannot be read: No such file or directory"},
        {"--settings=" + writeFile("a.json", R"({"a":)"), "a.json: not JSON: parse error at line 1, column 6"},
        {"--settings=" + writeFile("b.json", "[1]"), "b.json: not a JSON object"},
        {"--settings=" + writeFile("c.json", R"({"screen": {"width": "wide"}})"),
         R"(c.json: screen.width is "wide", not a whole number of points from 1 to 99999)"},
        {"--settings=" + writeFile("d.json", R"({"screen": {"height": -5}})"), "screen.height is -5, not"},
        {"--settings=" + writeFile("e.json", R"({"screen": {"width": 100000}})"), "screen.width is 100000, not"},
        {"--settings=" + writeFile("f.json", R"({"screen": {"width": "375"}})"), R"(screen.width is "375", not)"},
        {"--settings=" + writeFile("g.json", R"({"screen": {"scale": 7}})"), "screen.scale is 7, not 1, 2 or 3"},
        {"--settings=" + writeFile("h.json", R"({"screen": {"scale": 1.5}})"), "screen.scale is 1.5, not"},
        {"--settings=" + writeFile("i.json", R"({"systemVersion": "ten"})"),
         R"(systemVersion is "ten", not a version such as "9.0")"},
        {"--settings=" + writeFile("j.json", R"({"watch": {"size": 40}})"), "watch.size is 40, not 38 or 42"},
        {"--settings=" + writeFile("m.json", R"({"screen": {"width": null}})"), "screen.width is null, not"},
        // A group that is no object would replace the shipped group whole.
        {"--settings=" + writeFile("n.json", R"({"screen": "big"})"), R"(n.json: screen is "big", not an object)"},
        {"--settings=" + writeFile("o.json", R"({"screen": []})"), "screen is [], not an object"},
        {"--settings=" + writeFile("p.json", R"({"watch": 5})"), "watch is 5, not an object"},
        {"--settings=" + writeFile("k.json", R"({"screen": {"width": 1, "height": 99999, "scale": 3},
                                                  "systemVersion": "10.0", "watch": {"size": 38}})"),
         ""},
        {"--settings=" + writeFile("l.json", R"({"screen": {"width": 375.0}, "other": {"width": 0}})"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        // Built anew for each row, because the loader changes both argv and argc.
        std::string a0 = "zelvane", a1 = c.argument;
        char* argv[] = {a0.data(), a1.data(), nullptr};
        int argc = 2;
        std::string error;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(ns::Settings::loadFromCommandLine(argc, argv, &error), c.error.empty());
        // The caller refuses with the reason; nothing is said as a warning.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        // Only a part of the message is compared, as a full one begins with a path that depends on
        // the test's home directory.
        if (c.error.empty())
            EXPECT_EQ(error, "");
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // Rows that are accepted leave their file in force, so it is cleared before another test reads
    // settings.
    ns::Settings::setCommandLineFile("");
}

// Under $ZELVANE_SETTINGS such a file is told of and left out.
TEST(Settings, TheEnvironmentsFileWithAValueOutOfRangeIsLeftOut) {
    const std::string env = writeFile("env.json", R"({"screen": {"width": 0}, "locale": "en_US"})");
    setenv("ZELVANE_SETTINGS", env.c_str(), 1);
    ::testing::internal::CaptureStderr();
    ns::Settings s;
    const std::string said = ::testing::internal::GetCapturedStderr();
    unsetenv("ZELVANE_SETTINGS");
    EXPECT_NE(said.find(": warning: Settings: " + env + ": screen.width is 0, not"), std::string::npos) << said;
    EXPECT_EQ(s.integer("screen.width"), 320);
    // The file's locale was valid, yet the shipped one is read: one bad value rejects the whole
    // file and not just its own key.
    EXPECT_EQ(s.string("locale"), "zh_CN");
}

TEST(Settings, OverridesLastUntilTheReset) {
    auto s = ns::Settings::shared();
    s->setOverride("screen.width", ns::Value(414));
    s->setOverride("systemVersion", ns::Value("7.1"));
    EXPECT_EQ(s->integer("screen.width"), 414);
    // Overriding one key inside a group leaves its neighbours, even when the group is read as an
    // object.
    EXPECT_EQ(s->value("screen")["height"].intValue(), 568);
    EXPECT_EQ(ns::Device::current()->screen().width, 414);
    EXPECT_EQ(ns::Device::current()->systemVersion(), "7.1");
    // An empty value takes the override away and does not store an empty setting.
    s->setOverride("screen.width", ns::Value());
    EXPECT_EQ(s->integer("screen.width"), 320);

    ns::resetSingletons();
    // Fetched again through shared(), because s still points to the instance from before the
    // reset.
    EXPECT_EQ(ns::Settings::shared()->string("systemVersion"), "9.0");
}

TEST(Settings, ACachedSettingReadsEveryChange) {
    // Both readers are made once and then asked after each kind of change: an override set or
    // cleared, the shared instance replaced, and a file loaded or dropped. No shipped value exists
    // for "extra.on", so that reader starts with its fallback.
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
    // Dropping the file reloads as well: the key is gone and the fallback returns.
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
    // Parts are compared as numbers, so 8.4 is older than 8.10 because 4 is less than 10, although
    // 8.4 is the larger decimal. Missing parts count as zero: "9.0" satisfies "9", and "10.0"
    // satisfies "10.0.0", but "9.0" does not satisfy "9.0.1".
    for (const auto& c : cases) {
        settings->setOverride("systemVersion", ns::Value(c.system));
        EXPECT_EQ(device->isSystemVersionAtLeast(c.atLeast), c.expected) << c.system << " >= " << c.atLeast;
    }
    settings->setOverride("systemVersion", ns::Value("8.4"));
    // 8.4 has no exact binary form, hence a tolerance; it is still tight enough that a value
    // rounded to single precision would fail.
    EXPECT_NEAR(device->systemVersionFloat(), 8.4, 1e-9);
    EXPECT_EQ(ns::Device::compareVersions("10.0", "9.3"), 1);
    EXPECT_EQ(ns::Device::compareVersions("7", "7.0"), 0);
}

TEST(Device, IdentifierForVendorIsMadeOnceAndKept) {
    std::string id = ns::Device::current()->identifierForVendor();
    // The form of a random (version 4) UUID in capitals: the third group starts with 4 and the
    // fourth with 8, 9, A or B.
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << id;
    // Everything the singletons kept in memory is gone after this, so an equal identifier must
    // come from storage that outlasts them.
    ns::resetSingletons();
    EXPECT_EQ(ns::Device::current()->identifierForVendor(), id);
}

TEST(ApplicationInfo, StateAndVersions) {
    auto app = ns::ApplicationInfo::shared();
    EXPECT_EQ(app->applicationState(), ns::ApplicationState::Active);
    app->setApplicationState(ns::ApplicationState::Background);
    // Read through a new call to shared(), which shows that the state belongs to the one shared
    // object.
    EXPECT_EQ(ns::ApplicationInfo::shared()->applicationState(), ns::ApplicationState::Background);
    EXPECT_EQ(app->shortVersionString(), "4.4.108");
    EXPECT_EQ(app->bundleVersion(), "4.4.108.1");
    EXPECT_EQ(app->displayName(), "Zelvane");
    EXPECT_EQ(app->bundleIdentifier(), "com.zelvane.pro");
}

}  // namespace settings_test
