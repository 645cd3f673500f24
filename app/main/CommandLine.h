#pragma once
// The command line of zelvane.

#include <optional>
#include <string>
#include <vector>

#include "ProgramOptions.h"

// The options the extensions read too come from CommonOptions.
struct CommandLine : program_options::CommonOptions {
    std::optional<std::string> settingsFile;
    std::optional<std::string> openUrl;
    std::optional<std::string> push;  // a push message's payload (JSON) to start with

    static CommandLine parse(const std::vector<std::string>& args);
    static const char* usage();
    // The settings that --screen, --system-version and --server stand for.
    void applyToSettings() const;
};
