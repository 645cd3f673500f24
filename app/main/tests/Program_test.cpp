#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "DriveScript.h"
#include "PhoneDriveSteps.h"
#include "ZelCore/tests/ServiceTesting.h"
#include "av/CameraFeed.h"
#include "ns/FileManager.h"
#include "platform/foundation/src/IpcSocket.h"
#include "ns/Sandbox.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "ns/testing/Fixture.h"
#include "ns/testing/Processes.h"
#include "ui/Image.h"
#include "ui/SavedPhotosAlbum.h"

namespace program_test {

CommandLine parse(std::vector<std::string> args) {
    args.insert(args.begin(), "zelvane");
    return CommandLine::parse(args);
}

TEST(CommandLine, OptionsAreReadAndBadOnesRefused) {
    auto cl = parse({"--headless", "--screen", "375x667", "--system-version=8.4", "--server", "http://127.0.0.1:9/",
                     "--open-url", "zelvane://x?type=trip", "--push", R"({"aps":{"alert":"x"},"jumpValue":"100000"})"});
    EXPECT_TRUE(cl.error.empty()) << cl.error;
    EXPECT_TRUE(cl.headless);
    EXPECT_EQ(cl.screen, std::make_pair(375, 667));
    EXPECT_EQ(cl.systemVersion, "8.4");
    EXPECT_EQ(cl.server, "http://127.0.0.1:9");
    EXPECT_EQ(cl.openUrl, "zelvane://x?type=trip");
    // A script or pictures need no display.
    EXPECT_TRUE(parse({"--drive", "walk.txt"}).headless);

    for (const std::vector<std::string>& bad : {std::vector<std::string>{"--frobnicate"},
                                                {"--screen", "375"},
                                                {"--screen", "0x10"},
                                                {"--server", "ftp://x"},
                                                {"--screen"},
                                                {"--scale", "3"},
                                                {"--push", "not json"},
                                                {"--push", "[1, 2]"},
                                                {"--push", "\"text\""},
                                                {"stray"}}) {
        SCOPED_TRACE(bad.front());
        EXPECT_FALSE(parse(bad).error.empty());
    }
}

TEST(CommandLine, TheServerAndScreenBecomeSettings) {
    parse({"--server", "http://127.0.0.1:8700", "--screen", "414x736"}).applyToSettings();
    auto settings = ns::Settings::shared();
    EXPECT_EQ(settings->string("api.baseURL"), "http://127.0.0.1:8700/zelvane");
    EXPECT_EQ(settings->string("api.webHost"), "http://127.0.0.1:8700/web");
    EXPECT_EQ(settings->integer("screen.width"), 414);
    EXPECT_EQ(settings->integer("screen.height"), 736);
}

TEST(DriveScript, StepsAreReadOnePerLineAndFaultsNameTheirLine) {
    auto script = drive::parse(
        "# a walk\n\ntap 航班动态\ntap-at 160 522\ntype CA1501\nswipe left 当前行程\nback\n"
        "wait-text 航班 5\nwait-text 工具 箱\nwait 1.5\nshot home\nquit\npull down 200 航班\n");
    ASSERT_TRUE(script.error.empty()) << script.error;
    ASSERT_EQ(script.steps.size(), 11u);
    EXPECT_EQ(script.steps[0].text, "航班动态");
    EXPECT_EQ(script.steps[0].line, 3);
    EXPECT_EQ(script.steps[1].x, 160);
    EXPECT_EQ(script.steps[1].y, 522);
    EXPECT_EQ(script.steps[3].direction, "left");
    EXPECT_EQ(script.steps[3].text, "当前行程");
    EXPECT_EQ(script.steps[5].text, "航班");
    EXPECT_EQ(script.steps[5].seconds, 5);
    // A last word that is no number belongs to the text; the time is the default.
    EXPECT_EQ(script.steps[6].text, "工具 箱");
    EXPECT_EQ(script.steps[6].seconds, 10);
    EXPECT_EQ(script.steps[7].seconds, 1.5);
    EXPECT_EQ(script.steps[10].direction, "down");
    EXPECT_EQ(script.steps[10].distance, 200);
    EXPECT_EQ(script.steps[10].text, "航班");
    auto drag = drive::parse("drag 300 200 250.5 210\n");
    ASSERT_EQ(drag.steps.size(), 1u);
    EXPECT_EQ(drag.steps[0].kind, drive::StepKind::Drag);
    EXPECT_EQ(drag.steps[0].x2, 250.5);
    EXPECT_EQ(drag.steps[0].y2, 210);
    EXPECT_EQ(drive::parse("return\n").steps.at(0).kind, drive::StepKind::Return);

    const struct {
        const char* text;
        const char* error;
    } faults[] = {
        {"tap\n", "line 1: tap needs a text"},
        {"wait 1\nwait soon\n", "line 2: wait needs a number of seconds"},
        {"swipe sideways\n", "line 1: swipe needs left, right, up or down"},
        {"shot a/b\n", "line 1: a shot's name cannot hold \"/\""},
        {"tap-at 1\n", "line 1: tap-at needs two numbers, X and Y"},
        {"pull left 200\n", "line 1: pull needs down or up and a distance in points"},
        {"pull down\n", "line 1: pull needs down or up and a distance in points"},
        {"drag 1 2 3\n", "line 1: drag needs four numbers, X Y X2 Y2"},
        {"jump\n", "line 1: unknown step \"jump\""},
        {"return now\n", "line 1: return takes nothing after it"},
    };
    for (const auto& f : faults) {
        SCOPED_TRACE(f.text);
        auto s = drive::parse(f.text);
        EXPECT_EQ(s.error, f.error);
        EXPECT_TRUE(s.steps.empty());
    }
}

TEST(DriveScript, CarStepsNameTheHeadUnitsSizePointAndButton) {
    const drive::ProgramSteps phone = phoneDriveSteps("");
    auto script = drive::parse("car-connect 674x426\ncar-tap 300.5 120\ncar-alert-button 1\ncar-shot list\n"
                               "car-disconnect\n",
                               phone);
    ASSERT_TRUE(script.error.empty()) << script.error;
    ASSERT_EQ(script.steps.size(), 5u);
    EXPECT_EQ(script.steps[0].word, "car-connect");
    EXPECT_EQ(script.steps[0].x, 674);
    EXPECT_EQ(script.steps[0].y, 426);
    EXPECT_EQ(script.steps[1].x, 300.5);
    EXPECT_EQ(script.steps[2].code, 1);
    EXPECT_EQ(script.steps[3].text, "list");
    EXPECT_EQ(script.steps[4].word, "car-disconnect");
    for (const char* bad : {"car-connect 674\n", "car-connect 0x426\n", "car-connect x\n", "car-tap 5\n",
                            "car-alert-button one\n", "car-shot a/b\n", "car-disconnect now\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(drive::parse(bad, phone).error.empty());
    }
    // Other programs do not know them.
    EXPECT_EQ(drive::parse("car-disconnect\n").error, "line 1: unknown step \"car-disconnect\"");
}

TEST(DriveScript, HeadUnitStepsNameTheScreenTheButtonAndTheLine) {
    const drive::ProgramSteps phone = phoneDriveSteps("");
    auto script = drive::parse("sdl-connect 1024x600 nographics make HAVAL\nsdl-connect\nsdl-hmi FULL\n"
                               "sdl-press 我的订阅\nsdl-choose CA1831\nsdl-cancel\nsdl-expect 登机口 T1 C区\n"
                               "sdl-shot trip\nsdl-record session\nsdl-disconnect\n",
                               phone);
    ASSERT_TRUE(script.error.empty()) << script.error;
    ASSERT_EQ(script.steps.size(), 10u);
    EXPECT_EQ(script.steps[0].x, 1024);
    EXPECT_EQ(script.steps[0].y, 600);
    EXPECT_EQ(script.steps[0].direction, "nographics");
    EXPECT_EQ(script.steps[0].text, "HAVAL");
    EXPECT_EQ(script.steps[1].x, 800);
    EXPECT_EQ(script.steps[1].y, 480);
    EXPECT_EQ(script.steps[1].text, "Ford");
    EXPECT_EQ(script.steps[2].text, "FULL");
    EXPECT_EQ(script.steps[3].text, "我的订阅");
    EXPECT_EQ(script.steps[4].text, "CA1831");
    EXPECT_EQ(script.steps[6].text, "登机口 T1 C区");
    EXPECT_EQ(script.steps[7].text, "trip");
    for (const char* bad : {"sdl-connect 80x48\n", "sdl-connect big\n", "sdl-connect make\n", "sdl-hmi HALF\n",
                            "sdl-press\n", "sdl-choose\n", "sdl-cancel now\n", "sdl-expect\n", "sdl-shot a/b\n",
                            "sdl-record\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(drive::parse(bad, phone).error.empty());
    }
    EXPECT_EQ(drive::parse("sdl-hmi FULL\n").error, "line 1: unknown step \"sdl-hmi\"");
}

TEST(DriveScript, CameraAndAlbumStepsPutPicturesBeforeTheCameraAndIntoTheAlbum) {
    const drive::ProgramSteps phone = phoneDriveSteps("");
    const std::string picture = ns::testing::sourceDir() + "/platform/avfoundation/tests/fixtures/two-codes.png";
    const std::string notes = ns::pathByAppending(ns::testing::testHome(), "notes.png");
    ns::FileManager::defaultManager()->writeString("not a picture", notes, true);
    auto script = drive::parse("camera " + picture + "\nalbum-add " + picture + "\ncamera none\n", phone);
    ASSERT_TRUE(script.error.empty()) << script.error;
    ASSERT_EQ(script.steps.size(), 3u);
    EXPECT_EQ(script.steps[0].word, "camera");
    EXPECT_EQ(script.steps[1].word, "album-add");
    EXPECT_EQ(script.steps[2].text, "none");
    const auto noShot = [](const std::string&) { return false; };
    EXPECT_EQ(drive::run({script.steps[0], script.steps[1]}, "", noShot, phone), std::nullopt);
    EXPECT_EQ(av::CameraFeed::nextFrame()->width(), 640u);
    EXPECT_EQ(ui::SavedPhotosAlbum::albumFiles().size(), 1u);
    EXPECT_EQ(drive::run({script.steps[2]}, "", noShot, phone), std::nullopt);
    EXPECT_EQ(av::CameraFeed::nextFrame()->width(), 640u);  // dark, at the camera's size

    // A file that is no picture names its line; the album stays as it was.
    auto bad = drive::parse("wait 1\nalbum-add " + notes + "\ncamera " + notes + "\n", phone);
    auto failed = drive::run({bad.steps[1]}, "", noShot, phone);
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->find("line 2"), std::string::npos) << *failed;
    EXPECT_TRUE(drive::run({bad.steps[2]}, "", noShot, phone));
    EXPECT_EQ(ui::SavedPhotosAlbum::albumFiles().size(), 1u);
    for (const char* empty : {"camera\n", "album-add\n"}) EXPECT_FALSE(drive::parse(empty, phone).error.empty()) << empty;
}

// The real program, headless, against the sample back end, in this test's home.
class ProgramWalk : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(service_testing::SampleBackendProcess::shared().running()) << "the sample back end did not start";
        // The program's diagnostic lines tell what it did.
        setenv("ZELVANE_LOG", "debug", 1);
    }
    void TearDown() override { unsetenv("ZELVANE_LOG"); }
    // The program's status; out gets what it wrote on both streams.
    static int zelvane(const std::string& arguments, std::string* out, const std::string& environment = "") {
        return service_testing::runProgram(
            "/bin/sh",
            {"-c", environment + "'" + service_testing::buildTreeProgram("app/main/zelvane") + "' " + arguments + " 2>&1"},
            out);
    }
    // A walk file of the source tree, as committed.
    static std::string committedWalk(const std::string& path) {
        std::ifstream in(ns::testing::sourceDir() + "/" + path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The program's files (its pictures and the script left out) that hold the text.
    static std::vector<std::string> filesHolding(const std::string& text) {
        ns::UserDefaults::standardUserDefaults()->synchronize();
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(ns::testing::testHome())) {
            if (!entry.is_regular_file() || entry.path().extension() == ".png" || entry.path().filename() == "walk.txt")
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            if (content.find(text) != std::string::npos) found.push_back(entry.path().string());
        }
        return found;
    }
    int walk(const std::string& script, std::string* out) {
        const std::string home = ns::testing::testHome();
        std::ofstream(home + "/walk.txt") << script;
        return zelvane("--server " + service_testing::SampleBackendProcess::shared().origin() + " --shots '" + home +
                           "/shots' --drive '" + home + "/walk.txt'",
                       out);
    }
};

TEST_F(ProgramWalk, AFirstLaunchInstallsGuidesAndShowsEveryTab) {
    std::string out;
    const int status = walk(
        "shot splash\n"
        "wait 1\n"
        "shot guide1\n"
        "swipe left\nshot guide2\nswipe left\nshot guide3\nswipe left\n"
        "wait 2\nshot guide4\n"
        "tap-at 160 522\n"
        "wait-text 当前行程\nshot tab0\n"
        "tap 航班动态\nshot tab1\ntap 工具箱\nshot tab2\ntap 消息\nshot tab3\ntap 我的\nwait-text 未登录\nshot tab4\n",
        &out);
    ASSERT_EQ(status, 0) << out;
    const std::string home = ns::testing::testHome();
    for (const char* name : {"splash", "guide1", "guide2", "guide3", "guide4", "tab0", "tab1", "tab2", "tab3", "tab4"})
        EXPECT_TRUE(ns::FileManager::defaultManager()->fileExistsAtPath(home + "/shots/" + name + ".png")) << name;

    // The install's identifiers, the marker and the finished guide, as the program left them.
    auto defaults = ns::UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults->stringForKey("2.0.4"), "2.0.4");
    EXPECT_EQ(defaults->stringForKey("isNewFirstTimeLoad"), "1");
    EXPECT_TRUE(defaults->objectForKey("LOCALUUID").isNil());
    auto group = ns::UserDefaults::createWithSuiteName("group.ZelvanePro");
    auto clientId = group->stringForKey("CLIENTID");
    ASSERT_TRUE(clientId);
    EXPECT_GT(clientId->size(), 1u);
    EXPECT_TRUE(group->stringForKey("CUUID"));
    // The token upload went out after the install (the reply entry logs it).
    EXPECT_NE(out.find("device token成功"), std::string::npos) << out;
}

// Listening sockets for opened URLs of this test's home: other programs on
// the machine come and go with sockets of their own homes.
int openUrlSockets() {
    const std::string name = ns::ipc_detail::abstractName("open-url");
    std::ifstream in("/proc/net/unix");
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(name) != std::string::npos;
    return n;
}

TEST_F(ProgramWalk, OpenUrlGoesToTheRunningProgramOrStartsOneWithIt) {
    const std::string home = ns::testing::testHome();
    std::string out;
    // Not running: the program starts with the URL and gets it at its URL entry.
    std::ofstream(home + "/quit.txt") << "wait 0.5\nquit\n";
    ASSERT_EQ(zelvane("--open-url 'ZelvaneProTodayWidget://MyTrip' --drive '" + home + "/quit.txt'", &out), 0) << out;
    EXPECT_NE(out.find("opened by a URL of scheme ZelvaneProTodayWidget"), std::string::npos) << out;

    // Running: a second start hands the URL over and ends.
    const int before = openUrlSockets();
    std::string pid;
    ASSERT_EQ(service_testing::runProgram("/bin/sh",
                                          {"-c", "'" + service_testing::buildTreeProgram("app/main/zelvane") +
                                                     "' --headless > '" + home + "/running.log' 2>&1 & echo $!"},
                                          &pid),
              0);
    // Until it listens for URLs (its socket shows among the abstract ones); a
    // loaded machine can take many seconds to start it.
    for (int i = 0; i < 1200 && openUrlSockets() <= before; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const int status = zelvane("--open-url 'zelvane://open?type=trip&code=SECRET42'", &out);
    // The running program logs the URL once it has taken it: wait for that, not for a while.
    auto runningLog = [&] {
        std::ifstream in(home + "/running.log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    for (int i = 0; i < 600 && runningLog().find("opened by a URL of scheme zelvane") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    service_testing::runProgram("/bin/kill", {pid.substr(0, pid.find_first_of("\r\n"))}, nullptr);
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("the running program took the URL"), std::string::npos) << out;
    // The hand-over shows no screen: nothing about a display.
    EXPECT_EQ(out.find("no display"), std::string::npos) << out;
    const std::string log = runningLog();
    EXPECT_NE(log.find("opened by a URL of scheme zelvane"), std::string::npos) << log;
    EXPECT_EQ(log.find("SECRET42"), std::string::npos) << log;
}

// Another program's Sina sign-on callback, with no sign-on of ours waiting:
// its token is planted nowhere, neither at the start nor in the running program.
TEST_F(ProgramWalk, AForgedSinaCallbackWithNothingPendingStoresNothing) {
    const std::string home = ns::testing::testHome();
    std::ofstream(home + "/walk.txt")  // a name filesHolding passes over
        << "wait 1\nopen-url sinaweibosso.zelvane://?access_token=FORGED-T2&uid=991&expires_in=3600\nwait 0.5\nquit\n";
    std::string out;
    ASSERT_EQ(zelvane("--server " + service_testing::SampleBackendProcess::shared().origin() +
                          " --open-url 'sinaweibosso.zelvane://?access_token=FORGED-T1&uid=990&expires_in=3600' --drive '" +
                          home + "/walk.txt'",
                      &out),
              0)
        << out;
    EXPECT_NE(out.find("opened by a URL of scheme sinaweibosso.zelvane"), std::string::npos) << out;
    EXPECT_EQ(filesHolding("FORGED-T"), std::vector<std::string>{});
}

TEST_F(ProgramWalk, AStepThatCannotBeDoneEndsTheProgramWithItsLine) {
    std::string out;
    EXPECT_EQ(walk("wait 0.5\ntap 没有这个按钮\n", &out), 1);
    // The message names the file, the line and the step as written.
    EXPECT_NE(out.find("zelvane: drive " + ns::testing::testHome() +
                       "/walk.txt line 2: tap 没有这个按钮: no visible view shows \"没有这个按钮\"\n"),
              std::string::npos)
        << out;
    EXPECT_EQ(zelvane("--bogus", &out), 2);
    EXPECT_NE(out.find("usage: zelvane"), std::string::npos);
}

// Standard error carries what a person should read: the diagnostic lines of
// a walk past the guide to the home (the token upload, the pictures cached)
// show only with --verbose or a $ZELVANE_LOG level.
TEST_F(ProgramWalk, DiagnosticLinesShowOnlyWhenAskedFor) {
    struct Case {
        const char* log;      // $ZELVANE_LOG, nullptr: unset
        const char* options;  // before the walk's own
        bool diagnostics;
    };
    // After a login the home's trip card fetches its pictures, which the debug lines name.
    const std::string script =
        "wait 1\nswipe left\nswipe left\nswipe left\nwait 2\ntap-at 160 522\nwait-text 当前行程\ntap 我的\nwait 1\n"
        "tap 登录\nwait-text 请输入用户名或手机号\ntap 请输入用户名或手机号\n"
        "type xiaozhou\ntap 请输入密码\ntype zel123456\n"
        "tap 登  录\nwait-text xiaozhou，已登录 15\ntap 当前行程\nwait-text 离行程还有1天 15\nwait 2\n";
    int run = 0;
    for (const Case c : {Case{nullptr, "", false}, Case{nullptr, "--verbose ", true}, Case{"debug", "", true},
                         Case{"warning", "", false}}) {
        SCOPED_TRACE(std::string(c.log ? c.log : "unset") + " " + c.options);
        const std::string home = ns::testing::testHome() + "/run" + std::to_string(++run);
        std::filesystem::create_directories(home);
        std::ofstream(home + "/walk.txt") << script;
        if (c.log)
            setenv("ZELVANE_LOG", c.log, 1);
        else
            unsetenv("ZELVANE_LOG");
        std::string out;
        const int status = zelvane(std::string(c.options) + "--server " +
                                       service_testing::SampleBackendProcess::shared().origin() + " --drive '" + home +
                                       "/walk.txt'",
                                   &out, "ZELVANE_HOME='" + home + "' ");
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("device token成功") != std::string::npos, c.diagnostics) << out;
        EXPECT_EQ(out.find("缓存图片") != std::string::npos, c.diagnostics) << out;
        if (!c.diagnostics) {
            EXPECT_EQ(out, "") << "a walk that goes well says nothing";
        }
    }
}

// A walk that names no pictures gets one of each screen, named by its title
// or, without one, by what the screen is; an alert by the screen it stands over.
TEST_F(ProgramWalk, AutomaticPicturesAreNamedByWhatTheScreenIs) {
    std::string out;
    ASSERT_EQ(walk("wait 1\nswipe left\nswipe left\nswipe left\nwait 2\ntap-at 160 522\nwait-text 当前行程\nwait 2\n"
                   "tap 航班动态\nwait 1\ntap 航班查询\nwait-text 请输入航班号\nwait 1\n",
                   &out),
              0)
        << out;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ns::testing::testHome() + "/shots"))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"zelvane-01-guide.png", "zelvane-02-当前行程.png",
                                               "zelvane-03-航班动态.png", "zelvane-04-航班动态.png"}));
}

// Without its back end a search tells the traveller of the network; the log
// names the server once, however many calls and pictures fail.
TEST_F(ProgramWalk, AServerThatCannotBeReachedIsNamedInOneWarning) {
    unsetenv("ZELVANE_LOG");
    const std::string home = ns::testing::testHome();
    std::ofstream(home + "/walk.txt") << "wait 10\ntap 航班动态\nwait 2\ntap 可直接输入3-4位数字\ntype CA1501\n"
                                         "tap 航班查询\nwait-text 网络好像不是很给力^-^ 5\nwait 3\n";
    const std::string server = "http://127.0.0.1:" + std::to_string(service_testing::closedPort());
    std::string out;
    EXPECT_EQ(zelvane("--server " + server + " --drive '" + home + "/walk.txt'", &out), 0) << out;
    EXPECT_EQ(out, "zelvane: warning: cannot reach " + server + "; is zelvane-sample-backend running?\n");
}

// A new user registers by mobile number; on another device (a fresh home:
// there is no logout screen yet) the same user logs in with it.
TEST_F(ProgramWalk, ANewUserRegistersAndThenLogsInWithTheNewAccount) {
    const std::string firstRun =
        "wait 1\nswipe left\nswipe left\nswipe left\nwait 2\ntap-at 160 522\nwait-text 当前行程\n"
        "tap 我的\nwait-text 未登录\n";
    std::string out;
    int status = walk(firstRun +
                          "tap 登录\nwait-text 忘记密码\nshot login\ntap 注册\nwait-text 下一步\n"
                          "tap 11位数字\ntype 13712345678\ntap 获取验证码\nwait-text 确定\ntap 确定\n"
                          "tap 6位数字\ntype 123456\ntap 下一步\nwait-text 重复密码\n"
                          "tap 6-20位英文字母或数字\ntype walk2026\ntap 再次输入密码\ntype walk2026\nshot password\n"
                          "tap 注 册\nwait-text 13712345678，已登录\nshot registered\n",
                      &out);
    ASSERT_EQ(status, 0) << out;

    const std::string other = ns::testing::testHome() + "/other-device";
    const std::string home = ns::testing::testHome();
    std::ofstream(home + "/login.txt") << firstRun +
                                              "tap 登录\nwait-text 忘记密码\ntap 请输入用户名或手机号\ntype 13712345678\n"
                                              "tap 请输入密码\ntype walk2026\nshot typed\ntap 登  录\n"
                                              "wait-text 13712345678，已登录\nshot logged-in\n";
    status = service_testing::runProgram(
        "/bin/sh",
        {"-c", "mkdir -p '" + other + "' && ZELVANE_HOME='" + other + "' '" +
                   service_testing::buildTreeProgram("app/main/zelvane") + "' --server " +
                   service_testing::SampleBackendProcess::shared().origin() + " --shots '" + home +
                   "/shots2' --drive '" + home + "/login.txt' 2>&1"},
        &out);
    ASSERT_EQ(status, 0) << out;
    EXPECT_TRUE(ns::FileManager::defaultManager()->fileExistsAtPath(home + "/shots2/logged-in.png"));
}

// The flight-line map's screens hold views that reach shared objects when
// they go: the program ends with them, not with a crash at exit.
TEST_F(ProgramWalk, TheFlightLineWalkEndsCleanly) {
    const std::string script = committedWalk("app/flightmap/tests/walk-flightline-CA1501.txt");
    std::string out;
    ASSERT_EQ(walk(script, &out), 0) << out;
}

// SIGTERM ends the program as closing its window does, whichever of its
// threads the kernel hands it to (one a library starts before main does not
// block it), and then by the signal: no crash recorded.
TEST_F(ProgramWalk, SigtermEndsTheRunningProgramInOrder) {
    const std::string home = ns::testing::testHome();
    std::string out;
    ASSERT_EQ(service_testing::runProgram(
                  "/bin/sh",
                  {"-c", "( '" + service_testing::buildTreeProgram("app/main/zelvane") + "' --headless --server " +
                             service_testing::SampleBackendProcess::shared().origin() + " > '" + home +
                             "/running.log' 2>&1 & echo $! > '" + home + "/pid'; wait $!; echo $? > '" + home +
                             "/status' ) > /dev/null 2>&1 &"},
                  &out),
              0);
    auto read = [&](const std::string& name) {
        std::ifstream in(home + "/" + name);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    // Launched once its token upload is answered (the crash log is installed by then).
    for (int i = 0; i < 1200 && read("running.log").find("device token成功") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_NE(read("running.log").find("device token成功"), std::string::npos) << read("running.log");
    const int pid = std::atoi(read("pid").c_str());
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    for (int i = 0; i < 1200 && read("status").empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(std::atoi(read("status").c_str()), 128 + SIGTERM) << read("running.log");
    EXPECT_EQ(read("Documents/.zelvane_crash_records").find("@@record"), std::string::npos);
}

// Ctrl+C and SIGTERM end a walk in whichever step it waits, by that signal:
// the program says it waits (the texts step prints), then hears the signal;
// the waits would last ten minutes of real time, the bound is two.
TEST_F(ProgramWalk, ASignalEndsAWalkInTheStepItWaitsIn) {
    struct Case {
        const char* step;
        int signal;
    };
    int run = 0;
    for (const Case c : {Case{"wait-text 不会出现的字 6000", SIGTERM}, Case{"wait-signal never 600", SIGINT},
                         Case{"wait-text 不会出现的字 6000", SIGINT}}) {
        SCOPED_TRACE(std::string(c.step) + " " + strsignal(c.signal));
        const std::string home = ns::testing::testHome() + "/run" + std::to_string(++run);
        std::filesystem::create_directories(home);
        std::ofstream(home + "/walk.txt") << "wait 1\ntexts\n" << c.step << "\n";
        int out[2];
        ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
        const std::string program = service_testing::buildTreeProgram("app/main/zelvane");
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.push_back("ZELVANE_HOME=" + home);
        ns::testing::ChildSetup setup;
        setup.descriptors = {{out[1], STDOUT_FILENO}};
        setup.silenced = {STDERR_FILENO};
        setup.environment = &env;
        const pid_t pid = ns::testing::spawnTiedChild(
            program,
            {program, "--headless", "--server", service_testing::SampleBackendProcess::shared().origin(), "--drive",
             home + "/walk.txt"},
            setup);
        close(out[1]);
        ASSERT_GT(pid, 0);
        std::string printed;
        char buf[4096];
        ssize_t n;
        while (printed.find("the texts a tap finds") == std::string::npos && (n = read(out[0], buf, sizeof buf)) > 0)
            printed.append(buf, std::size_t(n));
        close(out[0]);
        ASSERT_NE(printed.find("the texts a tap finds"), std::string::npos) << printed;
        ASSERT_EQ(kill(pid, c.signal), 0);
        int status = 0;
        pid_t reaped = 0;
        const auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while ((reaped = waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (reaped != pid) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        ASSERT_EQ(reaped, pid) << "the walk went on after the signal";
        EXPECT_TRUE(WIFSIGNALED(status)) << status;
        EXPECT_EQ(WIFSIGNALED(status) ? WTERMSIG(status) : 0, c.signal);
    }
}

// Without a display the program draws its web pages on an X server of its
// own, which ends with it. The walk ends with the page open; the program
// ends cleanly every time (it once crashed at such an exit now and then).
TEST_F(ProgramWalk, WithoutADisplayAWebPageIsDrawnAndTheProgramEndsCleanlyWithItOpen) {
    std::string where;
    if (service_testing::runProgram("/bin/sh", {"-c", "command -v Xvfb"}, &where) != 0) GTEST_SKIP() << "no Xvfb";
    const std::string script = committedWalk("app/tools/tests/walk-web-banner.txt");
    ASSERT_NE(script.find("shot web-banner-page"), std::string::npos);
    const std::string home = ns::testing::testHome();
    std::ofstream(home + "/walk.txt") << script;
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        // Each a first launch, as the walk expects.
        const std::string own = home + "/run" + std::to_string(run);
        std::string out;
        const int status = service_testing::runProgram(
            "/bin/sh",
            {"-c", "mkdir -p '" + own + "' && env -u DISPLAY -u WAYLAND_DISPLAY -u ZELVANE_WEB_DISPLAY -u GDK_BACKEND "
                   "ZELVANE_HOME='" + own + "' '" + service_testing::buildTreeProgram("app/main/zelvane") +
                       "' --server " + service_testing::SampleBackendProcess::shared().origin() + " --shots '" + own +
                       "/shots' --drive '" + home + "/walk.txt' 2>&1"},
            &out);
        EXPECT_EQ(status, 0) << out;
        EXPECT_EQ(out.find("no display for the web pages"), std::string::npos) << out;
        EXPECT_EQ(ns::testing::childProcessesNamed("Xvfb"), std::vector<int>{});
        // The page's blue header beside its title, where a page not drawn shows the view's white.
        auto shot = ui::Image::imageWithContentsOfFile(own + "/shots/web-banner-page.png");
        ASSERT_TRUE(shot && shot->CGImage()) << out;
        const auto pixel = shot->CGImage()->pixelAt(600, 170);
        EXPECT_GT(int(pixel.b), int(pixel.r) + 40) << int(pixel.r) << "," << int(pixel.g) << "," << int(pixel.b);
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    for (int pid : ns::testing::childProcessesNamed("Xvfb")) kill(pid, SIGKILL);
    // The adopted ones that have ended (the web processes, a server killed here).
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// Without a display and without Xvfb the pages show their placeholder; the
// program says why once, however many pages open.
TEST_F(ProgramWalk, WithoutADisplayOrXvfbThePagesShowTheirPlaceholderAndTheProgramSaysSoOnce) {
    const std::string home = ns::testing::testHome();
    std::ofstream(home + "/walk.txt") << "wait 1\nswipe left\nswipe left\nswipe left\nwait 2\ntap-at 160 522\n"
                                         "wait-text 当前行程\nwait 2\ntap-at 160 150\nwait-text 说走就走\nwait 1\n"
                                         "back\nwait-text 当前行程\ntap-at 160 150\nwait-text 说走就走\nwait 1\nquit\n";
    std::string out;
    const int status = service_testing::runProgram(
        "/bin/sh",
        {"-c", "env -u DISPLAY -u WAYLAND_DISPLAY -u ZELVANE_WEB_DISPLAY -u GDK_BACKEND PATH=/nonexistent '" +
                   service_testing::buildTreeProgram("app/main/zelvane") + "' --server " +
                   service_testing::SampleBackendProcess::shared().origin() + " --drive '" + home +
                   "/walk.txt' 2>&1"},
        &out);
    EXPECT_EQ(status, 0) << out;
    const std::string said = "web view: no display for the web pages (there is no Xvfb to start one)";
    const auto first = out.find(said);
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find(said, first + 1), std::string::npos) << out;
}

// The committed login walks: the login, registration and reset screens with
// the terms and help links; and a new user who registers, logs out through
// the settings, logs in again and follows a flight.
TEST_F(ProgramWalk, TheLoginScreensWalkReachesTheTermsAndTheHelpPage) {
    const std::string script = committedWalk("app/login/tests/walk-login-screens.txt");
    ASSERT_NE(script.find("open MobileInputController"), std::string::npos);
    std::string out;
    ASSERT_EQ(walk(script, &out), 0) << out;
    // The terms page is the program's first web page: the engine module loads for it.
    EXPECT_EQ(out.find("web engine did not load"), std::string::npos) << out;
    for (const char* name : {"login", "register-phone", "reset", "register-form", "terms-page", "help-page"})
        EXPECT_TRUE(ns::FileManager::defaultManager()->fileExistsAtPath(ns::testing::testHome() + "/shots/" + name +
                                                                        ".png"))
            << name;
}

TEST_F(ProgramWalk, ANewUserLogsOutLogsInAgainAndFollowsAFlight) {
    const std::string script = committedWalk("app/login/tests/walk-register-login.txt");
    ASSERT_NE(script.find("tap 退出登录"), std::string::npos);
    std::string out;
    ASSERT_EQ(walk(script, &out), 0) << out;
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->stringForKey("lastUsername").value_or(""), "13729290029");
    const ns::Value flights = ns::UserDefaults::createWithSuiteName("group.ZelvanePro")->objectForKey("SubFlightArray");
    ASSERT_TRUE(flights.isArray()) << out;
    ASSERT_EQ(flights.asArray().size(), 1u);
    EXPECT_EQ(flights[0]["FLIGHTNO"], ns::Value("CA1501"));
}

// The committed status walk: a pull to refresh, a follow that needs a login
// first, and the followed flight on the followed-flights screen and in the
// app group, where the widget reads it.
TEST_F(ProgramWalk, AFollowAfterALoginReachesTheFollowedFlightsAndTheAppGroup) {
    const std::string script = committedWalk("app/flightstatus/tests/walk-status-CA1501.txt");
    ASSERT_NE(script.find("pull down"), std::string::npos);
    std::string out;
    ASSERT_EQ(walk(script, &out), 0) << out;
    const std::string home = ns::testing::testHome();
    for (const char* name : {"ca1501-pulled", "ca1501-login", "ca1501-followed", "followed-flights"})
        EXPECT_TRUE(ns::FileManager::defaultManager()->fileExistsAtPath(home + "/shots/" + name + ".png")) << name;

    const ns::Value flights = ns::UserDefaults::createWithSuiteName("group.ZelvanePro")->objectForKey("SubFlightArray");
    ASSERT_TRUE(flights.isArray()) << out;
    ASSERT_EQ(flights.asArray().size(), 1u);
    EXPECT_EQ(flights[0]["FLIGHTNO"], ns::Value("CA1501"));
    EXPECT_EQ(flights[0]["SUBTYPE"], ns::Value("1"));
}

// The committed card walk: the account list with its masked number, the
// card password with a picture code, a card added and deleted, the 1032
// pictures with a picture-code refresh, and the pager; the card password
// appears neither in the program's output nor in its files.
TEST_F(ProgramWalk, TheCardWalkAddsAndDeletesACardAndKeepsNoPassword) {
    const std::string script = committedWalk("app/ffp/tests/walk-cards.txt");
    ASSERT_NE(script.find("function 1032"), std::string::npos);
    std::string out;
    ASSERT_EQ(walk(script, &out), 0) << out;
    const std::string home = ns::testing::testHome();
    for (const char* name : {"account-list", "password-form", "four-cards-settled", "delete-question", "code-dialog",
                             "code-settled", "pager-second"})
        EXPECT_TRUE(ns::FileManager::defaultManager()->fileExistsAtPath(home + "/shots/" + name + ".png")) << name;
    EXPECT_EQ(out.find("ffpPwd"), std::string::npos);
    EXPECT_EQ(out.find("123456"), std::string::npos);
    EXPECT_EQ(filesHolding("ffpPwd"), std::vector<std::string>{});
}

// The committed card-page walk: the gauge page, its settings, privileges,
// records, both claims, the edit form's save and delete, and the older page;
// the identity number of the claim appears nowhere in the program's files.
// It leaves the sample user two cards on the shared back end, so it comes
// after the card walk, which begins with three.
TEST_F(ProgramWalk, TheCardPageWalkClaimsMilesAndDeletesTheCardAfterItsQuestion) {
    const std::string script = committedWalk("app/ffp/tests/walk-card-page.txt");
    ASSERT_NE(script.find("tap 编辑常客卡"), std::string::npos);
    std::string out;
    ASSERT_EQ(walk(script, &out), 0) << out;
    const std::string home = ns::testing::testHome();
    for (const char* name : {"card-page", "card-page-plain", "privileges", "records", "claim-sent", "manual-claim-sent",
                             "edit-delete-question", "list-after-delete", "older-page"})
        EXPECT_TRUE(ns::FileManager::defaultManager()->fileExistsAtPath(home + "/shots/" + name + ".png")) << name;
    EXPECT_EQ(out.find("110105194912310"), std::string::npos);
    EXPECT_EQ(filesHolding("110105194912310"), std::vector<std::string>{});
}

}  // namespace program_test
