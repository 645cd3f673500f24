/*
 * Fills a fellow traveller's record from one reply entry and registers its five fields by name,
 * user id and age being kept as text.
 */
#include "app/community/SameTripFriend.h"
#include "ZelCore/Models/ReplyValues.h"

ZEL_DEFINE_CLASS(SameTripFriend, [](auto& c) {
    c.field("nickname", &SameTripFriend::nickname);
    c.field("nickName2", &SameTripFriend::nickName2);
    c.field("userId", &SameTripFriend::userId);
    c.field("age", &SameTripFriend::age);
    c.field("sex", &SameTripFriend::sex);
})

std::shared_ptr<SameTripFriend> SameTripFriend::createWithDictionary(const ns::Value& entry) {
    using reply_values::text;
    auto f = create();
    // The reply key has a capital N, the member and its registered name do not. A missing key
    // leaves the member empty.
    if (entry["nickName"].exists()) f->nickname = text(entry["nickName"]);
    if (entry["nickName2"].exists()) f->nickName2 = text(entry["nickName2"]);
    f->userId = text(entry["userId"]);
    f->age = text(entry["age"]);
    f->sex = text(entry["sex"]);
    return f;
}
