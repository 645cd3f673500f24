#include "app/profile/ZelMedal.h"

ZEL_DEFINE_CLASS(ZelMedal, [](auto& c) {
    c.field("roleName", &ZelMedal::roleName);
    c.field("roleID", &ZelMedal::roleID);
    c.field("isGet", &ZelMedal::isGet);
    c.field("detailUrl", &ZelMedal::detailUrl);
    c.field("roleIconUrl", &ZelMedal::roleIconUrl);
})

namespace zel_medal_detail {
std::string textOf(const ns::Value& v) { return v.isString() || v.isNumber() ? v.stringValue() : std::string(); }
}  // namespace zel_medal_detail

std::shared_ptr<ZelMedal> ZelMedal::createWithDict(const ns::Value& dict) {
    using zel_medal_detail::textOf;
    auto m = create();
    m->roleName = textOf(dict["roleName"]);
    m->roleID = dict["roleID"].longLongValue();
    m->isGet = dict["isGet"].longLongValue();
    m->detailUrl = textOf(dict["url"]);
    m->roleIconUrl = textOf(dict["roleIcon"]);
    return m;
}
