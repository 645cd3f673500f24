#include "ns/Settings.h"

#include <atomic>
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
std::string& commandLineFile() {
    static std::string f;
    return f;
}

std::optional<Value> readObject(const std::string& path) {
    Error error;
    auto text = FileManager::defaultManager()->readString(path, &error);
    std::optional<Value> v;
    if (text) v = json::parse(*text, &error);
    if (v && v->isDictionary()) return v;
    // A JSON fault names where it is.
    const std::string why = v      ? "not a JSON object"
                            : text ? "not JSON: " + error.userInfo()["NSDebugDescription"].stringValue()
                                   : error.localizedDescription();
    ns::logWarning("Settings: cannot read %s: %s\n", path.c_str(), why.c_str());
    return std::nullopt;
}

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

std::atomic<std::uint64_t>& revisionCounter() {
    static std::atomic<std::uint64_t> n{1};
    return n;
}

}  // namespace settings_detail

std::shared_ptr<Settings> Settings::shared() {
    auto settings = sharedInstance<Settings>([] { return std::make_shared<Settings>(); });
    // A reset (a new instance at the next call) reads as a change.
    static const bool registered =
        (registerSingletonReset([] { settings_detail::revisionCounter().fetch_add(1); }), true);
    (void)registered;
    return settings;
}

std::uint64_t Settings::revision() { return settings_detail::revisionCounter().load(std::memory_order_acquire); }

bool Settings::loadFromCommandLine(int& argc, char** argv) {
    std::optional<std::string> file;
    bool ok = true;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--settings") {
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
    if (out < argc) argv[out] = nullptr;
    argc = out;
    if (!ok) std::fprintf(stderr, "Settings: --settings needs a file name\n");
    if (!file) return ok;
    if (file->empty() || !settings_detail::readObject(*file)) return false;
    setCommandLineFile(*file);
    return ok;
}

void Settings::setCommandLineFile(std::string path) {
    {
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

Settings::Settings() : loaded_(Value::emptyDictionary()), overrides_(Value::emptyDictionary()) {
    if (auto shipped = Bundle::mainBundle()->pathForResource("settings", "json")) {
        if (auto v = settings_detail::readObject(*shipped)) loaded_ = std::move(*v);
    }
    if (const char* env = std::getenv("ZELVANE_SETTINGS"); env && *env) {
        if (auto v = settings_detail::readObject(env)) deepMerge(loaded_, *v);
    }
    std::string cli;
    {
        std::lock_guard lock(settings_detail::commandLineMutex());
        cli = settings_detail::commandLineFile();
    }
    if (!cli.empty()) {
        if (auto v = settings_detail::readObject(cli)) deepMerge(loaded_, *v);
    }
    rebuild();
}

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

void Settings::rebuild() {
    merged_ = loaded_;
    for (const auto& [path, v] : overrides_.asDictionary()) settings_detail::setAt(merged_, path, v);
    settings_detail::revisionCounter().fetch_add(1, std::memory_order_release);
}

Value Settings::value(std::string_view keyPath) const {
    const Value* v = settings_detail::lookUp(merged_, keyPath);
    return v ? *v : Value();
}

std::string Settings::string(std::string_view keyPath, std::string_view defaultValue) const {
    const Value* v = settings_detail::lookUp(merged_, keyPath);
    if (v && v->isString()) return v->asString();
    if (v && v->isNumber()) return v->stringValue();
    return std::string(defaultValue);
}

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
