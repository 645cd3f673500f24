/*
 * Keeps the conversation rows of ZEL_SESSIONLIST, addressed by login name and friend name, opening
 * and closing the instant-message database around each operation. List reads go through
 * querySessions and single-statement writes through runWrite. upDateFriendListWith chooses between
 * update and insert by first asking whether the pair has a row, and
 * upDateMessageNumberWithLoginName reads and writes within one opening because the new count
 * depends on the stored one.
 */
#include "app/storage/SessionListDbHelper.h"

#include <cstdio>

#include "app/storage/StorageArguments.h"
#include "ns/Log.h"

namespace session_list_detail {

// Expects the login name and then the friend name as the last two arguments, the order in which
// pair() builds them.
constexpr const char* kPair = " WHERE LoginName = ? AND FriendName = ?";

// Reads the current row by column name, so the query must select all eight columns.
std::shared_ptr<SessionList> sessionFromRow(const StorageResultSet& rs) {
    auto s = SessionList::create();
    s->loginName = rs.stringForColumn("LoginName");
    s->friendName = rs.stringForColumn("FriendName");
    s->toNickName = rs.stringForColumn("ToNickName");
    s->chatDate = rs.longLongIntForColumn("ChatDate");
    s->unreadMsgNum = rs.intForColumn("UnreadMsgNum");
    s->chatMsg = rs.stringForColumn("ChatMsg");
    s->msgType = rs.intForColumn("MsgType");
    s->friendID = rs.longLongIntForColumn("FriendID");
    return s;
}

std::vector<ns::Value> pair(std::string_view loginName, std::string_view friendName) {
    return {ns::Value(loginName), ns::Value(friendName)};
}

}  // namespace session_list_detail

// An empty list means that the query gave no rows; nullopt is kept for a database that did not
// open. The inner block ends the result set before the database is closed.
std::optional<SessionListDbHelper::SessionLists> SessionListDbHelper::querySessions(
    std::string_view sql, const std::vector<ns::Value>& arguments) {
    if (!openDataBase(kIMDB)) return std::nullopt;
    SessionLists out;
    {
        StorageResultSet rs = db()->executeQuery(sql, arguments);
        while (rs.next()) out.push_back(session_list_detail::sessionFromRow(rs));
    }
    closeDatabase();
    return out;
}

bool SessionListDbHelper::runWrite(std::string_view sql, const std::vector<ns::Value>& arguments) {
    return executeUpdateIn(kIMDB, sql, arguments);
}

// A record lacking either name skips the lookup and is inserted, with NULL for the missing name.
// The insert is also tried when the lookup could not open the database, since that too counts as
// no row.
bool SessionListDbHelper::upDateFriendListWith(const SessionList& s) {
    if (s.loginName && s.friendName && isExistRecordWithLoginName(*s.loginName, *s.friendName))
        return upDateLastMessageWithLoginName(*s.loginName, *s.friendName, s.toNickName.value_or(""),
                                              s.chatMsg.value_or(""), s.chatDate, s.unreadMsgNum, s.msgType);
    return insertIntoDataToFriendList(s);
}

bool SessionListDbHelper::insertIntoDataToFriendList(const SessionList& s) {
    return runWrite(
        "INSERT INTO ZEL_SESSIONLIST (LoginName, FriendName, ToNickName, ChatDate, UnreadMsgNum, ChatMsg, MsgType, "
        "FriendID) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {textArgument(s.loginName), textArgument(s.friendName), textArgument(s.toNickName), s.chatDate, s.unreadMsgNum,
         textArgument(s.chatMsg), s.msgType, s.friendID});
}

// Sets UnreadMsgNum to the given number instead of adding to it; counting up is done by
// upDateMessageNumberWithLoginName.
bool SessionListDbHelper::upDateLastMessageWithLoginName(std::string_view loginName, std::string_view friendName,
                                                         std::string_view toNickName, std::string_view lastMsg,
                                                         long long date, long long messageNumber, long long msgType) {
    return runWrite(std::string("UPDATE ZEL_SESSIONLIST SET ToNickName = ?, ChatDate = ?, UnreadMsgNum = ?, "
                                "ChatMsg = ?, MsgType = ?") +
                        session_list_detail::kPair,
                    {ns::Value(toNickName), date, messageNumber, ns::Value(lastMsg), msgType, ns::Value(loginName),
                     ns::Value(friendName)});
}

// A pair without a row is left alone and still gives true, so a conversation has to be inserted
// before its messages can be counted.
bool SessionListDbHelper::upDateMessageNumberWithLoginName(std::string_view loginName, std::string_view friendName) {
    using namespace session_list_detail;
    if (!openDataBase(kIMDB)) return false;
    long long unread = 0;
    bool found = false;
    {
        StorageResultSet rs = db()->executeQuery(std::string("SELECT UnreadMsgNum FROM ZEL_SESSIONLIST") + kPair,
                                                 pair(loginName, friendName));
        // Runs through all rows of the pair and keeps the last count. The update below then writes
        // to each of them: rows holding 2 and 5, read in that order, both become 6.
        while (rs.next()) {
            unread = rs.intForColumn("UnreadMsgNum");
            found = true;
        }
    }
    bool ok = true;
    if (found) {
        auto arguments = pair(loginName, friendName);
        // The count goes in front because the SET placeholder precedes the two of kPair. With 4
        // stored, the arguments are 5, login name, friend name.
        arguments.insert(arguments.begin(), ns::Value(unread + 1));
        ok = db()->executeUpdate(std::string("UPDATE ZEL_SESSIONLIST SET UnreadMsgNum = ?") + kPair, arguments);
    }
    closeDatabase();
    return ok;
}

// Only the count is reset; the last message and its date stay, so the conversation keeps its place
// in the list.
bool SessionListDbHelper::clearFriendListUnreadMessageWithLoginName(std::string_view loginName,
                                                                    std::string_view friendName) {
    return runWrite(std::string("UPDATE ZEL_SESSIONLIST SET UnreadMsgNum = 0") + session_list_detail::kPair,
                    session_list_detail::pair(loginName, friendName));
}

bool SessionListDbHelper::deleteFriendListEntityWithLoginName(std::string_view loginName, std::string_view friendName) {
    return runWrite(std::string("DELETE FROM ZEL_SESSIONLIST") + session_list_detail::kPair,
                    session_list_detail::pair(loginName, friendName));
}

// False also when the database cannot be opened, which is logged.
bool SessionListDbHelper::isExistRecordWithLoginName(std::string_view loginName, std::string_view friendName) {
    if (!openDataBase(kIMDB)) {
        ns::logWarning("open DB failure\n");
        return false;
    }
    bool exists = false;
    {
        // Existence needs no column values, so a constant is selected and the search stops at the
        // first match.
        StorageResultSet rs =
            db()->executeQuery(std::string("SELECT 1 FROM ZEL_SESSIONLIST") + session_list_detail::kPair + " LIMIT 1",
                               session_list_detail::pair(loginName, friendName));
        exists = rs.next();
    }
    closeDatabase();
    return exists;
}

// Conversations with 2, 0 and 5 unread messages give 7. A database that cannot be opened gives 0
// as well.
int SessionListDbHelper::getUnreadMsgNumWithLoginName(std::string_view loginName) {
    if (!openDataBase(kIMDB)) return 0;
    int total = 0;
    {
        StorageResultSet rs = db()->executeQuery("SELECT SUM(UnreadMsgNum) FROM ZEL_SESSIONLIST WHERE LoginName = ?",
                                                 {ns::Value(loginName)});
        // SUM over no rows yields a single row holding NULL; the empty text standing in for it
        // reads as 0.
        if (rs.next()) total = intOfText(rs.stringForColumnIndex(0).value_or(""));
    }
    closeDatabase();
    return total;
}

std::optional<SessionListDbHelper::SessionLists> SessionListDbHelper::getFriendListWithLoginName(
    std::string_view loginName) {
    return querySessions("SELECT * FROM ZEL_SESSIONLIST WHERE LoginName = ? ORDER BY ChatDate DESC",
                         {ns::Value(loginName)});
}

std::optional<SessionListDbHelper::SessionLists> SessionListDbHelper::getSysMessageWithLoginName(
    std::string_view loginName) {
    // The pattern matches the bare prefix as well as longer names, and LIKE in SQLite ignores the
    // case of ASCII letters by default.
    return querySessions(
        "SELECT * FROM ZEL_SESSIONLIST WHERE LoginName = ? AND FriendName LIKE 'zelvaneadmin%' ORDER BY ChatDate DESC",
        {ns::Value(loginName)});
}

// The query has no ORDER BY, so with several rows for the pair the last one is whichever SQLite
// returns last.
std::shared_ptr<SessionList> SessionListDbHelper::getFriendListEntityWithLoginName(std::string_view loginName,
                                                                                   std::string_view friendName) {
    auto rows = querySessions(std::string("SELECT * FROM ZEL_SESSIONLIST") + session_list_detail::kPair,
                              session_list_detail::pair(loginName, friendName));
    // Callers get an empty record in place of nullptr, also when the database could not be opened,
    // so they must look at its fields to tell whether a row was found.
    if (!rows || rows->empty()) return SessionList::create();
    return rows->back();
}
