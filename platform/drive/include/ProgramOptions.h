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

}  // namespace program_options
