/*
 * Keeps a bounded list of prefixed strings in one shared log guarded by a mutex. The reporting
 * calls write through add; eventCount works on the copy from recorded, so it counts without
 * holding the lock.
 */
#include "app/shell/UsageStatistics.h"

#include <algorithm>
#include <memory>
#include <mutex>

#include "ns/Singleton.h"

namespace usage_statistics_detail {

struct Log {
    std::mutex mutex;
    std::vector<std::string> entries;
};

std::shared_ptr<Log> log() {
    return ns::sharedInstance<Log>([] { return std::make_shared<Log>(); });
}

void add(std::string entry) {
    auto l = log();
    std::lock_guard lock(l->mutex);
    // With 200 entries kept, the next one first erases index 0, so the size stays at 200.
    if (l->entries.size() >= UsageStatistics::kKept) l->entries.erase(l->entries.begin());
    l->entries.push_back(std::move(entry));
}

}  // namespace usage_statistics_detail

void UsageStatistics::event(std::string_view name) { usage_statistics_detail::add("event:" + std::string(name)); }

void UsageStatistics::beginLogPageView(std::string_view page) {
    usage_statistics_detail::add("begin:" + std::string(page));
}

void UsageStatistics::endLogPageView(std::string_view page) {
    usage_statistics_detail::add("end:" + std::string(page));
}

std::vector<std::string> UsageStatistics::recorded() {
    auto l = usage_statistics_detail::log();
    std::lock_guard lock(l->mutex);
    return l->entries;
}

std::size_t UsageStatistics::eventCount(std::string_view name) {
    // The prefix takes part in the match, so a page with the same name as the event is not
    // counted.
    const std::string key = "event:" + std::string(name);
    auto all = recorded();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), key));
}
