// The plain records of friends and fellow travellers.
#include <gtest/gtest.h>

#include "app/community/FriendList.h"
#include "app/community/SameTripFriend.h"

// Checks how the two record types convert to and from dictionaries, above all what becomes of
// fields that were not given.
TEST(FriendRecords, AFellowTravellerWithoutASecondNickname) {
    auto f = SameTripFriend::createWithDictionary(
        ns::Value::dictionary({{"nickName", "同行者"}, {"userId", 20001}, {"age", "30"}, {"sex", "1"}}));
    EXPECT_EQ(f->nickname, "同行者");
    EXPECT_EQ(f->nickName2, "");
    // The id arrives as a number and is kept as text.
    EXPECT_EQ(f->userId, "20001");
}

TEST(FriendRecords, AFriendRowAsADictionaryLeavesOutMissingTexts) {
    FriendList row;
    row.friendName = "lisi";
    // Too large for 32 bits, so it shows a narrowed value on the way.
    row.updateTime = 1766000000000LL;
    row.friendID = 90002;
    const ns::Value d = row.dictionaryWithFriendList();
    EXPECT_EQ(d["friendName"].stringValue(), "lisi");
    // The key itself is missing, not present with an empty text.
    EXPECT_FALSE(d.contains("nickName"));
    EXPECT_EQ(d["updateTime"].longLongValue(), 1766000000000LL);
    EXPECT_EQ(d["friendID"].longLongValue(), 90002);
    EXPECT_EQ(d["gender"].intValue(), 0);
}
