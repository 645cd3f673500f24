#pragma once
// The table "ZEL_SESSIONLIST" of the instant-message database: each user's
// private-letter conversations, one per login name and friend name. System
// conversations are those whose friend name begins with "zelvaneadmin".

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "app/community/SessionList.h"
#include "app/storage/DbHelper.h"

class SessionListDbHelper : public DbHelper {
public:
    using SessionLists = std::vector<std::shared_ptr<SessionList>>;

    // Updates the pair's last message when it has a row, else inserts.
    bool upDateFriendListWith(const SessionList& session);
    bool insertIntoDataToFriendList(const SessionList& session);
    bool upDateLastMessageWithLoginName(std::string_view loginName, std::string_view friendName,
                                        std::string_view toNickName, std::string_view lastMsg, long long date,
                                        long long messageNumber, long long msgType);
    // One more unread message (counted from the pair's last row).
    bool upDateMessageNumberWithLoginName(std::string_view loginName, std::string_view friendName);
    bool clearFriendListUnreadMessageWithLoginName(std::string_view loginName, std::string_view friendName);
    bool deleteFriendListEntityWithLoginName(std::string_view loginName, std::string_view friendName);
    bool isExistRecordWithLoginName(std::string_view loginName, std::string_view friendName);
    // The unread messages of all the user's conversations.
    int getUnreadMsgNumWithLoginName(std::string_view loginName);
    // Newest ChatDate first; nullopt when the database cannot be opened.
    std::optional<SessionLists> getFriendListWithLoginName(std::string_view loginName);
    std::optional<SessionLists> getSysMessageWithLoginName(std::string_view loginName);
    // The pair's last row; an empty record when there is none.
    std::shared_ptr<SessionList> getFriendListEntityWithLoginName(std::string_view loginName,
                                                                  std::string_view friendName);

private:
    std::optional<SessionLists> querySessions(std::string_view sql, const std::vector<ns::Value>& arguments);
    bool runWrite(std::string_view sql, const std::vector<ns::Value>& arguments);
};
