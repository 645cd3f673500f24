// scripts/run as a tool: what a run starts ends with it.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ToolTesting.h"
#include "ns/testing/Fixture.h"

namespace run_script_test {

namespace fs = std::filesystem;

// The live processes whose environment holds ZELVANE_HOME=home.
std::vector<pid_t> processesOfHome(const std::string& home) {
    const std::string entry = "ZELVANE_HOME=" + home;
    std::vector<pid_t> found;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator("/proc", ec)) {
        const std::string name = e.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(e.path() / "environ", std::ios::binary);
        const std::string env((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::size_t at = 0; at < env.size();) {
            const std::size_t end = std::min(env.find('\0', at), env.size());
            if (env.compare(at, end - at, entry) == 0) {
                found.push_back(pid_t(std::stol(name)));
                break;
            }
            at = end + 1;
        }
    }
    return found;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The widget alone: its tap on the empty followed list starts the phone
// program, which the run ends with itself.
TEST(RunScript, ThePhoneAWidgetStartsEndsWithTheRun) {
    const std::string folder = ns::testing::testHome();
    const std::string home = folder + "/run-home", walk = folder + "/widget-walk.txt", log = folder + "/run.log";
    fs::create_directories(home);
    std::ofstream(walk) << "show\nwait 1\ntap 您无关注的航班,点击添加关注航班\nwait 1\nquit\n";
    // The run's output goes to a file: a program left running must not hold this test's pipes.
    const auto r = tool_testing::run(
        "/bin/sh",
        {"-c", "exec \"$0\" --widget \"$1\" --shots \"$2\" >\"$3\" 2>&1", ns::testing::sourceDir() + "/scripts/run", walk,
         folder + "/shots", log},
        {.timeoutSeconds = 120,
         .unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY", "ZELVANE_SETTINGS"},
         .setEnvironment = {"ZEL_RUN_PREBUILT=1", "ZEL_BUILD_DIR=" + ns::testing::buildDir(), "ZELVANE_HOME=" + home,
                            "TMPDIR=" + folder}});
    const std::string said = readAll(log);
    EXPECT_EQ(r.status, 0) << said;
    EXPECT_EQ(said.find("cannot start"), std::string::npos) << said;
    const auto left = processesOfHome(home);
    for (pid_t pid : left) kill(pid, SIGKILL);
    EXPECT_TRUE(left.empty()) << left.size() << " program(s) of the run's home still ran after it:\n" << said;
}

// A phone walk that fails ends the widget that waits for its signal, and the
// run says the phone's failure.
TEST(RunScript, AFailedPhoneWalkEndsTheExtensionsWaitingForIt) {
    const std::string folder = ns::testing::testHome();
    const std::string home = folder + "/run-home", log = folder + "/run.log";
    const std::string phone = folder + "/phone-walk.txt", widget = folder + "/widget-walk.txt";
    fs::create_directories(home);
    std::ofstream(phone) << "wait 1\ntap 没有这个按钮\nsignal phone-done\nquit\n";
    std::ofstream(widget) << "show\nwait-signal phone-done 300\nquit\n";
    const auto r = tool_testing::run(
        "/bin/sh",
        {"-c", "exec \"$0\" --widget \"$1\" --drive \"$2\" --shots \"$3\" >\"$4\" 2>&1",
         ns::testing::sourceDir() + "/scripts/run", widget, phone, folder + "/shots", log},
        {.timeoutSeconds = 120,
         .unsetEnvironment = {"DISPLAY", "WAYLAND_DISPLAY", "ZELVANE_SETTINGS"},
         .setEnvironment = {"ZEL_RUN_PREBUILT=1", "ZEL_BUILD_DIR=" + ns::testing::buildDir(), "ZELVANE_HOME=" + home,
                            "TMPDIR=" + folder}});
    const std::string said = readAll(log);
    EXPECT_EQ(r.status, 1) << said;  // -2: the widget kept the run waiting
    EXPECT_NE(said.find("没有这个按钮"), std::string::npos) << said;
    const auto left = processesOfHome(home);
    for (pid_t pid : left) kill(pid, SIGKILL);
    EXPECT_TRUE(left.empty()) << left.size() << " program(s) of the run's home still ran after it:\n" << said;
}

}  // namespace run_script_test
