#include "ZelCore/Models/ReplyValues.h"

#include "ZelCore/Models/BaseResponse.h"

namespace reply_values {

ns::Value asItComes(const ns::Value& member) { return member.isNil() ? ns::Value() : member; }

ns::Value textOrEmpty(const ns::Value& member) { return member.isNil() ? ns::Value("") : member; }

ns::Value valueOr(const ns::Value& member, std::string_view fallback) {
    return member.isNil() ? ns::Value(fallback) : member;
}

std::string text(const ns::Value& v) { return v.isString() || v.isNumber() ? v.stringValue() : std::string(); }

long long integer(const ns::Value& v) { return v.isNumber() || v.isString() ? v.longLongValue() : 0; }

bool hasCharacters(const ns::Value& v) {
    if (v.isString()) return !v.asString().empty();
    return v.isNumber();
}

const ns::Value& dataPart(const ns::Value& reply) {
    const ns::Value& pdata = reply["presp"]["pdata"];
    return pdata.isDictionary() ? pdata : ns::absentValue();
}

ns::Error missingDataError() { return ns::Error(BaseResponse::errorDomain(), -999, ns::Value()); }

}  // namespace reply_values
