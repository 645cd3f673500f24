/*
 * Registers the fields of City under their member names and fills a record from one server entry.
 * The server's keys are not the same as the registered names, so the two lists must be kept apart.
 */
#include "app/storage/City.h"

ZEL_DEFINE_CLASS(City, [](auto& c) {
    c.field("cityCode", &City::cityCode);
    c.field("cityMiniName", &City::cityMiniName);
    c.field("cityName", &City::cityName);
    c.field("cNbabla", &City::cNbabla);
    c.field("county", &City::county);
    c.field("iscivil", &City::iscivil);
    c.field("isUse", &City::isUse);
    c.field("modifyTime", &City::modifyTime);
    c.field("province", &City::province);
    c.field("scale", &City::scale);
    c.field("summary", &City::summary);
    c.field("type", &City::type);
    c.field("x", &City::x);
    c.field("y", &City::y);
    c.field("enname", &City::enname);
})

namespace city_detail {

// A string member as it is, a number as its decimal text; none otherwise.
std::optional<std::string> textOf(const ns::Value& v) {
    if (v.isString()) return v.asString();
    if (v.isNumber()) return v.stringValue();
    return std::nullopt;
}

}  // namespace city_detail

// Four keys differ from the members they fill: cnbabla goes to cNbabla, country to county, isCivil
// to iscivil and engName to enname. Each member is assigned, so a second call leaves nothing of
// the earlier entry.
void City::initWithData(const ns::Value& data) {
    using city_detail::textOf;
    cityCode = textOf(data["cityCode"]);
    cityMiniName = textOf(data["cityMiniName"]);
    cityName = textOf(data["cityName"]);
    cNbabla = textOf(data["cnbabla"]);
    county = textOf(data["country"]);
    iscivil = data["isCivil"].intValue();
    isUse = data["isUse"].intValue();
    modifyTime = textOf(data["modifyTime"]);
    province = textOf(data["province"]);
    // Not read from the entry: the scale becomes an empty text, not none.
    scale = std::string();
    summary = textOf(data["summary"]);
    type = textOf(data["type"]);
    x = textOf(data["x"]);
    y = textOf(data["y"]);
    enname = textOf(data["engName"]);
}
