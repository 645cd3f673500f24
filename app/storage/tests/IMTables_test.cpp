/*
 * Tests the chat session and friend tables of the IM database and the bank province and city
 * lookup. Rows are keyed by login name and friend name together, so saving the same pair again
 * updates it, and the tests store rows of a second user to show that lookups stay within one login
 * name. Small builders make the records, and friendNames() reduces a result to its names so that
 * content and order are compared in one step. Blocking a database at the end of a test shows what
 * a failed read returns.
 */
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "app/storage/BankCityHelper.h"
#include "app/storage/FriendsListDbHelper.h"
#include "app/storage/SessionListDbHelper.h"

namespace im_tables_test {

// friendID is 4000000000, above the signed 32-bit limit of 2147483647, so that storing or reading
// it through a narrower integer would show in the comparison.
std::shared_ptr<SessionList> session(const char* login, const char* friendName, long long date, const char* msg,
                                     long long unread = 0) {
    auto s = SessionList::create();
    s->loginName = login;
    s->friendName = friendName;
    s->toNickName = std::string("昵称") + friendName;
    s->chatDate = date;
    s->chatMsg = msg;
    s->unreadMsgNum = unread;
    s->friendID = 4000000000LL;
    return s;
}

std::shared_ptr<FriendList> buddy(const char* login, const char* friendName, const char* pinyin, const char* nick,
                                  long long updateTime) {
    auto f = FriendList::create();
    f->loginName = login;
    f->friendName = friendName;
    f->pinyin = pinyin;
    f->nickName = nick;
    f->updateTime = updateTime;
    return f;
}

// A missing list becomes an empty vector, so this cannot tell a failed read from an empty result;
// tests that care compare with nullopt directly. An entry without a name appears as "?".
template <class List>
std::vector<std::string> friendNames(const List& list) {
    std::vector<std::string> out;
    if (list)
        for (const auto& e : *list) out.push_back(e->friendName.value_or("?"));
    return out;
}


class IMTablesTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        install(DbHelper::kIMDB);
    }
};

TEST_F(IMTablesTest, SessionsPerUserAndFriend) {
    SessionListDbHelper helper;
    ASSERT_TRUE(helper.upDateFriendListWith(*session("O'Neil", "li", 100, "你好", 2)));
    ASSERT_TRUE(helper.upDateFriendListWith(*session("O'Neil", "li", 200, "再见", 2)));  // same pair: updated
    ASSERT_TRUE(helper.upDateFriendListWith(*session("O'Neil", "zelvaneadmin01", 150, "系统通知")));
    ASSERT_TRUE(helper.upDateFriendListWith(*session("O'Neil", "xzelvaneadmin", 50, "不是系统")));
    ASSERT_TRUE(helper.upDateFriendListWith(*session("wang", "li", 300, "别人的", 5)));

    auto mine = helper.getFriendListWithLoginName("O'Neil");
    // Newest first by chatDate: 200, 150, 50. The entry at 300 belongs to wang and must not
    // appear.
    EXPECT_EQ(friendNames(mine), (std::vector<std::string>{"li", "zelvaneadmin01", "xzelvaneadmin"}));
    EXPECT_EQ(mine->front()->chatMsg, "再见");
    EXPECT_EQ(mine->front()->friendID, 4000000000LL);
    // A system session is known by the beginning of the friend's name. "xzelvaneadmin" contains
    // the word but does not start with it, so it stays an ordinary session.
    EXPECT_EQ(friendNames(helper.getSysMessageWithLoginName("O'Neil")), (std::vector<std::string>{"zelvaneadmin01"}));

    // Raises the number by one. Two saves with 2 unread left 2, not 4, since a save sets the
    // number; 2 + 1 then gives the 3 expected below.
    ASSERT_TRUE(helper.upDateMessageNumberWithLoginName("O'Neil", "li"));
    EXPECT_EQ(helper.getFriendListEntityWithLoginName("O'Neil", "li")->unreadMsgNum, 3);
    EXPECT_EQ(helper.getUnreadMsgNumWithLoginName("O'Neil"), 3);
    EXPECT_EQ(helper.getUnreadMsgNumWithLoginName("nobody"), 0);
    ASSERT_TRUE(helper.clearFriendListUnreadMessageWithLoginName("O'Neil", "li"));
    EXPECT_EQ(helper.getUnreadMsgNumWithLoginName("O'Neil"), 0);
    EXPECT_EQ(helper.getUnreadMsgNumWithLoginName("wang"), 5);

    // No match yields a record with unset fields, not a null pointer, so the name is what tells
    // the two apart.
    auto none = helper.getFriendListEntityWithLoginName("O'Neil", "zhao");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->friendName, std::nullopt);
    EXPECT_TRUE(helper.isExistRecordWithLoginName("O'Neil", "li"));
    ASSERT_TRUE(helper.deleteFriendListEntityWithLoginName("O'Neil", "li"));
    EXPECT_FALSE(helper.isExistRecordWithLoginName("O'Neil", "li"));
    EXPECT_TRUE(helper.isExistRecordWithLoginName("wang", "li"));
}

TEST_F(IMTablesTest, FriendsSortedAndSearchedPerUser) {
    FriendsListDbHelper helper;
    // -1 means no friends stored; the blocked database at the end gives the same answer.
    EXPECT_EQ(helper.findMaxTimestampWithLoginName("O'Neil"), -1);
    ASSERT_TRUE(helper.saveFriendList(*buddy("O'Neil", "zhang", "zhangsan", "小张", 30)));
    ASSERT_TRUE(helper.saveFriendList(*buddy("O'Neil", "li", "lisi", "阿李", 20)));
    ASSERT_TRUE(helper.saveFriendList(*buddy("wang", "lin", "linyi", "小林", 90)));
    // The second save for the pair raises its time from 20 to 40, which makes 40 the expected
    // maximum. The 90 in wang's row must not count.
    auto changed = buddy("O'Neil", "li", "lisi", "李四", 40);
    changed->remarks = "同事";
    changed->gender = 2;
    ASSERT_TRUE(helper.saveFriendList(*changed));  // same pair: updated

    auto mine = helper.getFriendListWithLoginName("O'Neil");
    // Ordered by pinyin: lisi comes before zhangsan although it was saved later.
    EXPECT_EQ(friendNames(mine), (std::vector<std::string>{"li", "zhang"}));
    EXPECT_EQ(mine->front()->nickName, "李四");
    EXPECT_EQ(mine->front()->remarks, "同事");
    EXPECT_EQ(mine->front()->gender, 2);
    // The letter is in upper case, the stored pinyin in lower case. linyi would fit as well, but
    // it is wang's.
    EXPECT_EQ(friendNames(helper.findCitySectionGroupByFirstLetter("L", "O'Neil")), (std::vector<std::string>{"li"}));
    // Never another user's friends, whether the key is in the pinyin or the nickname.
    EXPECT_EQ(friendNames(helper.findFriendListByKey("li", "O'Neil")), (std::vector<std::string>{"li"}));
    EXPECT_EQ(friendNames(helper.findFriendListByKey("小", "O'Neil")), (std::vector<std::string>{"zhang"}));
    // This nickname exists for wang alone. A pinyin-or-nickname condition not bracketed together
    // with the login name would let it through.
    EXPECT_EQ(friendNames(helper.findFriendListByKey("小林", "O'Neil")), (std::vector<std::string>{}));
    EXPECT_EQ(helper.findMaxTimestampWithLoginName("O'Neil"), 40);
    ASSERT_TRUE(helper.deleteFriendListEntityWithLoginName("O'Neil", "li"));
    EXPECT_FALSE(helper.isExistRecordWithLoginName("O'Neil", "li"));

    blockDatabase(DbHelper::kIMDB);
    // A failed read is nullopt, distinct from the empty list a user without friends gets.
    EXPECT_EQ(helper.getFriendListWithLoginName("O'Neil"), std::nullopt);
    EXPECT_EQ(helper.findMaxTimestampWithLoginName("O'Neil"), -1);
    EXPECT_FALSE(helper.saveFriendList(*buddy("O'Neil", "li", "lisi", "阿李", 20)));
}

TEST_F(IMTablesTest, BankProvincesAndCities) {
    install(DbHelper::kBankProvCityDB);
    auto provs = BankCityHelper::getProvs();
    ASSERT_TRUE(provs);
    EXPECT_EQ(provs->size(), 34u);  // every province once, though most have several cities
    EXPECT_EQ(provs->front()->provName, "北京");
    // The code is looked up by name from the list just read, as a screen would pass it on, and not
    // written into the test.
    std::string guangdong;
    for (const auto& p : *provs)
        if (p->provName == "广东") guangdong = p->provCode;
    ASSERT_FALSE(guangdong.empty());
    auto cities = BankCityHelper::getCitysByProvCode(guangdong);
    ASSERT_TRUE(cities);
    EXPECT_GT(cities->size(), 15u);
    EXPECT_EQ(cities->front()->cityName, "广州");
    // Bound as one value, the text is merely an unknown code. Pasted into the statement, its OR
    // would match the whole table.
    EXPECT_EQ(BankCityHelper::getCitysByProvCode("440000' OR '1'='1")->size(), 0u);
    EXPECT_EQ(BankCityHelper::getCitysByProvCode("999999")->size(), 0u);
    blockDatabase(DbHelper::kBankProvCityDB);
    EXPECT_EQ(BankCityHelper::getProvs(), std::nullopt);
}

}  // namespace im_tables_test
