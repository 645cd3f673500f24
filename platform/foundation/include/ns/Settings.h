#pragma once
// The program's settings: settings.json of the main bundle (the shipped
// defaults), then the file named by $ZELVANE_SETTINGS, then the one given as
// "--settings FILE", each merged over the one before (dictionaries merge key
// by key, so a file may give only the keys it changes). A file that cannot be
// used (unreadable, not a JSON object, or a value that the programs' options
// would refuse: screen.width 0, say) is refused on the command line and
// reported on stderr and skipped otherwise.
//
// Keys are dotted paths into the merged dictionary ("screen.width").

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "ns/Value.h"

namespace ns {

class Settings {
public:
    // Loaded on first use (reset between tests).
    static std::shared_ptr<Settings> shared();

    // Takes "--settings FILE" or "--settings=FILE" out of argv (argc shrinks)
    // and remembers the file for every later load. False, with *error saying
    // why (the file, and the key and value it cannot take), when the flag has
    // no file name or the file cannot be used.
    static bool loadFromCommandLine(int& argc, char** argv, std::string* error = nullptr);
    // The file the command line named ("" for none); the next load uses it.
    static void setCommandLineFile(std::string path);
    static std::string commandLineFile();

    Settings();

    // Absent when missing.
    Value value(std::string_view keyPath) const;
    // A string, or a number's text.
    std::string string(std::string_view keyPath, std::string_view defaultValue = {}) const;
    // Numbers, and strings by Foundation's conversion.
    long integer(std::string_view keyPath, long defaultValue = 0) const;
    double real(std::string_view keyPath, double defaultValue = 0) const;
    bool boolean(std::string_view keyPath, bool defaultValue = false) const;
    // Every setting, merged.
    const Value& all() const { return merged_; }

    // For tests: replaces one setting until the next reset; absent removes
    // the override.
    void setOverride(std::string_view keyPath, Value value);
    void clearOverrides();

    // Merges overlay into base: dictionaries key by key, anything else replaced.
    static void deepMerge(Value& base, const Value& overlay);

    // Moves on whenever what shared() gives may read differently (a load, an
    // override, a reset), so that a setting read very often can be kept.
    static std::uint64_t revision();

private:
    void rebuild();

    Value loaded_;
    Value overrides_;  // key path -> value, applied in the order set
    Value merged_;
};

// One setting read on every request: looked up again only after the settings
// changed. Keep one per thread (thread_local).
template <class T>
class CachedSetting {
public:
    CachedSetting(std::string_view keyPath, T defaultValue) : keyPath_(keyPath), default_(defaultValue) {}

    T get() {
        if (revision_ == 0 || revision_ != Settings::revision()) {
            auto settings = Settings::shared();
            revision_ = Settings::revision();
            if constexpr (std::is_same_v<T, bool>)
                value_ = settings->boolean(keyPath_, default_);
            else
                value_ = settings->integer(keyPath_, default_);
        }
        return value_;
    }

private:
    std::string_view keyPath_;
    T default_;
    T value_{};
    std::uint64_t revision_ = 0;
};

}  // namespace ns
