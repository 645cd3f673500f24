#pragma once
// The table "ZEL_USERINFO" of the cache database: one row per user who has
// logged in on the device, keyed by user name, the logged-in user's row
// marked active. Every operation opens the database and closes it before it
// returns; every value is a bound argument. Names are compared with IS, so a
// user without a name (a login answer without "pnickname") is one row too.

#include <memory>
#include <optional>
#include <string>

#include "app/profile/UserInfo.h"
#include "app/storage/DbHelper.h"

class UserInfoHelper : public DbHelper {
public:
    // Name, login time, CONT_DATA, session identifier, active flag, user id.
    bool insert(const UserInfo& user);
    // NO also when the database cannot be opened.
    bool isUserExist(const std::optional<std::string>& userName);
    // The rows read into one new record (a later row overwriting an earlier
    // one); the empty record when none matches, never null.
    std::shared_ptr<UserInfo> queryByUsername(const std::optional<std::string>& userName);
    std::shared_ptr<UserInfo> queryActiveUser();
    // The rows of the record's user name; SID is left as it is when the
    // record has no session identifier at all. Matching no row succeeds.
    bool update(const UserInfo& user);
    // The login save of a record marked active, in one transaction: updates
    // the row of its user name or inserts one, and clears the mark of every
    // other row, so that never more than one row is active.
    bool saveActiveUser(const UserInfo& user);
    bool deactiveUser();
    bool deleteActiveUser();

private:
    struct Statement {
        std::string_view sql;
        std::vector<ns::Value> arguments;
    };
    static Statement insertStatement(const UserInfo& user);
    static Statement updateStatement(const UserInfo& user);

    std::shared_ptr<UserInfo> readUser(std::string_view sql, const std::vector<ns::Value>& arguments);
    bool runWrite(const Statement& statement);
};
