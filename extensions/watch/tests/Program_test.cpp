// zelvane-watch as a program: its command line, and the walk of two
// programs with the phone program against the sample back end.

#include <gtest/gtest.h>

#include <fstream>

#include "ZelCore/tests/ServiceTesting.h"
#include "extensions/common/testing/ProgramRuns.h"
#include "ns/FileManager.h"
#include "ns/UserDefaults.h"
#include "ns/testing/Fixture.h"

namespace watch_program_test {

using program_runs::run;

class WatchProgram : public program_runs::ProgramTest {};

TEST_F(WatchProgram, HelpVersionAndRefusals) {
    std::string out;
    EXPECT_EQ(run("extensions/watch/zelvane-watch", "--help", &out), 0);
    EXPECT_NE(out.find("usage: zelvane-watch"), std::string::npos) << out;
    EXPECT_EQ(run("extensions/watch/zelvane-watch", "--version", &out), 0);
    EXPECT_NE(out.find("zelvane-watch 4.4.108"), std::string::npos) << out;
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
    const auto runs = program_runs::runBesidePhone("extensions/watch/zelvane-watch", "extensions/watch/tests/walk-watch.txt",
                                                   "extensions/watch/tests/walk-watch-phone.txt");
    ASSERT_EQ(runs.status, 0) << runs.out;
    ASSERT_EQ(runs.phoneStatus, 0) << runs.phoneOut;
    const std::string& phoneOut = runs.phoneOut;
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
