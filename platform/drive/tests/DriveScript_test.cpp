// What every program's drive scripts share beyond the phone's: signals
// between the programs of one walk, and the steps a program adds.

#include "DriveScript.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "ns/Clock.h"
#include "ns/DarwinNotificationCenter.h"
#include "ns/testing/Fixture.h"
#include "ui/Accessibility.h"
#include "ui/Button.h"
#include "ui/SegmentedControl.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace drive_script_test {

TEST(DriveScript, SignalsAreReadWithTheirNameAndWaitingTime) {
    auto script = drive::parse("signal phone-ready\nwait-signal phone-ready\nwait-signal handoff 30\n");
    ASSERT_TRUE(script.error.empty()) << script.error;
    ASSERT_EQ(script.steps.size(), 3u);
    EXPECT_EQ(script.steps[0].kind, drive::StepKind::Signal);
    EXPECT_EQ(script.steps[0].text, "phone-ready");
    EXPECT_EQ(script.steps[1].kind, drive::StepKind::WaitSignal);
    // A wait without a number gets 120 seconds.
    EXPECT_EQ(script.steps[1].seconds, 120);
    EXPECT_EQ(script.steps[2].text, "handoff");
    EXPECT_EQ(script.steps[2].seconds, 30);
    // Refused are a missing name, a second word after a signal, a slash in the name and a waiting
    // time that is not a number.
    for (const char* bad : {"signal\n", "signal a b\n", "signal a/b\n", "wait-signal\n", "wait-signal a soon\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(drive::parse(bad).error.empty());
    }
}

// A script handed over as a pipe, as the shell's <(...) does, reads as a file does.
TEST(DriveScript, AScriptReadsFromAPipe) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const std::string text = "signal phone-ready\nwait-signal handoff 30\n";
    // The text is far smaller than a pipe's buffer, so the write does not block although nobody
    // reads yet. The write end is closed before parsing, since the reader would otherwise never
    // come to the end of the file.
    ASSERT_EQ(::write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(fds[1]);
    // A pipe has no size to ask for and cannot be rewound, so this only passes if the parser reads
    // on until the end.
    const auto script = drive::parseFile("/proc/self/fd/" + std::to_string(fds[0]));
    ::close(fds[0]);
    ASSERT_TRUE(script.error.empty()) << script.error;
    ASSERT_EQ(script.steps.size(), 2u);
    EXPECT_EQ(script.steps[1].text, "handoff");
    // A file that is not there is an error, not an empty script.
    EXPECT_FALSE(drive::parseFile(ns::testing::testHome() + "/missing.txt").error.empty());
}

// A program that starts waiting after the signal still sees it; one that
// waits for a name nobody signals gives up with the step's line.
TEST(DriveScript, AWaitSeesAnEarlierSignalAndGivesUpOnAMissingOne) {
    int heard = 0;
    // The step's short name goes out with a prefix: "signal ready" is heard here as
    // "zelvane.walk.ready".
    ns::DarwinNotificationCenter::defaultCenter()->addObserver("zelvane.walk.ready",
                                                               [&](const std::string&) { ++heard; });
    // Reports every picture as failed; these scripts take none, so it must not matter.
    const auto noShot = [](const std::string&) { return false; };
    auto script = drive::parse("signal ready\nwait-signal ready 5\n");
    ASSERT_TRUE(script.error.empty());
    // One run signals first and waits afterwards, so the wait can only succeed if the earlier
    // signal is remembered.
    EXPECT_EQ(drive::run(script.steps, "", noShot), std::nullopt);
    // Delivery to the observer may need turns of the loop, so the count is awaited for up to 10 s
    // instead of read at once.
    EXPECT_TRUE(ns::Clock::runUntil([&] { return heard == 1; }, 10));

    script = drive::parse("# nobody\nwait-signal never 0\n");
    EXPECT_EQ(drive::run(script.steps, "", noShot), "line 2: wait-signal never 0: no program signalled \"never\" within 0 s");
}

TEST(DriveScript, AProgramsOwnStepsAreReadAndRunByItsTable) {
    std::vector<long> ran;
    // An entry has the step's word, a reader and a runner. The reader stores what it read in the
    // step and returns an empty string when all is well; the runner returns nullopt for success or
    // the reason it failed.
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
    // Without the table the same word is unknown, so a program's steps must be given to parse() as
    // well as to run().
    EXPECT_EQ(drive::parse("press 3\n").error, "line 1: unknown step \"press\"");
    EXPECT_EQ(drive::parse("press x\n", own).error, "line 1: press needs a number");
    auto script = drive::parse("press 3\npress 0\npress 4\n", own);
    ASSERT_TRUE(script.error.empty()) << script.error;
    EXPECT_EQ(drive::run(
                  script.steps, "", [](const std::string&) { return false; }, own),
              "line 2: press 0: nothing to press");
    // The walk stops at the first failure: 3 passed, 0 ran and failed, and 4 was never reached.
    EXPECT_EQ(ran, (std::vector<long>{3, 0}));
}

// What a person reads on the screen finds its control: a segment's title, a
// placeholder typed with ASCII signs where it shows full-width ones, a
// button whose words are in its picture, and a screen's own back arrow.
TEST(DriveScript, TapsFindSegmentsPlaceholdersLabelsAndOwnBackArrows) {
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto screen = ui::ViewController::create();
    ui::setRootViewController(*window, screen);
    auto segments = ui::SegmentedControl::createWithItems({std::string("按航班号"), std::string("按城市名")});
    segments->setFrame({20, 80, 200, 30});
    // Starts on the first segment, so that index 1 at the end can only come from the tap.
    segments->setSelectedSegmentIndex(0);
    auto field = ui::TextField::createWithFrame({20, 130, 200, 30});
    field->setPlaceholder("可直接输入3－4位数字");
    int started = 0, backs = 0;
    auto start = ui::Button::buttonWithType(ui::ButtonType::Custom);
    start->setFrame({20, 200, 120, 40});
    start->addTarget([&](ui::Control&) { ++started; }, ui::ControlEventTouchUpInside);
    ui::setAccessibilityLabel(*start, std::string("立即体验"));
    auto arrow = ui::Button::buttonWithType(ui::ButtonType::Custom);
    arrow->setFrame({0, 20, 44, 44});
    arrow->addTarget([&](ui::Control&) { ++backs; }, ui::ControlEventTouchUpInside);
    // There is no navigation controller here, so the back step has nothing but this label to find
    // the arrow by.
    ui::setAccessibilityLabel(*arrow, std::string(drive::kBackLabel));
    // A bar that draws its items itself tells of them as its parts.
    auto bar = ui::View::createWithFrame({20, 300, 200, 40});
    // The frames are in the bar's own coordinates. The bar starts at x 20, so the second part, at
    // 100, is expected at 120 in the list.
    ui::setAccessibilityElements(*bar, [] {
        return std::vector<ui::AccessibilityElement>{{"左边", {0, 0, 100, 40}}, {"右边", {100, 0, 100, 40}}};
    });
    for (const ui::ViewPtr& v : std::vector<ui::ViewPtr>{segments, field, start, arrow, bar})
        screen->view()->addSubview(v);

    drive::settle();
    const auto texts = drive::tappableTexts();
    // Takes the first entry whose text matches exactly; nullopt means the text is not listed.
    auto frameOf = [&](const std::string& text) -> std::optional<cg::Rect> {
        for (const auto& t : texts)
            if (t.text == text) return t.frame;
        return std::nullopt;
    };
    ASSERT_TRUE(frameOf("按城市名"));
    // Two segments share a width of 200 from x 20, so the second begins at 20 + 100.
    EXPECT_EQ(frameOf("按城市名")->origin.x, 120);
    EXPECT_TRUE(frameOf("可直接输入3－4位数字"));
    EXPECT_FALSE(frameOf("按航班号 按城市名")) << "segments are listed one by one";
    ASSERT_TRUE(frameOf("右边"));
    EXPECT_EQ(frameOf("右边")->origin.x, 120);
    EXPECT_EQ(frameOf("右边")->size.width, 100);

    // The placeholder is asked for with an ASCII hyphen although the field shows a full-width one.
    // The exact lookup above needed the full-width sign; the tap must match either way.
    auto script = drive::parse("tap 按城市名\ntap 可直接输入3-4位数字\ntap 立即体验\nback\ntexts\n");
    ASSERT_TRUE(script.error.empty()) << script.error;
    EXPECT_EQ(drive::run(script.steps, "", [](const std::string&) { return false; }), std::nullopt);
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(backs, 1);

    // The button is still there and still works, but without its label the back step no longer
    // takes it for a back button.
    ui::setAccessibilityLabel(*arrow, std::nullopt);
    script = drive::parse("back\n");
    EXPECT_EQ(drive::run(script.steps, "", [](const std::string&) { return false; }), "line 1: back: no back button shows");
    EXPECT_FALSE(drive::parse("texts all\n").error.empty());
}

// A field that keeps the last account's name is emptied from its end
// whatever the caret's place, each deletion asked of its delegate, so a
// walk can type another name; a field that refuses keeps the step from
// passing for done.
TEST(DriveScript, ClearEmptiesTheFocusedFieldAsTheDeleteKeyDoes) {
    // Counts how often the field asks before an edit, and can refuse them all.
    struct Guard : ui::TextFieldDelegate {
        bool refuse = false;
        int asked = 0;
        std::optional<bool> textFieldShouldChangeCharactersInRange(ui::TextField&, ns::Range,
                                                                   const std::string&) override {
            ++asked;
            return !refuse;
        }
    };
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto screen = ui::ViewController::create();
    ui::setRootViewController(*window, screen);
    auto field = ui::TextField::createWithFrame({20, 130, 200, 30});
    field->setText("xiaozhou");
    auto guard = std::make_shared<Guard>();
    field->setDelegate(guard);
    int changes = 0;
    field->addTarget([&](ui::Control&) { ++changes; }, ui::ControlEventEditingChanged);
    screen->view()->addSubview(field);
    const auto noShot = [](const std::string&) { return false; };

    // The field exists but has no focus yet, and clear does not pick one by itself.
    EXPECT_EQ(drive::run(drive::parse("clear\n").steps, "", noShot), "line 1: clear: no text input has the focus");
    ASSERT_TRUE(field->becomeFirstResponder());
    // The caret stands after the third letter. Deleting backwards from there would leave five
    // letters behind, so this shows that clear goes to the end first.
    field->setSelectedRange({3, 0});
    auto script = drive::parse("clear\ntype xiaoli\n");
    ASSERT_TRUE(script.error.empty()) << script.error;
    EXPECT_EQ(drive::run(script.steps, "", noShot), std::nullopt);
    EXPECT_EQ(field->text(), "xiaoli");
    // Eight deletions for "xiaozhou" and six insertions for "xiaoli", each asked and each reported
    // as a change on its own. Setting the text in one go would give smaller counts.
    EXPECT_EQ(guard->asked, 8 + 6);
    EXPECT_EQ(changes, 8 + 6);

    guard->refuse = true;
    EXPECT_EQ(drive::run(drive::parse("\nclear\n").steps, "", noShot), "line 2: clear: the text input kept its text");
    EXPECT_EQ(field->text(), "xiaoli");
    EXPECT_FALSE(drive::parse("clear all\n").error.empty());
}

}  // namespace drive_script_test
