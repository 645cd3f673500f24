#include "app/storage/UserInfoHelper.h"

#include <cstdio>

#include "app/storage/StorageArguments.h"
#include "ns/Log.h"

namespace user_info_helper_detail {

void log(const char* what) { ns::logWarning("UserInfoHelper: %s\n", what); }

ns::Value dataArgument(const std::optional<ns::Data>& data) { return data ? ns::Value(*data) : ns::Value::null(); }

constexpr const char* kExists = "SELECT 1 FROM ZEL_USERINFO WHERE USERNAME IS ? LIMIT 1";

}  // namespace user_info_helper_detail

bool UserInfoHelper::runWrite(const Statement& statement) {
    bool ok = executeUpdateIn(kCacheDB, statement.sql, statement.arguments, "cannot open the cache database");
    if (!ok) user_info_helper_detail::log("write failed");
    return ok;
}

UserInfoHelper::Statement UserInfoHelper::insertStatement(const UserInfo& user) {
    return {
        "INSERT INTO ZEL_USERINFO (USERNAME, LOGINTIME, CONT_DATA, SID, ISACTIVE, UID) VALUES (?, ?, ?, ?, ?, ?)",
        {textArgument(user.userName), ns::Value(user.loginTime), user_info_helper_detail::dataArgument(user.cont_Data),
         textArgument(user.sid), ns::Value(user.isActive), ns::Value(user.uid)}};
}

UserInfoHelper::Statement UserInfoHelper::updateStatement(const UserInfo& user) {
    ns::Value contData = user_info_helper_detail::dataArgument(user.cont_Data);
    if (!user.sid)
        return {"UPDATE ZEL_USERINFO SET LOGINTIME = ?, CONT_DATA = ?, ISACTIVE = ?, UID = ? WHERE USERNAME IS ?",
                {ns::Value(user.loginTime), contData, ns::Value(user.isActive), ns::Value(user.uid),
                 textArgument(user.userName)}};
    return {"UPDATE ZEL_USERINFO SET LOGINTIME = ?, CONT_DATA = ?, SID = ?, ISACTIVE = ?, UID = ? WHERE USERNAME IS ?",
            {ns::Value(user.loginTime), contData, ns::Value(*user.sid), ns::Value(user.isActive), ns::Value(user.uid),
             textArgument(user.userName)}};
}

std::shared_ptr<UserInfo> UserInfoHelper::readUser(std::string_view sql, const std::vector<ns::Value>& arguments) {
    auto user = UserInfo::create();
    if (!openDataBase(kCacheDB)) {
        user_info_helper_detail::log("cannot open the cache database");
        return user;
    }
    {
        StorageResultSet rs = db()->executeQuery(sql, arguments);
        while (rs.next()) {
            user->userName = rs.stringForColumn("USERNAME");
            user->uid = rs.stringForColumn("UID").value_or("");
            user->sid = rs.stringForColumn("SID");
            user->cont_Data = rs.dataForColumn("CONT_DATA");
            user->isActive = rs.boolForColumn("ISACTIVE");
            user->loginTime = rs.longLongIntForColumn("LOGINTIME");
        }
    }
    closeDatabase();
    return user;
}

bool UserInfoHelper::insert(const UserInfo& user) { return runWrite(insertStatement(user)); }

bool UserInfoHelper::isUserExist(const std::optional<std::string>& userName) {
    if (!openDataBase(kCacheDB)) {
        user_info_helper_detail::log("cannot open the cache database");
        return false;
    }
    bool exists = false;
    {
        StorageResultSet rs = db()->executeQuery(user_info_helper_detail::kExists, {textArgument(userName)});
        exists = rs.next();
    }
    closeDatabase();
    return exists;
}

std::shared_ptr<UserInfo> UserInfoHelper::queryByUsername(const std::optional<std::string>& userName) {
    return readUser("SELECT * FROM ZEL_USERINFO WHERE USERNAME IS ?", {textArgument(userName)});
}

std::shared_ptr<UserInfo> UserInfoHelper::queryActiveUser() {
    return readUser("SELECT * FROM ZEL_USERINFO WHERE ISACTIVE = 1", {});
}

bool UserInfoHelper::update(const UserInfo& user) { return runWrite(updateStatement(user)); }

bool UserInfoHelper::saveActiveUser(const UserInfo& user) {
    namespace d = user_info_helper_detail;
    if (!openDataBase(kCacheDB)) {
        d::log("cannot open the cache database");
        return false;
    }
    StorageDatabase& database = *db();
    bool ok = database.beginExclusiveTransaction();
    if (ok) {
        bool exists = false;
        {
            StorageResultSet rs = database.executeQuery(d::kExists, {textArgument(user.userName)});
            exists = rs.next();
        }
        const Statement write = exists ? updateStatement(user) : insertStatement(user);
        ok = database.executeUpdate(write.sql, write.arguments) &&
             database.executeUpdate("UPDATE ZEL_USERINFO SET ISACTIVE = 0 WHERE ISACTIVE = 1 AND USERNAME IS NOT ?",
                                    {textArgument(user.userName)});
        if (ok) ok = database.commit();
        if (!ok) database.rollback();
    }
    closeDatabase();
    if (!ok) d::log("write failed");
    return ok;
}

bool UserInfoHelper::deactiveUser() {
    return runWrite({"UPDATE ZEL_USERINFO SET ISACTIVE = 0 WHERE ISACTIVE = 1", {}});
}

bool UserInfoHelper::deleteActiveUser() { return runWrite({"DELETE FROM ZEL_USERINFO WHERE ISACTIVE = 1", {}}); }
