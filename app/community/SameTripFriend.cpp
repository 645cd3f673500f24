#include "app/community/SameTripFriend.h"

ZEL_DEFINE_CLASS(SameTripFriend, [](auto& c) {
    c.field("nickname", &SameTripFriend::nickname);
    c.field("nickName2", &SameTripFriend::nickName2);
    c.field("userId", &SameTripFriend::userId);
    c.field("age", &SameTripFriend::age);
    c.field("sex", &SameTripFriend::sex);
})

namespace same_trip_detail {
std::string textOf(const ns::Value& v) { return v.isString() || v.isNumber() ? v.stringValue() : std::string(); }
}  // namespace same_trip_detail

std::shared_ptr<SameTripFriend> SameTripFriend::createWithDictionary(const ns::Value& entry) {
    using same_trip_detail::textOf;
    auto f = create();
    if (entry["nickName"].exists()) f->nickname = textOf(entry["nickName"]);
    if (entry["nickName2"].exists()) f->nickName2 = textOf(entry["nickName2"]);
    f->userId = textOf(entry["userId"]);
    f->age = textOf(entry["age"]);
    f->sex = textOf(entry["sex"]);
    return f;
}
