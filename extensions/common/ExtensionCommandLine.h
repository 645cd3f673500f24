#pragma once
// The command line of the two extension programs, zelvane-widget and
// zelvane-watch: the options of zelvane that fit them, and the watch's own.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DriveScript.h"

struct ExtensionCommandLine {
    enum class Program { Widget, Watch };

    bool help = false;
    bool version = false;
    bool headless = false;
    bool verbose = false;  // the log's debug lines too
    std::optional<std::pair<int, int>> screen;  // widget: points
    std::optional<int> watchSize;               // watch: 38 or 42 (mm)
    std::optional<std::string> systemVersion;
    std::optional<std::string> server;  // "http://host:port", no trailing "/"
    std::optional<std::string> shotsDir;
    std::optional<std::string> driveFile;
    bool glance = false;                      // watch: start on the glance
    std::optional<std::string> notification;  // watch: a notification's payload (JSON)
    bool localNotification = false;           // watch: ... delivered as a local one
    std::optional<int> scale;                 // window pixels per point
    std::string error;                        // set when the line cannot be used

    // args[0] is the program; --settings has been taken out already.
    static ExtensionCommandLine parse(Program program, const std::vector<std::string>& args);
    static std::string usage(Program program);
    // The settings that --screen, --watch, --system-version and --server stand for.
    void applyToSettings() const;

    // "zelvane-X: message" and the usage on stderr; the status of a refusal, 2.
    static int refuse(Program program, const std::string& message);
    // What main does with the line before it starts: the exit status after
    // --help, --version or a refusal (nullopt: go on). With --drive, the
    // script's steps (programSteps added), and the program's clock turns
    // virtual.
    std::optional<int> answer(Program program, const drive::ProgramSteps& programSteps,
                              std::optional<std::vector<drive::Step>>& steps) const;
};
