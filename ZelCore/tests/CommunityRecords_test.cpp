/*
 * Builds community records from JSON dictionaries and checks what their getters give back, so that
 * the mapping from reply keys to fields is held without a server. The cases cover numbers sent as
 * strings, absent and null keys, records nested in records, copying one topic onto another and the
 * way back to a dictionary. Each test makes its own records and shares no state with the others.
 */
#include <gtest/gtest.h>

#include "RecordTesting.h"
#include "ZelCore/Models/Existence.h"
#include "ZelCore/Models/FirstUse.h"
#include "ZelCore/Models/Foucs.h"
#include "ZelCore/Models/Letter.h"
#include "ZelCore/Models/LetterIndex.h"
#include "ZelCore/Models/ReplyMeItem.h"
#include "ZelCore/Models/Topic.h"
#include "ZelCore/Models/TopicArea.h"
#include "ZelCore/Models/TopicReply.h"
#include "ZelCore/Models/User.h"

namespace community_records_test {

using record_testing::json;

TEST(CommunityRecords, Topic) {
    auto t = Topic::createWithDictionaryRepresentation(json(R"({
        "id": 42, "uid": 7, "content": null, "rcount": "12", "vcount": 305, "ctime": 1462867200000,
        "areaid": 3, "location": "北京首都机场", "img": "ignored",
        "user": {"id": "9", "nickname": "飞行家", "gender": 1}})"));
    // uid() is filled from the "id" key, so the 7 under "uid" in the same dictionary must not end
    // up here.
    EXPECT_EQ(t->uid(), 42);
    // A JSON null is kept as nil, whereas the absent "lv" further down reads as an empty string.
    EXPECT_TRUE(t->content().isNil());
    // "rcount" comes as the string "12" and "vcount" as a number; both must read as integers.
    EXPECT_EQ(t->rcount(), 12);
    EXPECT_EQ(t->vcount(), 305);
    // This value does not fit in 32 bits, so ctime needs a 64-bit integer all the way from the
    // JSON parser.
    EXPECT_EQ(t->ctime(), 1462867200000);
    // Text as it comes: a number stays a number.
    EXPECT_EQ(t->areaid(), ns::Value(3));
    EXPECT_EQ(t->location(), ns::Value("北京首都机场"));
    // img holds an object set by code, so a string under "img" in the reply must leave it unset.
    EXPECT_FALSE(t->img());
    ASSERT_TRUE(t->user());
    EXPECT_EQ(t->user()->uid(), 9);
    EXPECT_EQ(t->user()->nickname(), ns::Value("飞行家"));
    EXPECT_EQ(t->user()->lv(), ns::Value(""));

    EXPECT_FALSE(Topic::createWithDictionaryRepresentation(json(R"({"id": 1})"))->user());
}

TEST(CommunityRecords, UserLevel) {
    EXPECT_EQ(User::createWithDictionaryRepresentation(json("{}"))->lv(), ns::Value(""));
    EXPECT_EQ(User::createWithDictionaryRepresentation(json(R"({"lv": "3"})"))->lv(), ns::Value("3"));
}

TEST(CommunityRecords, NestedRepliesToAnyDepth) {
    auto r = TopicReply::createWithDictionaryRepresentation(json(R"({"id": 3, "floor": 3, "content": "同问",
        "reply": {"id": 2, "floor": 2, "reply": {"id": 1, "floor": 1, "user": {"id": 5, "lv": "2"}}}})"));
    ASSERT_TRUE(r->reply());
    ASSERT_TRUE(r->reply()->reply());
    EXPECT_EQ(r->reply()->uid(), 2);
    EXPECT_EQ(r->reply()->reply()->floor(), 1);
    ASSERT_TRUE(r->reply()->reply()->user());
    EXPECT_EQ(r->reply()->reply()->user()->lv(), ns::Value("2"));
    // The nesting ends where a dictionary has no "reply" key: the innermost record gives null, not
    // an empty reply.
    EXPECT_FALSE(r->reply()->reply()->reply());
}

TEST(CommunityRecords, CopyTopicKeepsView) {
    auto view = ns::Object::create();
    auto held = Topic::create();
    held->setImg(view);
    held->setContent("旧");
    auto detail = Topic::createWithDictionaryRepresentation(
        json(R"({"id": 42, "content": "新", "approvalcount": 8, "agree": 1, "user": {"id": 9}})"));
    held->copyTopic(*detail);
    EXPECT_EQ(held->uid(), 42);
    EXPECT_EQ(held->content(), ns::Value("新"));
    EXPECT_EQ(held->approvalcount(), 8);
    EXPECT_EQ(held->agree(), 1);
    // Both topics must give the same user after the copy, not merely users with equal ids.
    EXPECT_EQ(held->user(), detail->user());
    // The detail topic has no img of its own, and copying it must not wipe the one already held.
    EXPECT_EQ(held->img(), view);
}

TEST(CommunityRecords, OtherRecords) {
    auto area = TopicArea::createWithDictionaryRepresentation(
        json(R"({"areaid": "12", "areaname": "值机攻略", "usercount": "3021", "topiccount": 88})"));
    EXPECT_EQ(area->areaname(), ns::Value("值机攻略"));
    EXPECT_EQ(area->usercount(), 3021);

    auto banner = Foucs::createWithDictionaryRepresentation(json(R"({"findex": "2", "ftitle": "五一出行"})"));
    EXPECT_EQ(banner->findex(), 2);

    // Date-declared fields keep what the reply gives.
    auto item = ReplyMeItem::createWithDictionaryRepresentation(
        json(R"({"id": 1, "tid": 42, "ctime": 1462867200000, "isTopicReply": "true"})"));
    EXPECT_EQ(item->tid(), 42);
    // Here ctime stays a value of the type that was sent, unlike Topic's ctime, which reads as an
    // integer.
    EXPECT_EQ(item->ctime(), ns::Value(1462867200000));
    // The string "true" has to read as a boolean.
    EXPECT_TRUE(item->isTopicReply());
    auto letter = Letter::createWithDictionaryRepresentation(json(R"({"id": 5, "ctime": "2016-05-10 12:00"})"));
    EXPECT_EQ(letter->ctime(), ns::Value("2016-05-10 12:00"));
    auto index = LetterIndex::createWithDictionaryRepresentation(
        json(R"({"senduid": 9, "newsnum": "2", "updatetime": 1462867200000, "user": {"id": 9}})"));
    EXPECT_EQ(index->newsnum(), 2);
    ASSERT_TRUE(index->user());

    auto first = FirstUse::createWithDictionaryRepresentation(json(R"({"exist": 0, "user": {"id": 9}})"));
    EXPECT_EQ(first->exist(), 0);
    ASSERT_TRUE(first->user());
    EXPECT_EQ(Existence::createWithDictionaryRepresentation(json(R"({"exist": "1"})"))->exist(), 1);
    // The dictionary form names the class and writes uid as "id".
    EXPECT_EQ(letter->dictionaryRepresentation(),
              json(R"({"id": 5, "ctime": "2016-05-10 12:00", "classname": "Letter"})"));
}

}  // namespace community_records_test
