// zelvane-watch as a program: its command line, and the walk of two
// programs with the phone program against the sample back end.

#include <gtest/gtest.h>

#include <fstream>
#include <future>

#include "ZelCore/tests/ServiceTesting.h"
#include "extensions/common/testing/ProgramRuns.h"
#include "ns/FileManager.h"
#include "ns/UserDefaults.h"
#include "ns/testing/Fixture.h"

namespace watch_program_test {

class WatchProgram : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service_testing::SampleBackendProcess::shared().running()) << "the sample back end did not start";
        // The programs' diagnostic lines tell what they were asked.
        setenv("ZELVANE_LOG", "debug", 1);
    }
    void TearDown() override { unsetenv("ZELVANE_LOG"); }
    static int run(const std::string& program, const std::string& arguments, std::string* out) {
        return program_runs::run(program, arguments, out);
    }
    static std::string driven(const std::string& walk) { return program_runs::driven(walk); }
};

TEST_F(WatchProgram, HelpVersionAndRefusals) {
    std::string out;
    EXPECT_EQ(run("extensions/watch/zelvane-watch", "--help", &out), 0);
    EXPECT_NE(out.find("usage: zelvane-watch"), std::string::npos) << out;
    EXPECT_EQ(run("extensions/watch/zelvane-watch", "--version", &out), 0);
    EXPECT_NE(out.find("云翼行记 4.4.108"), std::string::npos) << out;
    for (const char* bad : {"--watch 40", "--notification '[1]'", "--local", "--screen 320x568"}) {
        EXPECT_EQ(run("extensions/watch/zelvane-watch", bad, &out), 2) << bad;
        EXPECT_NE(out.find("usage: zelvane-watch"), std::string::npos) << out;
    }
}

TEST_F(WatchProgram, ANoticeOnTheCommandLineStartsTheWatchOnItsScene) {
    std::string out;
    const std::string home = ns::testing::testHome();
    std::ofstream(home + "/look.txt") << "wait 1\nshot arrive\n";
    EXPECT_EQ(run("extensions/watch/zelvane-watch",
                  "--headless --watch 38 --shots '" + home + "/notice' --notification "
                  "'{\"aps\":{\"category\":\"Arrive\"},\"s\":{\"fn\":\"CA1234\",\"atd\":\"10:05\"}}' "
                  "--drive '" + home + "/look.txt'",
                  &out),
              0)
        << out;
    auto files = ns::FileManager::defaultManager();
    EXPECT_TRUE(files->fileExistsAtPath(home + "/notice/arrive.png")) << out;
}

// The phone logs in; the watch fetches the home data through it and shows
// CA1501, the trips, the boarding pass, the glance and the notices, and its
// check-in hand-off opens check-in in the phone program.
TEST_F(WatchProgram, TheWatchShowsThePhonesTripAndHandsCheckInToIt) {
    auto phone = std::async(std::launch::async, [] {
        std::string out;
        const int status = run("app/main/zelvane", driven("extensions/watch/tests/walk-watch-phone.txt"), &out);
        return std::make_pair(status, out);
    });
    std::string watchOut;
    const int watchStatus = run("extensions/watch/zelvane-watch", driven("extensions/watch/tests/walk-watch.txt"), &watchOut);
    const auto [phoneStatus, phoneOut] = phone.get();
    ASSERT_EQ(watchStatus, 0) << watchOut;
    ASSERT_EQ(phoneStatus, 0) << phoneOut;
    EXPECT_NE(phoneOut.find("watch request GetHomeInfo"), std::string::npos) << phoneOut;

    const std::string home = ns::testing::testHome();
    auto files = ns::FileManager::defaultManager();
    for (const char* shot : {"watch-login", "watch-flight", "watch-trips", "watch-pass", "watch-glance",
                             "watch-notice-delay", "watch-notice-default", "watch-flight-handoff",
                             "phone-after-handoff"})
        EXPECT_TRUE(files->fileExistsAtPath(home + "/shots/" + shot + ".png")) << shot;
    // The boarding pass's code is the app group's stored picture now.
    auto group = ns::UserDefaults::createWithSuiteName("group.ZelvanePro");
    EXPECT_TRUE(group->objectForKey("ImageName").isString());
    EXPECT_TRUE(files->fileExistsAtPath(home + "/PlugIns/com.zelvane.pro.watchkitextension/Documents/QRFolder/qrIndex"));
}

}  // namespace watch_program_test
