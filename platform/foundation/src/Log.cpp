#include "ns/Log.h"

#include <errno.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ns {
namespace log_detail {

constexpr int kUnset = -1;
constexpr const char* kLevelNames[] = {"error", "warning", "info", "debug"};

// "zelvane: warning: ": in a run of two programs the reader sees which spoke.
std::string prefix(LogLevel at) {
    return std::string(program_invocation_short_name) + ": " + kLevelNames[int(at)] + ": ";
}

std::atomic<int> level{kUnset};

int current() {
    int l = level.load(std::memory_order_relaxed);
    if (l != kUnset) return l;
    LogLevel parsed = LogLevel::Warning;
    if (const char* env = std::getenv("ZELVANE_LOG"); env && *env && !parseLogLevel(env, &parsed)) {
        parsed = LogLevel::Warning;
        const std::string note =
            prefix(LogLevel::Warning) + "ZELVANE_LOG is one of error, warning, info, debug; showing warnings\n";
        (void)!write(STDERR_FILENO, note.data(), note.size());
    }
    int expected = kUnset;
    level.compare_exchange_strong(expected, int(parsed));
    return level.load();
}

void emit(LogLevel at, const char* format, va_list args) {
    if (int(at) > current()) return;
    char small[512];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return;
    std::string line = prefix(at);
    const std::size_t start = line.size();
    if (std::size_t(n) < sizeof small) {
        line.append(small, std::size_t(n));
    } else {
        line.resize(start + std::size_t(n) + 1);
        std::vsnprintf(line.data() + start, std::size_t(n) + 1, format, args);
        line.resize(start + std::size_t(n));
    }
    if (line.empty() || line.back() != '\n') line += '\n';
    // One write: lines of two threads never interleave.
    std::fflush(stderr);
    (void)!::write(STDERR_FILENO, line.data(), line.size());
}

}  // namespace log_detail

#define ZEL_LOG_AT(name, lvl)                       \
    void name(const char* format, ...) {            \
        va_list args;                               \
        va_start(args, format);                     \
        log_detail::emit(LogLevel::lvl, format, args); \
        va_end(args);                               \
    }
ZEL_LOG_AT(logError, Error)
ZEL_LOG_AT(logWarning, Warning)
ZEL_LOG_AT(logInfo, Info)
ZEL_LOG_AT(logDebug, Debug)
#undef ZEL_LOG_AT

LogLevel logLevel() { return LogLevel(log_detail::current()); }

void setLogLevel(LogLevel level) { log_detail::level.store(int(level)); }

void resetLogLevel() { log_detail::level.store(log_detail::kUnset); }

bool logShows(LogLevel level) { return int(level) <= log_detail::current(); }

bool parseLogLevel(std::string_view text, LogLevel* level) {
    std::string lower;
    for (char c : text) lower += char(std::tolower(static_cast<unsigned char>(c)));
    static constexpr std::pair<std::string_view, LogLevel> names[] = {
        {"error", LogLevel::Error}, {"warning", LogLevel::Warning}, {"info", LogLevel::Info}, {"debug", LogLevel::Debug}};
    for (const auto& [name, l] : names)
        if (lower == name) {
            if (level) *level = l;
            return true;
        }
    return false;
}

}  // namespace ns
