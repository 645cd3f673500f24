#include "app/services/NSDictionary+ZelExtend.h"

namespace NSDictionary_ZelExtend {
std::string objectForKeyDefaultString(const ns::Value& dict, std::string_view key, std::string_view defaultString) {
    const ns::Value& v = dict[key];
    if (v.isString() && !v.asString().empty()) return v.asString();
    return std::string(defaultString);
}
}  // namespace NSDictionary_ZelExtend

namespace NSMutableDictionary_ZelExtend {
void setNotNilObject(ns::Value& dict, const ns::Value& object, std::string_view key) {
    if (object.isNil()) return;
    dict.set(key, object);
}
}  // namespace NSMutableDictionary_ZelExtend
