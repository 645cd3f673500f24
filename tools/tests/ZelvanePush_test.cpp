// zelvane-push against a running headless zelvane: the message arrives in
// front, "显示" opens the page it names; and the tool's refusals.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ToolTesting.h"

namespace tools_zelvane_push {

using tool_testing::program;
using tool_testing::run;

const std::string kPush = "zelvane-push/zelvane-push";
const std::string kPhone = "../app/main/zelvane";

TEST(ZelvanePush, RefusesBadOptionsAndSaysWhenNoProgramRuns) {
    auto home = std::filesystem::temp_directory_path() / ("zel-push-none-" + std::to_string(::getpid()));
    std::filesystem::create_directories(home);
    tool_testing::RunOptions options;
    options.setEnvironment = {"ZELVANE_HOME=" + home.string()};
    EXPECT_EQ(run(program(kPush), {"--help"}).status, 0);
    auto bad = run(program(kPush), {"--jump-type", "x"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--jump-type needs a number"), std::string::npos);
    EXPECT_EQ(run(program(kPush), {"--payload", "[1]"}).status, 2);
    auto none = run(program(kPush), {"--alert", "x"}, options);
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("not running"), std::string::npos);
    std::filesystem::remove_all(home);
}

TEST(ZelvanePush, ARunningProgramShowsTheMessageAndOpensItsPage) {
    tool_testing::Backend backend;
    ASSERT_GT(backend.port(), 0);
    auto home = std::filesystem::temp_directory_path() / ("zel-push-" + std::to_string(::getpid()));
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home / "shots");
    const std::string script = (home / "drive.txt").string();
    std::ofstream(script) << "wait 1\nswipe left\nswipe left\nswipe left\nwait 2\ntap-at 160 522\n"
                             "wait-text 当前行程\nshot ready\nwait-text 显示 200\nshot alert\ntap 显示\n"
                             "wait-text 航班起飞提醒 30\nshot pushed\n";
    tool_testing::RunOptions options;
    options.setEnvironment = {"ZELVANE_HOME=" + home.string()};
    options.timeoutSeconds = 120;
    tool_testing::Run phone;
    std::thread runner([&] {
        phone = run(program(kPhone),
                    {"--server", backend.origin(), "--shots", (home / "shots").string(), "--drive", script}, options);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!std::filesystem::exists(home / "shots/ready.png") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    auto pushed = run(
        program(kPush),
        {"--title", "航班动态", "--alert", "CA1501 已起飞", "--jump-value", "190000", "--msg-id", "90001"}, options);
    runner.join();
    EXPECT_EQ(pushed.status, 0) << pushed.err;
    EXPECT_NE(pushed.out.find("delivered"), std::string::npos);
    EXPECT_EQ(phone.status, 0) << phone.err;
    EXPECT_TRUE(std::filesystem::exists(home / "shots/alert.png"));
    EXPECT_TRUE(std::filesystem::exists(home / "shots/pushed.png"));
    if (const char* keep = std::getenv("ZEL_SHOTS_DIR"); keep && *keep)
        for (const char* name : {"alert.png", "pushed.png"})
            std::filesystem::copy_file(home / "shots" / name,
                                       std::filesystem::path(keep) / ("push-" + std::string(name)),
                                       std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove_all(home);
}

}  // namespace tools_zelvane_push
