#include "app/services/ProductHosts.h"

#include <algorithm>
#include <cctype>

#include "ns/Settings.h"

namespace productHosts {

namespace {
std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}
}  // namespace

std::optional<Origin> originOf(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    const auto scheme = url.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return std::nullopt;
    for (char c : scheme)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return std::nullopt;
    if (url.substr(colon + 1, 2) != "//") return std::nullopt;
    auto authority = url.substr(colon + 3);
    // A backslash ends the authority as it does in browsers, so "a\@b" is host "a".
    authority = authority.substr(0, authority.find_first_of("/?#\\"));
    if (const auto at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    std::string_view host;
    if (!authority.empty() && authority[0] == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(1, close - 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    if (host.empty()) return std::nullopt;
    for (char c : host)
        if (std::isspace(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    return Origin{lower(scheme), lower(host)};
}

bool isProductURL(std::string_view url) {
    const auto origin = originOf(url);
    if (!origin) return false;
    const auto list = ns::Settings::shared()->value("web.productOrigins");
    for (int i = 0; i < int(list.count()); ++i) {
        const auto entry = originOf(list[i].stringValue());
        if (entry && entry->scheme == origin->scheme && entry->host == origin->host) return true;
    }
    return false;
}

bool isSecureProductURL(std::string_view url) {
    const auto origin = originOf(url);
    return origin && origin->scheme == "https" && isProductURL(url);
}

bool isAllowedWebURL(std::string_view url) {
    const auto origin = originOf(url);
    return origin && (origin->scheme == "http" || origin->scheme == "https") && isProductURL(url);
}

}  // namespace productHosts
