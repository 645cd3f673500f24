/*
 * Registers the eight members of a conversation record under their own names; their starting
 * values come from the initialisers in the class.
 */
#include "app/community/SessionList.h"

ZEL_DEFINE_CLASS(SessionList, [](auto& c) {
    c.field("loginName", &SessionList::loginName);
    c.field("friendName", &SessionList::friendName);
    c.field("toNickName", &SessionList::toNickName);
    c.field("chatDate", &SessionList::chatDate);
    c.field("unreadMsgNum", &SessionList::unreadMsgNum);
    c.field("chatMsg", &SessionList::chatMsg);
    c.field("msgType", &SessionList::msgType);
    c.field("friendID", &SessionList::friendID);
})
