// zelvane-widget as a program: its command line, and the walk of two
// programs with the phone program against the sample back end.

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>

#include "ZelCore/tests/ServiceTesting.h"
#include "extensions/common/testing/ProgramRuns.h"
#include "extensions/common/ExtensionCommandLine.h"
#include "ns/Clock.h"
#include "ns/FileManager.h"
#include "ns/PropertyList.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "ns/testing/Fixture.h"

namespace widget_program_test {

using Program = ExtensionCommandLine::Program;

ExtensionCommandLine parse(Program program, std::vector<std::string> args) {
    args.insert(args.begin(), "program");
    return ExtensionCommandLine::parse(program, args);
}

TEST(ExtensionCommandLine, EachProgramTakesItsOptionsAndRefusesTheOthers) {
    auto widget = parse(Program::Widget, {"--screen", "375x667", "--system-version=10.0", "--server",
                                          "http://127.0.0.1:9/", "--drive", "w.txt"});
    EXPECT_TRUE(widget.error.empty()) << widget.error;
    EXPECT_EQ(widget.screen, std::make_pair(375, 667));
    EXPECT_TRUE(widget.headless);  // a script needs no display
    widget.applyToSettings();
    EXPECT_EQ(ns::Settings::shared()->string("api.baseURL"), "http://127.0.0.1:9/zelvane");
    EXPECT_EQ(ns::Settings::shared()->string("systemVersion"), "10.0");

    auto watch = parse(Program::Watch, {"--watch", "38", "--glance", "--notification", "{}", "--local"});
    EXPECT_TRUE(watch.error.empty()) << watch.error;
    EXPECT_EQ(watch.watchSize, 38);
    EXPECT_TRUE(watch.glance);
    EXPECT_EQ(watch.notification, "{}");
    EXPECT_TRUE(watch.localNotification);

    const struct {
        Program program;
        std::vector<std::string> args;
    } bad[] = {{Program::Widget, {"--watch", "42"}},     {Program::Widget, {"--glance"}},
               {Program::Widget, {"--screen", "375"}},   {Program::Watch, {"--watch", "40"}},
               {Program::Watch, {"--local"}},            {Program::Watch, {"--screen", "320x568"}},
               {Program::Watch, {"--server", "ftp://x"}}, {Program::Widget, {"stray"}}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.args.front());
        EXPECT_FALSE(parse(b.program, b.args).error.empty());
    }
}

using program_runs::driven;
using program_runs::run;

class WidgetProgram : public program_runs::ProgramTest {};

TEST_F(WidgetProgram, HelpVersionAndARefusal) {
    std::string out;
    EXPECT_EQ(run("extensions/widget/zelvane-widget", "--help", &out), 0);
    EXPECT_NE(out.find("usage: zelvane-widget"), std::string::npos) << out;
    EXPECT_EQ(run("extensions/widget/zelvane-widget", "--version", &out), 0);
    EXPECT_NE(out.find("zelvane-widget 4.4.108"), std::string::npos) << out;
    EXPECT_EQ(run("extensions/widget/zelvane-widget", "--frobnicate", &out), 2);
    EXPECT_NE(out.find("unknown option \"--frobnicate\""), std::string::npos) << out;
}

// The phone logs in and follows CA1501; the widget then shows the next trip
// and the followed flights, and its two taps open the journey list and
// CA1501's status page in the running phone program.
TEST_F(WidgetProgram, TheWidgetShowsWhatThePhoneLeftAndItsTapsOpenThePhonesScreens) {
    const auto runs = program_runs::runBesidePhone(
        "extensions/widget/zelvane-widget", "extensions/widget/tests/walk-widget.txt",
        "extensions/widget/tests/walk-widget-phone.txt");
    ASSERT_EQ(runs.status, 0) << runs.out;
    ASSERT_EQ(runs.phoneStatus, 0) << runs.phoneOut;
    const std::string& phoneOut = runs.phoneOut;

    std::size_t opened = 0;
    for (std::size_t at = 0; (at = phoneOut.find("opened by a URL of scheme ZelvaneProTodayWidget", at)) != std::string::npos; ++at)
        ++opened;
    EXPECT_EQ(opened, 2u) << phoneOut;
    const std::string home = ns::testing::testHome();
    auto files = ns::FileManager::defaultManager();
    for (const char* shot : {"widget-9", "widget-hidden", "phone-followed", "phone-journeys", "phone-flight-ca1501"})
        EXPECT_TRUE(files->fileExistsAtPath(home + "/shots/" + shot + ".png")) << shot;

    // The app group after the widget's calls: the server's followed list with
    // their statuses, and the next trip.
    auto group = ns::UserDefaults::createWithSuiteName("group.ZelvanePro");
    const ns::Value flights = group->objectForKey("SubFlightArray");
    ASSERT_EQ(flights.asArray().size(), 3u);
    EXPECT_EQ(flights[0]["flightNo"], ns::Value("CA1501"));
    EXPECT_EQ(flights[0]["flightStatusDesc"], ns::Value("起飞"));
    EXPECT_EQ(flights[1]["flightNo"], ns::Value("MU5101"));
    EXPECT_EQ(flights[2]["flightNo"], ns::Value("CA1831"));
    EXPECT_EQ(group->objectForKey("HomePageInfo")["pflystatus"]["pflycode"], ns::Value("HU7601"));
    // The widget's own defaults in its own container.
    EXPECT_TRUE(files->fileExistsAtPath(home + "/PlugIns/com.zelvane.pro.widget/Library/Preferences/com.zelvane.pro.widget.plist"));

    // From system 10: the next trip alone.
    std::string out;
    ASSERT_EQ(run("extensions/widget/zelvane-widget",
                  "--system-version 10.0 " + driven("extensions/widget/tests/walk-widget-10.txt"), &out),
              0)
        << out;
    EXPECT_TRUE(files->fileExistsAtPath(home + "/shots/widget-10.png"));
}

// With no phone program running, the one a tap starts talks to the widget's
// back end with the widget's settings.
TEST_F(WidgetProgram, ThePhoneProgramATapStartsGetsTheWidgetsServerAndSettings) {
    const std::string home = ns::testing::testHome();
    const std::string log = home + "/phone-arguments.txt";
    const std::string phone = home + "/phone.sh";
    std::ofstream(phone) << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << log << "'\n";
    std::filesystem::permissions(phone, std::filesystem::perms::owner_all);
    const std::string settings = home + "/widget-settings.json";
    std::ofstream(settings) << "{}";
    const std::string walk = home + "/walk-tap.txt";
    std::ofstream(walk) << "show\ntap 您未来无行程,点击查看历史行程\nwait 1\nquit\n";
    const std::string server = service_testing::SampleBackendProcess::shared().origin();
    setenv("ZELVANE_PHONE_PROGRAM", phone.c_str(), 1);
    std::string out;
    const int status = run("extensions/widget/zelvane-widget",
                           "--server " + server + " --settings '" + settings + "' --drive '" + walk + "'", &out);
    unsetenv("ZELVANE_PHONE_PROGRAM");
    ASSERT_EQ(status, 0) << out;
    ASSERT_TRUE(ns::Clock::runUntil([&] { return std::filesystem::exists(log); }, 20)) << out;
    std::ifstream in(log);
    const std::string started((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(started, "--server\n" + server + "\n--settings\n" + settings +
                           "\n--open-url\nZelvaneProTodayWidget://MyTrip\n");
}

}  // namespace widget_program_test
