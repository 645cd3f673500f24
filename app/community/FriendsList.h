#pragma once
// The summary of a letter conversation with a friend. Nothing lists
// conversations yet.

#include <cstdint>
#include <optional>
#include <string>

#include "ns/Date.h"
#include "ns/Object.h"

class FriendsList : public ns::Object {
    ZEL_OBJECT(FriendsList, ns::Object)
public:
    std::optional<std::string> account;  // the owner
    std::optional<std::string> friendAccount;
    std::optional<std::string> friendNickname;
    std::optional<std::string> imagePath;  // the friend's picture
    std::optional<ns::Date> lastDate;
    std::optional<std::string> lastMessage;
    std::int64_t MessageNumber = 0;
    std::optional<std::string> NickName;
};
