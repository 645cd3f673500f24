/*
 * Registers the conversation summary's eight fields by name, with no other behaviour; the names
 * keep the exact case of the members, as in MessageNumber.
 */
#include "app/community/FriendsList.h"

ZEL_DEFINE_CLASS(FriendsList, [](auto& c) {
    c.field("account", &FriendsList::account);
    c.field("friendAccount", &FriendsList::friendAccount);
    c.field("friendNickname", &FriendsList::friendNickname);
    c.field("imagePath", &FriendsList::imagePath);
    c.field("lastDate", &FriendsList::lastDate);
    c.field("lastMessage", &FriendsList::lastMessage);
    c.field("MessageNumber", &FriendsList::MessageNumber);
    c.field("NickName", &FriendsList::NickName);
})
