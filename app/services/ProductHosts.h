#pragma once
// Which addresses belong to the product's own web hosts. The list is the
// setting "web.productOrigins": entries "scheme://host", matched on scheme and
// host (any port), case-insensitively.

#include <optional>
#include <string>
#include <string_view>

namespace productHosts {

struct Origin {
    std::string scheme;  // lower case
    std::string host;    // lower case, without brackets, user info or port
};

// The scheme and host of an absolute URL with an authority ("scheme://...");
// absent for anything else.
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
