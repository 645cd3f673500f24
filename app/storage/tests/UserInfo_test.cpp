/*
 * Follows a UserInfo through saving, loading and deleting, and checks where each part of it ends
 * up. Ordinary fields go to a property list, the tokens of bound accounts go to the keychain under
 * the user's id, the password stays in memory, and the session id is shared with the extensions.
 * Files in an older layout are written to disk directly, since loading one must also rewrite it
 * without its secrets. Several tests therefore search the raw bytes of the file as well as the
 * parsed list.
 */
#include <sys/stat.h>

#include <string>

#include "FacadeTestSupport.h"
#include "ns/Keychain.h"
#include "ns/KeyedArchiver.h"
#include "ns/PropertyList.h"
#include "ns/Settings.h"

namespace user_info_test {

// A user with values that would expose a lossy round trip: a negative number, a login time too
// large for 32 bits, quotes, and Chinese text.
std::shared_ptr<UserInfo> fullUser() {
    auto u = UserInfo::create();
    u->sid = "SID-5678";
    u->uid = "42";
    u->userName = "O'Neil";
    u->nickName = "Nick";
    u->mobile = "138****0000";
    u->chnName = "李雷";
    u->city = "北京";
    u->passWord = "hunter2-secret";
    u->surName = "LI";
    u->givenName = "LEI";
    u->regTypeStr = "1";
    u->headUrl = "http://127.0.0.1/head.png";
    u->loginTime = 1700000000123;
    u->regType = -1;
    u->authenStatus = 1;
    u->isMsgOpen = 1;
    u->noticeLevel = 3;
    // Set to 0 because a missing value loads as 1; only a stored 0 can come back as 0.
    u->isReceiveMessage = 0;
    u->isActive = true;
    u->cont_Data = UserInfo::archiveContData(ns::Value::dictionary({{"pnickname", "O'Neil"}}));
    // The dictionary keys map to members: pkey becomes twitterKey, ppwd becomes twitterPwd and
    // ptype becomes twitterType.
    auto t = UserTwitterInfo::createWithDict(ns::Value::dictionary(
        {{"ptwitterid", "acct"}, {"ptype", 3}, {"pkey", "tok"}, {"ppwd", "open-id"}, {"period", "7200"}}));
    u->userTwitters.push_back(t);
    return u;
}

}  // namespace user_info_test

using UserInfoTest = FacadeTest;

TEST_F(UserInfoTest, FileRoundTripCarriesEverythingButThePassword) {
    auto saved = user_info_test::fullUser();
    saved->saveToFile();
    EXPECT_EQ(UserInfo::userInfoVersion(), 1);
    EXPECT_EQ(fileBytes(UserInfo::filePath()).find("hunter2-secret"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(::stat(UserInfo::filePath().c_str(), &st), 0);
    // Only the owner may read or write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    auto loaded = UserInfo::create();
    loaded->loadFromFile();
    EXPECT_EQ(loaded->passWord, "");
    // The property table lists every stored field.
    for (const auto* p : UserInfo::classObject().allProperties()) {
        // The bindings are objects of their own, so they are compared field by field after the
        // loop.
        if (p->name == "userTwitters") continue;
        EXPECT_EQ(loaded->valueForKey(p->name), saved->valueForKey(p->name)) << p->name;
    }
    ASSERT_EQ(loaded->userTwitters.size(), 1u);
    EXPECT_EQ(loaded->userTwitters[0]->twitterType, 3);
    EXPECT_EQ(loaded->userTwitters[0]->twitterPwd, "open-id");
    // Because the password is not a registered property, the loop above cannot cover it; its
    // absence is checked on its own.
    EXPECT_FALSE(UserInfo::classObject().property("passWord"));
}

TEST_F(UserInfoTest, MissingFileOrMembersGiveEmptyValues) {
    auto user = UserInfo::create();
    user->loadFromFile();
    EXPECT_EQ(user->sid, "");
    EXPECT_EQ(user->userName, "");
    EXPECT_EQ(user->loginTime, 0);
    // This flag defaults to 1, unlike the other numbers, both when the file is missing and when it
    // merely lacks the member, as in the second half.
    EXPECT_EQ(user->isReceiveMessage, 1);
    EXPECT_FALSE(user->cont_Data);

    ASSERT_TRUE(ns::writePropertyListToFile(ns::Value::dictionary({{"uid", "7"}}), UserInfo::filePath(),
                                            ns::PropertyListFormat::XML));
    user->loadFromFile();
    EXPECT_EQ(user->uid, "7");
    EXPECT_EQ(user->isReceiveMessage, 1);
}

TEST_F(UserInfoTest, LegacyFileWithPasswordIsWrittenAgainWithoutIt) {
    // The older layout holds the password twice: at the top level and inside the archived
    // cont_Data. Both copies have to go, and the archive must be unpacked to reach the second.
    ns::Value legacy =
        ns::Value::dictionary({{"sid", "SID-1"},
                               {"userName", "O'Neil"},
                               {"ppassword", "hunter2-secret"},
                               {"cont_Data", *ns::KeyedArchiver::archivedDataWithRootObject(ns::Value::dictionary(
                                                 {{"pnickname", "O'Neil"}, {"ppassword", "hunter2-secret"}}))}});
    ASSERT_TRUE(ns::writePropertyListToFile(legacy, UserInfo::filePath(), ns::PropertyListFormat::XML));

    auto user = UserInfo::create();
    // Loading alone does the rewrite; no save is called before the file is read again.
    user->loadFromFile();
    EXPECT_EQ(user->passWord, "hunter2-secret");  // memory only
    EXPECT_EQ(user->sid, "SID-1");
    EXPECT_FALSE(UserInfo::contDataDictionary(user->cont_Data).contains("ppassword"));

    std::string onDisk = fileBytes(UserInfo::filePath());
    EXPECT_EQ(onDisk.find("hunter2-secret"), std::string::npos);
    auto plist = ns::readPropertyListFromFile(UserInfo::filePath());
    ASSERT_TRUE(plist);
    EXPECT_FALSE(plist->contains("ppassword"));
    EXPECT_EQ((*plist)["sid"].asString(), "SID-1");
    // Cleaning the archive removes only the password entry, so the nickname beside it must
    // survive.
    EXPECT_EQ(UserInfo::contDataDictionary((*plist)["cont_Data"].asData())["pnickname"].asString(), "O'Neil");
}

TEST_F(UserInfoTest, BindingTokensLiveInTheKeychainNotInTheFile) {
    auto saved = user_info_test::fullUser();
    // Distinctive strings, so that a search through the raw bytes finds them wherever in the file
    // they might be.
    saved->userTwitters[0]->twitterKey = "TOKEN-7F3A";
    saved->userTwitters[0]->twitterPwd = "OPENID-7F3A";
    saved->saveToFile();

    const std::string onDisk = fileBytes(UserInfo::filePath());
    EXPECT_EQ(onDisk.find("TOKEN-7F3A"), std::string::npos);
    EXPECT_EQ(onDisk.find("OPENID-7F3A"), std::string::npos);
    auto plist = ns::readPropertyListFromFile(UserInfo::filePath());
    ASSERT_TRUE(plist);
    const ns::Value& entry = (*plist)["userTwitters"][0];
    // Comparing the whole dictionary shows that the token keys are absent, not just emptied.
    EXPECT_EQ(entry, ns::Value::dictionary({{"ptwitterid", "acct"}, {"ptype", 3}, {"period", "7200"}}));
    // The service name is built from the user's id, 42, and the account name for a binding of type
    // 3 is "WeChat".
    EXPECT_TRUE(ns::Keychain::get(UserTwitterInfo::tokenService("42"), "WeChat"));

    auto loaded = UserInfo::create();
    loaded->loadFromFile();
    ASSERT_EQ(loaded->userTwitters.size(), 1u);
    EXPECT_EQ(loaded->userTwitters[0]->twitterKey, "TOKEN-7F3A");
    EXPECT_EQ(loaded->userTwitters[0]->twitterPwd, "OPENID-7F3A");

    // A released binding takes its item with it.
    loaded->userTwitters.clear();
    // Saving also deletes keychain items whose binding is no longer in the list, so clearing the
    // list without saving would not be enough.
    loaded->saveToFile();
    EXPECT_EQ(ns::Keychain::get(UserTwitterInfo::tokenService("42"), "WeChat"), std::nullopt);
}

TEST_F(UserInfoTest, TokensOfAnEarlierFileMoveToTheKeychain) {
    // An account from a file that still carries its tokens. The load must keep them in memory, put
    // them in the keychain and rewrite the file, in one call.
    ns::Value account = ns::Value::dictionary(
        {{"ptwitterid", "sina-uid"}, {"ptype", 0}, {"pkey", "OLD-TOKEN-1"}, {"ppwd", "OLD-SECRET-1"}, {"period", "99"}});
    ns::Value legacy = ns::Value::dictionary({{"sid", "SID-1"},
                                              {"uid", "42"},
                                              {"userName", "O'Neil"},
                                              {"userTwitters", ns::Value::array({account})}});
    ASSERT_TRUE(ns::writePropertyListToFile(legacy, UserInfo::filePath(), ns::PropertyListFormat::XML));

    auto user = UserInfo::create();
    user->loadFromFile();
    ASSERT_EQ(user->userTwitters.size(), 1u);
    EXPECT_EQ(user->userTwitters[0]->twitterKey, "OLD-TOKEN-1");  // still logged in
    EXPECT_EQ(fileBytes(UserInfo::filePath()).find("OLD-TOKEN-1"), std::string::npos);
    EXPECT_EQ(fileBytes(UserInfo::filePath()).find("OLD-SECRET-1"), std::string::npos);

    // The next run reads them from the keychain store.
    auto next = UserInfo::create();
    // The file no longer holds the tokens, so a second object can only get them from the keychain,
    // while the period and the account id still come from the file.
    next->loadFromFile();
    ASSERT_EQ(next->userTwitters.size(), 1u);
    EXPECT_EQ(next->userTwitters[0]->twitterKey, "OLD-TOKEN-1");
    EXPECT_EQ(next->userTwitters[0]->twitterPwd, "OLD-SECRET-1");
    EXPECT_EQ(next->userTwitters[0]->twitterPeriod, "99");
    EXPECT_EQ(next->userTwitters[0]->twitterID, "sina-uid");
    // Another user of the same device sees none of them.
    next->uid = "43";
    // Cleared first, so that the token of user 42 still in memory cannot pass for one loaded for
    // user 43.
    next->userTwitters[0]->twitterKey.clear();
    next->userTwitters[0]->loadTokens(next->uid);
    EXPECT_EQ(next->userTwitters[0]->twitterKey, "");
}

TEST_F(UserInfoTest, SessionGoesToTheExtensionsFromSevenOnly) {
    struct Case {
        const char* version;
        const char* sid;
        std::optional<std::string> shared;
    };
    const Case cases[] = {
        {"9.0", "SID-1", "SID-1"},
        {"7.0", "SID-2", "SID-2"},
        {"6.1", "SID-3", std::nullopt},
        {"9.0", "x", std::nullopt},  // an identifier of one character is not present
    };
    for (const auto& c : cases) {
        // Clearing and reading the shared store both run under 9.0, and only the save runs under
        // the version of the case. The result thus depends on the version at the time of writing.
        ns::Settings::shared()->setOverride("systemVersion", ns::Value("9.0"));
        ExtensionDataManager::removeUserInfo();
        ns::Settings::shared()->setOverride("systemVersion", ns::Value(c.version));
        auto user = UserInfo::create();
        user->sid = c.sid;
        user->saveToFile();
        ns::Settings::shared()->setOverride("systemVersion", ns::Value("9.0"));
        EXPECT_EQ(ExtensionDataManager::getIphoneSID(), c.shared) << c.version << " " << c.sid;
        // The version gate concerns only the sharing; the user's own record is saved in each case,
        // including 6.1.
        EXPECT_EQ(UserInfo::userInfoVersion(), 1);
    }

    UserInfo::deleteUserInfo();
    EXPECT_FALSE(exists(UserInfo::filePath()));
    EXPECT_EQ(ExtensionDataManager::getIphoneSID(), std::nullopt);
}
