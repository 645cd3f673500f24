/*
 * Publishes a whole new dictionary by swapping a shared pointer under a mutex, so look-ups hold
 * the lock just long enough to copy it.
 */
#include "app/storage/AirlineIconMap.h"

#include "ns/Singleton.h"

std::shared_ptr<AirlineIconMap> AirlineIconMap::sharedInstance() {
    return ns::sharedInstance<AirlineIconMap>([] { return std::make_shared<AirlineIconMap>(); });
}

void AirlineIconMap::replace(ns::Value codeToUrl) {
    if (!codeToUrl.isDictionary()) codeToUrl = ns::Value::emptyDictionary();
    auto next = std::make_shared<const ns::Value>(std::move(codeToUrl));
    std::lock_guard lock(mutex_);
    // The old map now sits in next, which is destroyed after the lock, so freeing it does not hold
    // up readers.
    map_.swap(next);
}

std::optional<std::string> AirlineIconMap::urlForCode(std::string_view code) const {
    std::shared_ptr<const ns::Value> map;
    {
        std::lock_guard lock(mutex_);
        map = map_;
    }
    const ns::Value& url = (*map)[code];
    if (!url.isString()) return std::nullopt;
    return url.asString();
}
