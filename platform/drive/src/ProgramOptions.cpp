/*
 * Turns command-line arguments into option fields and hands some of them on as log level and
 * settings overrides. readCommon() handles one argument per call, moves the caller's index over a
 * value given separately and leaves a message in error when the value is missing or bad.
 * finishCommon() works on the fields those calls filled, so it belongs after the last argument.
 */
#include "ProgramOptions.h"

#include <cstdlib>

#include "ns/Log.h"
#include "ns/Settings.h"
#include "ns/Value.h"

namespace program_options {

// True means the argument was this option, even when its value is missing, so the caller must look
// at error as well. For "--scale 2" the index ends on the "2"; for "--scale=2" it stays put.
bool option(const std::vector<std::string>& args, std::size_t& i, const std::string& name, std::string& value,
            std::string& error) {
    const std::string& a = args[i];
    if (a == name) {
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return true;
        }
        value = args[++i];
        return true;
    }
    // The equals sign is part of the comparison, so "--screenshot=a" is not taken for "--screen".
    // "--shots=" matches with an empty value.
    if (a.size() > name.size() && a.compare(0, name.size() + 1, name + "=") == 0) {
        value = a.substr(name.size() + 1);
        return true;
    }
    return false;
}

std::optional<int> positive(const std::string& s) {
    // At most five digits, so atoi cannot overflow. "00007" gives 7, while "0", "-5" and "+5" give
    // nothing.
    if (s.empty() || s.size() > 5) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    const int v = std::atoi(s.c_str());
    return v > 0 ? std::optional<int>(v) : std::nullopt;
}

std::optional<std::pair<int, int>> screenSize(const std::string& value) {
    // Split at the first x: "375x667" gives 375 and 667. "375x" fails on its empty half and
    // "1x2x3" on the x left in "2x3".
    const std::size_t x = value.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = positive(value.substr(0, x));
    auto h = positive(value.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return std::make_pair(*w, *h);
}

std::optional<std::string> serverAddress(std::string value) {
    while (!value.empty() && value.back() == '/') value.pop_back();
    // The scheme is checked after the trailing slashes are gone, so a bare scheme with no host has
    // lost its own slashes by now and is refused. The comparison is case-sensitive.
    if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) return std::nullopt;
    return value;
}

bool CommonOptions::readCommon(const std::vector<std::string>& args, std::size_t& i, bool takesScreen) {
    const std::string& a = args[i];
    std::string value;
    if (a == "--help" || a == "-h") {
        help = true;
    } else if (a == "--version") {
        version = true;
    } else if (a == "--headless") {
        headless = true;
    } else if (a == "--verbose") {
        verbose = true;
    } else if (takesScreen && option(args, i, "--screen", value, error)) {
        screen = screenSize(value);
        // An error already set by option() is kept, so a missing value is reported as missing and
        // not as a bad size. The branches below do the same.
        if (error.empty() && !screen) error = "--screen needs WIDTHxHEIGHT in points, e.g. 375x667";
    } else if (option(args, i, "--system-version", value, error)) {
        if (error.empty() && (value.empty() || value.front() < '0' || value.front() > '9'))
            error = "--system-version needs a version such as 9.0";
        systemVersion = value;
    } else if (option(args, i, "--server", value, error)) {
        server = serverAddress(value);
        if (error.empty() && !server) error = "--server needs an http:// or https:// address";
    } else if (option(args, i, "--shots", value, error)) {
        if (error.empty() && value.empty()) error = "--shots needs a folder";
        shotsDir = value;
    } else if (option(args, i, "--drive", value, error)) {
        driveFile = value;
    } else if (option(args, i, "--scale", value, error)) {
        if (error.empty() && value != "1" && value != "2") error = "--scale is 1 or 2";
        // A refused value leaves 1 here beside the error.
        scale = value == "2" ? 2 : 1;
    } else {
        // Not a common option: the index is unmoved and the caller may try its own. "--screen"
        // also ends here when takesScreen is false.
        return false;
    }
    return true;
}

void CommonOptions::finishCommon() {
    if (shotsDir || driveFile) headless = true;
}

void CommonOptions::applyCommonSettings() const {
    if (verbose) ns::setLogLevel(ns::LogLevel::Debug);
    auto settings = ns::Settings::shared();
    // Options that were not given leave their settings untouched.
    if (screen) {
        settings->setOverride("screen.width", ns::Value(screen->first));
        settings->setOverride("screen.height", ns::Value(screen->second));
    }
    if (systemVersion) settings->setOverride("systemVersion", ns::Value(*systemVersion));
}

}  // namespace program_options
