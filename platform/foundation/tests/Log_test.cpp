// The one log: what each level shows, the level $ZELVANE_LOG names, and
// whole lines.
#include <gtest/gtest.h>

#include <errno.h>

#include <cstdlib>
#include <string>

#include "ns/Log.h"

namespace log_test {

// Each line begins with the program and the level.
std::string lines(std::initializer_list<std::pair<const char*, const char*>> levelsAndTexts) {
    std::string out;
    for (const auto& [level, text] : levelsAndTexts)
        out += std::string(program_invocation_short_name) + ": " + level + ": " + text + "\n";
    return out;
}

// Takes a plain function pointer, so a lambda passed here can't capture anything.
std::string logged(void (*write)()) {
    ::testing::internal::CaptureStderr();
    write();
    return ::testing::internal::GetCapturedStderr();
}

// Only the info text ends in a newline, yet the expected output has exactly one per line: the
// logger adds it where it is missing.
void oneOfEach() {
    ns::logError("E %d", 1);
    ns::logWarning("W %s", "two");
    ns::logInfo("I\n");
    ns::logDebug("D");
}

TEST(Log, EachLevelShowsItselfAndWhatIsGraver) {
    struct Case {
        const char* env;  // nullptr: unset
        std::string shown;
    };
    const std::string e = lines({{"error", "E 1"}}), w = lines({{"warning", "W two"}}), i = lines({{"info", "I"}}),
                      d = lines({{"debug", "D"}});
    // An unset variable acts like "warning", and the upper-case INFO shows that case doesn't
    // matter.
    for (const Case& c : {Case{nullptr, e + w}, Case{"error", e}, Case{"warning", e + w}, Case{"INFO", e + w + i},
                          Case{"debug", e + w + i + d}}) {
        SCOPED_TRACE(c.env ? c.env : "(unset)");
        if (c.env)
            setenv("ZELVANE_LOG", c.env, 1);
        else
            unsetenv("ZELVANE_LOG");
        // Must follow the change to the environment, so that the level is worked out again from
        // the new value.
        ns::resetLogLevel();
        EXPECT_EQ(logged(oneOfEach), c.shown);
    }
    unsetenv("ZELVANE_LOG");
}

TEST(Log, AnUnknownLevelSaysSoAndShowsWarnings) {
    setenv("ZELVANE_LOG", "loud", 1);
    ns::resetLogLevel();
    const std::string out = logged(oneOfEach);
    unsetenv("ZELVANE_LOG");
    // The complaint is itself a warning and comes before the first message, even though that one
    // is an error.
    EXPECT_EQ(out, lines({{"warning", "ZELVANE_LOG is one of error, warning, info, debug; showing warnings"},
                          {"error", "E 1"},
                          {"warning", "W two"}}));
}

TEST(Log, AProgramsVerboseOptionOutranksTheEnvironment) {
    setenv("ZELVANE_LOG", "error", 1);
    ns::resetLogLevel();
    // Called after the reset, with the environment still asking for errors only; all four lines
    // must appear.
    ns::setLogLevel(ns::LogLevel::Debug);
    EXPECT_EQ(logged(oneOfEach), lines({{"error", "E 1"}, {"warning", "W two"}, {"info", "I"}, {"debug", "D"}}));
    unsetenv("ZELVANE_LOG");
}

TEST(Log, ALongLineIsWrittenWhole) {
    ns::setLogLevel(ns::LogLevel::Warning);
    // Static, so the lambda can use it without a capture. The "|" after the 5000 characters would
    // be lost if the line were cut.
    static const std::string text(5000, 'x');
    const std::string out = logged([] { ns::logWarning("%s|", text.c_str()); });
    EXPECT_EQ(out, lines({{"warning", (text + "|").c_str()}}));
}

}  // namespace log_test
