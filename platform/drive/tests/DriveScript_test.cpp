// What every program's drive scripts share beyond the phone's: signals
// between the programs of one walk, and the steps a program adds.

#include "DriveScript.h"

#include <gtest/gtest.h>

#include "ns/Clock.h"
#include "ns/DarwinNotificationCenter.h"
#include "ns/testing/Fixture.h"

namespace drive_script_test {

TEST(DriveScript, SignalsAreReadWithTheirNameAndWaitingTime) {
    auto script = drive::parse("signal phone-ready\nwait-signal phone-ready\nwait-signal handoff 30\n");
    ASSERT_TRUE(script.error.empty()) << script.error;
    ASSERT_EQ(script.steps.size(), 3u);
    EXPECT_EQ(script.steps[0].kind, drive::StepKind::Signal);
    EXPECT_EQ(script.steps[0].text, "phone-ready");
    EXPECT_EQ(script.steps[1].kind, drive::StepKind::WaitSignal);
    EXPECT_EQ(script.steps[1].seconds, 120);
    EXPECT_EQ(script.steps[2].text, "handoff");
    EXPECT_EQ(script.steps[2].seconds, 30);
    for (const char* bad : {"signal\n", "signal a b\n", "signal a/b\n", "wait-signal\n", "wait-signal a soon\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(drive::parse(bad).error.empty());
    }
}

// A program that starts waiting after the signal still sees it; one that
// waits for a name nobody signals gives up with the step's line.
TEST(DriveScript, AWaitSeesAnEarlierSignalAndGivesUpOnAMissingOne) {
    int heard = 0;
    ns::DarwinNotificationCenter::defaultCenter()->addObserver("zelvane.walk.ready",
                                                               [&](const std::string&) { ++heard; });
    const auto noShot = [](const std::string&) { return false; };
    auto script = drive::parse("signal ready\nwait-signal ready 5\n");
    ASSERT_TRUE(script.error.empty());
    EXPECT_EQ(drive::run(script.steps, "", noShot), std::nullopt);
    EXPECT_TRUE(ns::Clock::runUntil([&] { return heard == 1; }, 10));

    script = drive::parse("# nobody\nwait-signal never 0\n");
    EXPECT_EQ(drive::run(script.steps, "", noShot), "line 2: no program signalled \"never\" within 0 s");
}

TEST(DriveScript, AProgramsOwnStepsAreReadAndRunByItsTable) {
    std::vector<long> ran;
    const drive::ProgramSteps own{{"press",
                                   [](std::string_view rest, drive::Step& step) {
                                       auto n = drive::number(rest);
                                       if (!n) return std::string("press needs a number");
                                       step.code = static_cast<long>(*n);
                                       return std::string();
                                   },
                                   [&ran](const drive::Step& step) -> std::optional<std::string> {
                                       ran.push_back(step.code);
                                       if (step.code == 0) return "nothing to press";
                                       return std::nullopt;
                                   }}};
    EXPECT_EQ(drive::parse("press 3\n").error, "line 1: unknown step \"press\"");
    EXPECT_EQ(drive::parse("press x\n", own).error, "line 1: press needs a number");
    auto script = drive::parse("press 3\npress 0\npress 4\n", own);
    ASSERT_TRUE(script.error.empty()) << script.error;
    EXPECT_EQ(drive::run(
                  script.steps, "", [](const std::string&) { return false; }, own),
              "line 2: nothing to press");
    EXPECT_EQ(ran, (std::vector<long>{3, 0}));
}

}  // namespace drive_script_test
