/*
 * Checks how a data source turns the end of a network call into an answer for its block, and how a
 * source tells its listeners about new data. The first fixture drives a small data source by hand:
 * it starts a call, ends it with a reply, an error or a cancel, then looks at what the block
 * recorded, at the loading overlay and at the network indicator. The overlay is a shared instance,
 * so one test runs two calls at once to see which of them owns it. The later tests use a bare
 * broadcaster and logging listeners to check order, duplicates, removal and listeners that have
 * been destroyed.
 */
#include <optional>
#include <string>
#include <vector>

#include "LoadingTestSupport.h"
#include "ZelCore/Models/BaseRequest.h"
#include "ZelCore/Models/BaseResponse.h"
#include "app/uifoundation/BaseViewDataSource.h"
#include "app/uifoundation/IDataSource.h"
#include "app/uifoundation/LoadingView.h"
#include "ns/URLConnection.h"
#include "ui/Testing.h"

namespace data_source_test {

using loading_testing::LoadingTest;

// One API, as the screens' data sources are written.
class FlightDataSource : public BaseViewDataSource {
    ZEL_OBJECT(FlightDataSource, BaseViewDataSource)
public:
    // Stores the request and the block without sending anything. The tests play the part of the
    // service and call the service callbacks themselves.
    void searchFlight(const std::shared_ptr<BaseRequest>& request, CallBackBlock block) {
        requestModel = request;
        callBackBlock = std::move(block);
    }
    // Reads the reply before calling back, because the block is handed the result of that reading.
    void searchFlightSuccess(const ns::Value& data) {
        readReply(data);
        callBack();
    }
    // The block runs before the overlay is hidden, so code in the block still sees the overlay of
    // the call that has just ended.
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override {
        searchFlightSuccess(service->data());
        hideLoadingForService(service);
    }
};

// One run of the block, with both arguments copied so that they can be checked later. The tests
// expect a response without an error for a success, and an error without a response for any other
// end.
struct Heard {
    std::shared_ptr<BaseResponse> response;
    std::optional<ns::Error> error;
};

class DataSourceTest : public LoadingTest {
protected:
    void SetUp() override {
        LoadingTest::SetUp();
        source = FlightDataSource::create();
        // One block serves the whole test, so several calls on the same source add their results
        // to the same list. The block writes through the fixture pointer, which is valid as long
        // as the source is used inside the test.
        source->searchFlight(BaseRequest::create(), [this](const auto& response, const auto& error) {
            heard.push_back({response, error});
        });
    }

    // Builds a complete reply: code, message and an empty data dictionary inside "presp". The
    // message is present for code 0 too, so reply(0) also shows that a text alone does not make a
    // failure.
    static ns::Value reply(int code) {
        return ns::Value::dictionary(
            {{"presp", ns::Value::dictionary(
                           {{"perrcode", code}, {"perrmsg", "航班不存在"}, {"pdata", ns::Value::emptyDictionary()}})}});
    }
    // A call that ends with the reply.
    void finish(const std::shared_ptr<ZelService>& call, const ns::Value& data) {
        // The start comes first because it is what puts up the overlay and the indicator that the
        // end has to take down. The data must be set before the finish callback, which reads it
        // from the call.
        source->serviceDidStartLoad(call);
        call->setData(data);
        source->serviceDidFinishLoad(call);
    }
    void finish(const std::shared_ptr<ZelService>& call, int code) { finish(call, reply(code)); }
    // The error may be null; the tests use that to see which error the block gets instead.
    void fail(const std::shared_ptr<ZelService>& call, ns::ErrorPtr error) {
        source->serviceDidStartLoad(call);
        source->serviceDidFailLoadWithError(call, std::move(error));
    }

    std::shared_ptr<FlightDataSource> source;
    // Grows with each run of the block, oldest first. Tests either clear it and count from zero or
    // look at the last entry.
    std::vector<Heard> heard;
};

// The records read a reply without its code as success; the block hears
// such a reply as the failure it is, and never as a model to show or store.
TEST_F(DataSourceTest, TheBlockGetsAModelOnlyForASuccessAndTheFailureOfAnyOtherReply) {
    finish(idleCall(2), 0);
    ASSERT_EQ(heard.size(), 1u);
    ASSERT_TRUE(heard[0].response);
    EXPECT_FALSE(heard[0].error);
    // Keeps the pointer of the good reply. The comparison in the loop is by identity, so a new
    // model with equal contents would fail it.
    const auto good = source->responseModel;
    const ns::Value data = ns::Value::dictionary({{"pflynum", "CA1501"}});
    struct Case {
        const char* name;
        ns::Value reply;
        long code;
        const char* text;  // the error's description, "" for none
    };
    // Only the first case has a code other than 0 in the place where it is looked for, and that
    // code and its message reach the block unchanged. A missing "perrcode", or a "code" outside
    // "presp", gives kMalformedCode. A code of 0 without "pdata" is a failure as well, with its
    // own code.
    const Case cases[] = {
        {"refused", reply(1), 1, "航班不存在"},
        {"data but no code", ns::Value::dictionary({{"presp", ns::Value::dictionary({{"pdata", data}})}}),
         BaseResponse::kMalformedCode, ""},
        {"a gateway's code only", ns::Value::dictionary({{"code", 1}}), BaseResponse::kMalformedCode, ""},
        {"no data", ns::Value::dictionary({{"presp", ns::Value::dictionary({{"perrcode", 0}})}}), -999, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run on the same source, so a bad reply always follows a good one and would
        // show up here if it replaced the stored model.
        finish(idleCall(2), c.reply);
        EXPECT_FALSE(heard.back().response);
        ASSERT_TRUE(heard.back().error);
        EXPECT_EQ(heard.back().error->code(), c.code);
        EXPECT_EQ(heard.back().error->domain(), BaseResponse::errorDomain());
        // A missing description reads as an empty string, which is why cases without a text expect
        // "".
        EXPECT_EQ(heard.back().error->userInfo()[ns::kLocalizedDescriptionKey].stringValue(), c.text);
        // The last good reply stays the data source's own.
        EXPECT_EQ(source->responseModel, good);
    }
    EXPECT_FALSE(onScreen(*LoadingView::getInstance()));
}

TEST_F(DataSourceTest, FailureHandsAnErrorAndNeverTheEarlierReply) {
    const ns::Error timedOut(ns::kURLErrorDomain, ns::kURLErrorTimedOut);
    struct Case {
        const char* name;
        bool succeededBefore;
        ns::ErrorPtr error;
        long expectedCode;
    };
    // The last case passes no error object. The block must still get one, so the expected result
    // is the URL domain with the unknown code.
    const Case cases[] = {
        {"first call fails", false, std::make_shared<ns::Error>(timedOut), ns::kURLErrorTimedOut},
        {"fails after a reply", true, std::make_shared<ns::Error>(timedOut), ns::kURLErrorTimedOut},
        {"fails without an error object", true, nullptr, ns::kURLErrorUnknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The source is shared by the cases, so both the record and the stored model are emptied
        // first. In the first case the earlier model is therefore null and has to stay null after
        // the failure.
        heard.clear();
        source->responseModel = nullptr;
        // With a success before it, the failure is the second entry in the list, so the checks
        // below read the last entry and not the first.
        if (c.succeededBefore) finish(idleCall(2), 0);
        auto earlier = source->responseModel;
        fail(idleCall(2), c.error);
        ASSERT_FALSE(heard.empty());
        EXPECT_FALSE(heard.back().response);
        ASSERT_TRUE(heard.back().error);
        EXPECT_EQ(heard.back().error->domain(), ns::kURLErrorDomain);
        EXPECT_EQ(heard.back().error->code(), c.expectedCode);
        // The earlier reply stays the data source's own.
        EXPECT_EQ(source->responseModel, earlier);
    }
}

TEST_F(DataSourceTest, ClosingTheOverlayCancelsTheCallAndTheBlockHearsTheCancel) {
    // A good reply comes first, so a cancel that handed out the stored model again would be
    // noticed.
    finish(idleCall(2), 0);
    heard.clear();
    auto call = runningCall(2, source);
    auto loading = LoadingView::getInstance();
    ASSERT_TRUE(onScreen(*loading));
    ASSERT_EQ(loading->service(), call);

    ui::testing::tap(*loading->closeButton());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FALSE(heard[0].response);
    ASSERT_TRUE(heard[0].error);
    EXPECT_EQ(heard[0].error->code(), ns::kURLErrorCancelled);
    EXPECT_FALSE(onScreen(*loading));
    // Lets a second pass after the cancel: the call must not report another end to the block.
    ui::testing::advance(1);
    EXPECT_EQ(heard.size(), 1u);
}

// A call of style 0 runs without the overlay but still counts for the network indicator. Its
// cancel reaches the block like that of any other call.
TEST_F(DataSourceTest, StyleZeroCallOnlyTurnsTheIndicatorOnAndOff) {
    auto call = idleCall(0);
    source->serviceDidStartLoad(call);
    EXPECT_TRUE(networkIndicatorOn());
    EXPECT_FALSE(onScreen(*LoadingView::getInstance()));
    source->serviceDidCancelLoad(call);
    EXPECT_FALSE(networkIndicatorOn());
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].error->code(), ns::kURLErrorCancelled);
}

TEST_F(DataSourceTest, AStyleZeroEndDoesNotTakeTheOverlayFromAnotherCall) {
    auto shown = idleCall(2);
    auto quiet = idleCall(0);
    source->serviceDidStartLoad(shown);
    source->serviceDidStartLoad(quiet);
    // The quiet call ends while the shown one is still running. The overlay must stay with the
    // shown call, and the indicator must stay on because one of the two calls is left. Both go off
    // when that one is cancelled.
    source->serviceDidFailLoadWithError(quiet, nullptr);
    EXPECT_TRUE(onScreen(*LoadingView::getInstance()));
    EXPECT_TRUE(networkIndicatorOn());
    EXPECT_EQ(LoadingView::getInstance()->service(), shown);
    source->serviceDidCancelLoad(shown);
    EXPECT_FALSE(onScreen(*LoadingView::getInstance()));
    EXPECT_FALSE(networkIndicatorOn());
}

// ---- listeners ----

class Broadcaster : public IDataSource {
    ZEL_OBJECT(Broadcaster, IDataSource)
public:
    void tell(const ns::Value& data) { refreshListeners(data); }
};

class Listener : public IDataSourceListener {
public:
    // The log is held by reference and must outlive the listener, so the tests declare it before
    // the listeners.
    Listener(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    void refreshUI(const ns::Value& data) override {
        log_.push_back(name_ + ":" + data.stringValue());
        // Runs after the entry is written, so a listener that removes itself here is still in the
        // log for this round.
        if (onRefresh) onRefresh();
    }
    std::function<void()> onRefresh;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// Adding the same listener twice makes two entries, and it is told twice, each time at its place
// in the order. Removing it takes out both, so three entries become one.
TEST(IDataSource, ListenersAreToldInOrderAndRemovedByIdentity) {
    std::vector<std::string> log;
    auto source = Broadcaster::create();
    auto a = std::make_shared<Listener>("a", log);
    auto b = std::make_shared<Listener>("b", log);
    auto stranger = std::make_shared<Listener>("a", log);
    source->addMessageListener(a);
    source->addMessageListener(b);
    source->addMessageListener(a);
    source->tell("1");
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1", "a:1"}));

    // Never added: no change, even with the same name.
    source->removeMessageListener(stranger);
    EXPECT_EQ(source->listenerArray().size(), 3u);
    // Added twice, removed once: no entry of it is left.
    source->removeMessageListener(a);
    ASSERT_EQ(source->listenerArray().size(), 1u);
    EXPECT_EQ(source->listenerArray()[0].lock(), b);
}

TEST(IDataSource, AListenerMayLeaveWhileBeingToldAndAVanishedOneIsSkipped) {
    std::vector<std::string> log;
    auto source = Broadcaster::create();
    auto a = std::make_shared<Listener>("a", log);
    auto b = std::make_shared<Listener>("b", log);
    auto gone = std::make_shared<Listener>("gone", log);
    source->addMessageListener(gone);
    source->addMessageListener(a);
    source->addMessageListener(b);
    // This was the only owner, so the list now holds an entry whose listener no longer exists.
    gone.reset();
    // Capturing the shared pointer in the listener's own callback would make the listener keep
    // itself alive, so the callback holds a weak one.
    std::weak_ptr<Listener> weakA = a;
    a->onRefresh = [&] { source->removeMessageListener(weakA); };
    source->tell("x");
    EXPECT_EQ(log, (std::vector<std::string>{"a:x", "b:x"}));
    // Of the three entries only the one for "a" was removed, which leaves two although just "b"
    // can still be told.
    EXPECT_EQ(source->listenerArray().size(), 2u);  // the vanished entry stays until removed
    source->tell("y");
    EXPECT_EQ(log.back(), "b:y");
}

}  // namespace data_source_test

ZEL_DEFINE_CLASS(data_source_test::FlightDataSource)
ZEL_DEFINE_CLASS(data_source_test::Broadcaster)
