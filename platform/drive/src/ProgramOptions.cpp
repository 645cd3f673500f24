#include "ProgramOptions.h"

#include <cstdlib>

namespace program_options {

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
    if (a.size() > name.size() && a.compare(0, name.size() + 1, name + "=") == 0) {
        value = a.substr(name.size() + 1);
        return true;
    }
    return false;
}

std::optional<int> positive(const std::string& s) {
    if (s.empty() || s.size() > 5) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    const int v = std::atoi(s.c_str());
    return v > 0 ? std::optional<int>(v) : std::nullopt;
}

std::optional<std::pair<int, int>> screenSize(const std::string& value) {
    const std::size_t x = value.find('x');
    if (x == std::string::npos) return std::nullopt;
    auto w = positive(value.substr(0, x));
    auto h = positive(value.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return std::make_pair(*w, *h);
}

std::optional<std::string> serverAddress(std::string value) {
    while (!value.empty() && value.back() == '/') value.pop_back();
    if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0) return std::nullopt;
    return value;
}

}  // namespace program_options
