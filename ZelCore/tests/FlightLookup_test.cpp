// The flight look-up records: the keys their requests send, the replies they
// read, the -999 rule and the alert of a flight number that finds nothing.

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "ServiceTesting.h"
#include "ZelCore/Models/GetPlaneTypeImageRequest.h"
#include "ZelCore/Models/GetPlaneTypeImageResponse.h"
#include "ZelCore/Models/GetStopDetailInfoRequest.h"
#include "ZelCore/Models/GetStopDetailInfoResponse.h"
#include "ZelCore/Models/SearchFlightByNoRequest.h"
#include "ZelCore/Models/SearchFlightByNoResponse.h"
#include "ZelCore/Models/SearchFlightRequest.h"
#include "ZelCore/Models/SearchFlightResponse.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "ZelCore/Utils/CoreAlertPresenter.h"
#include "ns/Json.h"

namespace flight_lookup_test {

// Takes the place of the alert presenter and keeps what would be shown, so a test can count the
// alerts and compare their texts.
class RecordingAlerts : public CoreAlertPresenter {
public:
    void showAlert(const std::string& title, const std::string& message, const std::string& cancelTitle) override {
        shown.emplace_back(title, message, cancelTitle);
    }
    // Title, message and cancel title, in the order in which the tests build their expected tuple.
    std::vector<std::tuple<std::string, std::string, std::string>> shown;
};

// Gives each test an empty recorder. Reading a flight number reply can show an alert as a side
// effect, so the recorder must be in place before a reply record is made.
class FlightLookupTest : public ::testing::Test {
protected:
    void SetUp() override {
        alerts = std::make_shared<RecordingAlerts>();
        CoreAlertPresenter::setPresenter(alerts);
    }
    std::shared_ptr<RecordingAlerts> alerts;
};

// Text that does not parse becomes a nil value instead of stopping the test, so a slip in a
// literal behaves like a missing reply.
ns::Value reply(const char* json) { return ns::json::parse(json).value_or(ns::Value()); }

// The look-ups do not share key names: the same date goes out as deptFlightDate, rdate or flydate,
// and the flight number as flightNo or flyno. A key must therefore be changed per request, not
// across all of them.
TEST_F(FlightLookupTest, RequestsSendTheServerKeysOfTheFieldsThatAreSet) {
    auto byNo = SearchFlightByNoRequest::create();
    byNo->setFlightNo(std::string("CA1501"));
    byNo->setFlightDate(std::string("20160510"));
    auto route = SearchFlightRequest::create();
    route->setDeptCityCode(std::string("PEK"));
    route->setDestCityCode(std::string("SHA"));
    route->setFlightDate(std::string("20160510"));
    auto stop = GetStopDetailInfoRequest::create();
    stop->setFlightNo(std::string("MU2157"));
    stop->setFlightDate(std::string("20160510"));
    auto seat = GetPlaneTypeImageRequest::create();
    seat->setAirlineCode(std::string("CA"));
    seat->setPlaneType(std::string("A320"));
    auto partial = SearchFlightRequest::create();
    partial->setDestCityCode(std::string("SHA"));

    struct Case {
        std::shared_ptr<BaseRequest> request;
        ns::Value expected;
    };
    const Case cases[] = {
        {byNo, ns::Value::dictionary({{"flightNo", "CA1501"}, {"deptFlightDate", "20160510"}})},
        {route, ns::Value::dictionary({{"rstartcity", "PEK"}, {"rendcity", "SHA"}, {"rdate", "20160510"}})},
        {stop, ns::Value::dictionary({{"flyno", "MU2157"}, {"flydate", "20160510"}})},
        {seat, ns::Value::dictionary({{"airline", "CA"}, {"type", "A320"}})},
        // A field that is not set is left out, not sent as null.
        {partial, ns::Value::dictionary({{"rendcity", "SHA"}})},
        {GetPlaneTypeImageRequest::create(), ns::Value::emptyDictionary()},
    };
    // Whole dictionaries are compared, so an extra key fails the test just as a missing or
    // misspelt one does.
    for (const auto& c : cases) EXPECT_EQ(c.request->transformRequestToDic(), c.expected) << c.request->className();
}

TEST_F(FlightLookupTest, EachRequestMakesItsOwnReply) {
    // One body serves all four requests, because what counts here is the type of the record and
    // not its contents.
    const ns::Value ok = reply(R"({"presp": {"perrcode": 0, "pdata": {"html": "x"}}})");
    EXPECT_TRUE(SearchFlightByNoRequest::create()->getResponse(ok)->isKindOf<SearchFlightByNoResponse>());
    EXPECT_TRUE(SearchFlightRequest::create()->getResponse(ok)->isKindOf<SearchFlightResponse>());
    EXPECT_TRUE(GetStopDetailInfoRequest::create()->getResponse(ok)->isKindOf<GetStopDetailInfoResponse>());
    EXPECT_TRUE(GetPlaneTypeImageRequest::create()->getResponse(ok)->isKindOf<GetPlaneTypeImageResponse>());
    // No reply at all makes no seat-map record.
    EXPECT_EQ(GetPlaneTypeImageRequest::create()->getResponse(ns::Value()), nullptr);
}

TEST_F(FlightLookupTest, FlightNumberReplyThatFindsNothingShowsTheAlertOnce) {
    struct Case {
        const char* what;
        const char* json;
        bool alert;
    };
    // In the first row the lists are filled but isSuccess is false, and the lists must still read
    // as empty. The last row has a server error, which the record keeps for its caller instead of
    // showing the alert.
    const Case cases[] = {
        {"isSuccess false", R"({"presp": {"perrcode": 0, "pdata": {"isSuccess": false, "type": 1,
            "flightStatusList": [{"flightNo": "CA1501"}], "flightNoList": ["CA1501"]}}})",
         true},
        {"no pdata", R"({"presp": {"perrcode": 0}})", true},
        {"no presp", R"({"pname": "newsearchbyflightno"})", true},
        {"server error", R"({"presp": {"perrcode": 1001, "perrmsg": "航班号格式不正确"}})", false},
    };
    for (const auto& c : cases) {
        // The recorder is shared by the rows, so alerts of the row before would be counted again
        // without this.
        alerts->shown.clear();
        auto r = SearchFlightByNoResponse::createWithData(reply(c.json));
        EXPECT_EQ(r->isSuccess(), 0) << c.what;
        EXPECT_TRUE(r->flightStatusList().empty()) << c.what;
        EXPECT_TRUE(r->flightNoList().empty()) << c.what;
        // Stops the test on a wrong count, so that reading shown[0] below cannot go past the end.
        ASSERT_EQ(alerts->shown.size(), c.alert ? 1u : 0u) << c.what;
        if (c.alert) {
            EXPECT_EQ(alerts->shown[0], std::make_tuple("航班动态", "未查询到该航班", "确定")) << c.what;
        }
    }
    // Row 3 is the server error. The index depends on the order of the table, so a row put in
    // before it would move it.
    auto failed = SearchFlightByNoResponse::createWithData(reply(cases[3].json));
    ASSERT_TRUE(failed->error());
    EXPECT_EQ(failed->error()->code(), 1001);
    EXPECT_EQ(failed->error()->localizedDescription(), "航班号格式不正确");
}

// isSuccess comes as the text "1" here and still reads as 1. With success and type 2 the candidate
// numbers are kept, no alert is shown, and the status list, absent from the reply, is empty.
TEST_F(FlightLookupTest, FlightNumberReplyOfTypeTwoOffersTheCandidateNumbers) {
    auto r = SearchFlightByNoResponse::createWithData(reply(R"({"presp": {"perrcode": 0, "pdata": {
        "isSuccess": "1", "type": 2, "flightNoList": ["CA1501", "CA1519"]}}})"));
    EXPECT_FALSE(r->error());
    EXPECT_TRUE(alerts->shown.empty());
    EXPECT_EQ(r->isSuccess(), 1);
    EXPECT_EQ(r->type(), 2);
    EXPECT_EQ(ns::Value(r->flightNoList()), ns::Value::array({"CA1501", "CA1519"}));
    EXPECT_TRUE(r->flightStatusList().empty());
}

TEST_F(FlightLookupTest, ReplyWithoutDataHasErrorMinus999WithoutDescription) {
    const ns::Value noData = reply(R"({"presp": {"perrcode": 0, "perrmsg": ""}})");
    // Data that is text and not a dictionary counts as no data, although perrcode is 0.
    const ns::Value textData = reply(R"({"presp": {"perrcode": 0, "pdata": "none"}})");
    std::vector<std::shared_ptr<BaseResponse>> replies = {
        SearchFlightResponse::createWithData(noData),        GetStopDetailInfoResponse::createWithData(noData),
        GetPlaneTypeImageResponse::createWithData(noData),   SearchFlightResponse::createWithData(textData),
        GetStopDetailInfoResponse::createWithData(textData),
    };
    for (const auto& r : replies) {
        ASSERT_TRUE(r->error()) << r->className();
        EXPECT_EQ(r->error()->code(), -999) << r->className();
        EXPECT_EQ(r->error()->domain(), BaseResponse::errorDomain());
        // The description key must be absent, not empty, so code that shows an error text has to
        // cope with finding none.
        EXPECT_FALSE(r->error()->userInfo()[ns::kLocalizedDescriptionKey].exists()) << r->className();
    }
    // A server error keeps its own code.
    auto failed =
        SearchFlightResponse::createWithData(reply(R"({"presp": {"perrcode": 3002, "perrmsg": "查询失败"}})"));
    ASSERT_TRUE(failed->error());
    EXPECT_EQ(failed->error()->code(), 3002);
}

TEST_F(FlightLookupTest, RouteAndSeatMapRepliesReadTheirMembers) {
    // The page number is the text "2" and the page size the number 20; both read as integers. The
    // flights keep the order of the reply, so CA1501 is at index 1.
    auto route = SearchFlightResponse::createWithData(reply(R"({"presp": {"perrcode": 0, "pdata": {
        "pcont": [{"pflycode": "MU5102"}, {"pflycode": "CA1501"}], "page": "2", "pageSize": 20}}})"));
    EXPECT_FALSE(route->error());
    ASSERT_EQ(route->flightArray().size(), 2u);
    EXPECT_EQ(route->flightArray()[1]["pflycode"], ns::Value("CA1501"));
    EXPECT_EQ(route->page(), 2);
    EXPECT_EQ(route->pageSize(), 20);

    // An empty pdata dictionary still counts as data, so there is no -999 error. The missing html
    // member gives an empty text.
    auto noHtml = GetPlaneTypeImageResponse::createWithData(reply(R"({"presp": {"perrcode": 0, "pdata": {}}})"));
    EXPECT_FALSE(noHtml->error());
    EXPECT_EQ(noHtml->imageUrl(), "");
    auto stop =
        GetStopDetailInfoResponse::createWithData(reply(R"({"presp": {"perrcode": 0, "pdata": {"stops": []}}})"));
    EXPECT_FALSE(stop->error());
}

// Adds a running sample server to the alert recorder, for tests that send a request and read the
// real reply back.
class FlightLookupBackendTest : public FlightLookupTest {
protected:
    void SetUp() override {
        // The base set-up is called by hand, since overriding SetUp hides it and the recorder
        // would otherwise not be installed.
        FlightLookupTest::SetUp();
        service_testing::useGoldenSettings();
        auto& backend = service_testing::SampleBackendProcess::shared();
        // A fatal failure in SetUp makes gtest skip the test body, so no call is tried without a
        // server.
        ASSERT_TRUE(backend.running());
        service_testing::useServer(backend.origin());
    }
    // Puts the request's keys under "rparams", sends them and waits for the end, then returns the
    // data the delegate received. That value can go straight to the same request's getResponse.
    // The checks are EXPECT because gtest's ASSERT macros work only in functions that return void.
    ns::Value call(long number, const BaseRequest& request) {
        ns::Value body = ns::Value::dictionary({{"rparams", request.transformRequestToDic()}});
        auto delegate = service_testing::RecordingDelegate::create();
        service_testing::startCall(service_testing::descriptor(number, std::string(ZelApi::nameForNumber(number))),
                                   body, ZelURLRequest::create(), delegate);
        EXPECT_TRUE(service_testing::runUntilEnded(*delegate));
        EXPECT_EQ(delegate->joined(), "start finish");
        return delegate->data;
    }
};

TEST_F(FlightLookupBackendTest, SampleRepliesOfTheStopAndSeatMapLookUpsReadBack) {
    auto seat = GetPlaneTypeImageRequest::create();
    seat->setAirlineCode(std::string("CA"));
    seat->setPlaneType(std::string("A320"));
    // getResponse hands back the base type, so the cast also checks which record was made. It
    // gives null for another type, which the next line catches.
    auto seatReply = std::dynamic_pointer_cast<GetPlaneTypeImageResponse>(seat->getResponse(call(128, *seat)));
    ASSERT_TRUE(seatReply);
    EXPECT_FALSE(seatReply->error());
    EXPECT_NE(seatReply->imageUrl().find("空客A320"), std::string::npos);

    auto stop = GetStopDetailInfoRequest::create();
    stop->setFlightNo(std::string("MU2157"));
    stop->setFlightDate(std::string("20160510"));
    // The raw reply is kept, because the test reads the stop's airport from it as well as passing
    // it to the record.
    const ns::Value stopData = call(85, *stop);
    EXPECT_FALSE(stop->getResponse(stopData)->error());
    EXPECT_EQ(stopData["presp"]["pdata"]["stops"][0]["stoparvport"], ns::Value("武汉天河"));
}

}  // namespace flight_lookup_test
