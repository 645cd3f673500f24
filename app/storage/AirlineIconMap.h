#pragma once
// The process-wide map from airline code to logo address. The start-up
// request rebuilds it as a whole each time it ends; the airline table's logo
// look-up reads it before it opens the database. Replaced whole, never changed
// in place, so a reader on any thread sees the old map or the new one.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "ns/Value.h"

class AirlineIconMap {
public:
    static std::shared_ptr<AirlineIconMap> sharedInstance();

    // A dictionary of code -> address; anything else empties the map.
    void replace(ns::Value codeToUrl);
    // The address of a code, when the map holds a text for it.
    std::optional<std::string> urlForCode(std::string_view code) const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const ns::Value> map_ = std::make_shared<const ns::Value>(ns::Value::emptyDictionary());
};
