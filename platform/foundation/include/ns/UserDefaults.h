#pragma once
// User defaults (NSUserDefaults): the standard domain, stored in
// Library/Preferences/<bundle id>.plist, and named suites: an app group
// ("group.*") in AppGroups/<group>/Library/Preferences/<group>.plist, shared
// by the programs of the group; any other name beside the standard domain.
//
// Reads look in the domain, then in the registration domain
// (registerDefaults, shared by the process, not stored). A suite does not
// fall back to the standard domain.
//
// Several processes may use one file:
// - every change is written through at once: under an advisory lock on the
//   sidecar "<file>.lock" it reloads the file if another process changed it,
//   applies the change and replaces the file atomically (temporary file, then
//   rename); the change is visible to every reader as soon as the call returns;
// - a read costs one stat(); the file is read again only when its identity
//   (device, inode), modification time or size changed. Writers give each
//   version a strictly later modification time, so a version is never
//   mistaken for another;
// - synchronize() and the end of the process flush written files to disk
//   (fsync); a write does not, which keeps a change at about a file write;
// - a file that cannot be read as a dictionary plist is renamed to
//   "<file>.corrupt-<UTC time>" with a line on stderr, and the values this
//   instance had are written back.
// Instances are safe to use from several threads.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ns/Data.h"
#include "ns/Value.h"

namespace ns {

class UserDefaults {
public:
    // The process's standard domain (reset between tests).
    static std::shared_ptr<UserDefaults> standardUserDefaults();
    // A new instance on the suite's file; an empty name gives the standard
    // domain's file. nullptr for the global domain's name ("NSGlobalDomain").
    static std::shared_ptr<UserDefaults> createWithSuiteName(std::string_view suiteName);
    static std::shared_ptr<UserDefaults> initWithSuiteName(std::string_view suiteName) {
        return createWithSuiteName(suiteName);
    }

    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // Absent when missing.
    Value objectForKey(std::string_view key) const;
    // A string as it is, a number's stringValue; nullopt otherwise.
    std::optional<std::string> stringForKey(std::string_view key) const;
    // Numbers and strings convert as NSNumber/NSString do; anything else is 0.
    long integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    float floatForKey(std::string_view key) const;
    // Numbers: non-zero. Strings: "YES"/"true" (any case) are YES,
    // "NO"/"false" NO, others by their integer value. Anything else NO.
    bool boolForKey(std::string_view key) const;
    std::optional<Data> dataForKey(std::string_view key) const;
    // Absent unless the value is of that kind.
    Value arrayForKey(std::string_view key) const;
    Value dictionaryForKey(std::string_view key) const;

    // An absent value removes the key. Values must be property lists
    // (ns/PropertyList.h); anything else changes nothing and returns false.
    // False also when the file could not be written (the value is kept in
    // memory and written with the next change or synchronize).
    bool setObject(const Value& value, std::string_view key);
    bool setInteger(long value, std::string_view key) { return setObject(Value(value), key); }
    bool setBool(bool value, std::string_view key) { return setObject(Value(value), key); }
    bool setDouble(double value, std::string_view key) { return setObject(Value(value), key); }
    bool setFloat(float value, std::string_view key) { return setObject(Value(value), key); }
    bool removeObjectForKey(std::string_view key) { return setObject(Value(), key); }
    // Each key of the dictionary set to its value, in one write of the file;
    // an entry that is no property list is left out, and the answer is false.
    bool setValuesForKeysWithDictionary(const Value& dictionary);

    // The domain's values over the registration domain's.
    Value dictionaryRepresentation() const;
    // Adds to the registration domain (keys given replace earlier ones).
    void registerDefaults(const Value& dictionary);

    // Picks up other processes' writes, retries a failed write and flushes
    // the file to disk. False when the file could not be written.
    bool synchronize();

    // "" for the standard domain.
    const std::string& suiteName() const;
    // The plist file of the domain.
    const std::string& path() const;

    struct State;

private:
    explicit UserDefaults(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace ns
