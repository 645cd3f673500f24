#include "app/storage/AirLine.h"

ZEL_DEFINE_CLASS(AirLine, [](auto& c) {
    c.field("ID", &AirLine::ID);
    c.field("code", &AirLine::code);
    c.field("name", &AirLine::name);
    c.field("nameEn", &AirLine::nameEn);
    c.field("airCode", &AirLine::airCode);
    c.field("aircorpName", &AirLine::aircorpName);
    c.field("aircorpENG", &AirLine::aircorpENG);
    c.field("iconUrl", &AirLine::iconUrl);
    c.field("modifyTime", &AirLine::modifyTime);
    c.field("isUse", &AirLine::isUse);
})

namespace airline_detail {

std::optional<std::string> stringOf(const ns::Value& v) {
    if (v.isString()) return v.asString();
    return std::nullopt;
}

}  // namespace airline_detail

void AirLine::init() { name = std::string(); }

void AirLine::initWithData(const ns::Value& data) {
    using airline_detail::stringOf;
    airCode = stringOf(data["airCode"]);
    aircorpENG = stringOf(data["aircorpENG"]);
    aircorpName = stringOf(data["aircorpName"]);
    iconUrl = stringOf(data["iconUrl"]);
    const ns::Value& stamp = data["modifyTime"];
    modifyTime = stamp.exists() && !stamp.isNull() ? std::optional<std::string>(std::to_string(stamp.longLongValue()))
                                                   : std::nullopt;
    isUse = data["isUse"].intValue();
    code = airCode;
    name = aircorpName;
    nameEn = aircorpENG;
}
