#include "app/services/NSURL+util.h"

#include <vector>

namespace util {
namespace urlutil_detail {
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        auto at = text.find(separator, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}
}  // namespace urlutil_detail

ns::Value parameterDictonary(std::string_view urlText, std::string_view separator) {
    if (urlText.empty() || separator.empty()) return {};
    auto pieces = urlutil_detail::split(urlText, separator);
    if (pieces.size() < 2) return {};
    ns::Value dict = ns::Value::emptyDictionary();
    for (std::string_view part : urlutil_detail::split(pieces[1], "&")) {
        auto kv = urlutil_detail::split(part, "=");
        if (kv.size() < 2) continue;
        dict.set(kv[0], ns::Value(kv[1]));
    }
    return dict;
}

void urlUtilLog(std::string_view) {}
}  // namespace util
