// The rule for web addresses: the origin of any text, and the product-host
// tests built on it.
#include <string_view>

#include "FuzzTargets.h"
#include "app/services/ProductHosts.h"

namespace zel_fuzz {

int webAddress(const std::uint8_t* data, std::size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    const auto origin = productHosts::originOf(url);
    if (origin) {
        if (origin->scheme.empty() || origin->port < -1 || origin->port > 65535) __builtin_trap();
        for (char c : origin->scheme + origin->host)
            if (c >= 'A' && c <= 'Z') __builtin_trap();
    }
    const bool product = productHosts::isProductURL(url);
    const bool secure = productHosts::isSecureProductURL(url);
    const bool allowed = productHosts::isAllowedWebURL(url);
    // Each test narrows the one before; none holds without an origin.
    if ((product || secure || allowed) && !origin) __builtin_trap();
    if (secure && (!product || origin->scheme != "https")) __builtin_trap();
    if (allowed && (!product || (origin->scheme != "http" && origin->scheme != "https"))) __builtin_trap();
    return 0;
}

}  // namespace zel_fuzz

ZEL_FUZZ_ENTRY(zel_fuzz::webAddress)
