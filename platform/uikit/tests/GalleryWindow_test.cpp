// The gallery shows a page in a real window and ends cleanly by itself.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ns/testing/TestDisplay.h"

// The gallery runs as a child process beside this test. The path climbs three folders up from the
// running test binary, so it holds only for that build layout; elsewhere the test skips.
TEST(GalleryWindow, ShowsAPageInAWindowAndQuits) {
    // build/platform/uikit/uikit_tests -> build/tools/uikit-gallery/uikit-gallery
    const std::string gallery = (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path() /
                                 "tools/uikit-gallery/uikit-gallery")
                                    .string();
    if (!std::filesystem::exists(gallery)) GTEST_SKIP() << "no gallery at " << gallery;
    ns::testing::TestDisplay display;
    if (!display.ready()) GTEST_SKIP() << display.why();

    std::vector<std::string> args = {gallery, "--window", "--quit-after", "1"};
    // posix_spawn wants writable char pointers ending in a null. They point into the strings of
    // args, so args must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, gallery.c_str(), nullptr, nullptr, argv.data(), environ), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // WEXITSTATUS means something only after a normal exit, so this check has to come first.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
