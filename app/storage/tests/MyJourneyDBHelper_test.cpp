/*
 * Runs MyJourneyDBHelper against a copy of the journey database in the test's own documents
 * folder. The record class declared here is filled by property name from a database row, and the
 * helper's templated queries return lists of it, so what a test sees has gone through the table
 * and back. The tests write in batches or one by one, hide and show journeys, filter them, and
 * finally replace the database file with junk to see that a failure differs from an empty result.
 */
#include <optional>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "app/storage/MyJourneyDBHelper.h"
#include "ns/UserDefaults.h"

// A stand-in for the journey list's record: the table's twenty-one names as
// properties, built back from a row of lower-case column names.
class JourneyRecord : public ns::Object {
    ZEL_OBJECT(JourneyRecord, ns::Object)
public:
    static std::shared_ptr<JourneyRecord> createWithDBdic(const ns::Value& row);

    // The numbers start at 0, which is what remains when a row lacks the column.
    long long activityId = 0;
    int isFuture = 0;
    int isVisible = 0;
    int calendarEvent = 0;
    // Optional text keeps a null column apart from an empty string; the batch test relies on this
    // when it expects coupon to be absent.
    std::optional<std::string> flightNo, deptCityCode, destCityCode, deptTerminal, destTerminal, deptCityName,
        destCityName, std, sta, deptFlightDate, coupon, tktNo, tktStatus, tktStatusDesc, templateService, airlineCode,
        flyKilo;
};

namespace journey_record_detail {

// Walks the helper's column names rather than the row, so extra keys in the row are ignored. The
// column activityId is looked up as "activityid" but set under its own spelling, since property
// names keep their capitals.
std::shared_ptr<JourneyRecord> fromRow(const ns::Value& row) {
    auto r = JourneyRecord::create();
    for (const auto& column : MyJourneyDBHelper::columnNames()) {
        std::string key;
        // Folds only A to Z by arithmetic, so the locale plays no part: 'I' becomes 'I' - 'A' +
        // 'a', which is 'i'. The sum is an int, hence the cast.
        for (char ch : column) key += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
        if (row[key].exists()) r->setValueForKey(column, row[key]);
    }
    return r;
}

}  // namespace journey_record_detail

std::shared_ptr<JourneyRecord> JourneyRecord::createWithDBdic(const ns::Value& row) {
    return journey_record_detail::fromRow(row);
}

// These strings must match the spelling in columnNames(), because fromRow() passes a column name
// straight to setValueForKey(). A new column needs both a member above and an entry here.
ZEL_DEFINE_CLASS(JourneyRecord, [](auto& c) {
    c.field("activityId", &JourneyRecord::activityId);
    c.field("isFuture", &JourneyRecord::isFuture);
    c.field("isVisible", &JourneyRecord::isVisible);
    c.field("calendarEvent", &JourneyRecord::calendarEvent);
    c.field("flightNo", &JourneyRecord::flightNo);
    c.field("deptCityCode", &JourneyRecord::deptCityCode);
    c.field("destCityCode", &JourneyRecord::destCityCode);
    c.field("deptTerminal", &JourneyRecord::deptTerminal);
    c.field("destTerminal", &JourneyRecord::destTerminal);
    c.field("deptCityName", &JourneyRecord::deptCityName);
    c.field("destCityName", &JourneyRecord::destCityName);
    c.field("std", &JourneyRecord::std);
    c.field("sta", &JourneyRecord::sta);
    c.field("deptFlightDate", &JourneyRecord::deptFlightDate);
    c.field("coupon", &JourneyRecord::coupon);
    c.field("tktNo", &JourneyRecord::tktNo);
    c.field("tktStatus", &JourneyRecord::tktStatus);
    c.field("tktStatusDesc", &JourneyRecord::tktStatusDesc);
    c.field("templateService", &JourneyRecord::templateService);
    c.field("airlineCode", &JourneyRecord::airlineCode);
    c.field("flyKilo", &JourneyRecord::flyKilo);
})

namespace my_journey_test {

// Builds a journey whose flight number joins airline and id, so journey(10, ..., "CA") is flight
// CA10. The other optional fields stay unset.
std::shared_ptr<JourneyRecord> journey(long long id, const char* date, const char* airline, int visible = 1) {
    auto j = JourneyRecord::create();
    j->activityId = id;
    j->deptFlightDate = date;
    j->airlineCode = airline;
    j->isVisible = visible;
    j->flightNo = std::string(airline) + std::to_string(id);
    return j;
}

// A failed query and an empty one both give an empty vector here, so tests that must tell them
// apart compare the list itself with std::nullopt.
std::vector<long long> ids(const std::optional<std::vector<std::shared_ptr<JourneyRecord>>>& list) {
    std::vector<long long> out;
    if (list)
        for (const auto& j : *list) out.push_back(j->activityId);
    return out;
}


class MyJourneyDBHelperTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        JourneyRecord::classObject();
        install(DbHelper::kMyJourneyDB);
    }
};

TEST_F(MyJourneyDBHelperTest, BatchUpdatesKnownJourneysAndInsertsNewOnes) {
    MyJourneyDBHelper helper;
    // An empty batch counts as not done, not as a trivial success.
    EXPECT_FALSE(helper.insertActivityArray(std::vector<std::shared_ptr<JourneyRecord>>{}));

    // Two records with the same id in one batch: the first inserts row 10 and the second must find
    // and update it, leaving two rows from three records.
    auto first = journey(10, "2015-03-01", "CA");
    auto again = journey(10, "2015-03-02", "MU");
    again->flyKilo = "1088";
    ASSERT_TRUE(helper.insertActivityArray(std::vector{first, again, journey(11, "2016-01-01", "CA")}));
    auto all = helper.queryAll<JourneyRecord>();
    // The latest flight date comes first: 2016-01-01 of journey 11 stands before 2015-03-02 of
    // journey 10. That puts the updated row at the back.
    ASSERT_EQ(ids(all), (std::vector<long long>{11, 10}));
    EXPECT_EQ(all->back()->airlineCode, "MU");  // the second record's values
    EXPECT_EQ(all->back()->flyKilo, "1088");
    EXPECT_EQ(all->back()->coupon, std::nullopt);  // stored as null, read back absent
}

TEST_F(MyJourneyDBHelperTest, DeletingHidesAndALaterBatchShowsAgain) {
    MyJourneyDBHelper helper;
    ASSERT_TRUE(helper.insertActivityArray(
        std::vector{journey(1, "2014-05-01", "CA"), journey(2, "2015-02-01", "CA"), journey(3, "2015-08-01", "MU")}));
    // Deleting only hides the row. It leaves the visible list and the lookup by id, yet queryAll()
    // still returns it.
    ASSERT_TRUE(helper.deleteByActivityId(2));
    EXPECT_EQ(ids(helper.queryVisibleJourney<JourneyRecord>()), (std::vector<long long>{3, 1}));
    EXPECT_EQ(ids(helper.queryAll<JourneyRecord>()), (std::vector<long long>{3, 2, 1}));
    EXPECT_EQ(helper.queryOneActivityByActivityId<JourneyRecord>(2), nullptr);
    EXPECT_EQ(helper.queryOneActivityByActivityId<JourneyRecord>(3)->airlineCode, "MU");

    struct Case {
        const char* year;
        const char* airline;
        std::vector<long long> expected;
    };
    // The word 全部 (all) switches off the filter in its position. Journey 2 is from 2015 and flown
    // by CA but is hidden, so "2015" finds only 3 and "CA" only 1. With both filters set a row
    // must pass both, and no MU journey is from 2014.
    for (const Case& c : {Case{"全部", "全部", {3, 1}}, Case{"2015", "全部", {3}}, Case{"全部", "CA", {1}},
                          Case{"2014", "MU", {}}})
        EXPECT_EQ(ids(helper.queryByYear<JourneyRecord>(c.year, c.airline)), c.expected) << c.year << c.airline;

    // The same id arrives again with isVisible 1, so the batch updates the hidden row and it
    // returns to its place by date.
    ASSERT_TRUE(helper.insertActivityArray(std::vector{journey(2, "2015-02-01", "CA", 1)}));
    EXPECT_EQ(ids(helper.queryVisibleJourney<JourneyRecord>()), (std::vector<long long>{3, 2, 1}));
}

TEST_F(MyJourneyDBHelperTest, SingleColumnUpdateTakesOnlyTableColumns) {
    MyJourneyDBHelper helper;
    ASSERT_TRUE(helper.insert(*journey(5, "2015-01-01", "CA")));
    ASSERT_TRUE(helper.updateMyJourneyWithActivityId(5, "tktStatus", std::string("USED")));
    // A column name cannot be bound as an SQL parameter, so the helper must refuse names outside
    // the table, whether they carry SQL or are merely unknown.
    EXPECT_FALSE(helper.updateMyJourneyWithActivityId(5, "tktStatus = 'x'; --", std::string("y")));
    EXPECT_FALSE(helper.updateMyJourneyWithActivityId(5, "pageId", std::string("y")));
    auto five = helper.queryOneActivityByActivityId<JourneyRecord>(5);
    EXPECT_EQ(five->tktStatus, "USED");

    // The quote and the Chinese character must come back unchanged from a whole-record update.
    five->destCityName = "O'Neil 城";
    ASSERT_TRUE(helper.updateMyJourneyWithActivity(*five));
    EXPECT_EQ(helper.queryOneActivityByActivityId<JourneyRecord>(5)->destCityName, "O'Neil 城");
}

TEST_F(MyJourneyDBHelperTest, ClearRemovesRowsAndPagingStamps) {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(ns::Value(12345), MyJourneyDBHelper::kMaxModifyTimeStampKey);
    defaults->setObject(ns::Value(678), MyJourneyDBHelper::kMinFlightTimeStampKey);
    MyJourneyDBHelper helper;
    EXPECT_TRUE(helper.clear());  // an empty table still clears the stamps
    EXPECT_FALSE(defaults->objectForKey(MyJourneyDBHelper::kMaxModifyTimeStampKey).exists());
    EXPECT_FALSE(defaults->objectForKey(MyJourneyDBHelper::kMinFlightTimeStampKey).exists());

    // The helper already exists when the file is replaced. Its queries must now give std::nullopt
    // rather than an empty list, and its writes false.
    blockDatabase(DbHelper::kMyJourneyDB);
    EXPECT_EQ(helper.queryAll<JourneyRecord>(), std::nullopt);
    EXPECT_EQ(helper.queryVisibleJourney<JourneyRecord>(), std::nullopt);
    EXPECT_FALSE(helper.insertActivityArray(std::vector{journey(1, "2015-01-01", "CA")}));
    EXPECT_FALSE(helper.clear());
}

}  // namespace my_journey_test
