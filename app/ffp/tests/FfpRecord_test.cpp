#include <gtest/gtest.h>

#include "app/AppClasses.h"
#include "app/ffp/FfpDataManager.h"
#include "app/ffp/UserFfp.h"
#include "ns/Json.h"
#include "ns/UserDefaults.h"

namespace ffp_record_test {

ns::Value json(const char* text) { return ns::json::parse(text).value_or(ns::Value()); }

TEST(UserFfp, ConvertsTheServerValuesAsTheScreensReadThem) {
    struct Case {
        const char* dict;
        const char* mileage;
        std::int64_t fid;
        long status;
        bool needsCode;
        float share;
    };
    const Case cases[] = {
        {R"({"ffpId": 9001, "ffpMileage": 12345, "status": 4, "ifNeedVeriCode": true, "ffpToUpStageMileage": 0.6})",
         "12345", 9001, 4, true, 0.6f},
        {R"({"ffpId": "9002", "ffpMileage": "8,800", "status": "3", "ifNeedVeriCode": 1, "ffpToUpStageMileage": "0.25"})",
         "8,800", 9002, 3, true, 0.25f},
        {R"({"ffpMileage": null})", "(null)", 0, 0, false, 0},
        {R"({})", "(null)", 0, 0, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dict);
        auto card = UserFfp::createWithDict(json(c.dict));
        EXPECT_EQ(card->ffpMileage, c.mileage);
        EXPECT_EQ(card->fid, c.fid);
        EXPECT_EQ(card->status, c.status);
        EXPECT_EQ(card->ifNeedVeriCode, c.needsCode);
        EXPECT_FLOAT_EQ(card->ffpToUpStageMileage, c.share);
    }
    auto card = UserFfp::createWithDict(
        json(R"({"ffpAirlineCode": "CA", "ffpNo": "88001234", "needEnFfpNo": 2, "isNewVersion": "1"})"));
    EXPECT_EQ(card->ffpAirline, "CA");
    EXPECT_EQ(card->ffpAirlineCode, "CA");
    EXPECT_EQ(card->ffpNum, "88001234");
    EXPECT_EQ(card->needEncryptFfpNum, 2);
    EXPECT_TRUE(card->opensNewerPage());
    EXPECT_FALSE(UserFfp::createWithDict(json(R"({"isNewVersion": "0"})"))->opensNewerPage());
}

TEST(FfpDataManager, MasksEveryUtf16UnitAndKeepsOnlyTheFlagOne) {
    EXPECT_EQ(FfpDataManager::getEncryptFftNo("88001234"), "********");
    EXPECT_EQ(FfpDataManager::getEncryptFftNo(""), "");
    // A character outside the basic plane counts as two units.
    EXPECT_EQ(FfpDataManager::getEncryptFftNo("卡号\xF0\x9F\x98\x80"), "****");

    auto store = FfpDataManager::sharedInstance();
    store->setNeedEncryptFfpNo("1", 9001);
    store->setNeedEncryptMileage("1", 9001);
    EXPECT_TRUE(store->needEncryptFfpNo(9001));
    EXPECT_TRUE(store->needEncryptMileage(9001));
    EXPECT_FALSE(store->needEncryptFfpNo(9002));
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->stringForKey("needEncryptFfpNo_9001").value_or(""), "1");
    store->setNeedEncryptFfpNo("2", 9001);
    EXPECT_FALSE(store->needEncryptFfpNo(9001));
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->objectForKey("needEncryptFfpNo_9001").exists());

    // The server's flags: only 1 masks.
    auto card = UserFfp::createWithDict(json(R"({"ffpId": 9003, "needEnFfpNo": 2, "needEnMileage": 1})"));
    store->setNeedEncryptFfpNo("1", 9003);
    store->copyServerFlags(*card);
    EXPECT_FALSE(store->needEncryptFfpNo(9003));
    EXPECT_TRUE(store->needEncryptMileage(9003));
}

TEST(FfpDataManager, KeepsTheLastFullListAndForgetsAnEmptyOne) {
    auto store = FfpDataManager::sharedInstance();
    store->ffpList();
    EXPECT_TRUE(store->cardArray().empty());
    store->saveFfpList(json(R"([{"ffpId": 1, "ffpNo": "A1"}, {"ffpId": 2, "ffpNo": "B2"}])"));
    ASSERT_EQ(store->cardArray().size(), 2u);
    EXPECT_EQ(store->cardArray()[1]->ffpNum, "B2");
    EXPECT_EQ(FfpDataManager::storedList().asArray().size(), 2u);

    store->cardArray().clear();
    store->ffpList();
    ASSERT_EQ(store->cardArray().size(), 2u);
    EXPECT_EQ(store->cardArray()[0]->fid, 1);

    store->saveFfpList(ns::Value::emptyArray());
    EXPECT_TRUE(store->cardArray().empty());
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->objectForKey(FfpDataManager::kListKey).exists());
    store->ffpList();
    EXPECT_TRUE(store->cardArray().empty());

    auto card = UserFfp::createWithDict(json(R"({"ffpId": 5})"));
    EXPECT_EQ(store->statusForFfp(*card), 0);
    store->setUpdateStatus(1, *card);
    EXPECT_EQ(store->statusForFfp(*card), 1);
    EXPECT_EQ(store->statusDic().at("5"), 1);
}

}  // namespace ffp_record_test
