#pragma once
// A push message, as the message table keeps it. A new record holds 0 and no text.

#include <optional>
#include <string>

#include "ns/Object.h"

class Message : public ns::Object {
    ZEL_OBJECT(Message, ns::Object)
public:
    long long ID = 0;  // row identifier, given by the table
    std::optional<std::string> createTime;
    long long isRead = 0;  // 0 unread, 1 read
    std::optional<std::string> message;
    long long remoteMsgID = 0;  // the server's message id
    long long type = 0;
    std::optional<std::string> title;
    std::optional<std::string> summary;
    std::optional<std::string> property;
    long long activityID = 0;  // the journey the message belongs to
};
