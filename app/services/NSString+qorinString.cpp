#include "app/services/NSString+qorinString.h"

#include <array>
#include <utility>

#include "ns/DateFormatter.h"

namespace qorinString {
namespace qorinstring_detail {
constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kShortWeekdays{{
    {"Monday", "周一"},
    {"Tuesday", "周二"},
    {"Wednesday", "周三"},
    {"Thursday", "周四"},
    {"Friday", "周五"},
    {"Saturday", "周六"},
    {"Sunday", "周日"},
    {"星期一", "周一"},
    {"星期二", "周二"},
    {"星期三", "周三"},
    {"星期四", "周四"},
    {"星期五", "周五"},
    {"星期六", "周六"},
    {"星期日", "周日"},
}};
}  // namespace qorinstring_detail

std::optional<std::string> weekFromDate(std::string_view dateText) {
    ns::DateFormatter parser("yyyy-MM-dd");
    auto date = parser.dateFromString(dateText);
    if (!date) return std::nullopt;
    ns::DateFormatter weekday("EEEE");
    std::string name = weekday.stringFromDate(*date);
    for (const auto& [full, shortName] : qorinstring_detail::kShortWeekdays)
        if (name == full) return std::string(shortName);
    return name;
}
}  // namespace qorinString
