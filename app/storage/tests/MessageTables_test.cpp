/*
 * Exercises four message helpers against their database tables: push messages, message-centre
 * entries, flight messages and trip messages. Small builders fill a row object with fixed values
 * plus the few fields a test varies, and each test then saves, lists, updates and deletes through
 * one helper and compares what comes back. Steps inside a test build on the rows left by earlier
 * steps, so reordering them changes the expected counts and orders. Blocking a database comes last
 * in the tests that do it, because the helper's calls fail from then on.
 */
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "app/storage/FlightMessageHelper.h"
#include "app/storage/MessageHelper.h"
#include "app/storage/NewMessageHelper.h"
#include "app/storage/TripMessageHelper.h"

namespace message_tables_test {

std::shared_ptr<Message> push(const char* createTime, const char* property, long long isRead = 0) {
    auto m = Message::create();
    m->createTime = createTime;
    m->property = property;
    m->isRead = isRead;
    m->message = std::string("消息 ") + createTime;
    // Too large for 32 bits on purpose: 9000000001 - 2 * 4294967296 = 410065409, which is the
    // value the list test expects back after the cast to int.
    m->remoteMsgID = 9000000001LL;
    m->type = 3;
    m->activityID = 77;
    return m;
}

// Reduces a list to its createTime texts so order can be compared in one expectation. A failed
// query (nullopt) and an empty list both give an empty vector, so a failure has to be checked on
// the optional itself.
std::vector<std::string> times(const std::optional<MessageHelper::MessageList>& list) {
    std::vector<std::string> out;
    if (list)
        for (const auto& m : *list) out.push_back(m->createTime.value_or("?"));
    return out;
}

std::shared_ptr<NewMessage> entry(long long summaryId, int isPublic, long long msgId, const char* msgTime) {
    auto m = NewMessage::create();
    m->summaryId = summaryId;
    m->isPublic = isPublic;
    m->msgId = msgId;
    m->msgTime = msgTime;
    m->msgTitle = "航班动态";
    // The apostrophe would end a quoted SQL literal early if the text were pasted in unescaped;
    // the entry test reads this value back unchanged.
    m->ticketNo = "781-O'Neil";
    return m;
}

std::shared_ptr<FlightMessage> flightMessage(long long id, long long serverMillis, const char* date = "2016-05-10") {
    auto m = FlightMessage::create();
    m->messageId = id;
    // Integer division drops the milliseconds: 1462867200999 becomes 1462867200, so multiplying by
    // 1000 again gives 1462867200000.
    m->createTime = serverMillis / 1000;
    m->flightNo = "CA1501";
    m->flightDate = date;
    m->dep = "PEK";
    m->arr = "SHA";
    m->subType = 4;
    m->title = "起飞";
    return m;
}

std::shared_ptr<TripMessage> tripMessage(long long id, long long createTime, long long state) {
    auto m = TripMessage::create();
    m->messageId = id;
    m->tid = 31;
    m->createTime = createTime;
    m->state = state;
    m->userName = "O'Neil";
    return m;
}


class MessageTablesTest : public StorageTest {
protected:
    // Runs before each test, after the base fixture's own setup, so both databases are installed
    // by the time a helper is used.
    void SetUp() override {
        StorageTest::SetUp();
        install(DbHelper::kCacheDB);
        install(DbHelper::kNewMessageDB);
    }
};

TEST_F(MessageTablesTest, PushMessagesAreStoredUnreadAndListedUnreadFirst) {
    MessageHelper helper;
    EXPECT_TRUE(helper.clear());  // an empty table
    ASSERT_TRUE(helper.insert(*push("2016年05月10日上午09:30", "1", 1)));  // stored unread all the same
    ASSERT_TRUE(helper.insert(*push("2016年05月10日下午02:15", "1")));
    ASSERT_TRUE(helper.insert(*push("2016年05月09日下午11:00", "")));
    ASSERT_TRUE(helper.insert(*push("2016年05月11日上午08:00", "2")));

    EXPECT_EQ(helper.queryAll(false)->size(), 4u);
    // Only the two rows with property "1" match; the rows with "" and "2" count in queryAll but
    // not here. Both are unread, so the newer one leads.
    EXPECT_EQ(times(helper.query(1, false)), (std::vector<std::string>{"2016年05月10日下午02:15", "2016年05月10日上午09:30"}));
    auto all = helper.queryAll();
    ASSERT_EQ(all->size(), 4u);
    EXPECT_EQ(all->front()->remoteMsgID, static_cast<int>(9000000001LL));  // read back as 32 bits
    EXPECT_EQ(all->front()->activityID, 77);

    long long pm = 0;
    for (const auto& m : *all)
        if (m->createTime == "2016年05月10日下午02:15") pm = m->ID;
    // pm stays 0 if no row has the afternoon time, so this stops the test before an update or
    // delete with an ID that was never found.
    ASSERT_GT(pm, 0);
    ASSERT_TRUE(helper.updateMsgToRead(pm));
    EXPECT_EQ(times(helper.queryAll(true)), (std::vector<std::string>{"2016年05月10日下午02:15"}));
    // The afternoon row is now read, so it drops behind the older morning row: unread state
    // outranks time.
    EXPECT_EQ(times(helper.query(1)), (std::vector<std::string>{"2016年05月10日上午09:30", "2016年05月10日下午02:15"}));

    auto edited = helper.queryAll(true)->front();
    // Unlike insert, update does write isRead, which is why the unread count returns to 4 below.
    edited->isRead = 0;
    edited->title = "改";
    ASSERT_TRUE(helper.update(*edited));
    EXPECT_EQ(helper.queryAll(false)->size(), 4u);
    ASSERT_TRUE(helper.deleteById(pm));
    EXPECT_EQ(helper.queryAll()->size(), 3u);
    ASSERT_TRUE(helper.clear());
    EXPECT_EQ(helper.queryAll()->size(), 0u);

    blockDatabase(DbHelper::kCacheDB);
    // A failed query is nullopt, distinct from the engaged but empty list seen after clear.
    EXPECT_EQ(helper.queryAll(), std::nullopt);
    EXPECT_FALSE(helper.insert(*push("x", "1")));
}

TEST_F(MessageTablesTest, MessageCentreEntries) {
    NewMessageHelper helper;
    EXPECT_TRUE(helper.updateIsReaded(*entry(1, 1, 10, "2016-05-10 08:00")));  // no row: nothing, success
    EXPECT_EQ(helper.queryAll()->size(), 0u);
    EXPECT_EQ(helper.getMaxModifyTime(), 0);

    ASSERT_TRUE(helper.saveMessage(*entry(1, 1, 10, "2016-05-10 08:00")));
    EXPECT_FALSE(helper.saveMessage(*entry(1, 1, 10, "2016-05-10 08:00")));  // written once
    // True although no stored row has been marked read yet. It turns false once message 11
    // replaces 10 in the same entry, so the answer depends on the stored msgId.
    EXPECT_TRUE(helper.isReaded(*entry(1, 1, 10, "")));
    ASSERT_TRUE(helper.saveMessage(*entry(1, 1, 11, "2016-05-10 09:00")));  // a newer message: updated
    EXPECT_FALSE(helper.isReaded(*entry(1, 1, 10, "")));
    // Summary 1 now has a public and a private row, since summaryId and isPublic together identify
    // an entry. With summaries 2 and 3 that makes four rows.
    ASSERT_TRUE(helper.saveMessage(*entry(1, 0, 12, "2016-05-09 09:00")));
    ASSERT_TRUE(helper.saveMessage(*entry(2, 0, 20, "2016-05-11 09:00")));
    ASSERT_TRUE(helper.insert(*entry(3, 1, 30, "2016-05-08 09:00")));

    auto all = helper.queryAll();
    ASSERT_EQ(all->size(), 4u);
    EXPECT_EQ(all->front()->summaryId, 2);  // newest MsgTime first
    EXPECT_EQ(helper.getMessageBySummaryId(1, 1)->msgId, 11);
    EXPECT_EQ(helper.getMessageBySummaryId(1, 1)->ticketNo, "781-O'Neil");
    EXPECT_EQ(helper.getMessageBySummaryId(9, 1), nullptr);
    EXPECT_TRUE(helper.ifExistMessageBySummaryId(1, 0));

    // msgId 0 matches no stored message, yet the public row is marked, so the row is found by
    // summaryId and isPublic alone. The private row of summary 1 stays unread.
    ASSERT_TRUE(helper.updateIsReaded(*entry(1, 1, 0, "")));
    EXPECT_EQ(helper.getMessageBySummaryId(1, 1)->isRead, 1);
    EXPECT_EQ(helper.getMessageBySummaryId(1, 0)->isRead, 0);

    // Stamps: empty texts count as none; the largest wins.
    exec(DbHelper::kNewMessageDB, "UPDATE ZEL_MSGSUMMARY SET MsgStamp = ''");
    EXPECT_EQ(helper.getMaxModifyTime(), 0);
    // Summaries 1, 2 and 3 get stamps of 1, 2 and 3 million million, so the maximum comes from
    // summary 3 and needs more than 32 bits.
    exec(DbHelper::kNewMessageDB, "UPDATE ZEL_MSGSUMMARY SET MsgStamp = SummaryId * 1000000000000");
    EXPECT_EQ(helper.getMaxModifyTime(), 3000000000000LL);

    ASSERT_TRUE(helper.clearPrivateMsg());
    auto left = helper.queryAll();
    for (const auto& m : *left) EXPECT_EQ(m->isPublic, 1);
    // Puts back the private row that clearPrivateMsg removed, so deleteById has both kinds to
    // delete.
    ASSERT_TRUE(helper.saveMessage(*entry(1, 0, 12, "2016-05-09 09:00")));
    ASSERT_TRUE(helper.deleteById(1));  // public and private alike
    EXPECT_FALSE(helper.ifExistMessageBySummaryId(1, 0));
    EXPECT_FALSE(helper.ifExistMessageBySummaryId(1, 1));
    ASSERT_TRUE(helper.clearAll());
    EXPECT_EQ(helper.queryAll()->size(), 0u);
}

TEST_F(MessageTablesTest, FlightMessagesAreStoredOncePerMessage) {
    FlightMessageHelper helper;
    ASSERT_TRUE(helper.saveMessage(*flightMessage(501, 1462867200999LL)));
    EXPECT_FALSE(helper.saveMessage(*flightMessage(501, 1462867200999LL)));
    ASSERT_TRUE(helper.saveMessage(*flightMessage(502, 1462870800000LL)));
    // Same flight and time as 502 but another date, so it must stay out of the list for
    // 2016-05-10.
    ASSERT_TRUE(helper.saveMessage(*flightMessage(503, 1462870800000LL, "2016-05-11")));

    auto list = helper.querryMessageByFlightNo("CA1501", "PEK", "SHA", "2016-05-10");
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ(list->front()->messageId, 502);  // newest first
    EXPECT_EQ(list->back()->createTime * 1000, 1462867200000LL);
    EXPECT_EQ(list->back()->state, 0);
    EXPECT_EQ(list->back()->subType, 0);  // not read back
    EXPECT_EQ(helper.querryMessageByFlightNo("CA1501", "PEK", "CAN", "2016-05-10")->size(), 0u);
    EXPECT_EQ(helper.querryMessageByFlightNo("CA1501", "PEK", "SHA", "2016-05-12")->size(), 0u);

    auto read = flightMessage(502, 1462870800000LL);
    read->state = 1;
    read->title = "到达";
    ASSERT_TRUE(helper.updateMessage(*read));
    EXPECT_EQ(helper.querryMessageByFlightNo("CA1501", "PEK", "SHA", "2016-05-10")->front()->title, "到达");
    ASSERT_TRUE(helper.deleteMessageById(502));
    EXPECT_FALSE(helper.ifExistMessageById(502));
}

TEST_F(MessageTablesTest, TripMessagesListUnreadFirstEachNewestFirst) {
    TripMessageHelper helper;
    ASSERT_TRUE(helper.saveMessage(*tripMessage(1, 100, 1)));
    ASSERT_TRUE(helper.saveMessage(*tripMessage(2, 300, 0)));
    ASSERT_TRUE(helper.saveMessage(*tripMessage(3, 200, 1)));
    auto last = tripMessage(4, 50, 0);
    // The refused second save of message 4 carries no flag, so finding 1 in the listing shows the
    // first row was kept.
    last->finalStateFlag = 1;
    ASSERT_TRUE(helper.saveMessage(*last));
    EXPECT_FALSE(helper.saveMessage(*tripMessage(4, 50, 0)));
    ASSERT_TRUE(helper.updateMessageToReadById(1));

    // State is not written by an add: 1 and 3 start unread.
    std::vector<long long> order;
    // The list is held in a variable because a range-for over a dereferenced temporary optional
    // would outlive the list it walks.
    auto listed = helper.querryMessageByTid(31);
    for (const auto& m : *listed) order.push_back(m->messageId);
    // Message 4 (time 50) precedes message 1 (time 100) only because 1 was marked read; by time
    // alone the order would be 2, 3, 1, 4.
    EXPECT_EQ(order, (std::vector<long long>{2, 3, 4, 1}));
    auto four = helper.querryMessageByTid(31)->at(2);
    EXPECT_EQ(four->finalStateFlag, 1);
    // The builder set a name and the save succeeded, but the listing does not fill this field.
    EXPECT_EQ(four->userName, std::nullopt);
    EXPECT_EQ(helper.querryMessageByTid(32)->size(), 0u);

    blockDatabase(DbHelper::kNewMessageDB);
    EXPECT_EQ(helper.querryMessageByTid(31), std::nullopt);
    EXPECT_FALSE(helper.saveMessage(*tripMessage(5, 1, 0)));
}

TEST_F(MessageTablesTest, MessageAndTripIdsReadBackWhole) {
    // 4294967303, whose low 32 bits are 7. An ID cut to 32 bits would therefore make the lookup of
    // 7 succeed.
    const long long big = (1LL << 32) + 7;
    FlightMessageHelper flights;
    ASSERT_TRUE(flights.saveMessage(*flightMessage(big, 1462867200000LL)));
    EXPECT_TRUE(flights.ifExistMessageById(big));
    EXPECT_FALSE(flights.ifExistMessageById(7));
    EXPECT_EQ(flights.querryMessageByFlightNo("CA1501", "PEK", "SHA", "2016-05-10")->front()->messageId, big);

    TripMessageHelper trips;
    auto m = tripMessage(big, 100, 0);
    // One more than the message ID, so mixing up the two columns would also show.
    m->tid = big + 1;
    ASSERT_TRUE(trips.saveMessage(*m));
    auto listed = trips.querryMessageByTid(big + 1);
    ASSERT_EQ(listed->size(), 1u);
    EXPECT_EQ(listed->front()->messageId, big);
    EXPECT_EQ(listed->front()->tid, big + 1);
}

}  // namespace message_tables_test
