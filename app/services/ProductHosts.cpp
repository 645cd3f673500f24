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
    std::string_view host, port;
    if (!authority.empty() && authority[0] == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        host = authority.substr(1, close - 1);
        const auto rest = authority.substr(close + 1);
        if (!rest.empty() && rest[0] != ':') return std::nullopt;
        if (!rest.empty()) port = rest.substr(1);
    } else {
        const auto colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string_view::npos) port = authority.substr(colon + 1);
    }
    if (host.empty()) return std::nullopt;
    for (char c : host)
        if (std::isspace(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    Origin origin{lower(scheme), lower(host)};
    if (!port.empty()) {
        if (port.size() > 5) return std::nullopt;
        int n = 0;
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
            n = n * 10 + (c - '0');
        }
        if (n > 65535) return std::nullopt;
        origin.port = n;
    } else if (origin.scheme == "http") {
        origin.port = 80;
    } else if (origin.scheme == "https") {
        origin.port = 443;
    }
    return origin;
}

bool isProductURL(std::string_view url) {
    const auto origin = originOf(url);
    if (!origin) return false;
    auto same = [&](const std::string& address) {
        const auto entry = originOf(address);
        return entry && entry->scheme == origin->scheme && entry->host == origin->host && entry->port == origin->port;
    };
    const auto settings = ns::Settings::shared();
    const auto list = settings->value("web.productOrigins");
    for (int i = 0; i < int(list.count()); ++i)
        if (same(list[i].stringValue())) return true;
    // The program's own web host is the product's wherever it is set up to be.
    return same(settings->string("api.webHost"));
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
