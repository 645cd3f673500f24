#pragma once
// The command-line conventions the developer tools share: --help on stdout
// with status 0, --version, and a refused option or value named on stderr
// with the usage and status 2.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#ifndef ZEL_VERSION
#define ZEL_VERSION "0"
#endif

namespace tool_cli {

struct Program {
    const char* name;
    const char* usage;  // the whole --help text
};

inline int printHelp(const Program& p) {
    std::fputs(p.usage, stdout);
    return 0;
}

inline int printVersion(const Program& p) {
    std::printf("%s %s\n", p.name, ZEL_VERSION);
    return 0;
}

// Refuses the command line: the reason, the usage, status 2.
inline int refuse(const Program& p, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n\n%s", p.name, why.c_str(), p.usage);
    return 2;
}

enum class Match { No, Yes, MissingValue };

// "--name VALUE" or "--name=VALUE" at argv[i] (advancing i past the value).
inline Match option(int argc, char** argv, int& i, std::string_view name, std::string& value) {
    const std::string_view a = argv[i];
    if (a.size() > name.size() && a.substr(0, name.size()) == name && a[name.size()] == '=') {
        value = std::string(a.substr(name.size() + 1));
        return Match::Yes;
    }
    if (a != name) return Match::No;
    if (i + 1 >= argc) return Match::MissingValue;
    value = argv[++i];
    return Match::Yes;
}

// A whole decimal number in [low, high]; nothing else ("8x", "", "-1").
inline std::optional<long> integer(std::string_view text, long low, long high) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v < low || v > high) return std::nullopt;
    return v;
}

// --help / -h or --version anywhere before "--": answered before anything
// else runs (no settings read, no files written). -1 when neither is there.
inline int helpOrVersion(const Program& p, int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--") break;
        if (a == "--help" || a == "-h") return printHelp(p);
        if (a == "--version") return printVersion(p);
    }
    return -1;
}

}  // namespace tool_cli
