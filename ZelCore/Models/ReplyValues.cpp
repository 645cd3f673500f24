/*
 * Turns loosely typed reply members into values that fields can hold, and decides whether two
 * special kinds of reply count as granted. The functions keep no state and test a value's kind
 * before converting it. dataPart returns a reference, whereas the list cutters build shortened
 * values and leave their argument unchanged.
 */
#include "ZelCore/Models/ReplyValues.h"

#include <algorithm>
#include <cmath>

#include "ZelCore/Models/BaseResponse.h"
#include "ZelCore/Models/ServerReply.h"

namespace reply_values {

ns::Value asItComes(const ns::Value& member) { return member.isNil() ? ns::Value() : member; }

ns::Value textOrEmpty(const ns::Value& member) { return member.isNil() ? ns::Value("") : member; }

ns::Value valueOr(const ns::Value& member, std::string_view fallback) {
    return member.isNil() ? ns::Value(fallback) : member;
}

std::string text(const ns::Value& v) { return v.isString() || v.isNumber() ? v.stringValue() : std::string(); }

long long integer(const ns::Value& v) { return v.isNumber() || v.isString() ? v.longLongValue() : 0; }

std::optional<long long> code(const ns::Value& v, std::optional<long long> absent) {
    if (v.isNil()) return absent;
    if (v.isInteger()) return v.longLongValue();
    if (v.isReal()) {
        const double d = v.doubleValue();
        // The range test must precede the cast, because casting a double outside the range of long
        // long is undefined. 9.2e18 lies just below 2^63, about 9.223e18. So 5.0 gives 5, while
        // 5.5, NaN and 1e19 give nullopt.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) >= 9.2e18) return std::nullopt;
        return static_cast<long long>(d);
    }
    if (!v.isString()) return std::nullopt;
    const std::string& t = v.asString();
    // For "-12" first is 1, leaving two digits to check; a lone "+" has size equal to first and is
    // refused.
    const std::size_t first = !t.empty() && (t[0] == '-' || t[0] == '+') ? 1 : 0;
    // Eighteen digits fit a long long whatever they are.
    if (t.size() == first || t.size() - first > 18 || t.find_first_not_of("0123456789", first) != std::string::npos)
        return std::nullopt;
    const long long n = v.longLongValue();
    // "0" and "000" end here as nullopt, so a text can't pass for the success code.
    return n != 0 ? std::optional<long long>(n) : std::nullopt;
}

bool hasCharacters(const ns::Value& v) {
    if (v.isString()) return !v.asString().empty();
    return v.isNumber();
}

ns::Value firstItems(const ns::Value& list, std::size_t max) {
    if (!list.isArray() || list.count() <= max) return list;
    const ns::Array& items = list.asArray();
    return ns::Value(ns::Array(items.begin(), items.begin() + static_cast<std::ptrdiff_t>(max)));
}

ns::Value withListsCut(const ns::Value& value, std::size_t max) {
    if (value.isArray()) {
        ns::Array kept;
        const ns::Array& items = value.asArray();
        kept.reserve(std::min(items.size(), max));
        // The limit holds per list, not in total: with max 2, [[1,2,3],[4],[5]] becomes
        // [[1,2],[4]].
        for (std::size_t i = 0; i < items.size() && i < max; ++i) kept.push_back(withListsCut(items[i], max));
        return ns::Value(std::move(kept));
    }
    if (value.isDictionary()) {
        // A dictionary keeps all its keys; only the lists below it get shorter.
        ns::Value out = value;
        for (auto& [key, member] : out.mutableDictionary())
            if (member.isArray() || member.isDictionary()) member = withListsCut(member, max);
        return out;
    }
    return value;
}

const ns::Value& dataPart(const ns::Value& reply) {
    const ns::Value& pdata = reply["presp"]["pdata"];
    // The function returns a reference, so the fallback has to be a lasting object and not a
    // temporary ns::Value().
    return pdata.isDictionary() ? pdata : ns::absentValue();
}

bool passGranted(const ns::Value& reply) {
    return ServerReply(reply).succeeded() && BaseResponse::perrcodeOf(reply["code"]) == 0;
}

bool imageServiceGranted(const ns::Value& reply) {
    const ns::Value& presp = reply["presp"];
    return BaseResponse::perrcodeSaysSuccess(reply["code"]) &&
           (presp.isAbsent() || BaseResponse::perrcodeSaysSuccess(presp["perrcode"]));
}

ns::Error missingDataError() { return ns::Error(BaseResponse::errorDomain(), -999, ns::Value()); }

}  // namespace reply_values
