// The service object, the API table, the registry of running calls and the
// install queue; calls end to end against the sample back end on loopback.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <thread>

#include "ServiceTesting.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "ZelCore/Network/ServiceQuence.h"
#include "ZelCore/Network/ServiceQueue.h"
#include "ZelCore/Network/ZelService.h"
#include "ZelCore/Network/ZelURLRequest.h"
#include "ZelCore/Utils/CryptUtil.h"
#include "ns/Bundle.h"
#include "ns/Clock.h"
#include "ns/Json.h"
#include "ns/PropertyList.h"
#include "ns/ReplyPatience.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ns/UserDefaults.h"

namespace service_test {

using service_testing::CapturingURLRequest;
using service_testing::RecordingDelegate;

// ---- the API table ----

ns::Value apiTable() {
    // A missing or unreadable file gives an absent value, which the tests' dictionary checks then
    // report.
    const auto path = ns::Bundle::mainBundle()->pathForResource("ProtocolSTP", "plist");
    if (!path) return {};
    return ns::readPropertyListFromFile(*path).value_or(ns::Value());
}

// Compares the property list with the numbers compiled into ZelApi. Both hold 248 names and each
// compiled name is found in the list, so neither side can have an entry the other lacks.
TEST(ApiTable, HoldsEveryApiTheCallersNameWithItsFourTexts) {
    const ns::Value table = apiTable();
    ASSERT_TRUE(table.isDictionary());
    EXPECT_EQ(table.count(), 248u);
    std::set<std::string> names;
    std::set<std::string> urls;
    for (const auto& n : ZelApi::kNumbers) {
        const std::string name(n.name);
        // insert reports false in second when the name was there already, which catches a
        // duplicate in kNumbers.
        EXPECT_TRUE(names.insert(name).second) << "named twice: " << name;
        const ns::Value& entry = table[name];
        ASSERT_TRUE(entry.isDictionary()) << name;
        // Four members in all and the four named below present: together these rule out any
        // further member.
        EXPECT_EQ(entry.count(), 4u) << name;
        for (const char* member : {"url", "name", "pid", "version"})
            EXPECT_TRUE(entry[member].isString() && !entry[member].asString().empty()) << name << " " << member;
        const std::string url = entry["url"].stringValue();
        EXPECT_TRUE(ns::hasPrefix(url, "/")) << name;
        // Request records are looked up by this path, so two APIs with one path would share a
        // record.
        EXPECT_TRUE(urls.insert(url).second) << "path used twice: " << url;
        const std::string pid = entry["pid"].stringValue();
        // Six digits as in "100001", or seven as in "1701131".
        EXPECT_TRUE((pid.size() == 6 || pid.size() == 7) && pid.find_first_not_of("0123456789") == std::string::npos)
            << name << " " << pid;
        const std::string version = entry["version"].stringValue();
        EXPECT_TRUE(version == "1.0" || version == "2.0") << name << " " << version;
    }
    EXPECT_EQ(names.size(), 248u);
    // Probes the lookup once in each direction, and then with a name that is not in the table.
    EXPECT_EQ(ZelApi::numberForName("API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO"), 59);
    EXPECT_EQ(ZelApi::nameForNumber(368), "API_CHECKIN_QUESTIONHOME");
    EXPECT_FALSE(ZelApi::numberForName("API_NOT_THERE"));
}

TEST(ApiTable, AgreesWithTheCommunityIdsAndTheUploadsOwnNames) {
    struct Fixed {
        long number;
        const char* server;  // nullptr: not fixed
        const char* pid;
    };
    // Two numbers may share a server name and pid, as 289 and 290 or 26 and 29 do; their URL paths
    // still differ, as the test above demands.
    const Fixed fixed[] = {
        {285, "getarealist", "1701131"},
        {286, "addtopic", "1701021"},
        {287, "gettopiclist", "1701031"},
        {288, "gettopicinfo", "1701041"},
        {289, "addtopicreply", "1701051"},
        {290, "addtopicreply", "1701051"},
        {291, "gettopicreplylist", "1701061"},
        {292, "approvaltopic", "1701071"},
        {293, "addfavorite", "1701081"},
        {294, "delfavorite", "1701091"},
        {295, "usertopiclist", "1701101"},
        {296, "userfavoritelist", "1701111"},
        {297, "usertopicreplylist", "1701121"},
        {298, "sendletter", "1701151"},
        {299, "getlettergroup", "1701161"},
        {300, "getlettercontent", "1701171"},
        {301, "userexist", "1701011"},
        {302, "isareaexist", "1701141"},
        {303, "delreply", "1701211"},
        {304, "deltopic", "1701221"},
        {305, "gettopall", "1701231"},
        {306, "reporttopic", "1701241"},
        {27, "userforgetmobile", "300732"},
        {26, "userinfoupdate", "200121"},
        {29, "userinfoupdate", "200121"},
        {37, nullptr, "300062"},
        {0, nullptr, "100001"},
    };
    const ns::Value table = apiTable();
    for (const auto& f : fixed) {
        const std::string name(ZelApi::nameForNumber(f.number));
        const ns::Value& entry = table[name];
        // For 37 and 0 only the pid is checked.
        if (f.server) {
            EXPECT_EQ(entry["name"].stringValue(), f.server) << f.number;
        }
        EXPECT_EQ(entry["pid"].stringValue(), f.pid) << f.number;
    }
    // Only the community APIs go to the community base URL.
    for (const auto& n : ZelApi::kNumbers) {
        // The comparison works both ways: each number from 285 to 306 must have a pid starting
        // with 1701, and no number outside that range may have one. So 301 with "1701011" passes,
        // and so does 27 with "300732".
        const bool community = n.number >= 285 && n.number <= 306;
        EXPECT_EQ(ns::hasPrefix(table[std::string(n.name)]["pid"].stringValue(), "1701"), community) << n.number;
    }
}

// ---- local keys ----

class ServiceTest : public ::testing::Test {
protected:
    // Runs before each test, so an override made by one test, such as another server or body key,
    // is set back for the next.
    void SetUp() override { service_testing::useGoldenSettings(); }

    // Starts one call that is captured but not sent, and returns the body as the service changed
    // it. A null rsid leaves the member out altogether, which is not the same as an empty one.
    ns::Value sendCaptured(long number, ns::Value rparams, const char* rsid = "SID") {
        ns::Value body = ns::Value::dictionary({{"rparams", std::move(rparams)}});
        if (rsid) body.set("rsid", rsid);
        auto request = CapturingURLRequest::create();
        auto delegate = RecordingDelegate::create();
        service_testing::startCall(service_testing::descriptor(number, std::string(ZelApi::nameForNumber(number))),
                                   body, request, delegate);
        // Already set here without a turn of the loop, so the request is built and handed to its
        // connection inside invoke.
        EXPECT_TRUE(request->sent) << number;
        return body;
    }
};

// The expected session value is the old one followed by the MD5 of a day and the local key. For
// API 111 the key is "PEK2D", so the digest is taken over "2016-05-10PEK2D" and appended to "SID".
TEST_F(ServiceTest, LocalKeyOfEachQueryApiBecomesTheSessionValue) {
    struct Case {
        long number;
        ns::Value rparams;
        std::string key;
    };
    // Each API joins its members in an order of its own, not in the order they are listed here.
    // API 58 puts the destination before the origin: CA1501, SHA, PEK, 20160510. Numbers join as
    // text, so page 1 of API 79 adds a final "1", and an API without key members hashes the day
    // alone.
    const Case cases[] = {
        {0, ns::Value::dictionary({{"ostype", "iPhone 9.0"}}), ""},
        {1, ns::Value::emptyDictionary(), ""},
        {58,
         ns::Value::dictionary(
             {{"rflycode", "CA1501"}, {"rstartcity", "PEK"}, {"rendcity", "SHA"}, {"rdate", "20160510"}}),
         "CA1501SHAPEK20160510"},
        {60,
         ns::Value::dictionary({{"regNo", "B-5497"},
                                {"deptFlightDate", "2016-05-10"},
                                {"flightNo", "CA1501"},
                                {"deptAirportCode", "PEK"},
                                {"std", "08:30"}}),
         "B-54972016-05-10CA1501PEK08:30"},
        {72,
         ns::Value::dictionary({{"flightNo", "CA1501"},
                                {"deptFlightDate", "2016-05-10"},
                                {"deptAirportCode", "PEK"},
                                {"destAirportCode", "SHA"}}),
         "CA15012016-05-10PEKSHA"},
        {79,
         ns::Value::dictionary({{"rbeg3code", "PEK"},
                                {"rbegdate", "2016-05-10"},
                                {"rbegtime", "0800"},
                                {"rend3code", "SHA"},
                                {"rendtime", "2200"},
                                {"page", 1}}),
         "PEK2016-05-100800SHA22001"},
        {84,
         ns::Value::dictionary({{"departureDate", "2016-05-10"},
                                {"startTime", "08"},
                                {"departureCity", "PEK"},
                                {"arrivalCity", "HKG"},
                                {"endTime", "22"}}),
         "2016-05-1008PEKHKG22"},
        {111, ns::Value::dictionary({{"airPort", "PEK"}, {"page", 2}, {"type", "D"}}), "PEK2D"},
        // Members that are missing count as empty.
        {59, ns::Value::dictionary({{"flightNo", "CA1501"}}), "CA1501"},
        {59, ns::Value::dictionary({{"flightNo", "CA1501"}, {"deptFlightDate", "2016-05-10"}}), "CA15012016-05-10"},
        {59, ns::Value::dictionary({{"flightNo", "CA1501"}, {"deptFlightDate", "20161312"}}), "CA150120161312"},
    };
    for (const auto& c : cases) {
        const ns::Value body = sendCaptured(c.number, c.rparams);
        EXPECT_EQ(body["rsid"].stringValue(), "SID" + CryptUtil::md5("2016-05-10" + c.key)) << c.number << " " << c.key;
        // The key is only a step on the way to the session value and must not stay in the body.
        EXPECT_FALSE(body.contains("localKey"));
    }
    // A date that is no "yyyyMMdd" and a missing one stay as they are.
    EXPECT_EQ(sendCaptured(59, ns::Value::dictionary({{"deptFlightDate", "20161312"}}))["rparams"]["deptFlightDate"],
              ns::Value("20161312"));
    // The handling of the date must not create the member when the caller gave none.
    EXPECT_FALSE(
        sendCaptured(59, ns::Value::dictionary({{"flightNo", "CA1501"}}))["rparams"].contains("deptFlightDate"));
}

// For these APIs the session value passes through unchanged, and none is made up when the caller
// has none.
TEST_F(ServiceTest, OtherApisCarryNoLocalKey) {
    for (long number : {62L, 80L, 8L}) {
        EXPECT_EQ(sendCaptured(number, ns::Value::dictionary({{"flightNo", "CA1501"}}))["rsid"], ns::Value("SID"));
        EXPECT_FALSE(sendCaptured(number, ns::Value::emptyDictionary(), nullptr).contains("rsid"));
    }
}

// Calls the key step by itself, outside invoke. It both returns the key and stores it in the body
// as localKey, the member that is gone again after a whole call.
TEST_F(ServiceTest, NamedKeyOperationOfFlightByNumberStoresItWithoutTheRewrite) {
    ns::Value body = ns::Value::dictionary(
        {{"rparams", ns::Value::dictionary({{"flightNo", "CA1501"}, {"deptFlightDate", "20160510"}})}});
    EXPECT_EQ(ZelService::getLocalKeyForSearchByFlightNo(body), "CA150120160510");
    EXPECT_EQ(body["localKey"], ns::Value("CA150120160510"));
    // Still without dashes: this step joins the date as it finds it.
    EXPECT_EQ(body["rparams"]["deptFlightDate"], ns::Value("20160510"));
}

// ---- delegates and the registry ----

class OnlyFinish : public ns::Object, public ZelServiceDelegate {
    // Overrides one callback only, so start, failure and cancel fall through to what
    // ZelServiceDelegate itself does.
    ZEL_OBJECT(OnlyFinish, ns::Object)
public:
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>&) override { ++finished; }
    int finished = 0;
};

// A call whose name has no table entry still keeps the usual order: start is heard inside invoke,
// and the failure comes only from a later turn of the loop. The caller therefore never hears the
// ending before invoke has returned.
TEST_F(ServiceTest, MissingTableEntryFailsAtTheNextTurn) {
    ns::Value body = ns::Value::dictionary({{"rparams", ns::Value::emptyDictionary()}});
    auto request = CapturingURLRequest::create();
    auto delegate = RecordingDelegate::create();
    service_testing::startCall(service_testing::descriptor(999, "API_NOT_IN_THE_TABLE"), body, request, delegate);
    EXPECT_EQ(delegate->joined(), "start");
    // Without an entry no request is built, so the transport is never reached.
    EXPECT_FALSE(request->sent);
    // The service is registered while its failure is pending, which is what makes the cancel below
    // possible.
    EXPECT_EQ(service_testing::registrySize(), 1u);
    // A cancel meanwhile does not end it twice.
    ServiceQuence::getSharedInstance()->serviceArray().front()->cancelService();
    // The cancel added no event, so "start" is still the last one and the loop has to run until
    // the failure arrives.
    ASSERT_TRUE(service_testing::runUntilEnded(*delegate, 2));
    EXPECT_EQ(delegate->joined(), "start fail");
    ASSERT_TRUE(delegate->error);
    EXPECT_EQ(delegate->error->code(), ZelService::kNoApiEntryErrorCode);
    EXPECT_EQ(service_testing::registrySize(), 0u);
}

TEST_F(ServiceTest, RegistryKeepsTheCallAliveWithoutItsCallerOrDelegate) {
    auto request = CapturingURLRequest::create();
    // Watches the request without owning it, so it shows when the last real owner lets go.
    std::weak_ptr<CapturingURLRequest> weakRequest = request;
    {
        auto delegate = RecordingDelegate::create();
        ns::Value body = ns::Value::dictionary({{"rparams", ns::Value::emptyDictionary()}});
        service_testing::startCall(service_testing::descriptor(8, "API_SYSTEM_UPDEVICETOKEN"), body, request, delegate);
    }  // the delegate is gone
    // With this reference gone, only the running call itself can keep the request alive.
    request.reset();
    ASSERT_EQ(service_testing::registrySize(), 1u);
    EXPECT_FALSE(weakRequest.expired());
    // Moves the clock past the guard's limit. Nothing was sent and no reply can come, so the guard
    // is the only way this call can end.
    ns::Clock::advanceBy(61);  // the guard ends it, telling nobody
    EXPECT_EQ(service_testing::registrySize(), 0u);
    // Leaving the registry must release the service and, with it, the request; a reference cycle
    // between them would show here.
    EXPECT_TRUE(weakRequest.expired());
}

// ---- end to end against the sample back end ----

class BackendTest : public ServiceTest {
protected:
    // The base class goes first because its golden settings would overwrite the server named
    // below. A fatal failure in SetUp keeps the test body from running, so no test calls a back
    // end that is not there.
    void SetUp() override {
        ServiceTest::SetUp();
        auto& backend = service_testing::SampleBackendProcess::shared();
        ASSERT_TRUE(backend.running()) << "the sample back end did not start";
        service_testing::useServer(backend.origin());
    }

    // One call to the back end; returns the delegate after its last callback.
    std::shared_ptr<RecordingDelegate> call(long number, ns::Value rparams, double realSeconds = 10) {
        ns::Value body = ns::Value::dictionary({{"rparams", std::move(rparams)}, {"rcuuid", "ZV7F3A9C2E4B6D8F"}});
        auto delegate = RecordingDelegate::create();
        lastRequest = CapturingURLRequest::create();
        lastRequest->forward = true;
        service_testing::startCall(service_testing::descriptor(number, std::string(ZelApi::nameForNumber(number))),
                                   body, lastRequest, delegate);
        // Taken after startCall, since the service adds members such as transactionID to the body
        // it is given.
        lastBody = body;
        // An expectation rather than an assertion, because GoogleTest's fatal assertions cannot be
        // used in a function that returns a value.
        EXPECT_TRUE(service_testing::runUntilEnded(*delegate, realSeconds)) << delegate->joined();
        return delegate;
    }

    std::shared_ptr<CapturingURLRequest> lastRequest;
    ns::Value lastBody;
};

TEST_F(BackendTest, FlightByNumberFinishesWithTheParsedReply) {
    auto d = call(59, ns::Value::dictionary({{"flightNo", "CA1501"}, {"deptFlightDate", "20160510"}}));
    EXPECT_EQ(d->joined(), "start finish");
    const ns::Value& pdata = d->data["presp"]["pdata"];
    EXPECT_EQ(d->data["presp"]["perrcode"].intValue(), 0);
    EXPECT_EQ(pdata["type"].intValue(), 1);
    EXPECT_EQ(pdata["flightStatusList"][0]["flightNo"], ns::Value("CA1501"));
    EXPECT_EQ(pdata["flightStatusList"][0]["airlineName"], ns::Value("中国国航"));
    // The same word that ends the API's URL path.
    EXPECT_EQ(d->data["pname"], ns::Value("newsearchbyflightno"));
    // The service stays in the registry during its callbacks and leaves after the last.
    EXPECT_EQ(d->registrySizes, (std::vector<std::size_t>{1, 1}));
    EXPECT_EQ(service_testing::registrySize(), 0u);
    // The record is found by the API's path alone, without the server's base URL.
    const ns::Value record = ZelURLRequest::requestRecords()->dictionaryForKey("/flightstatus/newsearchbyflightno");
    EXPECT_EQ(record["TransactionID"], lastBody["transactionID"]);
    // A time of 0 or more marks a call that got its reply; a failed one is recorded as -1.
    EXPECT_GE(record["RequestTime"].integerValue(), 0);
}

// Calls API 59 with two flight numbers and checks a value that tells each reply apart, then does
// the same for an area search and a make-up query.
TEST_F(BackendTest, RepliesAreChosenByRequestMembers) {
    EXPECT_EQ(call(59, ns::Value::dictionary({{"flightNo", "MU5101"}}))
                  ->data["presp"]["pdata"]["flightStatusList"][0]["flyRatio"],
              ns::Value(0.55));
    EXPECT_EQ(call(59, ns::Value::dictionary({{"flightNo", "XX1"}}))->data["presp"]["pdata"]["isSuccess"],
              ns::Value(false));
    auto area = call(64, ns::Value::dictionary({{"rstartcity", "PEK"}, {"rendcity", "SHA"}, {"rdate", "2016-05-10"}}));
    EXPECT_EQ(area->data["presp"]["pdata"]["pcont"].count(), 5u);
    auto makeUp = call(61, ns::Value::dictionary({{"rflycode", "CA1501"}, {"rdate", "20160510"}}));
    EXPECT_EQ(makeUp->data["presp"]["pdata"]["pflystatus"][0]["pcity1"], ns::Value("北京"));
}

TEST_F(BackendTest, PlainBodyIsAcceptedToo) {
    ns::Settings::shared()->setOverride("crypto.encipheredBodyKey", "");
    auto d = call(0, ns::Value::dictionary({{"ostype", "iPhone 9.0"}}));
    // Read from the request as posted, so the test knows the body went out as plain JSON before it
    // judges the reply.
    EXPECT_EQ(service_testing::postedEnvelope(*lastRequest->sent).encrypt, 0);
    EXPECT_EQ(d->data["presp"]["pdata"]["pclientid"].integerValue(), 10086001);
}

// An answer of any kind from the server ends in finish, not in failure; only the data shows what
// went wrong. The delegate gets a perror block, a reply with its own error code, or no data at
// all.
TEST_F(BackendTest, ErrorBlocksAndOddRepliesStillFinish) {
    struct Case {
        const char* what;
        long number;
        ns::Value rparams;
    };
    // The "_sample" member tells the sample back end how to misbehave: a malformed body or an
    // error status here, a dropped connection or a delay in later tests.
    const Case cases[] = {
        {"no sample reply", 101, ns::Value::dictionary({{"keyword", "北京"}})},
        {"non-JSON reply", 59, ns::Value::dictionary({{"flightNo", "CA1501"}, {"_sample", "malformed"}})},
        {"HTTP status 500 with its error page", 59,
         ns::Value::dictionary({{"flightNo", "CA1501"}, {"_sample", "status:500"}})},
        {"server error code", 59, ns::Value::dictionary({{"flightNo", "ZZ0000"}})},
    };
    for (const auto& c : cases) {
        auto d = call(c.number, c.rparams);
        EXPECT_EQ(d->joined(), "start finish") << c.what;
        EXPECT_EQ(service_testing::registrySize(), 0u) << c.what;
        const std::string what = c.what;
        // The branches go by the case's text, so a description changed in the table must be
        // changed here too, or the case falls through to the last branch.
        if (what == "no sample reply") {
            // This 500 is a member of a JSON reply that was read, unlike the HTTP status 500
            // below, whose error page leaves no data.
            EXPECT_EQ(d->data["perror"]["pcode"].intValue(), 500);
            EXPECT_EQ(d->data["perror"]["pmessage"], ns::Value("no sample reply for API_AIRPORT_SEARCH"));
            EXPECT_EQ(d->data["pname"], ns::Value("search"));
        } else if (what == "non-JSON reply" || what == "HTTP status 500 with its error page") {
            // An unread reply is absent on both sides, in the delegate's data and in the request's
            // own dictionary.
            EXPECT_FALSE(d->data.exists());
            EXPECT_FALSE(lastRequest->responseDic().exists());
        } else {
            // A well-formed reply that carries an error: the code and the message sit inside presp
            // and reach the delegate untouched.
            EXPECT_EQ(d->data["presp"]["perrcode"].intValue(), 1001);
            EXPECT_EQ(d->data["presp"]["perrmsg"], ns::Value("航班号格式不正确"));
        }
    }
}

// Two ways to get no HTTP answer: the connection is dropped after the call reached the server, or
// it is never made. Both end in failure with an error of the URL domain.
TEST_F(BackendTest, TransportFailuresFail) {
    auto dropped = call(59, ns::Value::dictionary({{"flightNo", "CA1501"}, {"_sample", "drop"}}));
    EXPECT_EQ(dropped->joined(), "start fail");
    ASSERT_TRUE(dropped->error);
    EXPECT_EQ(dropped->error->domain(), ns::kURLErrorDomain);

    // Replaces the back end's address for the calls that follow; the dropped call above has
    // already ended.
    service_testing::useServer("http://127.0.0.1:" + std::to_string(service_testing::closedPort()));
    auto refused = call(59, ns::Value::dictionary({{"flightNo", "CA1501"}}));
    EXPECT_EQ(refused->joined(), "start fail");
    ASSERT_TRUE(refused->error);
    EXPECT_EQ(refused->error->domain(), ns::kURLErrorDomain);
    EXPECT_EQ(refused->error->code(), ns::kURLErrorCannotConnectToHost);
    EXPECT_EQ(service_testing::registrySize(), 0u);
    // Both calls used the same path, so this reads the record of the refused one, the later of the
    // two.
    EXPECT_EQ(ZelURLRequest::requestRecords()->dictionaryForKey("/flightstatus/newsearchbyflightno")["RequestTime"].integerValue(),
              -1);
}

// Follows three calls in a row: one that times out, one that must report that timeout, and one
// that must report the success of the second.
TEST_F(BackendTest, SlowServerTimesOutOnTheVirtualClockAndTheNextCallSaysSo) {
    // Virtual time waits for a reply only a short real time here.
    ns::replyPatience::setSeconds(0.2);
    const ns::Date before = ns::Date::now();
    // The back end waits 800 ms and the patience is 200 ms, so virtual time runs on to the timeout
    // before the reply can arrive.
    auto slow = call(59, ns::Value::dictionary({{"flightNo", "CA1501"}, {"_sample", "delay:800"}}));
    EXPECT_EQ(slow->joined(), "start fail");
    ASSERT_TRUE(slow->error);
    // The service's own timeout has the domain "error" and the code 1, which tells it apart from
    // the URL errors of a broken connection.
    EXPECT_EQ(slow->error->domain(), "error");
    EXPECT_EQ(slow->error->code(), 1);
    // Measured on the virtual clock: the full timeout has passed there, although the test waited
    // far less.
    EXPECT_GE(ns::Date::now().timeIntervalSinceDate(before), ZelURLRequest::kTimeoutSeconds);
    // Saved now, because the next call replaces lastBody.
    const ns::Value firstTransaction = lastBody["transactionID"];

    // The late reply reaches nobody.
    ns::Clock::useRealTime();
    // The condition is never true, so the loop runs its full second of real time, longer than what
    // is left of the 800 ms.
    ns::Clock::runUntil([] { return false; }, 1.0);
    EXPECT_EQ(slow->joined(), "start fail");

    auto next = call(59, ns::Value::dictionary({{"flightNo", "CA1501"}}));
    EXPECT_EQ(next->joined(), "start finish");
    // Each body names the call before it: its transaction and how long its reply took, with "-1"
    // for the one that timed out.
    EXPECT_EQ(lastBody["lastTransactionID"], firstTransaction);
    EXPECT_EQ(lastBody["lastReqTime"], ns::Value("-1"));
    // The third call names the second, which got its reply.
    call(59, ns::Value::dictionary({{"flightNo", "CA1501"}}));
    // The second call was answered, so the text is no longer "-1" but a time of 0 or more.
    EXPECT_NE(lastBody["lastReqTime"], ns::Value("-1"));
    EXPECT_GE(lastBody["lastReqTime"].integerValue(), 0);
}

// The service also reports the start of the call to this delegate, which has no method for it;
// that must do no harm and must not be counted.
TEST_F(BackendTest, DelegateHearsOnlyWhatItImplements) {
    // Held by the test for the whole call, since the service has only a weak pointer to it.
    auto onlyFinish = OnlyFinish::create();
    ns::Value body = ns::Value::dictionary({{"rparams", ns::Value::dictionary({{"flightNo", "CA1501"}})}});
    ZelService::create()->invoke(service_testing::descriptor(59, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO"), body,
                                 ZelURLRequest::create(), std::weak_ptr<ZelServiceDelegate>(onlyFinish), 0);
    EXPECT_TRUE(ns::Clock::runUntil([&] { return onlyFinish->finished > 0; }, 10));
    // The wait stops at the first finish, so this catches a second one made in the same turn.
    EXPECT_EQ(onlyFinish->finished, 1);
    EXPECT_EQ(service_testing::registrySize(), 0u);
}

TEST_F(BackendTest, CancelEndsTheCallOnce) {
    ns::Value body =
        ns::Value::dictionary({{"rparams", ns::Value::dictionary({{"flightNo", "CA1501"}, {"_sample", "delay:300"}})}});
    auto delegate = RecordingDelegate::create();
    // This test keeps the service itself, both to cancel it and to look at its request afterwards.
    auto service = ZelService::create();
    service->invoke(service_testing::descriptor(59, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO"), body,
                    ZelURLRequest::create(), std::weak_ptr<ZelServiceDelegate>(delegate), 2);
    ns::Clock::useRealTime();
    // 50 ms of real time against a delay of 300 ms: the request is on its way but not yet answered
    // when the cancel comes.
    ns::Clock::runUntil([] { return false; }, 0.05);
    service->cancelService();
    // No turn of the loop lies between the cancel and this check, so the callback is made, and the
    // registry emptied, inside cancelService.
    EXPECT_EQ(delegate->joined(), "start cancel");
    EXPECT_EQ(service_testing::registrySize(), 0u);
    // Runs on past the 300 ms mark, so a reply arriving late would add an event here.
    ns::Clock::runUntil([] { return false; }, 0.5);
    EXPECT_EQ(delegate->joined(), "start cancel");
    // The request has lost its link to the service, so nothing it still receives can be passed on.
    EXPECT_FALSE(service->zelURLRequest()->requestDelegate());
}

TEST_F(BackendTest, UploadFormReachesTheImageService) {
    const auto png = ns::Bundle::mainBundle()->pathForResource("head_120_120", "png", "sample-replies/images");
    ASSERT_TRUE(png);
    // These are the form's fields themselves: the upload passes them as the body, without the
    // rparams member of the other calls.
    ns::Value fields = ns::Value::dictionary({{"rcid", "10086001"},
                                              {"rpver", "1.0"},
                                              {"rcver", "IOS_i03_04.04.108"},
                                              {"rchannel", "00000000"},
                                              {"rkey", "2016-05-10-04-00-00"},
                                              {"graphType", "png"},
                                              {"module", "headphoto"}});
    ns::Data image;
    {
        FILE* f = std::fopen(png->c_str(), "rb");
        ASSERT_TRUE(f);
        std::uint8_t buf[4096];
        // Reads blocks of up to 4096 bytes and appends just the n bytes that arrived, so a short
        // last block adds nothing stale; a count of 0 ends the loop.
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) image.insert(image.end(), buf, buf + n);
        std::fclose(f);
    }
    auto delegate = RecordingDelegate::create();
    // The picture goes in as a stream, an extra last argument that the other calls leave out.
    ZelService::create()->invoke(service_testing::descriptor(31, "API_ACCOUNT_UPLOADHEAD"), fields,
                                 ZelURLRequest::create(), std::weak_ptr<ZelServiceDelegate>(delegate), 2,
                                 ns::URLRequest::streamWithData(image));
    ASSERT_TRUE(service_testing::runUntilEnded(*delegate));
    EXPECT_EQ(delegate->joined(), "start finish");
    // The image service answers with members at the top level, not inside presp.
    EXPECT_EQ(delegate->data["pstatus"], ns::Value("1"));
    EXPECT_EQ(delegate->data["originalImageName"], ns::Value("head_120_120.png"));
}

// The exit status sorts the outcomes: 0 for a good reply, 1 for a reply with a server error code,
// 2 when no call got through. A timeout of the tool gives -1 from runProgram and so matches none
// of them.
TEST_F(BackendTest, CallToolPrintsTheReplyAndExitsByItsCode) {
    const std::string tool = service_testing::buildTreeProgram("tools/call/zelvane-call");
    const std::string server = service_testing::SampleBackendProcess::shared().origin();
    std::string out;
    EXPECT_EQ(service_testing::runProgram(tool,
                                          {"--server", server, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO",
                                           R"({"flightNo":"CA1501","deptFlightDate":"2016-05-10"})"},
                                          &out),
              0)
        << out;
    // The whole output must parse as one JSON text, so the tool may print nothing else on stdout.
    const auto printed = ns::json::parse(out);
    ASSERT_TRUE(printed) << out;
    EXPECT_EQ((*printed)["presp"]["pdata"]["flightStatusList"][0]["deptAirportName"], ns::Value("北京首都"));

    EXPECT_EQ(service_testing::runProgram(
                  tool, {"--server", server, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO", R"({"flightNo":"ZZ0000"})"}, &out),
              1);
    // A free port with no listener, so the tool fails at the connection.
    const std::string refused = "http://127.0.0.1:" + std::to_string(service_testing::closedPort());
    EXPECT_EQ(service_testing::runProgram(tool, {"--server", refused, "API_SYSTEM_INSTALL"}, &out), 2);
    // The server is up here; the name alone makes the tool give up with 2.
    EXPECT_EQ(service_testing::runProgram(tool, {"--server", server, "API_NO_SUCH_THING"}, &out), 2);
}

// ---- the install queue ----

struct FakeCalls {
    std::mutex m;
    std::vector<std::string> replayed;
    std::vector<std::string> failed;
    // Atomic because the start callback may run on any of the threads.
    std::atomic<int> installsStarted{0};
};

// The name serves as API key and flight number alike, so a test can tell entries apart and check
// their order. The API number is always 59 and there is no delegate.
ns::Value entry(const std::string& name, long loadingType = 1) {
    return ServiceQueue::makeEntry(59, name, ns::Value::dictionary({{"flightNo", name}}), nullptr, loadingType);
}

// Eight threads add 25 calls each, 200 in all, while no install is running. Exactly one of them
// may start the install; the other 199 only join the queue.
TEST(InstallQueue, ManyCallersStartOneInstall) {
    auto queue = ServiceQueue::getIMDelegateInstance();
    FakeCalls calls;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            // Names cannot clash, as i stays below 100: call 7 of thread 3 is "call307".
            for (int i = 0; i < 25; ++i)
                queue->enqueueOrStartInstall(entry("call" + std::to_string(t * 100 + i)),
                                             [&](long) { ++calls.installsStarted; });
        });
    // After the joins no other thread touches the queue or the counters, so the rest of the test
    // runs on one thread.
    for (auto& th : threads) th.join();
    EXPECT_EQ(calls.installsStarted.load(), 1);
    {
        // The queue's contents are read under its mutex, and the inner block gives the lock back
        // before beginInstall and finishInstall are called.
        std::lock_guard lock(queue->mutex());
        EXPECT_EQ(queue->queue().size(), 200u);
        EXPECT_TRUE(queue->installing());
    }
    // The install asked for is the one the re-install call takes over; a
    // second one is refused while it runs.
    EXPECT_TRUE(queue->beginInstall());
    EXPECT_FALSE(queue->beginInstall());
    // One outcome for the whole queue: on success each entry goes to the first callback and none
    // to the second.
    queue->finishInstall(
        true, [&](const ns::Value& e) { calls.replayed.push_back(e["APIKey"].stringValue()); },
        [&](const ns::Value& e) { calls.failed.push_back(e["APIKey"].stringValue()); });
    EXPECT_EQ(calls.replayed.size(), 200u);
    EXPECT_TRUE(calls.failed.empty());
    std::lock_guard lock(queue->mutex());
    EXPECT_TRUE(queue->queue().empty());
    EXPECT_FALSE(queue->installing());
}

TEST(InstallQueue, ReplayKeepsTheOrderAndAFailedInstallFailsEachCallOnce) {
    auto queue = ServiceQueue::getIMDelegateInstance();
    std::vector<long> loadingTypes;
    auto start = [&](long loadingType) { loadingTypes.push_back(loadingType); };
    // True tells the caller that its call started the install; false, as for "b", that it was only
    // queued.
    EXPECT_TRUE(queue->enqueueOrStartInstall(entry("a", 2), start));
    EXPECT_FALSE(queue->enqueueOrStartInstall(entry("b", 0), start));
    EXPECT_TRUE(queue->beginInstall());
    EXPECT_FALSE(queue->enqueueOrStartInstall(entry("c"), start));  // joins the running install
    // Only the call that starts the install passes on its loading type: the 2 of "a", not the 0 of
    // "b" or the 1 of "c".
    EXPECT_EQ(loadingTypes, (std::vector<long>{2}));

    std::vector<std::string> failed;
    std::vector<std::string> replayed;
    auto replay = [&](const ns::Value& e) { replayed.push_back(e["APIKey"].stringValue()); };
    auto fail = [&](const ns::Value& e) { failed.push_back(e["APIKey"].stringValue()); };
    queue->finishInstall(false, replay, fail);
    EXPECT_EQ(failed, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(replayed.empty());
    // The first finish emptied the queue, so a repeated one finds no entry to fail.
    queue->finishInstall(false, replay, fail);  // nothing is failed twice
    EXPECT_EQ(failed.size(), 3u);

    // The next call starts a new re-install, and its success replays in order.
    EXPECT_TRUE(queue->enqueueOrStartInstall(entry("d"), start));
    EXPECT_FALSE(queue->enqueueOrStartInstall(entry("e"), start));
    // The finished install cleared the way, so "d" started a second one and "e" joined it.
    EXPECT_EQ(loadingTypes.size(), 2u);
    queue->finishInstall(true, replay, fail);
    EXPECT_EQ(replayed, (std::vector<std::string>{"d", "e"}));
}

// The replay callback puts its entry straight back into the queue. This works only if
// finishInstall neither holds the mutex nor still counts the install as running while it calls
// back.
TEST(InstallQueue, CallbacksMayReachTheQueueAgain) {
    auto queue = ServiceQueue::getIMDelegateInstance();
    int starts = 0;
    // A replayed call that again finds no identifier starts a fresh install.
    queue->enqueueOrStartInstall(entry("x"), [&](long) { ++starts; });
    EXPECT_TRUE(queue->beginInstall());
    // The failure callback may be null here, as a successful install has no entry to fail.
    queue->finishInstall(
        true, [&](const ns::Value& e) { queue->enqueueOrStartInstall(e, [&](long) { ++starts; }); }, nullptr);
    // One start from the first enqueue and one from inside the replay.
    EXPECT_EQ(starts, 2);
    std::lock_guard lock(queue->mutex());
    // The entry put back during the replay must survive the end of finishInstall, with its new
    // install still open.
    EXPECT_EQ(queue->getTopService()["APIKey"], ns::Value("x"));
    EXPECT_TRUE(queue->installing());
}

TEST(InstallQueue, EntryHoldsTheCallAndItsDelegate) {
    auto delegate = RecordingDelegate::create();
    const ns::Value e = ServiceQueue::makeEntry(64, "API_FLIGHTSTATUS_SEARCHBYAREA",
                                                ns::Value::dictionary({{"rdate", "20160510"}}), delegate, 2);
    EXPECT_EQ(e["zelAPI"].integerValue(), 64);
    EXPECT_EQ(e["APIKey"], ns::Value("API_FLIGHTSTATUS_SEARCHBYAREA"));
    EXPECT_EQ(e["params"]["rdate"], ns::Value("20160510"));
    EXPECT_EQ(e["loadingType"].integerValue(), 2);
    // The entry refers to the very same delegate object, not to a copy.
    EXPECT_EQ(e["delegate"].objectAs<RecordingDelegate>(), delegate);
    // The entry hands the delegate out as a plain object, so the caller has to reach its other
    // base, ZelServiceDelegate, by a cast across the class.
    EXPECT_TRUE(std::dynamic_pointer_cast<ZelServiceDelegate>(e["delegate"].asObject()));

    auto queue = ServiceQueue::getIMDelegateInstance();
    // addQueue, removeQueue and getTopService are called with the lock already held by the test,
    // so they must not take it again.
    std::lock_guard lock(queue->mutex());
    queue->addQueue(e);
    queue->addQueue(entry("other"));
    queue->addQueue(e);
    // The entry was added twice, before and after "other", and one removal takes out both.
    queue->removeQueue(e);
    ASSERT_EQ(queue->queue().size(), 1u);
    EXPECT_EQ(queue->getTopService()["APIKey"], ns::Value("other"));
    queue->removeAllQueues();
    // An empty queue gives an absent value, so callers must test exists() before they use the top
    // entry.
    EXPECT_FALSE(queue->getTopService().exists());
}

}  // namespace service_test

// Stands outside the namespace and therefore gives the class its full name.
ZEL_DEFINE_CLASS(service_test::OnlyFinish)
