/*
 * Exercises the config key/value table, the cache that sits in front of it and the user table
 * against a real cache database installed by the fixture. Values go in through the table helpers
 * or through the cache. The checks then either count rows with plain SQL or drop the cache
 * singleton with relaunchCache(), so that the next sharedCache() call has to load from disk. A
 * cache pointer fetched before a relaunch belongs to the former launch and must be fetched again.
 * Triggers and a blocked database stand in for failing storage.
 */
#include <string>

#include "FacadeTestSupport.h"
#include "app/storage/UserInfoHelper.h"
#include "app/storage/ZelConfigHelper.h"
#include "ns/KeyedArchiver.h"

namespace config_cache_test {

// Builds a record in memory; nothing is stored until a test passes it to insert or update. The uid
// is derived from the name ("O'Neil" gives "uid-O'Neil"), and the fixed loginTime shows later
// whether an update touched the row.
std::shared_ptr<UserInfo> rowUser(const char* name, const char* sid, bool active) {
    auto u = UserInfo::create();
    u->userName = name;
    u->sid = sid;
    u->uid = std::string("uid-") + name;
    u->loginTime = 1700000000;
    u->isActive = active;
    return u;
}

}  // namespace config_cache_test

using ConfigCacheTest = FacadeTest;

TEST_F(ConfigCacheTest, ConfigTableKeepsOneRowPerKeyAndMatchesPrefixesWithoutCase) {
    ZelConfigHelper config;
    ASSERT_TRUE(config.put("CLIENTID", std::string("first")));
    // The second put must replace the first value. The row count of 1 and the read of "second"
    // below tell that apart from a second row.
    ASSERT_TRUE(config.put("CLIENTID", std::string("second")));
    ASSERT_TRUE(config.put("CUUID", std::string("device")));
    // Text that would break a pasted statement is only ever a bound value.
    ASSERT_TRUE(config.put("O'Key", std::string("it's")));

    EXPECT_EQ(scalar(DbHelper::kCacheDB, "SELECT COUNT(*) FROM ZEL_CONFIG WHERE Key = 'CLIENTID'"), 1);
    EXPECT_EQ(config.get("CLIENTID"), "second");
    EXPECT_EQ(config.get("O'Key"), "it's");
    EXPECT_EQ(config.get("missing"), std::nullopt);

    // The prefix is in lower case while the stored keys are in upper case. "cl" fits CLIENTID but
    // not CUUID, whose second letter differs, and the result carries the key as it was stored.
    ns::Dictionary found = config.query("cl");
    EXPECT_EQ(found.size(), 1u);
    EXPECT_EQ(found.get("CLIENTID").asString(), "second");
    EXPECT_EQ(config.query("O'").size(), 1u);
    // Four puts leave three keys, since CLIENTID was put twice.
    EXPECT_EQ(config.queryAll().size(), 3u);

    ASSERT_TRUE(config.deleteKey("CUUID"));
    EXPECT_EQ(config.get("CUUID"), std::nullopt);
    EXPECT_FALSE(config.queryAll().contains("CUUID"));
}

TEST_F(ConfigCacheTest, CacheStartsEmptyAndPersistsOnlyWhatIsSynced) {
    auto cache = ZelCache::sharedCache();
    EXPECT_FALSE(cache->objectForKey(ZelCache::kClientID).exists());
    // Without a stored user the cache still hands out a record, with an empty sid.
    auto empty = cache->userInfo();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->sid, "");

    // The last argument decides whether the value also reaches the table. The values put with true
    // survive the relaunch; SCRATCH, put with false, is gone after it.
    EXPECT_TRUE(cache->setValue("c-1", ZelCache::kClientID, true));
    EXPECT_TRUE(cache->setValue("c-2", ZelCache::kClientID, true));
    EXPECT_TRUE(cache->setValue("d-1", ZelCache::kCUUID, true));
    EXPECT_TRUE(cache->setValue("memory", "SCRATCH", false));
    relaunchCache();
    cache = ZelCache::sharedCache();
    EXPECT_EQ(cache->objectForKey(ZelCache::kClientID).asString(), "c-2");
    EXPECT_EQ(cache->objectForKey(ZelCache::kCUUID).asString(), "d-1");
    EXPECT_FALSE(cache->objectForKey("SCRATCH").exists());

    // None leaves a row without a value, which the next launch reads as absent.
    EXPECT_TRUE(cache->setValue(ns::Value(), ZelCache::kClientID, true));
    EXPECT_FALSE(cache->objectForKey(ZelCache::kClientID).exists());
    EXPECT_EQ(scalar(DbHelper::kCacheDB, "SELECT COUNT(*) FROM ZEL_CONFIG WHERE Key = 'CLIENTID' AND Value IS NULL"),
              1);
    // Removal deletes the row itself, whereas setting None above kept the row with a NULL value.
    // After a relaunch both read as absent.
    cache->removeObjectForKey(ZelCache::kCUUID, true);
    EXPECT_EQ(scalar(DbHelper::kCacheDB, "SELECT COUNT(*) FROM ZEL_CONFIG WHERE Key = 'CUUID'"), 0);
    relaunchCache();
    EXPECT_FALSE(ZelCache::sharedCache()->objectForKey(ZelCache::kClientID).exists());
    EXPECT_FALSE(ZelCache::sharedCache()->objectForKey(ZelCache::kCUUID).exists());
}

TEST_F(ConfigCacheTest, FailedConfigWriteKeepsTheMemoryValue) {
    auto cache = ZelCache::sharedCache();
    // The trigger aborts inserts while the database can still be opened, so just the write fails.
    // setValue reports false, yet the value stays readable from memory.
    exec(DbHelper::kCacheDB,
         "CREATE TRIGGER refuse BEFORE INSERT ON ZEL_CONFIG BEGIN SELECT RAISE(ABORT, 'refused'); END");
    EXPECT_FALSE(cache->setValue("c-1", ZelCache::kClientID, true));
    EXPECT_EQ(cache->objectForKey(ZelCache::kClientID).asString(), "c-1");
}

TEST_F(ConfigCacheTest, UserRowBeforeTheUserFileIsReadAndLosesItsPassword) {
    // Dictionary and row disagree on purpose: SID-from-dict against SID-row, 42 against
    // uid-O'Neil. The checks below can thus tell which source each field came from.
    ns::Value dict = ns::Value::dictionary(
        {{"pnickname", "O'Neil"},
         {"puuid", "SID-from-dict"},
         {"pid", 42},
         {"ppassword", "hunter2"},
         {"regType", "3"},
         {"ptwitterdata",
          ns::Value::array({ns::Value::dictionary({{"ptwitterid", "t1"}, {"ptype", 2}, {"pkey", "k"}})})}});
    auto row = config_cache_test::rowUser("O'Neil", "SID-row", true);
    row->cont_Data = ns::KeyedArchiver::archivedDataWithRootObject(dict);  // as an earlier release wrote it
    ASSERT_TRUE(UserInfoHelper().insert(*row));
    ASSERT_EQ(UserInfo::userInfoVersion(), 0);

    auto user = ZelCache::sharedCache()->userInfo();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->userName, "O'Neil");
    EXPECT_EQ(user->sid, "SID-from-dict");
    EXPECT_EQ(user->uid, "42");
    // regType arrived as the text "3" here, so the number stays 0 and the text is kept in
    // regTypeStr.
    EXPECT_EQ(user->regType, 0);
    EXPECT_EQ(user->regTypeStr, "3");
    EXPECT_EQ(user->givenName, "");
    EXPECT_EQ(user->passWord, "hunter2");  // for this run only
    ASSERT_EQ(user->userTwitters.size(), 1u);
    EXPECT_EQ(user->userTwitters[0]->twitterType, 2);
    EXPECT_EQ(user->userTwitters[0]->twitterKey, "k");

    // The row keeps its own values, its archive loses the password and the
    // token, which moves to the keychain store.
    ns::Value stored = rowContData("ISACTIVE = 1");
    EXPECT_EQ(stored["pnickname"].asString(), "O'Neil");
    EXPECT_FALSE(stored.contains("ppassword"));
    EXPECT_EQ(stored["ptwitterdata"], ns::Value::array({ns::Value::dictionary({{"ptwitterid", "t1"}, {"ptype", 2}})}));
    relaunchCache();
    auto reread = ZelCache::sharedCache()->userInfo();
    ASSERT_TRUE(reread && reread->userTwitters.size() == 1u);
    // The archive no longer holds the token, so after the relaunch "k" can only have come from the
    // keychain store.
    EXPECT_EQ(reread->userTwitters[0]->twitterKey, "k");
    auto again = UserInfoHelper().queryActiveUser();
    EXPECT_EQ(again->sid, "SID-row");
    EXPECT_EQ(again->loginTime, 1700000000);
    EXPECT_EQ(UserInfo::userInfoVersion(), 0);  // nothing went to the file
    EXPECT_FALSE(exists(UserInfo::filePath()));
}

TEST_F(ConfigCacheTest, UserTableFindsQuotedNamesAndKeepsSidWhenAbsent) {
    using config_cache_test::rowUser;
    UserInfoHelper table;
    // An empty table still yields a record with default values, which is why the result is
    // dereferenced without a check.
    EXPECT_EQ(table.queryActiveUser()->userName, "");
    EXPECT_EQ(table.queryActiveUser()->sid, "");
    EXPECT_EQ(table.queryActiveUser()->loginTime, 0);

    ASSERT_TRUE(table.insert(*rowUser("O'Neil", "s-1", true)));
    ASSERT_TRUE(table.insert(*rowUser("Robert'); DROP TABLE ZEL_USERINFO;--", "s-2", false)));
    EXPECT_TRUE(table.isUserExist(std::string("O'Neil")));
    EXPECT_FALSE(table.isUserExist(std::string("O")));
    EXPECT_EQ(table.queryByUsername(std::string("O'Neil"))->sid, "s-1");
    EXPECT_TRUE(table.isUserExist(std::string("Robert'); DROP TABLE ZEL_USERINFO;--")));

    auto noSid = rowUser("O'Neil", "", true);
    // An absent sid and an empty one differ. With reset() the row keeps s-1 while loginTime moves
    // to 5; the later update with "" does overwrite it.
    noSid->sid.reset();
    noSid->loginTime = 5;
    ASSERT_TRUE(table.update(*noSid));
    EXPECT_EQ(table.queryByUsername(std::string("O'Neil"))->sid, "s-1");
    EXPECT_EQ(table.queryByUsername(std::string("O'Neil"))->loginTime, 5);
    ASSERT_TRUE(table.update(*rowUser("O'Neil", "", true)));
    EXPECT_EQ(table.queryByUsername(std::string("O'Neil"))->sid, "");
    EXPECT_TRUE(table.update(*rowUser("nobody", "x", true)));  // no row: still a success

    // O'Neil is the one active row of the two, so the inactive one remains.
    ASSERT_TRUE(table.deleteActiveUser());
    EXPECT_EQ(scalar(DbHelper::kCacheDB, "SELECT COUNT(*) FROM ZEL_USERINFO WHERE ISACTIVE = 1"), 0);
    EXPECT_EQ(scalar(DbHelper::kCacheDB, "SELECT COUNT(*) FROM ZEL_USERINFO"), 1);
}

TEST_F(ConfigCacheTest, UnreadableCacheDatabaseGivesAnEmptyCache) {
    // Blocked before the cache is asked for, so that loading itself meets the unreadable database.
    // Absence, not an error, is what callers then see.
    blockDatabase(DbHelper::kCacheDB);
    auto cache = ZelCache::sharedCache();
    EXPECT_FALSE(cache->objectForKey(ZelCache::kClientID).exists());
    ASSERT_TRUE(cache->userInfo());
    EXPECT_EQ(cache->userInfo()->sid, "");
    EXPECT_FALSE(UserInfoHelper().isUserExist(std::string("anyone")));
}
