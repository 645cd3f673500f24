/*
 * Lets the programs of an app group show each other what the user is doing, through one JSON file
 * per program in a shared folder. Advertising replaces the program's file and withdrawing removes
 * it, and both then post a notification to tell others to look again. Readers fetch the record of
 * one program or the newest one among the others. There is no lock: the atomic file write keeps
 * readers from seeing half a record.
 */
#include "ns/HandoffExchange.h"

#include "ns/DarwinNotificationCenter.h"
#include "ns/Date.h"
#include "ns/FileManager.h"
#include "ns/Json.h"
#include "ns/Sandbox.h"

namespace ns {

namespace handoff_exchange_detail {

std::string folder(std::string_view groupId) {
    return pathByAppending(pathByAppending(appGroupDirectory(groupId), "Library/Caches"), "Handoff");
}

// Program names become file names: plain ones only.
bool plainName(std::string_view name) {
    // The name becomes part of a path, so slashes and dots are refused along with anything outside
    // ASCII letters, digits, '-' and '_'. The limit is 64 characters.
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_'))
            return false;
    return true;
}

std::optional<AdvertisedActivity> read(const std::string& path, std::string_view program) {
    auto text = FileManager::defaultManager()->readString(path);
    if (!text) return std::nullopt;
    auto value = json::parse(*text);
    // A record without a text type is treated like a missing file, so a damaged file is skipped
    // rather than reported.
    if (!value || !value->isDictionary() || !(*value)["type"].isString()) return std::nullopt;
    AdvertisedActivity a;
    a.program = std::string(program);
    a.type = (*value)["type"].asString();
    a.userInfo = (*value)["userInfo"];
    a.webpageURL = (*value)["webpageURL"].stringValue();
    a.time = (*value)["time"].doubleValue();
    return a;
}

}  // namespace handoff_exchange_detail

bool HandoffExchange::advertise(std::string_view groupId, std::string_view program, const std::string& type,
                                const Value& userInfo, const std::string& webpageURL) {
    namespace d = handoff_exchange_detail;
    if (!d::plainName(program) || type.empty()) return false;
    const auto fm = FileManager::defaultManager();
    const std::string dir = d::folder(groupId);
    if (!fm->createDirectoryAtPath(dir, true)) return false;
    // The time is stored in seconds since 1970, and latest() compares records by it. Missing user
    // info is written as an empty dictionary.
    const Value record = Value::dictionary({{"type", type},
                                            {"userInfo", userInfo.exists() ? userInfo : Value::emptyDictionary()},
                                            {"webpageURL", webpageURL},
                                            {"time", Date::now().timeIntervalSince1970()}});
    const auto text = json::write(record, nullptr);
    if (!text || !fm->writeString(*text, pathByAppending(dir, std::string(program) + ".json"), true)) return false;
    // Posted only after the file is in place, so a program that reads on this signal finds the new
    // record.
    DarwinNotificationCenter::defaultCenter()->postNotification(kChangedNotification);
    return true;
}

void HandoffExchange::withdraw(std::string_view groupId, std::string_view program) {
    namespace d = handoff_exchange_detail;
    if (!d::plainName(program)) return;
    FileManager::defaultManager()->removeItemAtPath(
        pathByAppending(d::folder(groupId), std::string(program) + ".json"));
    // Posted whether or not there was a file to remove.
    DarwinNotificationCenter::defaultCenter()->postNotification(kChangedNotification);
}

std::optional<AdvertisedActivity> HandoffExchange::of(std::string_view groupId, std::string_view program) {
    namespace d = handoff_exchange_detail;
    if (!d::plainName(program)) return std::nullopt;
    return d::read(pathByAppending(d::folder(groupId), std::string(program) + ".json"), program);
}

std::optional<AdvertisedActivity> HandoffExchange::latest(std::string_view groupId, std::string_view exceptProgram) {
    namespace d = handoff_exchange_detail;
    const auto names = FileManager::defaultManager()->contentsOfDirectoryAtPath(d::folder(groupId));
    std::optional<AdvertisedActivity> best;
    if (!names) return best;
    for (const auto& name : *names) {
        // The name needs at least one character before ".json": "a.json" has 6 and gives "a",
        // while ".json" alone has 5 and is passed over. Leftover temporary files of an atomic
        // write do not end in ".json" and drop out here too.
        if (name.size() <= 5 || name.substr(name.size() - 5) != ".json") continue;
        const std::string program = name.substr(0, name.size() - 5);
        if (program == exceptProgram || !d::plainName(program)) continue;
        auto a = d::read(pathByAppending(d::folder(groupId), name), program);
        // With equal times the later name wins: if a.json and b.json both say 100, the result is
        // b, because the names come sorted.
        if (a && (!best || a->time >= best->time)) best = std::move(a);
    }
    return best;
}

}  // namespace ns
