/*
 * Checks the journey data source against the sample back end and the local journey table: storing
 * and reading trips, paged and unpaged syncs, failures, overlapping syncs and deletes. Some cases
 * send real requests and spin the run loop until a block has answered. Others call the service
 * delegate methods by hand with a built reply, which needs the request and the block put in place
 * first. The table is the state they share, so what a block reports is compared with the rows
 * found afterwards, hidden ones included when queryAll reads them.
 */
#include <gtest/gtest.h>

#include "JourneyTestSupport.h"
#include "ZelCore/Models/GetMyJourneyConfigResponse.h"
#include "ZelCore/Models/MyJourneyConfigModel.h"
#include "ZelCore/tests/ServiceTesting.h"
#include "app/journey/MyJourneyDataSource.h"
#include "app/storage/MyJourneyDBHelper.h"
#include "ns/Clock.h"

namespace my_journey_data_source_test {

using journey_testing::journey;
using journey_testing::JourneyTest;

class DataSource : public JourneyTest {
protected:
    // What the sync block delivered. The model stays null when the reply is of another type or
    // absent, so success and failure are told apart by which of model and error is set.
    struct Heard {
        int calls = 0;
        std::shared_ptr<GetMyJourneyConfigResponse> model;
        std::optional<ns::Error> error;
    };
    // One sync with the given parameters; waits for the block.
    Heard sync(const std::shared_ptr<MyJourneyDataSource>& source, ns::Value params, bool paging) {
        // The block writes into this local by reference, so it has to have run before the function
        // returns.
        Heard heard;
        auto request = GetMyJourneyConfigRequest::create();
        request->setInputData(std::move(params));
        source->getMyJourneyConfigureInfo(request, paging, [&heard](const auto& model, const auto& error) {
            ++heard.calls;
            heard.model = std::dynamic_pointer_cast<GetMyJourneyConfigResponse>(model);
            heard.error = error;
        });
        // Waits for the call and not for a model, because a failed sync also calls the block but
        // leaves the model null.
        EXPECT_TRUE(ns::Clock::runUntil([&] { return heard.calls > 0; }, 20));
        return heard;
    }
    // Keeps the order of the list, so a comparison checks the sorting as well as which trips are
    // there.
    static std::vector<long> ids(const MyJourneyDataSource::JourneyList& list) {
        std::vector<long> out;
        for (const auto& j : list) out.push_back(j->activityId());
        return out;
    }
    // Direction "1" asks for the first page and "2" for more. The paging flag given to the source
    // is a separate argument and has to agree with isPaging here.
    static ns::Value paged(const char* direction) {
        return ns::Value::dictionary({{"isPaging", ns::Value("1")}, {"direction", ns::Value(direction)}});
    }
};

TEST_F(DataSource, StoredJourneysAreSplitAndOrdered) {
    ASSERT_TRUE(MyJourneyDataSource::saveMyJourneyToDB({
        journey(1, "CA1501", "2026-07-03", "08:00", "10:00", 1, "CHECKED IN"),
        journey(2, "HU7601", "2026-07-02", "08:00", "10:00", 1, "OPEN FOR USE"),
        journey(3, "MU5101", "2026-07-01", "08:00", "10:00", 1, "CHECKED IN"),
        journey(4, "CZ3101", "2026-06-01", "08:00", "10:00", 0, "USED/FLOWN"),
        journey(5, "CA1831", "2026-05-01", "08:00", "10:00", 0, "USED/FLOWN", 0),
    }));
    auto stored = MyJourneyDataSource::readMyJourneyFromDB();
    // Checked-in trips come first, the later date leading: 1 (July 3), then 3 (July 1). Trip 2 is
    // still open for use and comes last, although its July 2 lies between them; by date alone the
    // result would be 1, 2, 3.
    EXPECT_EQ(ids(stored.future), (std::vector<long>{1, 3, 2}));
    // Trip 5 has ended too but was built with visible 0, so reading leaves it out while the raw
    // count below still finds all five rows.
    EXPECT_EQ(ids(stored.ended), (std::vector<long>{4}));
    EXPECT_EQ(MyJourneyDBHelper().queryAll<ActivityInfo>()->size(), 5u);
    // An empty list is answered with false, so a caller can't take false to mean only a failed
    // write.
    EXPECT_FALSE(MyJourneyDataSource::saveMyJourneyToDB({}));
}

TEST_F(DataSource, PagedRepliesAreStoredUnpagedOnesAreNot) {
    auto source = MyJourneyDataSource::create();
    Heard all =
        sync(source, ns::Value::dictionary({{"isPaging", ns::Value("0")}, {"direction", ns::Value("1")}}), false);
    ASSERT_TRUE(all.model && all.model->myJourneyConfigModel());
    EXPECT_FALSE(all.error);
    EXPECT_EQ(all.model->myJourneyConfigModel()->activityInfoArray().size(), 7u);
    // The reply held seven trips and the table is still empty: an unpaged sync hands its trips to
    // the block alone.
    EXPECT_TRUE(MyJourneyDBHelper().queryAll<ActivityInfo>()->empty());

    Heard first = sync(source, paged("1"), true);
    ASSERT_TRUE(first.model);
    EXPECT_EQ(ids(MyJourneyDataSource::readMyJourneyFromDB().future), (std::vector<long>{5203001, 5203003, 5203002}));
    Heard more = sync(source, paged("2"), true);
    ASSERT_TRUE(more.model);
    // The hidden journey is stored, not listed.
    EXPECT_EQ(MyJourneyDBHelper().queryAll<ActivityInfo>()->size(), 7u);
    EXPECT_EQ(MyJourneyDataSource::readMyJourneyFromDB().ended.size(), 3u);
    // The three calls are the unpaged one, the first page and the further page, so index 2 is the
    // last and must carry direction "2".
    ASSERT_EQ(posted("API_MYJOURNEYNEW_SYNC").size(), 3u);
    EXPECT_EQ(posted("API_MYJOURNEYNEW_SYNC")[2].envelope["rparams"]["direction"], ns::Value("2"));
}

TEST_F(DataSource, ATransportFailureIsAnErrorNotTheLastReply) {
    auto source = MyJourneyDataSource::create();
    // A good sync comes first so that the source has a reply it could wrongly hand out again when
    // the next one fails.
    ASSERT_TRUE(sync(source, paged("1"), true).model);
    // Nothing listens on this port, so the connection fails before there is any reply to read.
    service_testing::useServer("http://127.0.0.1:" + std::to_string(service_testing::closedPort()));
    Heard failed = sync(source, paged("1"), true);
    EXPECT_FALSE(failed.model);
    ASSERT_TRUE(failed.error);
}

// The sync's delegate calls as the request layer makes them, with a reply of our own.
TEST_F(DataSource, ACancelIsAnErrorAndAnOlderSyncsLateReplyIsDropped) {
    auto source = MyJourneyDataSource::create();
    // The delegate methods are called directly below, so the request and the block are set by
    // hand.
    source->requestModel = GetMyJourneyConfigRequest::create();
    std::vector<Heard> heard;
    source->callBackBlock = [&heard](const auto& model, const auto& error) {
        heard.push_back({1, std::dynamic_pointer_cast<GetMyJourneyConfigResponse>(model), error});
    };
    // Builds a successful reply whose totalFlyCount is the only difference between calls; the
    // number shows later whose reply was heard.
    auto call = [](long totalPages) {
        auto s = ZelService::create();
        s->setServiceType(MyJourneyDataSource::kSyncService);
        s->setLoadingStyle(0);
        s->setData(ns::Value::dictionary(
            {{"presp", ns::Value::dictionary({{"perrcode", ns::Value(0)},
                                              {"pdata", ns::Value::dictionary(
                                                            {{"totalFlyCount", ns::Value(totalPages)}})}})}}));
        return s;
    };

    auto cancelled = call(1);
    source->serviceDidStartLoad(cancelled);
    // This service already carries a complete successful reply, yet the cancel must give an error
    // and no model.
    source->serviceDidCancelLoad(cancelled);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].model);
    ASSERT_TRUE(heard[0].error);
    EXPECT_EQ(heard[0].error->code(), ns::kURLErrorCancelled);

    // An older sync still running when a newer one starts: only the newer one is heard.
    auto older = call(2), newer = call(3);
    // Both syncs start before either ends. The second start is what makes the first one stale.
    source->serviceDidStartLoad(older);
    source->serviceDidStartLoad(newer);
    // Neither the finish nor the failure of the older sync may reach the block, so the count stays
    // at the one call from the cancel.
    source->serviceDidFinishLoad(older);
    source->serviceDidFailLoadWithError(older, nullptr);
    EXPECT_EQ(heard.size(), 1u);
    source->serviceDidFinishLoad(newer);
    ASSERT_EQ(heard.size(), 2u);
    ASSERT_TRUE(heard[1].model && heard[1].model->myJourneyConfigModel());
    // 3 is the count built into the newer call; 2 would mean that the older reply got through.
    EXPECT_EQ(heard[1].model->myJourneyConfigModel()->totalFlyCount(), ns::Value(3));
    // Ended, it is heard no more.
    source->serviceDidFinishLoad(newer);
    EXPECT_EQ(heard.size(), 2u);

}

// The record reads a sync without its code as success; the journey table
// and the block do not.
TEST_F(DataSource, ASyncWithItsDataButNoCodeStoresNothingAndIsHeardAsAFailure) {
    auto source = MyJourneyDataSource::create();
    source->requestModel = GetMyJourneyConfigRequest::create();
    // Paged replies are the ones that get stored. Without paging, an empty table would say nothing
    // about the missing code.
    source->setEnablePaging(true);
    std::vector<Heard> heard;
    source->callBackBlock = [&heard](const auto& model, const auto& error) {
        heard.push_back({1, std::dynamic_pointer_cast<GetMyJourneyConfigResponse>(model), error});
    };
    const ns::Value info = ns::Value::dictionary(
        {{"activityId", 5203001}, {"flightNo", "CA1501"}, {"deptFlightDate", "2026-07-03"}, {"isVisible", 1}});
    const ns::Value pdata = ns::Value::dictionary(
        {{"activityList", ns::Value::array({ns::Value::dictionary({{"activityInfo", info}, {"isFuture", 1}})})}});
    // Wraps the same trip in the given envelope and plays the start and the finish, so the two
    // answers below differ only in perrcode.
    auto answer = [&](ns::Value presp) {
        auto s = ZelService::create();
        s->setServiceType(MyJourneyDataSource::kSyncService);
        s->setLoadingStyle(0);
        presp.set("pdata", pdata);
        s->setData(ns::Value::dictionary({{"presp", presp}}));
        source->serviceDidStartLoad(s);
        source->serviceDidFinishLoad(s);
    };

    // The envelope has its data but no perrcode: the block gets the malformed code as its error,
    // and the trip stays out of the table.
    answer(ns::Value::emptyDictionary());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].model);
    ASSERT_TRUE(heard[0].error);
    EXPECT_EQ(heard[0].error->code(), BaseResponse::kMalformedCode);
    EXPECT_TRUE(MyJourneyDBHelper().queryAll<ActivityInfo>()->empty());

    // With its code the same trip is stored.
    answer(ns::Value::dictionary({{"perrcode", 0}}));
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_TRUE(heard[1].model);
    EXPECT_FALSE(heard[1].error);
    EXPECT_EQ(MyJourneyDBHelper().queryAll<ActivityInfo>()->size(), 1u);
}

TEST_F(DataSource, ADeleteIsFinalOnlyWhenTheServerConfirms) {
    // The sample back end refuses to delete 5203999 and accepts 5203001, so one table serves both
    // outcomes.
    ASSERT_TRUE(
        MyJourneyDataSource::saveMyJourneyToDB({journey(5203999, "CA1501", "2026-07-03", "08:00", "10:00", 1),
                                                journey(5203001, "MU5101", "2026-07-01", "08:00", "10:00", 1)}));
    auto source = MyJourneyDataSource::create();
    // Counts calls of the sync block. A delete answers through its own block, so this must still
    // be 0 after all three outcomes.
    int syncBlock = 0;
    source->callBackBlock = [&syncBlock](const auto&, const auto&) { ++syncBlock; };
    struct Outcome {
        int calls = 0;
        bool ok = false;
        std::string message;
    };
    auto remove = [&](long id) {
        Outcome o;
        source->deleteMyJourneyDB(id, [&o](bool ok, const std::string& message) {
            ++o.calls;
            o.ok = ok;
            o.message = message;
        });
        EXPECT_TRUE(ns::Clock::runUntil([&] { return o.calls > 0; }, 20));
        return o;
    };
    Outcome refused = remove(5203999);
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.message, "该行程不能删除");
    // Both rows are still there: a row leaves the table only once the server has agreed.
    EXPECT_EQ(MyJourneyDataSource::readMyJourneyFromDB().future.size(), 2u);
    Outcome done = remove(5203001);
    EXPECT_TRUE(done.ok);
    EXPECT_EQ(ids(MyJourneyDataSource::readMyJourneyFromDB().future), (std::vector<long>{5203999}));
    EXPECT_EQ(posted("API_DELET_ADDFLIGHT").back().envelope["rparams"]["pid"], ns::Value(5203001));

    service_testing::useServer("http://127.0.0.1:" + std::to_string(service_testing::closedPort()));
    // The same trip again, now with no server to answer: the message is the source's fixed one and
    // not the refusal text seen above.
    Outcome failed = remove(5203999);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.message, MyJourneyDataSource::kDeleteFailedMessage);
    EXPECT_EQ(syncBlock, 0);
}

}  // namespace my_journey_data_source_test
