// The one log: what each level shows, the level $ZELVANE_LOG names, and
// whole lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ns/Log.h"

namespace log_test {

std::string logged(void (*write)()) {
    ::testing::internal::CaptureStderr();
    write();
    return ::testing::internal::GetCapturedStderr();
}

void oneOfEach() {
    ns::logError("E %d", 1);
    ns::logWarning("W %s", "two");
    ns::logInfo("I\n");
    ns::logDebug("D");
}

TEST(Log, EachLevelShowsItselfAndWhatIsGraver) {
    struct Case {
        const char* env;  // nullptr: unset
        const char* shown;
    };
    for (const Case c : {Case{nullptr, "E 1\nW two\n"}, Case{"error", "E 1\n"}, Case{"warning", "E 1\nW two\n"},
                         Case{"INFO", "E 1\nW two\nI\n"}, Case{"debug", "E 1\nW two\nI\nD\n"}}) {
        SCOPED_TRACE(c.env ? c.env : "(unset)");
        if (c.env)
            setenv("ZELVANE_LOG", c.env, 1);
        else
            unsetenv("ZELVANE_LOG");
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
    EXPECT_EQ(out, "ZELVANE_LOG is one of error, warning, info, debug; showing warnings\nE 1\nW two\n");
}

TEST(Log, AProgramsVerboseOptionOutranksTheEnvironment) {
    setenv("ZELVANE_LOG", "error", 1);
    ns::resetLogLevel();
    ns::setLogLevel(ns::LogLevel::Debug);
    EXPECT_EQ(logged(oneOfEach), "E 1\nW two\nI\nD\n");
    unsetenv("ZELVANE_LOG");
}

TEST(Log, ALongLineIsWrittenWhole) {
    ns::setLogLevel(ns::LogLevel::Warning);
    static const std::string text(5000, 'x');
    const std::string out = logged([] { ns::logWarning("%s|", text.c_str()); });
    EXPECT_EQ(out, text + "|\n");
}

}  // namespace log_test
