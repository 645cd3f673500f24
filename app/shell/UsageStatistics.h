#pragma once
// The usage-statistics reporter: page begin and end and named events. There
// is no statistics server here, so the reporter keeps what it was told in
// memory (the latest kKept entries), for the screens' tests. Main thread.

#include <string>
#include <string_view>
#include <vector>

class UsageStatistics {
public:
    UsageStatistics() = delete;
    static constexpr std::size_t kKept = 200;

    static void event(std::string_view name);
    static void beginLogPageView(std::string_view page);
    static void endLogPageView(std::string_view page);

    // "event:NAME", "begin:PAGE", "end:PAGE", oldest first (reset between tests).
    static std::vector<std::string> recorded();
    // How often the event was recorded.
    static std::size_t eventCount(std::string_view name);
};
