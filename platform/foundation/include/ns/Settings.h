#pragma once
// The program's settings: settings.json of the main bundle (the shipped
// defaults), then the file named by $ZELVANE_SETTINGS, then the one given as
// "--settings FILE", each merged over the one before (dictionaries merge key
// by key, so a file may give only the keys it changes). An unreadable file is
// reported on stderr and skipped.
//
// Keys are dotted paths into the merged dictionary ("screen.width").

#include <memory>
#include <string>
#include <string_view>

#include "ns/Value.h"

namespace ns {

class Settings {
public:
    // Loaded on first use (reset between tests).
    static std::shared_ptr<Settings> shared();

    // Takes "--settings FILE" or "--settings=FILE" out of argv (argc shrinks)
    // and remembers the file for every later load. False when the flag has
    // no file name or the file cannot be read as a JSON object.
    static bool loadFromCommandLine(int& argc, char** argv);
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

private:
    void rebuild();

    Value loaded_;
    Value overrides_;  // key path -> value, applied in the order set
    Value merged_;
};

}  // namespace ns
