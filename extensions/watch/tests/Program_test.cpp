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
    }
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

}  // namespace watch_program_test
