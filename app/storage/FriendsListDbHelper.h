#pragma once
// The table "ZEL_FRIENDLIST" of the instant-message database: each user's
// friends, one per login name and friend name, sorted by pinyin.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/community/FriendList.h"
#include "app/storage/DbHelper.h"

class FriendsListDbHelper : public DbHelper {
public:
    using Friends = std::vector<std::shared_ptr<FriendList>>;

    // Updates the pair's row when it has one, else inserts.
    bool saveFriendList(const FriendList& friendRecord);
    bool insertIntoDataToFriendList(const FriendList& friendRecord);
    bool updateFriendList(const FriendList& friendRecord);
    bool deleteFriendListEntityWithLoginName(std::string_view loginName, std::string_view friendName);
    bool isExistRecordWithLoginName(std::string_view loginName, std::string_view friendName);
    // Lists: the user's friends by Pinyin; nullopt when the database cannot be opened.
    std::optional<Friends> getFriendListWithLoginName(std::string_view loginName);
    // Pinyin begins with the letter (SQL LIKE).
    std::optional<Friends> findCitySectionGroupByFirstLetter(std::string_view letter, std::string_view loginName);
    // Pinyin or NickName contains the key (SQL LIKE).
    std::optional<Friends> findFriendListByKey(std::string_view key, std::string_view loginName);
    // The largest UpdateTime of the user's friends; -1 when none or 0.
    long long findMaxTimestampWithLoginName(std::string_view loginName);

private:
    std::optional<Friends> queryFriends(std::string_view sql, const std::vector<ns::Value>& arguments);
    bool runWrite(std::string_view sql, const std::vector<ns::Value>& arguments);
};
