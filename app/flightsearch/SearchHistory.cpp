#include "app/flightsearch/SearchHistory.h"

#include <algorithm>

#include "ZelCore/Utils/FileUtil.h"
#include "ns/PropertyList.h"

namespace searchHistory {

namespace {
void removeEqual(ns::Array& records, const ns::Value& record) {
    records.erase(std::remove(records.begin(), records.end(), record), records.end());
}
}  // namespace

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
    if (records.size() > kAppendCap) records.erase(records.begin(), records.end() - kAppendCap);
    write(file, records);
    return records;
}

ns::Array insertNewestFirst(const std::string& file, const ns::Value& record) {
    auto records = read(file);
    removeEqual(records, record);
    records.insert(records.begin(), record);
    if (records.size() > kFrontCap) records.resize(kFrontCap);
    write(file, records);
    return records;
}

}  // namespace searchHistory
