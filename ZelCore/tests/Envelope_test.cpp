// The server envelope as ZelURLRequest builds it, member by member, with the
// fixture's clock at 2016-05-10 08:00:00 UTC (16:00 in Asia/Shanghai). The
// digests below were worked out apart from this code, from the digest
// settings that useGoldenSettings() fixes.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "ServiceTesting.h"
#include "ZelCore/Network/ServiceQuence.h"
#include "ZelCore/Network/ZelService.h"
#include "ZelCore/Network/ZelURLRequest.h"
#include "ZelCore/Network/qorinReq.h"
#include "ZelCore/ZelCore.h"
#include "ns/Clock.h"
#include "ns/Reachability.h"
#include "ns/Settings.h"
#include "ns/String.h"
#include "ns/URLConnection.h"
#include "ns/UserDefaults.h"

namespace envelope_test {

using service_testing::CapturingURLRequest;
using service_testing::RecordingDelegate;

// Both constants name one instant, 1462867200 seconds after 1970: kNow is the text expected in
// "rkey", and kMillis is that number times 1000, the tail of the expected transaction ids. A
// different fixture time means changing both, along with the literal seconds in the
// RequestStartTime check.
constexpr const char* kNow = "2016-05-10 08:00:00 +0000";
constexpr const char* kMillis = "1462867200000";

// Holds the request and delegate of the latest send(), so that a test can go on to move the clock,
// cancel the call or read the delegate's events. gtest builds a new fixture object for each test,
// so both pointers start empty; the settings, the defaults and the header state live outside this
// object.
class EnvelopeTest : public ::testing::Test {
protected:
    void SetUp() override { service_testing::useGoldenSettings(); }

    // Sends body through a new service and returns what would be posted.
    service_testing::PostedEnvelope send(long number, const std::string& name, ns::Value& body) {
        // Each send() replaces the request and delegate of the one before. A test that sends twice
        // can therefore compare only the bodies and returned envelopes of both calls, not the
        // first call's request.
        request = CapturingURLRequest::create();
        delegate = RecordingDelegate::create();
        service_testing::startCall(service_testing::descriptor(number, name), body, request, delegate);
        // gtest's ASSERT macros cannot be used in a function that returns a value, so a call that
        // sent nothing is recorded as a failure here, and an empty envelope is returned instead of
        // reading an empty optional.
        EXPECT_TRUE(request->sent.has_value()) << name;
        return request->sent ? service_testing::postedEnvelope(*request->sent) : service_testing::PostedEnvelope{};
    }

    // Compares in both directions and member by member, so that a failure names the one member at
    // fault instead of printing two whole dictionaries. The first loop finds missing and differing
    // members.
    static void expectMembers(const ns::Value& actual, const ns::Value& expected) {
        for (const auto& [key, value] : expected.asDictionary())
            EXPECT_EQ(actual[key], value) << "member " << key << ": " << actual[key].description();
        // A member that should not have gone out at all is invisible to the first loop, which
        // walks only the expected keys; this second pass catches it.
        for (const auto& [key, value] : actual.asDictionary())
            EXPECT_TRUE(expected.contains(key)) << "unexpected member " << key << " = " << value.description();
    }

    std::shared_ptr<CapturingURLRequest> request;
    std::shared_ptr<RecordingDelegate> delegate;
};

TEST_F(EnvelopeTest, FlightByNumberGoldenEnvelope) {
    // The position is read from the standard defaults and goes into the envelope as the same
    // strings. The area search further down stores no position and expects neither member, so the
    // two tests together cover both cases.
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject("39.904200", "latitude");
    defaults->setObject("116.407400", "longitude");
    // Only these four members come from the caller; the call itself adds the others in the
    // expected envelope. The session value shows the pattern: "SID123456" stays in front and an
    // eleven-character digest, "0EyjhWo0t2F", is appended.
    ns::Value body = ns::Value::dictionary({
        {"rparams", ns::Value::dictionary({{"flightNo", "CA1501"}, {"deptFlightDate", "20160510"}})},
        {"rcid", "10086001"},
        {"rsid", "SID123456"},
        {"rcuuid", "ZV7F3A9C2E4B6D8F"},
    });
    const auto posted = send(59, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO", body);

    EXPECT_EQ(posted.url, "http://127.0.0.1:8600/zelvane/flightstatus/newsearchbyflightno?encrypt=1");
    EXPECT_EQ(request->sent->HTTPMethod(), "POST");
    // The session id travels inside the body here, so no header is set. The upload call is
    // different: it sends "rsid" as a header.
    EXPECT_TRUE(request->sent->allHTTPHeaderFields().empty());
    const ns::Value expected = ns::Value::dictionary({
        // The eight digits of the date go out with hyphens; the local key
        // "CA1501" + "2016-05-10" turns into the session value.
        {"rparams", ns::Value::dictionary({{"flightNo", "CA1501"}, {"deptFlightDate", "2016-05-10"}})},
        {"rcid", "10086001"},
        {"rsid", "SID1234560EyjhWo0t2F"},
        {"rcuuid", "ZV7F3A9C2E4B6D8F"},
        {"rname", "newsearchbyflightno"},
        {"rpversion", "2.0"},
        {"rpid", "300002"},
        {"rpver", "2.0"},  // the merge puts the API's version there
        {"rchannel", "00000000"},
        {"rcver", "IOS_i03_04.04.108"},
        {"latitude", "39.904200"},
        {"longitude", "116.407400"},
        {"netType", "1"},
        {"rkey", kNow},
        {"transactionID", std::string("ZV7F30300002") + kMillis},
        {"MD5digest", "WMY4PF4h-wj"},
    });
    expectMembers(posted.envelope, expected);
    // The envelope is built in the caller's dictionary.
    expectMembers(body, expected);

    // Base64 lines of 64 characters joined by CR LF.
    const auto lines = ns::componentsSeparatedByString(posted.bodyText, "\r\n");
    // Without this the loop below could pass by checking nothing, since a body of a single line
    // has no full line before its last. The last line is left out of the loop because it may be
    // shorter than 64 characters.
    ASSERT_GT(lines.size(), 1u);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_EQ(lines[i].size(), 64u);
    EXPECT_LE(lines.back().size(), 64u);

    // The record is stored under the API's path alone, without base URL or query. Its RequestTime
    // stays -1 until a reply time is saved, and this call got no reply, which is also why the
    // delegate has seen nothing but "start".
    const ns::Value record = ZelURLRequest::requestRecords()->dictionaryForKey("/flightstatus/newsearchbyflightno");
    EXPECT_EQ(record["TransactionID"].stringValue(), std::string("ZV7F30300002") + kMillis);
    EXPECT_EQ(record["RequestTime"].integerValue(), -1);
    EXPECT_EQ(record["RequestStartTime"].asDate(), ns::Date::dateWithTimeIntervalSince1970(1462867200));
    EXPECT_EQ(delegate->joined(), "start");
}

// Covers what differs without "rcid", "rsid" and "rcuuid". The date changes the opposite way to
// the flight number search: "2016-10-12" loses its hyphens and goes out as "20161012". With no
// device id the transaction id starts with five zeros, followed by the padded product id
// "0300006".
TEST_F(EnvelopeTest, FlightsByAreaGoldenEnvelope) {
    ns::Value body = ns::Value::dictionary(
        {{"rparams", ns::Value::dictionary({{"rstartcity", "PEK"}, {"rendcity", "SHA"}, {"rdate", "2016-10-12"}})}});
    const auto posted = send(64, "API_FLIGHTSTATUS_SEARCHBYAREA", body);
    const ns::Value& e = posted.envelope;

    EXPECT_EQ(posted.url, "http://127.0.0.1:8600/zelvane/flightstatus/searchbyarea?encrypt=1");
    // Without a session id the session value starts with a new local id.
    const std::string rsid = e["rsid"].stringValue();
    // The session value is a local id of 31 characters plus the eleven-character digest. This must
    // be an ASSERT: substr(31) below throws if the string is shorter than 31 characters.
    ASSERT_EQ(rsid.size(), 31u + 11u);
    EXPECT_EQ(rsid.substr(0, 31).find_first_not_of("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(rsid.substr(31), "A4zhu08Guxw");  // the key "SHA" + "20161012" + "PEK"
    // The local id is new for this call and cannot be written down beforehand, so the expected
    // "rsid" is the one received. Its two parts were checked just above; this comparison covers
    // the other members and rules out extra ones.
    expectMembers(
        e, ns::Value::dictionary({
               {"rparams", ns::Value::dictionary({{"rstartcity", "PEK"}, {"rendcity", "SHA"}, {"rdate", "20161012"}})},
               {"rsid", rsid},
               {"rname", "searchbyarea"},
               {"rpversion", "1.0"},
               {"rpid", "300006"},
               {"rpver", "1.0"},
               {"rchannel", "00000000"},
               {"rcver", "IOS_i03_04.04.108"},
               {"netType", "1"},
               {"rkey", kNow},
               {"transactionID", std::string("000000300006") + kMillis},
               {"MD5digest", "BjF7x0gMrcJ"},
           }));
}

// The caller gives no cities. They count as empty strings in the local key and are also written
// into "rparams", so the posted parameters hold the same values that the digest was made from. The
// date keeps its eight digits in this API.
TEST_F(EnvelopeTest, MakeUpSearchStoresBackMissingCities) {
    ns::Value body = ns::Value::dictionary(
        {{"rparams", ns::Value::dictionary({{"rflycode", "CA1501"}, {"rdate", "20160510"}})}, {"rsid", "SID"}});
    const auto posted = send(61, "API_FLIGHTSTATUS_SERCHBYCODEFORMAKEUP", body);
    const ns::Value& e = posted.envelope;

    EXPECT_EQ(e["rparams"], ns::Value::dictionary(
                                {{"rflycode", "CA1501"}, {"rdate", "20160510"}, {"rendcity", ""}, {"rstartcity", ""}}));
    EXPECT_EQ(e["rsid"].stringValue(), "SIDvslDq2jImcG");  // key "CA1501" + "" + "" + "20160510"
    EXPECT_EQ(e["rpid"].stringValue(), "300004");
    EXPECT_EQ(e["transactionID"].stringValue(), std::string("000000300004") + kMillis);
    EXPECT_EQ(e["MD5digest"].stringValue(), "qSevwfkjxbd");
    // The local key is only an input to the session value. Neither it nor "lang" may be left
    // behind in the envelope that is posted.
    EXPECT_FALSE(e.contains("localKey"));
    EXPECT_FALSE(e.contains("lang"));
}

// A digest that cannot be made must end the call with an error, not send an envelope lacking it.
// The test calls startCall() itself because send() records a failure whenever nothing is sent.
TEST_F(EnvelopeTest, UnusableDigestSettingsFailTheCallBeforeSending) {
    ns::Settings::shared()->setOverride("crypto.digestAlphabet", "ABC");
    request = CapturingURLRequest::create();
    delegate = RecordingDelegate::create();
    ns::Value body = ns::Value::dictionary({{"rparams", ns::Value::dictionary({{"flightNo", "MU5100"}})}});
    service_testing::startCall(service_testing::descriptor(59, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO"), body, request,
                               delegate);
    EXPECT_FALSE(request->sent.has_value());
    // The delegate's events are read only after the call has ended, so the failure may arrive
    // later than the return of startCall(). The ASSERT on the error below protects the lines that
    // dereference it.
    ASSERT_TRUE(service_testing::runUntilEnded(*delegate));
    EXPECT_EQ(delegate->joined(), "start fail");
    ASSERT_TRUE(delegate->error);
    // The error domain is the one named for timeouts, so only the code tells an unusable digest
    // from other errors of that domain.
    EXPECT_EQ(delegate->error->domain(), ZelURLRequest::kTimeoutErrorDomain);
    EXPECT_EQ(delegate->error->code(), ZelURLRequest::kDigestUnusableErrorCode);
    EXPECT_FALSE(delegate->error->userInfo()[ns::kLocalizedDescriptionKey].stringValue().empty());
}

// The encrypt flag and the form of the body have to agree: here the flag is 0 and the body parses
// as JSON, while the golden calls carry encrypt=1 and Base64 lines. The posted envelope must still
// equal the caller's dictionary, as the call fills that in.
TEST_F(EnvelopeTest, WithoutBodyKeyTheBodyIsPlainJson) {
    ns::Settings::shared()->setOverride("crypto.encipheredBodyKey", "");
    ns::Value body = ns::Value::dictionary({{"rparams", ns::Value::dictionary({{"flightNo", "MU5100"}})}});
    const auto posted = send(59, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO", body);
    EXPECT_EQ(posted.encrypt, 0);
    ASSERT_TRUE(posted.envelope.isDictionary()) << posted.bodyText;
    EXPECT_EQ(posted.envelope, body);
    EXPECT_EQ(posted.bodyText.find("\r\n"), std::string::npos);
}

// The id is five characters of the device id, then the product id padded on the left with zeros to
// seven characters, then the milliseconds. "ABCDEFGH" and "100001" give "ABCDE" + "0100001"; "999"
// becomes "0000999". A device id shorter than five characters is not padded but replaced by
// "00000", just as if there were none.
TEST_F(EnvelopeTest, TransactionIdTakesFiveCharactersOfTheDeviceIdAndThePaddedProductId) {
    struct Case {
        const char* rcuuid;  // nullptr: none
        const char* rpid;
        std::string expected;
    };
    const Case cases[] = {
        {"ABCDEFGH", "100001", std::string("ABCDE0100001") + kMillis},
        {"ABCDE", "100001", std::string("ABCDE0100001") + kMillis},
        {"ABCD", "100001", std::string("000000100001") + kMillis},
        {nullptr, "100001", std::string("000000100001") + kMillis},
        {"ABCDEFGH", "17011510", std::string("ABCDE17011510") + kMillis},  // eight characters stay whole
        {"ABCDEFGH", "999", std::string("ABCDE0000999") + kMillis},
    };
    for (const auto& c : cases) {
        // The product id is given in the body, so the result does not depend on the one that an
        // earlier call left in the header state. Calling asynchronous() directly leaves out the
        // service layer.
        ns::Value body = ns::Value::dictionary({{"rparams", ns::Value::emptyDictionary()}, {"rpid", c.rpid}});
        if (c.rcuuid) body.set("rcuuid", c.rcuuid);
        auto r = CapturingURLRequest::create();
        r->asynchronous("/system/install", body);
        EXPECT_EQ(body["transactionID"].stringValue(), c.expected) << (c.rcuuid ? c.rcuuid : "none") << " " << c.rpid;
        // The request keeps the same id that it wrote into the body, and takes the API path as its
        // request id.
        EXPECT_EQ(r->requestTransactionID().value_or(""), c.expected);
        EXPECT_EQ(r->requestID().value_or(""), "/system/install");
    }
}

// The header state is shared between requests: a value that one call brings is used by the next
// call that has none. The order of the calls in this test therefore matters.
TEST_F(EnvelopeTest, HeaderStateCarriesOverAndFallsBack) {
    auto core = ZelCore::sharedInstance();
    // With version and channel unset, the envelope falls back to "IOS_i01_04.00.906" and
    // "00000000". The golden tests expect "IOS_i03_04.04.108", so that version comes from the core
    // and not from this fallback.
    core->setRcVer(std::nullopt);
    core->setRcChannel(std::nullopt);

    // No "rpid" before any call: the header state's first one.
    ns::Value first = ns::Value::dictionary({{"rparams", ns::Value::emptyDictionary()}});
    CapturingURLRequest::create()->asynchronous("/system/install", first);
    // This holds only while no earlier call has left a product id in the header state, which is
    // just what the second call below does with "510006".
    EXPECT_EQ(first["rpid"].stringValue(), "100001");
    EXPECT_EQ(first["rchannel"].stringValue(), "00000000");
    EXPECT_EQ(first["rcver"].stringValue(), "IOS_i01_04.00.906");
    // The fallback channel is not only put into the envelope but also stored in the header state.
    EXPECT_EQ(qorinReq::getQorinReq()->rchannel().value_or(""), "00000000");

    // A product id given in one body outlives its call: the third body has none and goes out with
    // "510006", although it is for another path.
    ns::Value second = ns::Value::dictionary({{"rparams", ns::Value::emptyDictionary()}, {"rpid", "510006"}});
    CapturingURLRequest::create()->asynchronous("/airline/seatimage", second);
    ns::Value third = ns::Value::dictionary({{"rparams", ns::Value::emptyDictionary()}});
    CapturingURLRequest::create()->asynchronous("/system/install", third);
    EXPECT_EQ(third["rpid"].stringValue(), "510006");

    // A body with both versions leaves the later one in the header state.
    ns::Value both =
        ns::Value::dictionary({{"rparams", ns::Value::emptyDictionary()}, {"rpver", "2.0"}, {"rpversion", "3.0"}});
    CapturingURLRequest::create()->asynchronous("/system/install", both);
    EXPECT_EQ(both["rpver"].stringValue(), "3.0");
}

TEST_F(EnvelopeTest, LaterCallNamesTheLastOneOfItsApi) {
    // Each call needs a newly made dictionary. The envelope is written into the caller's body, so
    // sending the same one again would carry over the first call's members.
    auto body = [] {
        return ns::Value::dictionary({{"rparams", ns::Value::dictionary({{"flightNo", "CA1501"}})}, {"rsid", "SID"}});
    };
    ns::Value first = body();
    send(59, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO", first);
    EXPECT_FALSE(first.contains("lastTransactionID"));
    EXPECT_FALSE(first.contains("lastReqTime"));

    // Device and product id are the same in both calls, so only the milliseconds tell the two
    // transaction ids apart: the tail moves from 1462867200000 to 1462867202000. Without this step
    // the fixture's clock would give the same id twice.
    ns::Clock::advanceBy(2);
    ns::Value second = body();
    const auto posted = send(59, "API_FLIGHTSTATUS_NEWSEARCHBYFLIGHTNO", second);
    EXPECT_EQ(posted.envelope["lastTransactionID"], first["transactionID"]);
    // The record keeps -1 as a number, but the envelope carries it as the string "-1".
    EXPECT_EQ(posted.envelope["lastReqTime"], ns::Value("-1"));  // the first got no reply
    EXPECT_NE(second["transactionID"], first["transactionID"]);

    // Another API keeps its own record.
    ns::Value other = ns::Value::dictionary({{"rparams", ns::Value::emptyDictionary()}});
    send(8, "API_SYSTEM_UPDEVICETOKEN", other);
    EXPECT_FALSE(other.contains("lastTransactionID"));
}

// A call's records never rewrite the standard defaults, where big replies are kept.
TEST_F(EnvelopeTest, TheRecordsLeaveTheStandardDefaultsAlone) {
    auto standard = ns::UserDefaults::standardUserDefaults();
    // Two thousand strings stand for a big reply. They are written out at once by synchronize(),
    // so that the file exists and is up to date before its state is taken.
    standard->setObject(ns::Value(ns::Array(2000, ns::Value("广告"))), "HomepageInfoData");
    standard->synchronize();
    struct stat before {};
    ASSERT_EQ(::stat(standard->path().c_str(), &before), 0);
    auto r = ZelURLRequest::create();
    r->saveRequestStartTime("/homepage/getconfigure", "T1");
    ns::Clock::advanceBy(0.25);
    r->saveRequestEndTime();
    struct stat after {};
    ASSERT_EQ(::stat(standard->path().c_str(), &after), 0);
    // The two checks catch different ways of writing: a file replaced by a new one gets another
    // inode, while a file rewritten in place keeps its inode but changes its modification time.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    // A quarter of a second between start and end is stored as 250, so the time is kept in
    // milliseconds.
    EXPECT_EQ(ZelURLRequest::requestRecords()->dictionaryForKey("/homepage/getconfigure")["RequestTime"].integerValue(),
              250);
    EXPECT_FALSE(standard->objectForKey("/homepage/getconfigure").exists());
}

// Two calls of one API share a single record, and the later start takes it over. When the early
// call ends, the record names "B", so its time is dropped and -1 stays. The late call then stores
// 1250, counted from its own start; measured from the early start it would be 1750.
TEST_F(EnvelopeTest, ReplyTimeIsKeptOnlyForTheCallTheRecordNames) {
    auto defaults = ZelURLRequest::requestRecords();
    auto early = ZelURLRequest::create();
    auto late = ZelURLRequest::create();
    early->saveRequestStartTime("/flightstatus/searchbyarea", "A");
    ns::Clock::advanceBy(0.5);
    late->saveRequestStartTime("/flightstatus/searchbyarea", "B");
    ns::Clock::advanceBy(1.25);

    early->saveRequestEndTime();
    EXPECT_EQ(defaults->dictionaryForKey("/flightstatus/searchbyarea")["RequestTime"].integerValue(), -1);
    late->saveRequestEndTime();
    const ns::Value record = defaults->dictionaryForKey("/flightstatus/searchbyarea");
    EXPECT_EQ(record["TransactionID"].stringValue(), "B");
    EXPECT_EQ(record["RequestTime"].integerValue(), 1250);
}

TEST_F(EnvelopeTest, ProductIdChoosesTheBaseUrl) {
    auto settings = ns::Settings::shared();
    // Each service gets its own port, so that a wrong choice shows in the result.
    settings->setOverride("api.communityBaseURL", "http://127.0.0.1:8601/zelvane");
    settings->setOverride("api.imageServiceBaseURL", "http://127.0.0.1:8602/image/service");
    // "1140001" selects the server without the "/zelvane" path. "170" shows that sharing the first
    // digits of "1701151" is not enough to reach the community server: it falls back to the
    // default URL, as does a missing product id.
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {std::string("1701151"), "http://127.0.0.1:8601/zelvane"},
        {std::string("999999"), "http://127.0.0.1:8602/image/service"},
        {std::string("1140001"), "http://127.0.0.1:8600"},
        {std::nullopt, "http://127.0.0.1:8600/zelvane"},
        {std::string("170"), "http://127.0.0.1:8600/zelvane"},
        {std::string("300002"), "http://127.0.0.1:8600/zelvane"},
    };
    for (const auto& [pid, url] : cases) EXPECT_EQ(ZelURLRequest::serviceUrlWith(pid), url) << pid.value_or("none");
}

// "none" gives "2", the same value as 2g, so "netType" alone cannot tell a missing network from a
// slow one. CDMA1x counts as "3", unlike GPRS.
TEST_F(EnvelopeTest, NetworkTypeFollowsTheRadio) {
    const std::pair<const char*, const char*> cases[] = {
        {"wifi", "1"},
        {"lte", "4"},
        {"3g", "3"},
        {"2g", "2"},
        {"none", "2"},
        {"CTRadioAccessTechnologyGPRS", "2"},
        {"CTRadioAccessTechnologyHSDPA", "3"},
        {"CTRadioAccessTechnologyCDMA1x", "3"},
    };
    for (const auto& [radio, netType] : cases) {
        sc::Reachability::simulateNetwork(std::nullopt, std::string(radio));
        EXPECT_EQ(ZelURLRequest::getNetworkStatus(), netType) << radio;
    }
    // With the first argument true the answer is "2" even though the radio says "wifi", so that
    // argument outranks the radio name.
    sc::Reachability::simulateNetwork(true, std::string("wifi"));
    EXPECT_EQ(ZelURLRequest::getNetworkStatus(), "2");
}

// Text members go into the query in the dictionary's order, followed by "rname" and "rpversion".
// The number "count" is left out and "rsid" moves to a header. Values are percent-encoded as
// UTF-8: "a&b=c/d?" becomes "a%26b%3Dc%2Fd%3F", so its characters cannot split the query.
TEST_F(EnvelopeTest, UploadFormPutsTextMembersIntoTheQueryAndTheSessionIntoAHeader) {
    ns::Value fields = ns::Value::dictionary({
        {"rcid", "10086001"},
        {"rsid", "SID"},
        {"rpver", "1.0"},
        {"rcver", "IOS_i03_04.04.108"},
        {"rchannel", "00000000"},
        {"rkey", "2016-05-10-04-00-00"},
        {"graphType", "png"},
        {"count", 3},
        {"note", "a&b=c/d?"},
        {"city", "北京"},
    });
    auto r = CapturingURLRequest::create();
    auto d = RecordingDelegate::create();
    auto service = ZelService::create();
    bool streamRead = false;
    // The service gets the delegate as a weak pointer, so d has to stay in scope here to be
    // reachable. The reader captures streamRead by reference and ignores its buffer, which is why
    // it can be called below with a null pointer and size 0.
    service->invoke(service_testing::descriptor(31, "API_ACCOUNT_UPLOADHEAD"), fields, r,
                    std::weak_ptr<ZelServiceDelegate>(d), 2, [&streamRead](std::uint8_t*, std::size_t) -> long {
                        streamRead = true;
                        return 0;
                    });
    ASSERT_TRUE(r->sent);
    const ns::URLRequest& sent = *r->sent;
    EXPECT_EQ(sent.URL(),
              "http://127.0.0.1:8600/image/service/account/uploadhead?rcid=10086001&rpver=1.0"
              "&rcver=IOS_i03_04.04.108&rchannel=00000000&rkey=2016-05-10-04-00-00&graphType=png"
              "&note=a%26b%3Dc%2Fd%3F&city=%E5%8C%97%E4%BA%AC&rname=uploadhead&rpversion=1.0");
    EXPECT_EQ(sent.valueForHTTPHeaderField("rsid").value_or("none"), "SID");
    EXPECT_EQ(sent.HTTPMethod(), "POST");
    EXPECT_EQ(sent.valueForHTTPHeaderField("User-Agent"), ns::URLConnection::webViewUserAgent());
    EXPECT_EQ(sent.valueForHTTPHeaderField("Accept-Encoding").value_or(""), "gzip");
    EXPECT_EQ(sent.valueForHTTPHeaderField("Content-Type").value_or(""),
              "multipart/form-data; boundary=------------0x0x0x0x0x0x0x0x");
    // The form is handed over as a stream and the plain body stays empty. Calling the stream
    // proves that it is the caller's reader.
    ASSERT_TRUE(sent.HTTPBodyStream());
    EXPECT_TRUE(sent.HTTPBody().empty());
    (*sent.HTTPBodyStream())(nullptr, 0);
    EXPECT_TRUE(streamRead);

    // No transaction id, digest, network type or per-API record.
    for (const char* member : {"transactionID", "MD5digest", "netType", "localKey"})
        EXPECT_FALSE(fields.contains(member)) << member;
    EXPECT_FALSE(ZelURLRequest::requestRecords()->objectForKey("/account/uploadhead").exists());
    EXPECT_EQ(service->serviceTypeString(), "");
    EXPECT_EQ(service->serviceType(), 31);
}

TEST_F(EnvelopeTest, GuardTimerFailsTheCallAfterSixtySeconds) {
    ns::Value body = ns::Value::dictionary({{"rparams", ns::Value::emptyDictionary()}});
    send(8, "API_SYSTEM_UPDEVICETOKEN", body);
    // Despite its name, isTimeOut() is true while the call is still waiting under its guard, and
    // false once the guard has ended it.
    EXPECT_TRUE(request->isTimeOut());
    EXPECT_EQ(service_testing::registrySize(), 1u);

    ns::Clock::advanceBy(59.9);
    EXPECT_EQ(delegate->joined(), "start");
    ns::Clock::advanceBy(0.2);
    EXPECT_EQ(delegate->joined(), "start fail");
    ASSERT_TRUE(delegate->error);
    EXPECT_EQ(delegate->error->domain(), "error");
    EXPECT_EQ(delegate->error->code(), 1);
    EXPECT_EQ(delegate->error->userInfo(), ns::Value());
    EXPECT_FALSE(request->isTimeOut());
    // Ending the call lets go of the delegate and takes the service out of the registry. That is
    // why the later cancelRequest() adds no "cancel" to the events.
    EXPECT_FALSE(request->requestDelegate());
    EXPECT_EQ(service_testing::registrySize(), 0u);

    // Ended: a cancel afterwards reaches nobody.
    request->cancelRequest();
    ns::Clock::advanceBy(120);
    EXPECT_EQ(delegate->joined(), "start fail");
}

TEST_F(EnvelopeTest, CancelStopsTheGuard) {
    ns::Value body = ns::Value::dictionary({{"rparams", ns::Value::emptyDictionary()}});
    send(8, "API_SYSTEM_UPDEVICETOKEN", body);
    // Must be an ASSERT, because front() on an empty registry is undefined behaviour.
    ASSERT_EQ(service_testing::registrySize(), 1u);
    ServiceQuence::getSharedInstance()->serviceArray().front()->cancelService();
    EXPECT_EQ(delegate->joined(), "start cancel");
    EXPECT_FALSE(request->timeOutTimer());
    // Going past the sixty seconds shows that the cancelled call gets no second ending from its
    // guard.
    ns::Clock::advanceBy(61);
    EXPECT_EQ(delegate->joined(), "start cancel");
    EXPECT_EQ(service_testing::registrySize(), 0u);
}

}  // namespace envelope_test
