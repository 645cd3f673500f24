#pragma once
// The command line of zelvane.

#include <optional>
#include <string>
#include <vector>

struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool verbose = false;  // the log's debug lines too
    std::optional<std::pair<int, int>> screen;  // points
    std::optional<std::string> systemVersion;
    std::optional<std::string> server;  // "http://host:port", no trailing "/"
    std::optional<std::string> settingsFile;
    std::optional<std::string> openUrl;
    std::optional<std::string> push;  // a push message's payload (JSON) to start with
    std::optional<std::string> shotsDir;
    std::optional<std::string> driveFile;
    std::optional<int> scale;  // window pixels per point
    std::string error;         // set when the line cannot be used

    static CommandLine parse(const std::vector<std::string>& args);
    static const char* usage();
    // The settings that --screen, --system-version and --server stand for.
    void applyToSettings() const;
};
