#pragma once
// Which addresses belong to the product's own web hosts: the origins of the
// setting "web.productOrigins" ("scheme://host" or "scheme://host:port") and
// the origin of the configured web host ("api.webHost", which --server sets),
// matched on scheme, host and port (the scheme's own port when none is
// written), scheme and host case-insensitively.

#include <optional>
#include <string>
#include <string_view>

namespace productHosts {

struct Origin {
    std::string scheme;  // lower case
    std::string host;    // lower case, without brackets, user info or port
    int port = -1;       // as written, else 80 for http and 443 for https; -1 for none
};

// The scheme, host and port of an absolute URL with an authority
// ("scheme://..."); absent for anything else, a port that is not a number
// up to 65535 included.
std::optional<Origin> originOf(std::string_view url);

// Scheme and host are among the product's origins.
bool isProductURL(std::string_view url);
// An https address of a product host: the only addresses that may carry the
// session or device id.
bool isSecureProductURL(std::string_view url);
// What an address handed over by the server must be to open in the web page:
// http or https, on a product host.
bool isAllowedWebURL(std::string_view url);

}  // namespace productHosts
