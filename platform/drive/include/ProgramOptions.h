#pragma once
// Reading the command-line options that the programs of the install share
// (zelvane, zelvane-widget, zelvane-watch).

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace program_options {

// "--name VALUE" or "--name=VALUE" at args[i]: true, value set and i
// advanced; error set when the value is missing. False for another argument.
bool option(const std::vector<std::string>& args, std::size_t& i, const std::string& name, std::string& value,
            std::string& error);
// A whole number from 1 to 99999.
std::optional<int> positive(const std::string& s);
// "WIDTHxHEIGHT" in points.
std::optional<std::pair<int, int>> screenSize(const std::string& value);
// An http:// or https:// address without its trailing "/"; nullopt for another.
std::optional<std::string> serverAddress(std::string value);

// The lines of --help that read alike in every program.
inline constexpr char kHeadlessHelp[] = "  --headless          run without a window\n";
inline constexpr char kScreenHelp[] = "  --screen WxH        the phone's screen in points (default 320x568)\n";
inline constexpr char kServerAndSettingsHelp[] =
    "  --server URL        the back end, e.g. http://127.0.0.1:8600\n"
    "  --settings FILE     settings merged over the shipped ones\n";
inline constexpr char kScaleAndVerboseHelp[] =
    "  --scale 1|2         window pixels per point\n"
    "  --verbose           the diagnostic log lines too ($ZELVANE_LOG: error, warning,\n"
    "                      info or debug; by default warnings and errors)\n";

// The options every program reads alike; each program's line adds its own.
struct CommonOptions {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool verbose = false;                       // the log's debug lines too
    std::optional<std::pair<int, int>> screen;  // points
    std::optional<std::string> systemVersion;
    std::optional<std::string> server;  // "http://host:port", no trailing "/"
    std::optional<std::string> shotsDir;
    std::optional<std::string> driveFile;
    std::optional<int> scale;  // window pixels per point
    std::string error;         // set when the line cannot be used

    // Reads args[i] when it is one of the shared options (--screen only where
    // the program takes it): true then, i advanced past its value.
    bool readCommon(const std::vector<std::string>& args, std::size_t& i, bool takesScreen);
    // After the whole line: pictures and scripts need no display.
    void finishCommon();
    // The settings that --verbose, --screen and --system-version stand for.
    void applyCommonSettings() const;
};

}  // namespace program_options
