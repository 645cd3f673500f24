/*
 * Resolves zone names through ICU and keeps the process-wide default zone. A zone set by the
 * program wins; otherwise the ZELVANE_TIMEZONE variable is used if ICU knows the name, and the
 * built-in device zone if not. Name checks and offset lookups share a per-thread cache of ICU
 * zones.
 */
#include "ns/TimeZone.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "IcuBridge.h"
#include "ns/Singleton.h"

namespace ns {
namespace timezone_detail {

constexpr const char* kDeviceZone = "Asia/Shanghai";

struct Override {
    std::mutex mutex;
    std::optional<TimeZone> zone;
    bool resetRegistered = false;
};

Override& defaultOverride() {
    static Override o;
    return o;
}

}  // namespace timezone_detail

namespace icu_bridge {

icu::TimeZone* createTimeZone(std::string_view name) {
    if (name.empty()) return nullptr;
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::createTimeZone(toUnicode(name)));
    // ICU answers an unrecognised name with a copy of its unknown zone, not null, so the
    // comparison has to be by value.
    if (!zone || *zone == icu::TimeZone::getUnknown()) return nullptr;
    return zone.release();
}

// The map is per thread, so it needs no lock, and entries are never erased, so the reference holds
// until the thread ends. Names that fail are not stored; they return ICU's own unknown zone.
const icu::TimeZone& cachedTimeZone(const std::string& name) {
    thread_local std::unordered_map<std::string, std::unique_ptr<icu::TimeZone>> zones;
    auto it = zones.find(name);
    if (it == zones.end()) {
        std::unique_ptr<icu::TimeZone> zone(createTimeZone(name));
        if (!zone) return icu::TimeZone::getUnknown();
        it = zones.emplace(name, std::move(zone)).first;
    }
    return *it->second;
}

}  // namespace icu_bridge

TimeZone TimeZone::systemTimeZone() {
    if (const char* env = std::getenv("ZELVANE_TIMEZONE"); env && *env) {
        if (auto zone = timeZoneWithName(env)) return *zone;
    }
    return TimeZone(timezone_detail::kDeviceZone);
}

TimeZone TimeZone::defaultTimeZone() {
    auto& o = timezone_detail::defaultOverride();
    {
        std::lock_guard lock(o.mutex);
        if (o.zone) return *o.zone;
    }
    return systemTimeZone();
}

void TimeZone::setDefaultTimeZone(const TimeZone& zone) {
    auto& o = timezone_detail::defaultOverride();
    bool registerReset = false;
    {
        std::lock_guard lock(o.mutex);
        o.zone = zone;
        registerReset = !o.resetRegistered;
        o.resetRegistered = true;
    }
    // Registered after the mutex is released, and once only, because the flag was set under the
    // lock.
    if (registerReset) registerSingletonReset([] { resetDefaultTimeZone(); });
}

void TimeZone::resetDefaultTimeZone() {
    auto& o = timezone_detail::defaultOverride();
    std::lock_guard lock(o.mutex);
    o.zone.reset();
}

TimeZone TimeZone::utc() { return TimeZone("UTC"); }

std::optional<TimeZone> TimeZone::timeZoneWithName(std::string_view name) {
    std::string key(name);
    // Compares addresses: cachedTimeZone returns exactly this object when the name fails.
    if (&icu_bridge::cachedTimeZone(key) == &icu::TimeZone::getUnknown()) return std::nullopt;
    return TimeZone(std::move(key));
}

int TimeZone::secondsFromGMT(Date date) const {
    if (!icu_bridge::isUsable(date)) return 0;
    int32_t raw = 0, dst = 0;
    UErrorCode status = U_ZERO_ERROR;
    icu_bridge::cachedTimeZone(name_).getOffset(icu_bridge::toUDate(date), false, raw, dst, status);
    if (U_FAILURE(status)) return 0;
    // ICU gives both parts in milliseconds: New York in summer is -18000000 + 3600000, so -14400
    // seconds.
    return (raw + dst) / 1000;
}

}  // namespace ns
