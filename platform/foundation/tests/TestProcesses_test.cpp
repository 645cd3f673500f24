// What the test fixture gives every test executable: the build and source
// folders found from the executable's place, and started programs that end
// with the test process, even when it crashes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "ns/testing/Fixture.h"
#include "ns/testing/Processes.h"

namespace test_processes_test {

TEST(TestProcesses, TheBuildAndSourceFoldersComeFromTheExecutablesPlace) {
    // Whatever the current folder (ctest's, "/", a temporary one).
    EXPECT_TRUE(std::filesystem::exists(ns::testing::buildDir() + "/CMakeCache.txt")) << ns::testing::buildDir();
    EXPECT_TRUE(std::filesystem::exists(ns::testing::sourceDir() + "/platform/testing/src/Processes.cpp"))
        << ns::testing::sourceDir();
}

TEST(TestProcesses, AProgramATestStartedEndsWhenTheTestCrashes) {
    // Orphans come to this process, so that the started program can be reaped here.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t test = fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        // The "test": starts a long program, says which, and crashes.
        close(report[0]);
        const pid_t started = ns::testing::spawnTiedChild("/bin/sleep", {"sleep", "600"});
        (void)!write(report[1], &started, sizeof started);
        signal(SIGSEGV, SIG_DFL);
        raise(SIGSEGV);
        _exit(0);
    }
    close(report[1]);
    pid_t started = -1;
    ASSERT_EQ(read(report[0], &started, sizeof started), ssize_t(sizeof started));
    close(report[0]);
    int status = 0;
    ASSERT_EQ(waitpid(test, &status, 0), test);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV);
    ASSERT_GT(started, 0);
    // A generous bound: the kernel's SIGTERM comes at the crash.
    pid_t reaped = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while ((reaped = waitpid(started, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (reaped != started) {
        kill(started, SIGKILL);
        waitpid(started, nullptr, 0);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    ASSERT_EQ(reaped, started) << "the program outlived the test that started it";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
}

TEST(TestProcesses, AProgramThatCannotStartIsRefused) {
    EXPECT_EQ(ns::testing::spawnTiedChild("/nonexistent/program", {"program"}), -1);
    ns::testing::ChildSetup setup;
    setup.directory = "/nonexistent";
    EXPECT_EQ(ns::testing::spawnTiedChild("/bin/true", {"true"}, setup), -1);
}

}  // namespace test_processes_test
