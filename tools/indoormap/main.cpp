// zelvane-mapgen: writes the indoor map data the program ships.
#include <json/json.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "MapGenerator.h"
#include "common/CommandLine.h"

namespace {

const tool_cli::Program kProgram{
    "zelvane-mapgen",
    "Usage: zelvane-mapgen --styles FILE --settings FILE --out DIR [--icons DIR] [--zip FILE] DESCRIPTION...\n"
    "\n"
    "Writes one map folder per terminal description under DIR/bj/indoor/\n"
    "(index.dat and the enciphered map database), then, with --zip, the\n"
    "archive of everything under DIR.\n"
    "\n"
    "  --styles FILE     the shared styles and back colour (JSON)\n"
    "  --settings FILE   the program's settings; the database key is\n"
    "                    \"indoorMap.databaseKey\"\n"
    "  --out DIR         the data root to write (emptied first)\n"
    "  --icons DIR       the pictures (poi_*.png, compass.png, logo.png) to write\n"
    "                    as the engine's image files under DIR/cache\n"
    "  --zip FILE        the archive to write\n"
    "  --help, --version\n"};

// Returns an empty string for an unreadable file, for text that is not a JSON object, and for a
// key that is missing or not a string; main treats all of these as one error.
std::string keyFrom(const std::string& settingsPath) {
    std::string text;
    if (!mapgen::readText(settingsPath, text)) return {};
    Json::Value v;
    Json::CharReaderBuilder b;
    std::string errors;
    std::istringstream in(text);
    if (!Json::parseFromStream(b, in, &v, &errors) || !v.isObject()) return {};
    // Settings without "indoorMap" yield null here, and looking up a member of null yields null
    // again, so the missing case ends as the empty string.
    const Json::Value& key = v["indoorMap"]["databaseKey"];
    return key.isString() ? key.asString() : std::string();
}

}  // namespace

// Runs the steps in a fixed order: terminals first, then images, then the archive, because
// writeZip packs whatever lies under the output folder at that moment. The first failing step ends
// the run with exit code 1.
int main(int argc, char** argv) {
    std::string styles, settings, out, zip, icons;
    std::vector<std::string> descriptions;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return tool_cli::printHelp(kProgram);
        if (a == "--version") return tool_cli::printVersion(kProgram);
        // An option given twice keeps its last value.
        std::string* target = a == "--styles"     ? &styles
                              : a == "--settings" ? &settings
                              : a == "--out"      ? &out
                              : a == "--zip"      ? &zip
                              : a == "--icons"    ? &icons
                                                  : nullptr;
        if (target) {
            // The next argument is taken as the value whatever it looks like, so "--out --zip"
            // sets the output folder to "--zip".
            if (i + 1 >= argc) return tool_cli::refuse(kProgram, a + " needs a value");
            *target = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            return tool_cli::refuse(kProgram, "unknown option \"" + a + "\"");
        } else {
            descriptions.push_back(a);
        }
    }
    if (styles.empty() || settings.empty() || out.empty() || descriptions.empty())
        return tool_cli::refuse(kProgram, "--styles, --settings, --out and a description are needed");
    const auto started = std::chrono::steady_clock::now();
    const std::string key = keyFrom(settings);
    if (key.empty()) {
        std::fprintf(stderr, "zelvane-mapgen: %s has no indoorMap.databaseKey\n", settings.c_str());
        return 1;
    }
    std::string styleText;
    if (!mapgen::readText(styles, styleText)) {
        std::fprintf(stderr, "zelvane-mapgen: cannot read %s\n", styles.c_str());
        return 1;
    }
    std::error_code ec;
    // Comes after the key and the styles have been read, so a mistake in either leaves the earlier
    // result in place. The descriptions and icons are read later, so they must not lie under this
    // folder.
    std::filesystem::remove_all(out, ec);
    for (const auto& path : descriptions) {
        std::string text, error;
        mapgen::TerminalSummary summary;
        // readText gives no reason when it fails, so the error string is still empty then and the
        // message falls back to "cannot read".
        if (!mapgen::readText(path, text) || !mapgen::writeTerminal(text, styleText, out, key, &summary, &error)) {
            std::fprintf(stderr, "zelvane-mapgen: %s: %s\n", path.c_str(),
                         error.empty() ? "cannot read" : error.c_str());
            return 1;
        }
        std::printf("%s: %d floors, %d rooms, %d points, %d lines, %d route links\n", summary.folder.c_str(),
                    summary.floors, summary.rooms, summary.pois, summary.lines, summary.links);
    }
    if (!icons.empty()) {
        std::string error;
        if (!mapgen::writeImageCaches(icons, out, &error)) {
            std::fprintf(stderr, "zelvane-mapgen: %s\n", error.c_str());
            return 1;
        }
    }
    if (!zip.empty()) {
        std::string error;
        if (!mapgen::writeZip(out, zip, &error)) {
            std::fprintf(stderr, "zelvane-mapgen: %s\n", error.c_str());
            return 1;
        }
    }
    // The steady clock does not jump when the system time is set, so the difference is a true
    // duration.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    std::printf("zelvane-mapgen: done in %lld ms\n", static_cast<long long>(ms.count()));
    return 0;
}
