#include "ns/Locale.h"

#include <cstdlib>
#include <mutex>
#include <optional>

#include "ns/Singleton.h"

namespace ns {
namespace locale_detail {

constexpr const char* kDeviceLocale = "zh_CN";

struct Override {
    std::mutex mutex;
    std::optional<Locale> locale;
    bool resetRegistered = false;
};

Override& currentOverride() {
    static Override o;
    return o;
}

}  // namespace locale_detail

Locale Locale::currentLocale() {
    auto& o = locale_detail::currentOverride();
    {
        std::lock_guard lock(o.mutex);
        if (o.locale) return *o.locale;
    }
    if (const char* env = std::getenv("ZELVANE_LOCALE"); env && *env) return Locale(env);
    return Locale(locale_detail::kDeviceLocale);
}

void Locale::setCurrentLocale(const Locale& locale) {
    auto& o = locale_detail::currentOverride();
    bool registerReset = false;
    {
        std::lock_guard lock(o.mutex);
        o.locale = locale;
        registerReset = !o.resetRegistered;
        o.resetRegistered = true;
    }
    if (registerReset) registerSingletonReset([] { resetCurrentLocale(); });
}

void Locale::resetCurrentLocale() {
    auto& o = locale_detail::currentOverride();
    std::lock_guard lock(o.mutex);
    o.locale.reset();
}

}  // namespace ns
