#include "app/flightsearch/SearchHistory.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "ZelCore/Utils/FileUtil.h"
#include "ns/PropertyList.h"

namespace searchHistory {

namespace history_detail {
void removeEqual(ns::Array& records, const ns::Value& record) {
    records.erase(std::remove(records.begin(), records.end(), record), records.end());
}

bool sameShape(const ns::Value& a, const ns::Value& b) {
    if (!a.isDictionary() || !b.isDictionary() || a.count() != b.count()) return false;
    for (const auto& key : a.asDictionary().keys())
        if (!b.contains(key)) return false;
    return true;
}

// Drops the records of the shape of `like` beyond the first `keep` of them
// (fromFront) or all but the last `keep` (otherwise); the others stay.
void capShape(ns::Array& records, const ns::Value& like, std::size_t keep, bool fromFront) {
    std::size_t total = 0;
    for (const auto& r : records) total += sameShape(r, like);
    if (total <= keep) return;
    std::size_t seen = 0, drop = total - keep;
    ns::Array kept;
    for (const auto& r : records) {
        if (sameShape(r, like)) {
            ++seen;
            if (fromFront ? seen > keep : seen <= drop) continue;
        }
        kept.push_back(r);
    }
    records = std::move(kept);
}

std::string text(const ns::Value& v) { return v.isString() ? v.asString() : std::string(); }
// The first of the keys with a text that is not empty.
std::string firstOf(const ns::Value& record, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (std::string t = text(record[key]); !t.empty()) return t;
    return {};
}
}  // namespace history_detail

using history_detail::removeEqual;

ns::Array read(const std::string& file) {
    auto value = ns::readPropertyListFromFile(FileUtil::documentPath(file));
    if (!value || !value->isArray()) return {};
    ns::Array records;
    for (const auto& r : value->asArray())
        if (r.isDictionary()) records.push_back(r);
    return records;
}

void write(const std::string& file, const ns::Array& records) {
    ns::writePropertyListToFile(ns::Value(records), FileUtil::documentPath(file), ns::PropertyListFormat::XML);
}

ns::Array appendNewest(const std::string& file, const ns::Value& record) {
    auto records = read(file);
    removeEqual(records, record);
    records.push_back(record);
    history_detail::capShape(records, record, kAppendCap, false);
    write(file, records);
    return records;
}

ns::Array insertNewestFirst(const std::string& file, const ns::Value& record) {
    auto records = read(file);
    removeEqual(records, record);
    records.insert(records.begin(), record);
    history_detail::capShape(records, record, kFrontCap, true);
    write(file, records);
    return records;
}

ns::Array asPlaceRecords(const ns::Array& routeRecords) {
    using history_detail::firstOf;
    ns::Array out;
    for (const auto& r : routeRecords) {
        const std::string start = firstOf(r, {"startPlace", "startCity", "statrtCnbabla"}),
                          end = firstOf(r, {"endPlace", "endCity", "endCnbabla"});
        if (start.empty() || end.empty()) continue;
        out.push_back(ns::Value::dictionary({{"startPlace", start},
                                             {"endPlace", end},
                                             {"startCode", history_detail::text(r["startCode"])},
                                             {"endCode", history_detail::text(r["endCode"])}}));
    }
    return out;
}

ns::Array asFullRouteRecords(const ns::Array& routeRecords) {
    using history_detail::firstOf;
    ns::Array out;
    for (const auto& r : routeRecords) {
        const std::string startShort = firstOf(r, {"statrtCnbabla", "startPlace", "startCity"}),
                          endShort = firstOf(r, {"endCnbabla", "endPlace", "endCity"});
        if (startShort.empty() || endShort.empty()) continue;
        // A record with short names only keeps its names as they were.
        const bool place = r.contains("startPlace");
        out.push_back(ns::Value::dictionary({{"startCity", place ? startShort : history_detail::text(r["startCity"])},
                                             {"endCity", place ? endShort : history_detail::text(r["endCity"])},
                                             {"statrtCnbabla", startShort},
                                             {"endCnbabla", endShort},
                                             {"startCode", history_detail::text(r["startCode"])},
                                             {"endCode", history_detail::text(r["endCode"])}}));
    }
    return out;
}

}  // namespace searchHistory
