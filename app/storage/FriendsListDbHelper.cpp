/*
 * Runs the SQL for the friend table. The list queries share queryFriends, which opens the
 * database, turns each row into a record and closes the database again; the writes share runWrite.
 * saveFriendList chooses between insert and update by first asking isExistRecordWithLoginName.
 * Names and search keys reach the SQL as bound arguments and are not pasted into its text.
 */
#include "app/storage/FriendsListDbHelper.h"

#include <cstdio>

#include "app/storage/StorageArguments.h"
#include "ns/Log.h"

namespace friends_list_detail {

// The leading space lets this be appended to a statement. Its two parameters come last there, so
// the login name and then the friend name end the argument list.
constexpr const char* kPair = " WHERE LoginName = ? AND FriendName = ?";

std::shared_ptr<FriendList> friendFromRow(const StorageResultSet& rs) {
    auto f = FriendList::create();
    f->loginName = rs.stringForColumn("LoginName");
    f->friendName = rs.stringForColumn("FriendName");
    f->nickName = rs.stringForColumn("NickName");
    f->signature = rs.stringForColumn("Signature");
    f->updateTime = rs.longLongIntForColumn("UpdateTime");
    f->pinyin = rs.stringForColumn("Pinyin");
    f->relationType = rs.intForColumn("RelationType");
    f->remarks = rs.stringForColumn("Remarks");
    f->friendID = rs.longLongIntForColumn("FriendID");
    f->gender = rs.intForColumn("Gender");
    return f;
}

std::vector<ns::Value> pair(std::string_view loginName, std::string_view friendName) {
    return {ns::Value(loginName), ns::Value(friendName)};
}

}  // namespace friends_list_detail

std::optional<FriendsListDbHelper::Friends> FriendsListDbHelper::queryFriends(std::string_view sql,
                                                                              const std::vector<ns::Value>& arguments) {
    if (!openDataBase(kIMDB)) return std::nullopt;
    Friends out;
    {
        // The inner block ends the result set's life before closeDatabase, so it is never
        // destroyed after its database has been closed.
        StorageResultSet rs = db()->executeQuery(sql, arguments);
        while (rs.next()) out.push_back(friends_list_detail::friendFromRow(rs));
    }
    closeDatabase();
    return out;
}

bool FriendsListDbHelper::runWrite(std::string_view sql, const std::vector<ns::Value>& arguments) {
    return executeUpdateIn(kIMDB, sql, arguments);
}

bool FriendsListDbHelper::saveFriendList(const FriendList& f) {
    // A record that lacks either name cannot be looked up and goes straight to the insert. The
    // insert is also tried when the lookup could not open the database, since that too answers
    // false.
    if (f.loginName && f.friendName && isExistRecordWithLoginName(*f.loginName, *f.friendName))
        return updateFriendList(f);
    return insertIntoDataToFriendList(f);
}

bool FriendsListDbHelper::insertIntoDataToFriendList(const FriendList& f) {
    return runWrite(
        "INSERT INTO ZEL_FRIENDLIST (LoginName, FriendName, NickName, Signature, UpdateTime, Pinyin, RelationType, "
        "Remarks, FriendID, Gender) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {textArgument(f.loginName), textArgument(f.friendName), textArgument(f.nickName), textArgument(f.signature),
         f.updateTime, textArgument(f.pinyin), f.relationType, textArgument(f.remarks), f.friendID, f.gender});
}

// The two names find the row and are not changed. FriendID is not in the SET list either, so the
// row keeps the one it was inserted with.
bool FriendsListDbHelper::updateFriendList(const FriendList& f) {
    return runWrite(
        std::string("UPDATE ZEL_FRIENDLIST SET NickName = ?, Signature = ?, UpdateTime = ?, Pinyin = ?, "
                    "RelationType = ?, Remarks = ?, Gender = ?") +
            friends_list_detail::kPair,
        {textArgument(f.nickName), textArgument(f.signature), f.updateTime, textArgument(f.pinyin), f.relationType,
         textArgument(f.remarks), f.gender, textArgument(f.loginName), textArgument(f.friendName)});
}

bool FriendsListDbHelper::deleteFriendListEntityWithLoginName(std::string_view loginName, std::string_view friendName) {
    return runWrite(std::string("DELETE FROM ZEL_FRIENDLIST") + friends_list_detail::kPair,
                    friends_list_detail::pair(loginName, friendName));
}

// False means either that the pair has no row or that the database did not open; the log tells the
// two apart.
bool FriendsListDbHelper::isExistRecordWithLoginName(std::string_view loginName, std::string_view friendName) {
    if (!openDataBase(kIMDB)) {
        ns::logWarning("open DB failure\n");
        return false;
    }
    bool exists = false;
    {
        StorageResultSet rs =
            db()->executeQuery(std::string("SELECT 1 FROM ZEL_FRIENDLIST") + friends_list_detail::kPair + " LIMIT 1",
                               friends_list_detail::pair(loginName, friendName));
        exists = rs.next();
    }
    closeDatabase();
    return exists;
}

std::optional<FriendsListDbHelper::Friends> FriendsListDbHelper::getFriendListWithLoginName(
    std::string_view loginName) {
    return queryFriends("SELECT * FROM ZEL_FRIENDLIST WHERE LoginName = ? ORDER BY Pinyin ASC", {ns::Value(loginName)});
}

std::optional<FriendsListDbHelper::Friends> FriendsListDbHelper::findCitySectionGroupByFirstLetter(
    std::string_view letter, std::string_view loginName) {
    // The wildcard is joined on inside the SQL: the letter "b" gives the pattern "b%". An empty
    // letter gives "%", which matches each of the user's friends that has a Pinyin.
    return queryFriends("SELECT * FROM ZEL_FRIENDLIST WHERE LoginName = ? AND Pinyin LIKE ? || '%' ORDER BY Pinyin ASC",
                        {ns::Value(loginName), ns::Value(letter)});
}

std::optional<FriendsListDbHelper::Friends> FriendsListDbHelper::findFriendListByKey(std::string_view key,
                                                                                     std::string_view loginName) {
    // The numbered parameters let the key be bound once and used in both LIKE tests. The
    // parentheses are needed because AND binds tighter than OR: without them a matching NickName
    // would bring in other users' friends.
    return queryFriends(
        "SELECT * FROM ZEL_FRIENDLIST WHERE LoginName = ?1 AND (Pinyin LIKE '%' || ?2 || '%' "
        "OR NickName LIKE '%' || ?2 || '%') ORDER BY Pinyin ASC",
        {ns::Value(loginName), ns::Value(key)});
}

long long FriendsListDbHelper::findMaxTimestampWithLoginName(std::string_view loginName) {
    // The same answer as for a user without friends, so a caller cannot tell a failed open from an
    // empty list.
    if (!openDataBase(kIMDB)) return -1;
    long long largest = 0;
    {
        StorageResultSet rs = db()->executeQuery("SELECT MAX(UpdateTime) FROM ZEL_FRIENDLIST WHERE LoginName = ?",
                                                 {ns::Value(loginName)});
        // MAX over no rows still gives one row, holding NULL, so next() alone does not show that
        // the user has no friends. A missing text is handed on as an empty one.
        if (rs.next()) largest = longLongOfText(rs.stringForColumnIndex(0).value_or(""));
    }
    closeDatabase();
    return largest == 0 ? -1 : largest;
}
