#pragma once
// A private-letter conversation of a user with a friend, as the session table
// keeps it. A new record holds 0 and no text.

#include <optional>
#include <string>

#include "ns/Object.h"

class SessionList : public ns::Object {
    ZEL_OBJECT(SessionList, ns::Object)
public:
    std::optional<std::string> loginName;  // the user the row belongs to
    std::optional<std::string> friendName;
    std::optional<std::string> toNickName;
    long long chatDate = 0;  // time of the last message
    long long unreadMsgNum = 0;
    std::optional<std::string> chatMsg;  // the last message
    long long msgType = 0;
    long long friendID = 0;
};
