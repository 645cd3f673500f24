#pragma once
// A friend of a user, as the friends table keeps it. A new record holds 0 and no text.

#include <optional>
#include <string>

#include "ns/Object.h"
#include "ns/Value.h"

class FriendList : public ns::Object {
    ZEL_OBJECT(FriendList, ns::Object)
public:
    std::optional<std::string> loginName;  // the user the row belongs to
    std::optional<std::string> friendName;
    std::optional<std::string> nickName;
    std::optional<std::string> signature;
    long long updateTime = 0;
    std::optional<std::string> pinyin;  // sort key and letter index
    long long relationType = 0;
    std::optional<std::string> remarks;
    long long friendID = 0;
    long long gender = 0;

    // The fields by name; missing texts are left out, the four numbers always there.
    ns::Value dictionaryWithFriendList() const;
};
