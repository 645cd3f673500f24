#pragma once
// The programs' one log, with levels, on standard error. By default it shows
// what a person should read: warnings and errors. The diagnostic lines (what
// a screen asked and was answered, what was stored, data as it came) are
// info and debug: they show with a program's --verbose (debug) or the level
// $ZELVANE_LOG names (error, warning, info or debug). A line is written
// whole, from any thread; never a password, token, session id or code.

#include <string_view>

namespace ns {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

// printf-style; one line each (a trailing newline is optional).
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The level shown and below; $ZELVANE_LOG at the first line, else Warning.
LogLevel logLevel();
void setLogLevel(LogLevel level);
// Back to the default: $ZELVANE_LOG read again at the next line (tests).
void resetLogLevel();
bool logShows(LogLevel level);
// "error", "warning", "info", "debug" (any case); false for another text.
bool parseLogLevel(std::string_view text, LogLevel* level);

}  // namespace ns
