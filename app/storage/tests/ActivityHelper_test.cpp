/*
 * Runs ActivityHelper against an installed activity database that the fixture fills with six
 * trips. The tests compare lists of ids, so they check the order of the rows as well as their
 * choice. They cover the year and airline filters, the existence checks and calendar flag, the
 * stored content and newest stamp, and last the layout step, with a database that cannot be opened
 * and with an old table built by hand.
 */
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "app/storage/ActivityHelper.h"

namespace activity_helper_test {

// The other fields follow from the id, and the tests count on it: trip 3 has ticket "781-3",
// coupon 1 and modify time 1003.
std::shared_ptr<Activity> trip(long long id, const char* date, const char* status, const char* airline,
                               long long startTime) {
    auto a = Activity::create();
    a->ID = id;
    a->flightDate = date;
    a->status = status;
    a->airline = airline;
    a->startTime = startTime;
    a->modifyTime = 1000 + id;
    a->tktNum = "781-" + std::to_string(id);
    a->couponID = 1;
    return a;
}

// A failed query and an empty result both become an empty vector here, so a test for failure has
// to compare the optional itself with nullopt.
std::vector<long long> ids(const std::optional<ActivityHelper::ActivityList>& list) {
    std::vector<long long> out;
    if (list)
        for (const auto& a : *list) out.push_back(a->ID);
    return out;
}


// SetUp runs before each test, so changes made by one are not seen by the next. By start time the
// trips run 5, 4, 6, 3, 1, 2, which differs from the order of their ids, so a query sorted by id
// would be noticed.
class ActivityHelperTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        install(DbHelper::kActivityDB);
        ActivityHelper helper;
        // Later start times are newer trips; 6 has a status outside the five.
        for (const auto& a : {trip(1, "2014-12-30", "CHECKED IN", "CA", 100), trip(2, "2014-06-01", "USED/FLOWN", "MU", 90),
                              trip(3, "2015-01-01", "OPEN FOR USE", "CA", 300), trip(4, "2015-12-31", "LIFT/BOARDED", "MU", 400),
                              trip(5, "2016-01-02", "SUSPENDED", "CA", 500), trip(6, "2015-05-05", "REFUNDED", "CA", 350)})
            ASSERT_TRUE(helper.insert(*a));
    }
};

TEST_F(ActivityHelperTest, YearAndAirlineWindows) {
    struct Case {
        const char* year;
        const char* airline;
        std::vector<long long> expected;
    };
    // "全部" means all and lifts the airline or year filter. For 2015 without an airline, trips 3
    // and 4 sit on the first and last day of the year, and 4 comes first because 400 is later than
    // 300; trip 6 is from 2015 too but drops out through its status.
    const Case cases[] = {
        {"2015", "全部", {4, 3}},
        {"2015", "CA", {3}},
        {"全部", "CA", {5, 3, 1}},
        {"全部", "全部", {5, 4, 3, 1, 2}},
        {"2014", "全部", {1, 2}},
        {"2013", "全部", {}},
        {"2015'", "全部", {4, 3}},  // the year is read as an integer, the bound text as given
    };
    ActivityHelper helper;
    for (const Case& c : cases)
        EXPECT_EQ(ids(helper.queryByYear(c.year, c.airline)), c.expected) << c.year << " / " << c.airline;
    EXPECT_EQ(ids(helper.queryByYear("2015")), (std::vector<long long>{4, 3}));
    // The given year is included: trips 4 and 3 from 2015 are expected, and only trip 5 from 2016
    // falls away.
    EXPECT_EQ(ids(helper.queryBeforeYear("2015")), (std::vector<long long>{4, 3, 1, 2}));
    EXPECT_EQ(ids(helper.queryAvailable()), (std::vector<long long>{5, 4, 3, 1, 2}));
    // The one query here that ignores the status, so trip 6 appears, its start time 350 placing it
    // between 4 and 3.
    EXPECT_EQ(ids(helper.queryAll()), (std::vector<long long>{5, 4, 6, 3, 1, 2}));
}

TEST_F(ActivityHelperTest, ChecksAndCalendarFlag) {
    ActivityHelper helper;
    EXPECT_TRUE(helper.isActivityExist(3));
    EXPECT_EQ(helper.db(), nullptr);  // no connection left open
    EXPECT_FALSE(helper.isActivityExist(99));
    EXPECT_TRUE(helper.isActivityExist("781-3", 1));
    EXPECT_EQ(helper.db(), nullptr);
    EXPECT_FALSE(helper.activityIsExist("781-3", 2));
    // The quote has to be taken as part of the ticket number. Spliced into the SQL text, the
    // condition would be true and the check would find a row.
    EXPECT_FALSE(helper.activityIsExist("781-3' OR '1'='1", 1));

    // Trips to export are those with Location 1 and no event yet.
    auto located = trip(7, "2016-02-02", "OPEN FOR USE", "CA", 600);
    located->location = 1;
    // The apostrophe takes the insert, the lookups and the flag update below through a value that
    // would end a quoted SQL string.
    located->tktNum = "O'Neil-7";
    ASSERT_TRUE(helper.insert(*located));
    EXPECT_EQ(ids(helper.queryNeedAddEvent()), (std::vector<long long>{7}));
    EXPECT_EQ(ids(helper.queryByTktNum("O'Neil-7")), (std::vector<long long>{7}));
    EXPECT_FALSE(helper.activityIsAddToCal("O'Neil-7", 1));
    EXPECT_FALSE(helper.updateCalEventToYes("O'Neil-7", 9));  // no such coupon: nothing changes
    ASSERT_TRUE(helper.updateCalEventToYes("O'Neil-7", 1));
    EXPECT_TRUE(helper.activityIsAddToCal("O'Neil-7", 1));
    EXPECT_EQ(ids(helper.queryNeedAddEvent()), (std::vector<long long>{}));

    // update leaves CalEvent; insert stores it.
    located->calEvent = 0;
    located->flightNo = "CA1501";
    ASSERT_TRUE(helper.update(*located));
    EXPECT_TRUE(helper.activityIsAddToCal("O'Neil-7", 1));
    // The new flight number proves that the update reached the row, so the flag checked above was
    // kept and not merely missed.
    EXPECT_EQ(helper.queryByTktNum("O'Neil-7")->front()->flightNo, "CA1501");
}

TEST_F(ActivityHelperTest, ContentStampDeleteAndClear) {
    ActivityHelper helper;
    // The newest stamp is that of trip 6, 1000 + 6, so its status does not keep it out; once it is
    // deleted, trip 5 leaves 1005.
    EXPECT_EQ(helper.getMaxModifyTime(), 1006);
    // The zero byte inside and the 0xff at the end show that content is kept as bytes with a
    // length; handled as a C string it would stop at the zero.
    ns::Data archive{0x62, 0x70, 0x6c, 0x00, 0xff};
    ASSERT_TRUE(helper.updateContentById(3, archive));
    auto three = helper.queryByTktNum("781-3")->front();
    EXPECT_EQ(three->contData, archive);
    EXPECT_EQ(three->infoType, 1);
    ASSERT_TRUE(helper.deleteById(6));
    EXPECT_EQ(helper.getMaxModifyTime(), 1005);
    ASSERT_TRUE(helper.clear());
    EXPECT_EQ(ids(helper.queryAll()), (std::vector<long long>{}));
    EXPECT_EQ(helper.getMaxModifyTime(), 0);
    // Clearing a table that is already empty still counts as success.
    EXPECT_TRUE(helper.clear());
}

TEST_F(ActivityHelperTest, LayoutStepAddsTheCalendarFlagToOldFiles) {
    ActivityHelper helper;
    blockDatabase(DbHelper::kActivityDB);
    EXPECT_TRUE(helper.updatDbFrom("1.2"));  // current: the database is not even opened
    EXPECT_FALSE(helper.updatDbFrom("1.0"));
    // With the database blocked, each call has its own sign of failure: nullopt for a list, 0 for
    // the stamp, false for a write. The 0 is also what an empty table gives.
    EXPECT_EQ(helper.queryAll(), std::nullopt);
    EXPECT_EQ(helper.getMaxModifyTime(), 0);
    EXPECT_FALSE(helper.insert(*trip(1, "2015-01-01", "OPEN FOR USE", "CA", 1)));

    // Removes what stands at the database's path, so that exec can create the table there in an
    // older layout of three columns, without the calendar flag.
    ns::FileManager::defaultManager()->removeItemAtPath(helper.pathToDatabase("ActivityDB.sqlite"));
    exec(DbHelper::kActivityDB, "CREATE TABLE ZEL_ACTIVITY (ID INTEGER, TktNum TEXT, CouponID INTEGER);"
                                "INSERT INTO ZEL_ACTIVITY VALUES (1, 'T', 1);");
    EXPECT_TRUE(helper.updatDbFrom("1.1"));  // unknown: nothing to do
    // Still three columns, so the true result for "1.1" came without a change to the table.
    EXPECT_EQ(scalar(DbHelper::kActivityDB, "SELECT count(*) FROM pragma_table_info('ZEL_ACTIVITY')"), 3);
    EXPECT_TRUE(helper.updatDbFrom("1.0"));
    // The row was there before the step, so this shows that old trips come out marked as already
    // in the calendar.
    EXPECT_TRUE(helper.activityIsAddToCal("T", 1));
}

}  // namespace activity_helper_test
