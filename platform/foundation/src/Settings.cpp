/*
 * Serves settings by dotted key path from JSON files laid over one another, with overrides set at
 * run time on top. The files merge into loaded_, the overrides stay apart in overrides_, and
 * rebuild() combines both into merged_, which the getters read. Each rebuild moves a process-wide
 * revision, so code that caches a setting can compare revisions to see whether it is stale. A file
 * is checked against the rule table before it is merged, and one that fails is left out whole.
 */
#include "ns/Settings.h"

#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>

#include "ns/Bundle.h"
#include "ns/FileManager.h"
#include "ns/Json.h"
#include "ns/Log.h"
#include "ns/Singleton.h"

namespace ns {
namespace settings_detail {

// The file given on the command line; kept for the process, across test resets.
std::mutex& commandLineMutex() {
    static std::mutex m;
    return m;
}
// Hands out a reference, so commandLineMutex() must be held for as long as it is used.
std::string& commandLineFile() {
    static std::string f;
    return f;
}

// Goes down one segment at a time: "screen.width" finds "screen", then "width" in it. The result
// points into root and is good only until root changes; it is null when a segment is missing. A
// key that itself contains a dot cannot be reached.
const Value* lookUp(const Value& root, std::string_view keyPath) {
    const Value* v = &root;
    while (true) {
        auto dot = keyPath.find('.');
        const Value* next = v->asDictionary().find(keyPath.substr(0, dot));
        if (!next) return nullptr;
        v = next;
        if (dot == std::string_view::npos) return v;
        keyPath.remove_prefix(dot + 1);
    }
}

// The settings that the programs' options also set, with the values those
// options take: a file may not give what the option would refuse.
struct Rule {
    // The expected text ends the message "<keyPath> is <value>, not <expected>", so it has to read
    // on from there.
    const char* keyPath;
    bool (*takes)(const Value&);
    const char* expected;
};

// A real without a fraction passes, so 2.0 is as good as 2 and 2.5 is refused. NaN fails because
// it does not equal itself; infinity passes the floor test but fails the range.
bool whole(const Value& v, long low, long high) {
    if (!v.isInteger() && !(v.isReal() && v.doubleValue() == std::floor(v.doubleValue()))) return false;
    const double d = v.doubleValue();
    return d >= double(low) && d <= double(high);
}

constexpr Rule kRules[] = {
    {"screen.width", [](const Value& v) { return whole(v, 1, 99999); }, "a whole number of points from 1 to 99999"},
    {"screen.height", [](const Value& v) { return whole(v, 1, 99999); }, "a whole number of points from 1 to 99999"},
    {"screen.scale", [](const Value& v) { return whole(v, 1, 3); }, "1, 2 or 3"},
    {"systemVersion",
     [](const Value& v) {
         // Only the first character is checked, after the test for an empty string that makes
         // reading it valid. The cast is needed because isdigit is undefined for negative char
         // values.
         return v.isString() && !v.asString().empty() && std::isdigit(static_cast<unsigned char>(v.asString()[0]));
     },
     "a version such as \"9.0\""},
    {"watch.size", [](const Value& v) { return v.isInteger() && (v.integerValue() == 38 || v.integerValue() == 42); },
     "38 or 42"},
};

// A file's settings, or nullopt with why it cannot be used.
std::optional<Value> readObject(const std::string& path, std::string& why) {
    Error error;
    auto text = FileManager::defaultManager()->readString(path, &error);
    if (!text) {
        // A zero here means no system error number came with the failure, so the error's own
        // description is used.
        const long err = error.userInfo()["NSUnderlyingError"].integerValue();
        why = "cannot be read: " + (err ? std::string(std::strerror(int(err))) : error.localizedDescription());
        return std::nullopt;
    }
    auto v = json::parse(*text, &error);
    // A JSON fault names where it is.
    if (!v) {
        why = "not JSON: " + error.userInfo()["NSDebugDescription"].stringValue();
        return std::nullopt;
    }
    if (!v->isDictionary()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    // Returns nullopt itself, so a check can fill in why and leave the function in one statement.
    auto refused = [&why](std::string_view keyPath, const Value& given, std::string_view expected) {
        const std::string shown = json::write(given, nullptr).value_or(given.stringValue());
        why = std::string(keyPath) + " is " + shown + ", not " + std::string(expected);
        return std::nullopt;
    };
    // A setting the file doesn't mention passes, so a file may give just a few. For {"screen": 5}
    // the group check answers first with "screen is 5, not an object"; for {"screen": {"width":
    // 0}} the group passes and the width's own rule refuses the 0.
    for (const Rule& rule : kRules) {
        const std::string_view keyPath = rule.keyPath;
        // A group on the way ("screen" of screen.width) that is no object would
        // take the shipped group's place in the merge, its values and all.
        for (auto dot = keyPath.find('.'); dot != std::string_view::npos; dot = keyPath.find('.', dot + 1))
            if (const Value* group = lookUp(*v, keyPath.substr(0, dot)); group && !group->isDictionary())
                return refused(keyPath.substr(0, dot), *group, "an object");
        if (const Value* given = lookUp(*v, keyPath); given && !rule.takes(*given))
            return refused(keyPath, *given, rule.expected);
    }
    return v;
}

// A file beside the command line's: one that cannot be used is left out.
std::optional<Value> readOrWarn(const std::string& path) {
    std::string why;
    auto v = readObject(path, why);
    if (!v) ns::logWarning("Settings: %s: %s; left out\n", path.c_str(), why.c_str());
    return v;
}

// Siblings survive: setting "screen.scale" in {"screen": {"width": 320}} keeps the width. A value
// on the way that is no dictionary is replaced by an empty one, so the deeper path wins over it.
void setAt(Value& root, std::string_view keyPath, const Value& value) {
    auto dot = keyPath.find('.');
    std::string_view head = keyPath.substr(0, dot);
    if (dot == std::string_view::npos) {
        root.set(head, value);
        return;
    }
    Dictionary& d = root.mutableDictionary();
    Value& child = d[head];
    if (!child.isDictionary()) child = Value::emptyDictionary();
    setAt(child, keyPath.substr(dot + 1), value);
}

// Counts from 1, which leaves 0 free for a caller to mean that nothing has been read yet.
std::atomic<std::uint64_t>& revisionCounter() {
    static std::atomic<std::uint64_t> n{1};
    return n;
}

}  // namespace settings_detail

// The reset hook is registered in a static's initialiser, so it is added once per process however
// often this is called.
std::shared_ptr<Settings> Settings::shared() {
    auto settings = sharedInstance<Settings>([] { return std::make_shared<Settings>(); });
    // A reset (a new instance at the next call) reads as a change.
    static const bool registered =
        (registerSingletonReset([] { settings_detail::revisionCounter().fetch_add(1); }), true);
    (void)registered;
    return settings;
}

// The acquire pairs with the release in rebuild(): a thread that sees the new number also sees
// what was written before it.
std::uint64_t Settings::revision() { return settings_detail::revisionCounter().load(std::memory_order_acquire); }

// Takes its own options out of argv by moving the rest forward, so a later parser doesn't meet
// them: {prog, -v, --settings, a.json, x} becomes {prog, -v, x} and argc drops from 5 to 3. This
// happens on failure too. If the option is repeated, the last file counts. The file is read here
// only to check it; the constructor reads it again.
bool Settings::loadFromCommandLine(int& argc, char** argv, std::string* error) {
    std::optional<std::string> file;
    bool ok = true;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--settings") {
            // The next argument is taken as the file name whatever it looks like, even if it
            // starts with dashes.
            if (i + 1 < argc)
                file = argv[++i];
            else
                ok = false;
            continue;
        }
        if (a.rfind("--settings=", 0) == 0) {
            file = std::string(a.substr(std::strlen("--settings=")));
            continue;
        }
        argv[out++] = argv[i];
    }
    // Keeps the array null-terminated at its new length; if nothing was removed, the old
    // terminator still stands.
    if (out < argc) argv[out] = nullptr;
    argc = out;
    std::string why;
    if (!ok || (file && file->empty())) {
        why = "--settings needs a file name";
    } else if (file && !settings_detail::readObject(*file, why)) {
        why = "--settings " + *file + ": " + why;
    } else {
        if (file) setCommandLineFile(*file);
        return true;
    }
    if (error) *error = why;
    return false;
}

// An existing instance is assigned to rather than replaced, so pointers to it stay valid. Its
// overrides are lost, since a new Settings starts without them.
void Settings::setCommandLineFile(std::string path) {
    {
        // The lock must end with this block: the Settings constructor below takes the same mutex,
        // which is not recursive.
        std::lock_guard lock(settings_detail::commandLineMutex());
        settings_detail::commandLineFile() = std::move(path);
    }
    // An instance made before would miss the file.
    if (auto existing = existingInstance<Settings>()) *existing = Settings();
}

std::string Settings::commandLineFile() {
    std::lock_guard lock(settings_detail::commandLineMutex());
    return settings_detail::commandLineFile();
}

// The order of loading is the precedence: shipped file, then the one named in the environment,
// then the command line's. Widths of 320, 375 and 414 in that order give 414.
Settings::Settings() : loaded_(Value::emptyDictionary()), overrides_(Value::emptyDictionary()) {
    if (auto shipped = Bundle::mainBundle()->pathForResource("settings", "json")) {
        if (auto v = settings_detail::readOrWarn(*shipped)) loaded_ = std::move(*v);
    }
    if (const char* env = std::getenv("ZELVANE_SETTINGS"); env && *env) {
        if (auto v = settings_detail::readOrWarn(env)) deepMerge(loaded_, *v);
    }
    std::string cli;
    {
        std::lock_guard lock(settings_detail::commandLineMutex());
        cli = settings_detail::commandLineFile();
    }
    if (!cli.empty()) {
        if (auto v = settings_detail::readOrWarn(cli)) deepMerge(loaded_, *v);
    }
    rebuild();
}

// Only dictionaries merge; anything else, arrays included, is replaced whole. {"a": {"x": 1, "y":
// 2}} overlaid with {"a": {"y": 3}} keeps x at 1 and gets y at 3.
void Settings::deepMerge(Value& base, const Value& overlay) {
    if (!base.isDictionary() || !overlay.isDictionary()) {
        base = overlay;
        return;
    }
    Dictionary& d = base.mutableDictionary();
    for (const auto& [k, v] : overlay.asDictionary()) {
        Value* existing = d.find(k);
        if (existing && existing->isDictionary() && v.isDictionary())
            deepMerge(*existing, v);
        else
            d.set(k, v);
    }
}

// Starts over from loaded_ each time, so a removed override lets the file's value show again. The
// revision moves last, once merged_ is complete.
void Settings::rebuild() {
    merged_ = loaded_;
    for (const auto& [path, v] : overrides_.asDictionary()) settings_detail::setAt(merged_, path, v);
    settings_detail::revisionCounter().fetch_add(1, std::memory_order_release);
}

Value Settings::value(std::string_view keyPath) const {
    const Value* v = settings_detail::lookUp(merged_, keyPath);
    return v ? *v : Value();
}

// A number is given as text; other kinds of value yield the default, as a missing key does.
std::string Settings::string(std::string_view keyPath, std::string_view defaultValue) const {
    const Value* v = settings_detail::lookUp(merged_, keyPath);
    if (v && v->isString()) return v->asString();
    if (v && v->isNumber()) return v->stringValue();
    return std::string(defaultValue);
}

// The default covers a missing key or a value that is neither number nor string. A string goes
// through integerValue(), whose result stands even for text that is no number.
long Settings::integer(std::string_view keyPath, long defaultValue) const {
    const Value* v = settings_detail::lookUp(merged_, keyPath);
    return v && (v->isNumber() || v->isString()) ? v->integerValue() : defaultValue;
}

double Settings::real(std::string_view keyPath, double defaultValue) const {
    const Value* v = settings_detail::lookUp(merged_, keyPath);
    return v && (v->isNumber() || v->isString()) ? v->doubleValue() : defaultValue;
}

bool Settings::boolean(std::string_view keyPath, bool defaultValue) const {
    const Value* v = settings_detail::lookUp(merged_, keyPath);
    return v && (v->isNumber() || v->isString()) ? v->boolValue() : defaultValue;
}

// The whole dotted path is one flat key in overrides_, and rebuild() splits it. An absent value
// withdraws the override. The rule table isn't consulted here, and the revision moves even if the
// value is the same as before.
void Settings::setOverride(std::string_view keyPath, Value value) {
    if (value.isAbsent())
        overrides_.remove(keyPath);
    else
        overrides_.set(keyPath, std::move(value));
    rebuild();
}

void Settings::clearOverrides() {
    overrides_ = Value::emptyDictionary();
    rebuild();
}

}  // namespace ns
