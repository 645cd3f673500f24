/*
 * Checks how UserOperationRecorder keeps the last flight search and the home page data. The tests
 * feed the shared instance, move the clock by hand and drop the instance to imitate a new launch.
 * This separates three kinds of state: what lives only in memory, what is written when a search is
 * saved, and the home page data, which survives without such a save.
 */
#include <string>

#include "FacadeTestSupport.h"
#include "app/storage/UserOperationRecorder.h"
#include "ns/Clock.h"

namespace operation_recorder_test {

std::shared_ptr<FlightStatusInfoModel> flight(const char* number) {
    auto f = FlightStatusInfoModel::create();
    f->setFlightNo(ns::Value(number));
    return f;
}

// The old object lives on while a caller still holds it, so callers must assign the returned
// pointer to their own variable to see the reloaded state.
std::shared_ptr<UserOperationRecorder> relaunch() {
    ns::releaseSharedInstance<UserOperationRecorder>();
    return UserOperationRecorder::sharedInstance();
}

}  // namespace operation_recorder_test

using OperationRecorderTest = FacadeTest;

TEST_F(OperationRecorderTest, SearchesRecordWhatTheyAreGiven) {
    using operation_recorder_test::flight;
    auto recorder = UserOperationRecorder::sharedInstance();
    recorder->updateLastSearchFlight(flight("CA1234"), std::string("2016-05-10"), std::string("PEK"),
                                     std::string("SHA"));
    // Switched off here so that the check further down proves that the next search switches it on
    // again.
    recorder->updateHomepageShouldUpdateStatus(false);

    // An empty flight number and an absent arrival keep what was recorded.
    recorder->updateLastSearchFlight(flight(""), std::string("2016-05-11"), std::string("CAN"), std::nullopt);
    EXPECT_EQ(recorder->lastSearchFlightcode().asString(), "CA1234");
    EXPECT_EQ(recorder->lastSearchTime().asString(), "2016-05-11");
    EXPECT_EQ(recorder->lastSearchStartcode().asString(), "CAN");
    EXPECT_EQ(recorder->lastSearchEndcode().asString(), "SHA");
    EXPECT_TRUE(recorder->homepageForceUpdate());

    // Passing an absent date still records the flight number and keeps the earlier date. Leaving
    // the argument out, as in the next call, records nothing, so MU5101 is what the relaunch
    // finds.
    recorder->updateLastSearchFlight(flight("MU5101"), std::nullopt);
    recorder->updateLastSearchFlight(flight("HU7001"));  // records nothing
    recorder = operation_recorder_test::relaunch();
    EXPECT_EQ(recorder->lastSearchFlightcode().asString(), "MU5101");
    EXPECT_EQ(recorder->lastSearchTime().asString(), "2016-05-11");
    EXPECT_FALSE(recorder->homepageForceUpdate());  // memory only
}

TEST_F(OperationRecorderTest, HomepageIsFreshForFiveSecondsUnlessForced) {
    auto recorder = UserOperationRecorder::sharedInstance();
    EXPECT_TRUE(recorder->homepageNeedUpdate());  // never refreshed

    recorder->updateNewHomepage(ns::Value::dictionary({{"banner", "a"}}));
    EXPECT_FALSE(recorder->homepageNeedUpdate());
    // The limit is inclusive: at exactly 5 seconds the page is still fresh, and at 5.5 seconds,
    // with the force flag off again, age alone makes it stale.
    ns::Clock::advanceBy(5);
    EXPECT_FALSE(recorder->homepageNeedUpdate());
    recorder->updateHomepageShouldUpdateStatus(true);
    EXPECT_TRUE(recorder->homepageNeedUpdate());
    recorder->updateHomepageShouldUpdateStatus(false);
    ns::Clock::advanceBy(0.5);
    EXPECT_TRUE(recorder->homepageNeedUpdate());

    EXPECT_EQ(recorder->cachedHomepageData()["banner"].asString(), "a");
    // Neither a string nor a null value replaces the stored dictionary.
    recorder->updateNewHomepage(ns::Value("not a dictionary"));
    recorder->updateNewHomepage(ns::Value());
    EXPECT_EQ(recorder->newHomepageData()["banner"].asString(), "a");
}

TEST_F(OperationRecorderTest, RefreshStampSurvivesOnlyWithTheNextSave) {
    auto recorder = UserOperationRecorder::sharedInstance();
    recorder->updateNewHomepage(ns::Value::dictionary({{"n", 1}}));
    ns::Value firstStamp = recorder->homepageLastUpdateDate();
    recorder->updateLastSearchFlight(operation_recorder_test::flight("CA1"), std::nullopt, std::nullopt,
                                     std::nullopt);  // saves the record
    ns::Clock::advanceBy(60);
    recorder->updateNewHomepage(ns::Value::dictionary({{"n", 2}}));  // not saved

    recorder = operation_recorder_test::relaunch();
    ASSERT_TRUE(recorder->homepageLastUpdateDate().isDate());
    // The stamp is the one saved along with the search, while the data is already that of the
    // second refresh, 60 seconds later.
    EXPECT_EQ(recorder->homepageLastUpdateDate(), firstStamp);
    EXPECT_EQ(recorder->cachedHomepageData()["n"].intValue(), 2);
}
