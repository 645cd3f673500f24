#include "app/services/NSString+urlFileKey.h"

#include <algorithm>
#include <vector>

#include "ns/Settings.h"
#include "ns/Value.h"

namespace urlFileKey {
std::string imageFileKey(std::string_view key) { return std::string(key); }

std::string imageUrl(std::string_view key) {
    std::string base = ns::Settings::shared()->string("api.imageFrontBaseURL");
    return base + "/getImage?filekey=" + std::string(key);
}

cg::Size imageSize(std::string_view key) {
    auto first = key.find('_');
    if (first == std::string_view::npos) return {0, 0};
    std::string_view rest = key.substr(first + 1);
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        auto next = rest.find('_', start);
        parts.push_back(rest.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start));
        if (next == std::string_view::npos) break;
        start = next + 1;
    }
    if (parts.size() < 2) return {0, 0};
    // Foundation's intValue: leading digits, 0 for none.
    return {static_cast<double>(ns::Value(parts[0]).intValue()), static_cast<double>(ns::Value(parts[1]).intValue())};
}

cg::Size boundedImageSize(cg::Size size) {
    const double w = size.width, h = size.height;
    if (!(w > 0 && h > 0) || w > kMaxImageSide || h > kMaxImageSide) return {0, 0};
    if (std::max(w, h) > kMaxImageAspect * std::min(w, h)) return {0, 0};
    return size;
}
}  // namespace urlFileKey
