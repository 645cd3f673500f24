#include "ns/Bundle.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "ns/FileManager.h"
#include "ns/Json.h"
#include "ns/Log.h"
#include "ns/Sandbox.h"
#include "ns/Singleton.h"

namespace ns {
namespace bundle_detail {

bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

std::string findResources() {
    if (const char* env = std::getenv("ZELVANE_RESOURCES"); env && *env) return env;
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec || dir.empty()) return "resources";
    for (auto d = dir; !d.empty(); d = d.parent_path()) {
        auto candidate = d / "resources";
        if (exists((candidate / "Info.json").string())) return candidate.string();
        if (d == d.root_path()) break;
    }
    return (dir.parent_path() / "resources").string();
}

// A relative part that stays inside the bundle: no "..", no leading "/".
bool isInside(std::string_view part) {
    if (!part.empty() && part.front() == '/') return false;
    std::size_t start = 0;
    while (start <= part.size()) {
        std::size_t end = part.find('/', start);
        if (end == std::string_view::npos) end = part.size();
        if (part.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

struct MainInfoFile {
    std::string name;
};

std::shared_ptr<MainInfoFile> mainInfoFile() {
    return sharedInstance<MainInfoFile>([] { return std::make_shared<MainInfoFile>(); });
}

}  // namespace bundle_detail

std::shared_ptr<Bundle> Bundle::mainBundle() {
    return sharedInstance<Bundle>([] {
        const std::string info = bundle_detail::mainInfoFile()->name;
        return std::make_shared<Bundle>(bundle_detail::findResources(), info.empty() ? "Info.json" : info);
    });
}

void Bundle::setMainInfoFileName(std::string fileName) {
    bundle_detail::mainInfoFile()->name = std::move(fileName);
    releaseSharedInstance<Bundle>();
}

std::shared_ptr<Bundle> Bundle::createWithPath(std::string path) { return std::make_shared<Bundle>(std::move(path)); }

Bundle::Bundle(std::string path, std::string infoFileName) : path_(std::move(path)), info_(Value::emptyDictionary()) {
    std::string infoPath = pathByAppending(path_, infoFileName);
    if (!bundle_detail::exists(infoPath)) return;
    Error error;
    auto text = FileManager::defaultManager()->readString(infoPath, &error);
    std::optional<Value> parsed;
    if (text) parsed = json::parse(*text, &error);
    if (parsed && parsed->isDictionary())
        info_ = std::move(*parsed);
    else
        ns::logWarning("Bundle: cannot read %s: %s\n", infoPath.c_str(),
                     parsed ? "not a JSON object" : error.localizedDescription().c_str());
}

std::optional<std::string> Bundle::pathForResource(std::string_view name, std::string_view type) const {
    return pathForResource(name, type, {});
}

std::optional<std::string> Bundle::pathForResource(std::string_view name, std::string_view type,
                                                   std::string_view subdirectory) const {
    if (name.empty()) return std::nullopt;
    if (!type.empty() && type.front() == '.') type.remove_prefix(1);
    std::string file(name);
    if (!type.empty()) {
        file += '.';
        file += type;
    }
    if (!bundle_detail::isInside(file) || !bundle_detail::isInside(subdirectory)) return std::nullopt;
    std::string path = subdirectory.empty() ? pathByAppending(path_, file)
                                            : pathByAppending(pathByAppending(path_, subdirectory), file);
    if (!bundle_detail::exists(path)) return std::nullopt;
    return path;
}

const Value& Bundle::infoDictionary() const { return info_; }

Value Bundle::objectForInfoDictionaryKey(std::string_view key) const { return info_[key]; }

std::string Bundle::bundleIdentifier() const { return info_["CFBundleIdentifier"].stringValue(); }

std::string Bundle::displayName() const {
    const Value& v = info_["CFBundleDisplayName"];
    return v.isString() ? v.asString() : info_["CFBundleName"].stringValue();
}

std::string Bundle::shortVersionString() const { return info_["CFBundleShortVersionString"].stringValue(); }

std::string Bundle::bundleVersion() const { return info_["CFBundleVersion"].stringValue(); }

}  // namespace ns
