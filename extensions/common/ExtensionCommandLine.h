#pragma once
// The command line of the two extension programs, zelvane-widget and
// zelvane-watch: the options of zelvane that fit them, and the watch's own.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DriveScript.h"
#include "ProgramOptions.h"

// The options the phone program reads too come from CommonOptions (the
// watch takes no --screen).
struct ExtensionCommandLine : program_options::CommonOptions {
    enum class Program { Widget, Watch };

    std::optional<int> watchSize;             // watch: 38 or 42 (mm)
    bool glance = false;                      // watch: start on the glance
    std::optional<std::string> notification;  // watch: a notification's payload (JSON)
    bool localNotification = false;           // watch: ... delivered as a local one

    // args[0] is the program; --settings has been taken out already.
    static ExtensionCommandLine parse(Program program, const std::vector<std::string>& args);
    static std::string usage(Program program);
    // "zelvane-widget" or "zelvane-watch".
    static const char* name(Program program);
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
