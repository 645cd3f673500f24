#pragma once
// The program's resources (NSBundle). The main bundle is the folder named by
// $ZELVANE_RESOURCES; without it, the first "resources" folder holding
// Info.json found beside the executable or in one of its parent folders (so
// build/resources serves every program and test of a build tree, and
// <prefix>/resources an installed <prefix>/bin). Its information dictionary
// is Info.json, or the file an extension program names before the first
// read (its own identity in the same resources).

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ns/Value.h"

namespace ns {

class Bundle {
public:
    static std::shared_ptr<Bundle> mainBundle();
    static std::shared_ptr<Bundle> main() { return mainBundle(); }
    // The main bundle's information file from now on ("Info-widget.json");
    // empty restores Info.json. Reset between tests.
    static void setMainInfoFileName(std::string fileName);
    // A bundle rooted at the given folder.
    static std::shared_ptr<Bundle> createWithPath(std::string path);

    explicit Bundle(std::string path, std::string infoFileName = "Info.json");

    // Resources live at the top of the bundle, so both are the bundle folder.
    const std::string& bundlePath() const { return path_; }
    const std::string& resourcePath() const { return path_; }

    // The path of an existing resource "name.type" ("type" with or without
    // its dot; empty when name has its extension), optionally in a
    // subfolder; nullopt when missing or when a part tries to leave the bundle.
    std::optional<std::string> pathForResource(std::string_view name, std::string_view type) const;
    std::optional<std::string> pathForResource(std::string_view name, std::string_view type,
                                               std::string_view subdirectory) const;

    // Info.json as a dictionary (empty when missing or unreadable), read when
    // the bundle is made.
    const Value& infoDictionary() const;
    Value objectForInfoDictionaryKey(std::string_view key) const;
    std::string bundleIdentifier() const;    // CFBundleIdentifier
    std::string displayName() const;         // CFBundleDisplayName, else CFBundleName
    std::string shortVersionString() const;  // CFBundleShortVersionString
    std::string bundleVersion() const;       // CFBundleVersion

private:
    std::string path_;
    Value info_;
};

}  // namespace ns
