#include "app/community/FriendList.h"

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
