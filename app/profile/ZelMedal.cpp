#include "app/profile/ZelMedal.h"
#include "ZelCore/Models/ReplyValues.h"

ZEL_DEFINE_CLASS(ZelMedal, [](auto& c) {
    c.field("roleName", &ZelMedal::roleName);
    c.field("roleID", &ZelMedal::roleID);
    c.field("isGet", &ZelMedal::isGet);
    c.field("detailUrl", &ZelMedal::detailUrl);
    c.field("roleIconUrl", &ZelMedal::roleIconUrl);
})

std::shared_ptr<ZelMedal> ZelMedal::createWithDict(const ns::Value& dict) {
    using reply_values::text;
    auto m = create();
    m->roleName = text(dict["roleName"]);
    m->roleID = dict["roleID"].longLongValue();
    m->isGet = dict["isGet"].longLongValue();
    m->detailUrl = text(dict["url"]);
    m->roleIconUrl = text(dict["roleIcon"]);
    return m;
}
