#pragma once
// The indoor map data generator: terminal descriptions of ours (floors,
// rooms, gate piers, rows of counters, facilities, corridors, in metres
// around the terminal's centre) become map folders the engine reads:
// index.dat (zlib JSON), the enciphered map database and, beside the
// folders, the archive that ships in the bundle.

#include <string>
#include <vector>

namespace mapgen {

// What a terminal became (for the generator's log and tests).
struct TerminalSummary {
    std::string folder;  // "PEK_T3"
    int floors = 0;
    int rooms = 0;
    int pois = 0;
    int lines = 0;
    int links = 0;  // of the route network
};

// Writes <root>/bj/indoor/<AIRPORT>_<TERMINAL>/ from one description (JSON
// text) and the shared styles (JSON text), enciphered with key.
bool writeTerminal(const std::string& description, const std::string& styles, const std::string& root,
                   const std::string& key, TerminalSummary* summary, std::string* error);

// The data root's shared files from the pictures in iconFolder: every
// poi_*.png as cache/poi/<name>.cache, compass.png and logo.png as
// cache/compass.png.cache and cache/logo.png.cache (RGBA, straight alpha).
bool writeImageCaches(const std::string& iconFolder, const std::string& root, std::string* error);

// The files under root, sorted, into a zip with fixed times (a rebuild is
// byte-identical); entry names relative to root.
bool writeZip(const std::string& root, const std::string& zipPath, std::string* error);

// A file's text, or false.
bool readText(const std::string& path, std::string& out);

}  // namespace mapgen
