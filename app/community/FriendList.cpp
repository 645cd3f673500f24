/*
 * Registers the friend record's fields by name and copies a record into a dictionary under the
 * same ten names, so the two key lists have to change together.
 */
#include "app/community/FriendList.h"
#include <cstdint>

ZEL_DEFINE_CLASS(FriendList, [](auto& c) {
    c.field("loginName", &FriendList::loginName);
    c.field("friendName", &FriendList::friendName);
    c.field("nickName", &FriendList::nickName);
    c.field("signature", &FriendList::signature);
    c.field("updateTime", &FriendList::updateTime);
    c.field("pinyin", &FriendList::pinyin);
    c.field("relationType", &FriendList::relationType);
    c.field("remarks", &FriendList::remarks);
    c.field("friendID", &FriendList::friendID);
    c.field("gender", &FriendList::gender);
})

ns::Value FriendList::dictionaryWithFriendList() const {
    ns::Value out = ns::Value::emptyDictionary();
    // Only a text that was never set loses its key; an empty string that is held still goes in as
    // "".
    auto text = [&out](const char* key, const std::optional<std::string>& v) {
        if (v) out.set(key, ns::Value(*v));
    };
    text("loginName", loginName);
    text("friendName", friendName);
    text("nickName", nickName);
    text("signature", signature);
    // Times and ids go out as 64-bit numbers, while relationType and gender are narrowed to 32
    // bits and must stay within that range.
    out.set("updateTime", ns::Value(static_cast<std::int64_t>(updateTime)));
    text("pinyin", pinyin);
    out.set("relationType", ns::Value(static_cast<std::int32_t>(relationType)));
    text("remarks", remarks);
    out.set("friendID", ns::Value(static_cast<std::int64_t>(friendID)));
    out.set("gender", ns::Value(static_cast<std::int32_t>(gender)));
    return out;
}
