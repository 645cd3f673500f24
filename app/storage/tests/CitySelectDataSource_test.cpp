/*
 * Checks how a server's city reply reaches the table, the stored time stamp and the listeners. A
 * test builds a reply, hands it to saveCityToDB and lets the clock run until the listener has been
 * called, since the save need not be finished when the call returns. The listener notes what the
 * table and the stamp hold at that moment, which lets the tests prove the order: rows first, then
 * the stamp, then the refresh. A failed write still refreshes but keeps the old stamp, while a
 * reply that is no success does neither.
 */
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "app/storage/CityHelper.h"
#include "app/storage/CitySelectDataSource.h"
#include "ns/Clock.h"
#include "ns/Date.h"

namespace city_select_test {

// Records each refresh with what the table and the stamp held at that moment.
class Picker : public ICitySelectDelegate {
public:
    // Reads the stamp and the table inside the call. Reading them later from the test would not
    // show whether they were already in place when the listener was told.
    void refreshUI(const ns::Value& data) override {
        argumentWasNone.push_back(data.isNil());
        stampsSeen.push_back(CityHelper::getUpdateCityListTimeStamp());
        rowsSeen.push_back(CityHelper().isAirportExist("ZQZ"));
    }
    int refreshes() const { return static_cast<int>(stampsSeen.size()); }

    std::vector<bool> argumentWasNone;
    std::vector<std::optional<std::string>> stampsSeen;
    std::vector<bool> rowsSeen;
};

class CitySelectDataSourceTest : public StorageTest {
protected:
    // The stamp starts at "100" so that a test can tell an unchanged stamp from a newly stored
    // one.
    void SetUp() override {
        StorageTest::SetUp();
        install(DbHelper::kPrimaryDB);
        CityHelper::setUpdateCityListTimeStamp(std::string("100"));
        picker = std::make_shared<Picker>();
        source = CitySelectDataSource::getSharedInstance();
        source->addMessageListener(picker);
    }
    // The data source is a shared instance that outlives the test, so the listener added in SetUp
    // has to be taken off again.
    void TearDown() override { source->removeMessageListener(picker); }

    // The flags are passed as ns::Value so that a test can send them as text or as numbers. Short
    // name, county, province and scale are left out on purpose.
    static ns::Value city(ns::Value isuse, ns::Value iscivil) {
        return ns::Value::dictionary({{"citycode", "ZQZ"},
                                      {"cnbabla", "新城机场"},
                                      {"cityname", "新城"},
                                      {"type", "1"},
                                      {"isuse", std::move(isuse)},
                                      {"summary", "xincheng"},
                                      {"iscivil", std::move(iscivil)},
                                      {"x", "110.5"},
                                      {"y", "30.25"},
                                      {"enname", "Xincheng"}});
    }
    // The status code and the data sit together under "presp". A nil stamp leaves its key out
    // altogether, which is how a reply without a stamp is made.
    static ns::Value reply(int code, ns::Value cities, ns::Value stamp = ns::Value(1500000000123LL)) {
        ns::Value pdata = ns::Value::dictionary({{"pairportarray", std::move(cities)}});
        if (!stamp.isNil()) pdata.set("patimestamp", std::move(stamp));
        return ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", code}, {"pdata", pdata}})}});
    }
    // Hands the reply over and waits for the listeners to be told.
    void save(const ns::Value& r) {
        // The count is taken before the call, so a refresh that arrives at once is not missed, and
        // a second save in the same test waits for its own refresh.
        const int before = picker->refreshes();
        source->saveCityToDB(r);
        ASSERT_TRUE(ns::Clock::runUntil([&] { return picker->refreshes() > before; }, 10));
    }
    static long long count(const char* where) {
        return scalar(DbHelper::kPrimaryDB, std::string("SELECT COUNT(*) FROM ZEL_CITY WHERE ") + where);
    }

    std::shared_ptr<Picker> picker;
    std::shared_ptr<CitySelectDataSource> source;
};

TEST_F(CitySelectDataSourceTest, NewCityIsInsertedThenTheStampThenTheListenersHear) {
    save(reply(0, ns::Value::array({city("1", "1")})));
    auto stored = CityHelper().findCityByCode("ZQZ");
    ASSERT_TRUE(stored && stored->cityCode);
    EXPECT_EQ(stored->isUse, 1);
    EXPECT_EQ(stored->iscivil, 1);
    EXPECT_EQ(stored->cityName, "新城");
    EXPECT_EQ(stored->enname, "Xincheng");
    // The modify time is the clock's time at the save, not the reply's stamp, which goes only to
    // the stored city list stamp.
    EXPECT_EQ(stored->modifyTime, ns::Value(ns::Date::now()).description());
    // Columns whose keys the reply lacks are stored as empty text; a NULL would fail these
    // comparisons and make the count 0.
    EXPECT_EQ(count("CityCode = 'ZQZ' AND CityMiniName = '' AND County = '' AND Province = '' AND Scale = ''"), 1);

    EXPECT_EQ(CityHelper::getUpdateCityListTimeStamp(), "1500000000123");
    // When told, the listener already finds the rows and the new stamp.
    ASSERT_EQ(picker->refreshes(), 1);
    EXPECT_TRUE(picker->argumentWasNone[0]);
    EXPECT_TRUE(picker->rowsSeen[0]);
    EXPECT_EQ(picker->stampsSeen[0], "1500000000123");

    // Sent again out of use, the known code goes.
    save(reply(0, ns::Value::array({city("0", "1")}), ns::Value(1500000000456LL)));
    // The known code is deleted, not kept with IsUse 0, and the stamp still moves on to the newer
    // value.
    EXPECT_EQ(count("CityCode = 'ZQZ'"), 0);
    EXPECT_EQ(CityHelper::getUpdateCityListTimeStamp(), "1500000000456");
}

TEST_F(CitySelectDataSourceTest, NumbersAndDecimalTextsStoreTheSameFlags) {
    for (const auto& [isuse, iscivil] :
         std::vector<std::pair<ns::Value, ns::Value>>{{ns::Value("1"), ns::Value("0")}, {ns::Value(1), ns::Value(0)}}) {
        // Without this, the second pass could succeed on the row stored by the first.
        exec(DbHelper::kPrimaryDB, "DELETE FROM ZEL_CITY WHERE CityCode = 'ZQZ'");
        save(reply(0, ns::Value::array({city(isuse, iscivil)})));
        auto stored = CityHelper().findCityByCode("ZQZ");
        ASSERT_TRUE(stored);
        EXPECT_EQ(stored->isUse, 1);
        EXPECT_EQ(stored->iscivil, 0);
    }
}

// Only a reply that succeeded with its data writes: a refusal, a list
// without its code, a code that is no number or a gateway's answer change
// nothing and tell nobody.
TEST_F(CitySelectDataSourceTest, AReplyThatIsNoSuccessChangesNothing) {
    const ns::Value refused = reply(1, ns::Value::array({city("1", "1")}));
    // Both replies start as copies of the refused one, then one loses its code and the other gets
    // the text "0". That text is not taken as success, although the flags inside a city may be
    // decimal texts.
    ns::Value withoutCode = refused, textCode = refused;
    withoutCode.mutableDictionary()["presp"].remove("perrcode");
    textCode.mutableDictionary()["presp"].set("perrcode", "0");
    for (const ns::Value& r : {refused, withoutCode, textCode, ns::Value::dictionary({{"code", 1}})})
        source->saveCityToDB(r);
    // No refresh is expected, so there is nothing to wait for; the condition stays false to give a
    // late one time to show up before the checks.
    ns::Clock::runUntil([] { return false; }, 0.2);
    EXPECT_EQ(picker->refreshes(), 0);
    EXPECT_EQ(count("CityCode = 'ZQZ'"), 0);
    EXPECT_EQ(CityHelper::getUpdateCityListTimeStamp(), "100");
}

TEST_F(CitySelectDataSourceTest, AFailedWriteKeepsTheOldStampButStillRefreshes) {
    // The table refuses the batch: its transaction is rolled back and the commit fails.
    exec(DbHelper::kPrimaryDB,
         "CREATE TRIGGER refuse_city BEFORE INSERT ON ZEL_CITY BEGIN SELECT RAISE(ROLLBACK, 'refused'); END;");
    // The database opens normally here and the failure comes in the middle of the batch, unlike
    // the blocked database further down.
    save(reply(0, ns::Value::array({city("1", "1")})));
    EXPECT_EQ(count("CityCode = 'ZQZ'"), 0);
    EXPECT_EQ(CityHelper::getUpdateCityListTimeStamp(), "100");
    EXPECT_EQ(picker->refreshes(), 1);

    // The database cannot be opened at all.
    blockDatabase(DbHelper::kPrimaryDB);
    save(reply(0, ns::Value::array({city("1", "1")})));
    EXPECT_EQ(CityHelper::getUpdateCityListTimeStamp(), "100");
    EXPECT_EQ(picker->refreshes(), 2);
}

TEST_F(CitySelectDataSourceTest, ReplyWithoutListOrStamp) {
    // No list: nothing written, still refreshed, the stamp stored.
    save(ns::Value::dictionary(
        {{"presp", ns::Value::dictionary({{"perrcode", 0}, {"pdata", ns::Value::dictionary({{"patimestamp", 7}})}})}}));
    // The numeric stamp 7 is stored as the text "7", even though the reply had no cities to write.
    EXPECT_EQ(CityHelper::getUpdateCityListTimeStamp(), "7");
    // No stamp: the stored one stays.
    save(reply(0, ns::Value::array({city("1", "1")}), ns::Value()));
    // The row is written although the reply has no stamp, so the two are handled independently.
    EXPECT_EQ(count("CityCode = 'ZQZ'"), 1);
    EXPECT_EQ(CityHelper::getUpdateCityListTimeStamp(), "7");
}

TEST_F(CitySelectDataSourceTest, OneSharedInstance) { EXPECT_EQ(CitySelectDataSource::getSharedInstance(), source); }

}  // namespace city_select_test
