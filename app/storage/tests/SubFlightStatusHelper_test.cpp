/*
 * Tests the table of followed flights together with the mirror that hands a short list of them to
 * the app group. The fixture installs the message and primary databases and gives the shared
 * mirror a sink that collects each list in a vector. Inserts, deletes and status updates that
 * succeed push a new list, while queries and failed writes push none, so the tests read both the
 * rows and the collected lists. The last test drops the sink and reads the list from the app group
 * itself.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "StorageTestSupport.h"
#include "app/storage/FollowedFlightMirror.h"
#include "ZelCore/Utils/ExtensionDataManager.h"
#include "ns/Singleton.h"
#include "app/storage/SubFlightStatusHelper.h"

namespace sub_flight_test {

// The airline is the first two characters of the flight number, so "CA1501" gives "CA". Only sub
// type "0" gets a name, one with a quote in it to try the SQL handling.
std::shared_ptr<SubFlightStatus> followed(const char* flightNo, const char* date, const char* depTime,
                                          const char* subType, long long subId, const char* dep = "PEK",
                                          const char* arr = "SHA") {
    auto f = SubFlightStatus::create();
    f->subId = subId;
    f->airline = std::string(flightNo).substr(0, 2);
    f->flightNo = flightNo;
    f->flightDate = date;
    f->depTime = depTime;
    f->arrTime = "23:00";
    f->depCity = dep;
    f->arrCity = arr;
    f->subType = subType;
    f->entrance = subType;
    f->recvrole = "0";
    f->name = std::string(subType) == "0" ? "O'Neil" : "";
    f->flightStatus = "计划";
    return f;
}

// Joins flight number and sub type, as in "CA1501/1", with "?" for an absent value. A failed query
// looks like an empty one here.
std::vector<std::string> flightNos(const std::optional<SubFlightStatusHelper::FlightList>& list) {
    std::vector<std::string> out;
    if (list)
        for (const auto& f : *list) out.push_back(f->flightNo.value_or("?") + "/" + f->subType.value_or("?"));
    return out;
}


class SubFlightStatusHelperTest : public StorageTest {
protected:
    void SetUp() override {
        StorageTest::SetUp();
        install(DbHelper::kNewMessageDB);
        install(DbHelper::kPrimaryDB);  // the airport names of the mirror
        // The lambda holds the fixture by pointer, so this sink may be called only while the
        // fixture lives.
        FollowedFlightMirror::sharedInstance()->setSink([this](const ns::Value& list) { mirrors.push_back(list); });
    }
    std::vector<ns::Value> mirrors;  // every list handed to the app group, in order
};

TEST_F(SubFlightStatusHelperTest, EmptyTableAndTheLastDelete) {
    SubFlightStatusHelper helper;
    EXPECT_EQ(flightNos(helper.queryAll()), (std::vector<std::string>{}));
    EXPECT_EQ(flightNos(helper.queryAllByDistinc()), (std::vector<std::string>{}));
    EXPECT_EQ(helper.getNumberBySubType("1", "CA1501", "2016-05-10", "PEK", "SHA"), 0);
    EXPECT_TRUE(mirrors.empty());  // reading never writes the mirror

    ASSERT_TRUE(helper.insert(*followed("CA1501", "2016-05-10", "08:00", "1", 41)));
    EXPECT_EQ(helper.getNumberBySubType("1", "CA1501", "2016-05-10", "PEK", "SHA"), 1);
    ASSERT_TRUE(helper.deleteBySubId(41));
    ASSERT_EQ(mirrors.size(), 2u);
    EXPECT_EQ(mirrors[0].count(), 1u);
    // Removing the last flight sends an empty array, not a null value, so the reader's old entry
    // is replaced.
    EXPECT_TRUE(mirrors[1].isArray());
    EXPECT_EQ(mirrors[1].count(), 0u);
}

TEST_F(SubFlightStatusHelperTest, MirrorHoldsTheTwoNewestDistinctFlights) {
    SubFlightStatusHelper helper;
    // Inserted out of order on purpose. The mirror sorts by date and then by departure time,
    // latest first, and keeps two: CZ3101 at 18:00, CA1501 at 07:30 on the same day, while MU5101
    // of 9 May drops out.
    ASSERT_TRUE(helper.insert(*followed("MU5101", "2016-05-09", "09:00", "1", 1)));
    ASSERT_TRUE(helper.insert(*followed("CA1501", "2016-05-11", "07:30", "1", 2, "PEK", "XXX")));
    ASSERT_TRUE(helper.insert(*followed("CZ3101", "2016-05-11", "18:00", "1", 3)));

    const ns::Value& entries = mirrors.back();
    ASSERT_EQ(entries.count(), 2u);
    EXPECT_EQ(entries[0]["FLIGHTNO"].stringValue(), "CZ3101");  // same day, later departure first
    EXPECT_EQ(entries[1]["FLIGHTNO"].stringValue(), "CA1501");
    // The row was stored with id 3, but mirror entries come without row ids, so 0 stands here.
    EXPECT_EQ(entries[0]["SUBID"].stringValue(), "0");
    EXPECT_EQ(entries[0]["DEPCITYNAME"].stringValue(), "首都国际机场");
    EXPECT_EQ(entries[0]["ARRCITYNAME"].stringValue(), "虹桥国际机场");
    EXPECT_EQ(entries[0]["FlightStatus"].stringValue(), "计划");
    EXPECT_EQ(entries[1]["ARRCITY"].stringValue(), "XXX");
    EXPECT_FALSE(entries[1]["ARRCITYNAME"].exists());  // no airport of that code
    // Personal and bookkeeping columns must not reach the shared list at all, not even as empty
    // values.
    for (const char* absent : {"MOBILE", "NAME", "ENTRANCE", "RECVROLE", "CREATETIME"})
        EXPECT_FALSE(entries[0][absent].exists()) << absent;
}

TEST_F(SubFlightStatusHelperTest, DistinctListingAndFlightKeyQueries) {
    SubFlightStatusHelper helper;
    // Three rows for one flight: one of sub type "1" and two of sub type "0" that differ in
    // person. The distinct listing folds the last two together and returns two entries.
    ASSERT_TRUE(helper.insert(*followed("CA1501", "2016-05-10", "08:00", "1", 1)));
    ASSERT_TRUE(helper.insert(*followed("CA1501", "2016-05-10", "08:00", "0", 2)));
    auto other = followed("CA1501", "2016-05-10", "08:00", "0", 3);
    other->name = "张三";
    other->mobile = "13800000000";
    ASSERT_TRUE(helper.insert(*other));

    // For oneself and for others: twice; two other persons: once.
    auto listed = flightNos(helper.queryAllByDistinc());
    // Sorted because the two entries tie on date and departure time, so the check does not depend
    // on their order.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"CA1501/0", "CA1501/1"}));
    EXPECT_EQ(flightNos(helper.queryBySubType("0")), (std::vector<std::string>{"CA1501/0"}));
    auto distinct = helper.queryAllByDistinc()->front();
    // Distinct entries leave out what belongs to a single row, so they cannot be used to delete by
    // id.
    EXPECT_EQ(distinct->subId, 0);
    EXPECT_EQ(distinct->mobile, std::nullopt);
    EXPECT_EQ(distinct->depTerm, "");

    EXPECT_EQ(helper.queryAll()->size(), 3u);
    EXPECT_EQ(helper.queryByFlightNo("CA1501", "2016-05-10", "PEK", "SHA")->size(), 3u);
    EXPECT_EQ(helper.queryByFlightNo("CA1501", "2016-05-11", "PEK", "SHA")->size(), 0u);
    EXPECT_EQ(helper.queryByFlightNo("CA1501")->size(), 3u);
    auto mine = helper.queryByFlightNo("CA1501", "2016-05-10", "PEK", "SHA", 1);
    ASSERT_EQ(mine->size(), 1u);
    EXPECT_EQ(mine->front()->subId, 1);
    EXPECT_EQ(mine->front()->recvrole, "0");
    // This counts rows, not distinct flights, so both persons are counted.
    EXPECT_EQ(helper.getNumberBySubType("0", "CA1501", "2016-05-10", "PEK", "SHA"), 2);
    EXPECT_EQ(helper.queryByFlightNo("CA1501", "2016-05-10", "PEK", "SHA", 0)->back()->name, "张三");

    // A status update reaches every row of the flight and is mirrored.
    std::size_t before = mirrors.size();
    // One call changes three rows but sends a single mirror list. Its second entry is checked to
    // show that the other sub type was updated too.
    ASSERT_TRUE(helper.updateFlightStatus("到达", "CA1501", "2016-05-10", "PEK", "SHA"));
    auto rows = helper.queryAll();
    for (const auto& f : *rows) EXPECT_EQ(f->flightStatus, "到达");
    ASSERT_EQ(mirrors.size(), before + 1);
    EXPECT_EQ(mirrors.back()[1]["FlightStatus"].stringValue(), "到达");
}

TEST_F(SubFlightStatusHelperTest, UnopenableDatabaseLeavesTheMirrorAlone) {
    blockDatabase(DbHelper::kNewMessageDB);
    SubFlightStatusHelper helper;
    EXPECT_FALSE(helper.insert(*followed("CA1501", "2016-05-10", "08:00", "1", 1)));
    EXPECT_FALSE(helper.deleteBySubId(1));
    EXPECT_FALSE(helper.updateFlightStatus("到达", "CA1501", "2016-05-10", "PEK", "SHA"));
    EXPECT_EQ(helper.queryAll(), std::nullopt);
    // The count has no failure value: an unopenable database gives 0, just like a flight nobody
    // follows.
    EXPECT_EQ(helper.getNumberBySubType("1", "CA1501", "2016-05-10", "PEK", "SHA"), 0);
    EXPECT_TRUE(mirrors.empty());
}

}  // namespace sub_flight_test

namespace sub_flight_test {

// Without a sink of its own the mirror lands in the app group, where the
// Today widget reads the followed flights.
TEST_F(SubFlightStatusHelperTest, MirrorReachesTheAppGroupByDefault) {
    // Releasing the shared mirror discards the sink set in SetUp(), so the insert below creates a
    // new one with its default target. The collecting vector must therefore stay empty.
    ns::releaseSharedInstance<FollowedFlightMirror>();
    ExtensionDataManager::setGroups("group.ZelvanePro");
    SubFlightStatusHelper helper;
    ASSERT_TRUE(helper.insert(*followed("CA1501", "2016-05-10", "08:00", "1", 41)));
    ns::Value shared = ExtensionDataManager::getSubFlightArray();
    ASSERT_EQ(shared.count(), 1u);
    EXPECT_TRUE(mirrors.empty());
}

}  // namespace sub_flight_test
