// The community service: routing by product id, every community API against
// the sample back end, and the parse of list, object and operation replies.

#include <gtest/gtest.h>

#include "ServiceTesting.h"
#include "ZelCore/Models/Existence.h"
#include "ZelCore/Models/FirstUse.h"
#include "ZelCore/Models/Foucs.h"
#include "ZelCore/Models/Topic.h"
#include "ZelCore/Models/User.h"
#include "ZelCore/Network/ApiNumbers.h"
#include "ZelCore/Network/CommunityService.h"
#include "ns/Bundle.h"
#include "ns/Clock.h"
#include "ns/Json.h"
#include "ns/PropertyList.h"
#include "ns/Settings.h"
#include "ns/String.h"

namespace community_service_test {

// Keeps what the service held when its delegate heard the end.
class Listener : public ns::Object, public ZelServiceDelegate {
    ZEL_OBJECT(Listener, ns::Object)
public:
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override {
        // The delegate interface passes the base type, so the cast recovers the community service;
        // another kind of service would leave the response null. Taking the response now, and not
        // after the wait, is what lets a test prove that parsing came before the delegate was
        // told.
        auto s = std::dynamic_pointer_cast<CommunityService>(service);
        responseAtFinish = s ? s->serviceResponse() : nullptr;
        ended = true;
    }
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>&, const ns::ErrorPtr&) override {
        failed = true;
        // Set on failure as well as on success, so a wait on ended stops at once when a call fails
        // instead of running to its time limit.
        ended = true;
    }
    std::shared_ptr<CommunityServiceResponse> responseAtFinish;
    bool ended = false;
    bool failed = false;
};

ZEL_DEFINE_CLASS(Listener)

ns::Value apiTable() {
    const auto path = ns::Bundle::mainBundle()->pathForResource("ProtocolSTP", "plist");
    // A resource that is absent or cannot be read gives a default value here, so the trouble shows
    // up as failed comparisons in the test that reads the table.
    return path ? ns::readPropertyListFromFile(*path).value_or(ns::Value()) : ns::Value();
}

// A service of API number as a finished call would leave it.
std::shared_ptr<CommunityService> parsed(long number, const char* replyJson) {
    // The service type and the data must both be set before handleResponse, because the API number
    // decides how the same JSON is parsed. No request is made and no delegate is involved.
    auto s = CommunityService::create();
    s->setServiceType(number);
    // Text that is not valid JSON becomes a default value and goes through the same handling.
    s->setData(ns::json::parse(replyJson).value_or(ns::Value()));
    s->handleResponse();
    return s;
}

TEST(CommunityRouting, TheListsFollowTheApiTableAndOnlyCommunityIdsRoute) {
    const ns::Value table = apiTable();
    auto s = CommunityService::create();
    // The loop below indexes both arrays from 0 to 21, so a wrong size must stop the test here.
    ASSERT_EQ(s->apiIDArray().size(), 22u);
    ASSERT_EQ(s->apiNameArray().size(), 22u);
    for (long i = 0; i < 22; ++i) {
        // Position i in the arrays stands for API number 285 + i: index 0 is 285, index 4 is 289
        // and index 21 is 306. Reordering either array would pair a name or id with the wrong API.
        const ns::Value& entry = table[std::string(ZelApi::nameForNumber(285 + i))];
        EXPECT_EQ(s->apiIDArray()[i], entry["pid"].stringValue()) << 285 + i;
        EXPECT_EQ(s->apiNameArray()[i], entry["name"].stringValue()) << 285 + i;
    }
    EXPECT_EQ(s->apiIDArray()[4], s->apiIDArray()[5]);  // 289 and 290 share one
    for (const auto& n : ZelApi::kNumbers) {
        // Goes through the whole number table, so an id used by an API outside 285 to 306 would be
        // caught if the community service claimed it too.
        const bool community = n.number >= 285 && n.number <= 306;
        EXPECT_EQ(CommunityService::servesProductId(table[std::string(n.name)]["pid"].stringValue()), community)
            << n.number;
    }
    // Near misses of "1701131", the id of API 285: a shorter prefix, one digit more and a trailing
    // blank. They hold the rule that the whole id is compared, not its beginning.
    for (const char* other : {"", "1701", "17011311", "1701131 ", "100001"})
        EXPECT_FALSE(CommunityService::servesProductId(other)) << other;
}

TEST(CommunityRouting, CallsGoToTheCommunityBaseUrl) {
    service_testing::useGoldenSettings();
    ns::Settings::shared()->setOverride("api.communityBaseURL", "http://127.0.0.1:9/community");
    // This request records what would be sent, so the test can look at the URL without anything
    // listening on port 9.
    auto request = service_testing::CapturingURLRequest::create();
    auto listener = Listener::create();
    ns::Value body = ns::Value::dictionary({{"rparams", ns::Value::dictionary({{"type", 1}})}});
    CommunityService::create()->invoke(service_testing::descriptor(285, "API_SNS_AREALIST"), body, request,
                                       std::weak_ptr<ZelServiceDelegate>(listener), 0);
    ASSERT_TRUE(request->sent);
    // The slash at the end of the prefix shows that a path was joined to the overridden base, not
    // just that the base was used.
    EXPECT_TRUE(ns::hasPrefix(request->sent->URL(), "http://127.0.0.1:9/community/")) << request->sent->URL();
    // The body was built with "rparams" only, so "rpid" was put there by invoke, which writes into
    // the caller's dictionary.
    EXPECT_EQ(body["rpid"], ns::Value("1701131"));
}

// Names the view a reply is read through. For a given API number exactly one of listResponse,
// objectResponse and optResponse is expected to be non-null.
enum class Kind { List, Object, Operation };

class CommunityBackendTest : public ::testing::Test {
protected:
    // The server origin is set after the golden settings so that it applies on top of them. A
    // failed ASSERT here makes GoogleTest skip the test body, so no call is tried without a back
    // end.
    void SetUp() override {
        service_testing::useGoldenSettings();
        auto& backend = service_testing::SampleBackendProcess::shared();
        ASSERT_TRUE(backend.running()) << "the sample back end did not start";
        service_testing::useServer(backend.origin());
    }
    // Makes one real call and runs the clock until the delegate hears the end. The listener goes
    // back through the out parameter because the service gets it only as a weak pointer: the
    // caller's shared pointer is what keeps it alive, and its flags can be read after the return.
    std::shared_ptr<CommunityService> call(long number, ns::Value rparams, std::shared_ptr<Listener>& listener) {
        listener = Listener::create();
        auto service = CommunityService::create();
        ns::Value body = ns::Value::dictionary({{"rparams", std::move(rparams)}});
        service->invoke(service_testing::descriptor(number, std::string(ZelApi::nameForNumber(number))), body,
                        ZelURLRequest::create(), std::weak_ptr<ZelServiceDelegate>(listener), 0);
        // A call that does not end within the limit is only recorded as a failure. The service is
        // still returned, so callers have to check the views before using them.
        EXPECT_TRUE(ns::Clock::runUntil([&] { return listener->ended; }, 10)) << number;
        return service;
    }
};

TEST_F(CommunityBackendTest, EveryCommunityApiParsesIntoTheViewOfItsKind) {
    struct Case {
        long number;
        Kind kind;
        // Operations carry no record, so their rows hold nullptr and the branch for them never
        // reads this field.
        const char* recordClass;  // of the list's items or the object
    };
    const Case cases[] = {
        {285, Kind::List, "TopicArea"},   {286, Kind::Operation, nullptr}, {287, Kind::List, "Topic"},
        {288, Kind::Object, "Topic"},     {289, Kind::Operation, nullptr}, {290, Kind::Operation, nullptr},
        {291, Kind::List, "TopicReply"},  {292, Kind::Operation, nullptr}, {293, Kind::Operation, nullptr},
        {294, Kind::Operation, nullptr},  {295, Kind::List, "Topic"},      {296, Kind::List, "Topic"},
        {297, Kind::List, "ReplyMeItem"}, {298, Kind::Operation, nullptr}, {299, Kind::List, "LetterIndex"},
        {300, Kind::List, "Letter"},      {301, Kind::Object, "FirstUse"}, {302, Kind::Object, "Existence"},
        {303, Kind::Operation, nullptr},  {304, Kind::Operation, nullptr}, {305, Kind::List, "Topic"},
        {306, Kind::Operation, nullptr},
    };
    // One set of parameters serves all the rows; it holds the keys that the different APIs ask
    // for, which keeps the table down to the number, the kind and the record class.
    for (const auto& c : cases) {
        std::shared_ptr<Listener> listener;
        auto s = call(c.number,
                      ns::Value::dictionary({{"content", "好"}, {"id", 5012}, {"areaid", "PEK"}, {"tid", 5012}, {"index", 1}}),
                      listener);
        ASSERT_FALSE(listener->failed) << c.number;
        // The delegate hears the end with the reply already parsed.
        ASSERT_TRUE(listener->responseAtFinish) << c.number;
        // Compares pointers: the response seen by the delegate is the very object the service
        // still holds, so it was neither replaced nor parsed again afterwards.
        EXPECT_EQ(listener->responseAtFinish, s->serviceResponse());
        EXPECT_TRUE(s->serviceResponse()->respSuccess()) << c.number;
        // The three comparisons together state that the view of the right kind is present and the
        // other two are null.
        EXPECT_EQ(static_cast<bool>(s->listResponse()), c.kind == Kind::List) << c.number;
        EXPECT_EQ(static_cast<bool>(s->objectResponse()), c.kind == Kind::Object) << c.number;
        EXPECT_EQ(static_cast<bool>(s->optResponse()), c.kind == Kind::Operation) << c.number;
        if (c.kind == Kind::List) {
            ASSERT_FALSE(s->listResponse()->list().empty()) << c.number;
            for (const auto& item : s->listResponse()->list()) EXPECT_EQ(item->className(), c.recordClass);
        } else if (c.kind == Kind::Object) {
            ASSERT_TRUE(s->objectResponse()->object()) << c.number;
            EXPECT_EQ(s->objectResponse()->object()->className(), c.recordClass);
        } else {
            EXPECT_TRUE(s->optResponse()->operationSuccess()) << c.number;
            // value_or("") makes a missing description and an empty one fail alike.
            EXPECT_FALSE(s->optResponse()->desc().value_or("").empty()) << c.number;
        }
    }
}

TEST_F(CommunityBackendTest, RecordsCarryTheReplysValuesAndServerErrorsLeaveOnlyTheCode) {
    std::shared_ptr<Listener> listener;
    auto topics = call(287, ns::Value::dictionary({{"areaid", "PEK"}, {"index", 1}}), listener);
    auto list = topics->listResponse();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->hasMore());
    ASSERT_EQ(list->flist().size(), 3u);
    EXPECT_EQ(list->flist()[0]->ftitle(), ns::Value("夏日出行指南"));
    // The list holds its items by their base type, so a cast is needed to reach the topic's own
    // getters. A wrong class gives null, which the ASSERT below catches.
    auto first = std::dynamic_pointer_cast<Topic>(list->list().at(0));
    ASSERT_TRUE(first && first->user());
    EXPECT_EQ(first->uid(), 5012);
    EXPECT_EQ(first->user()->nickname(), ns::Value("旅客小周"));
    // Page 1 announces more and page 2 does not, so hasMore follows each reply.
    EXPECT_FALSE(call(287, ns::Value::dictionary({{"index", 2}}), listener)->listResponse()->hasMore());

    auto firstUse = call(301, ns::Value::dictionary({{"dummy_key", "dummy_value"}}), listener);
    auto profile = std::dynamic_pointer_cast<FirstUse>(firstUse->objectResponse()->object());
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->exist(), 1);
    // FirstUse must remain a kind of Existence, although API 302 gives a plain Existence and 301
    // the fuller record.
    EXPECT_TRUE(profile->isKindOf<Existence>());

    // The back end refuses empty content with code 2001. The operation view is still there for
    // callers to ask, but it reports no success and its description is absent, not an empty
    // string.
    auto refused = call(286, ns::Value::dictionary({{"content", ""}}), listener);
    EXPECT_EQ(refused->serviceResponse()->perrcode(), 2001);
    EXPECT_FALSE(refused->serviceResponse()->respSuccess());
    ASSERT_TRUE(refused->optResponse());
    EXPECT_FALSE(refused->optResponse()->operationSuccess());
    EXPECT_FALSE(refused->optResponse()->desc());
    // For id 0 the object view exists and holds no object, so callers have to test object() as
    // well as the view.
    auto deleted = call(288, ns::Value::dictionary({{"id", 0}}), listener);
    ASSERT_TRUE(deleted->objectResponse());
    EXPECT_FALSE(deleted->objectResponse()->object());
}

TEST(CommunityParse, ListRepliesSkipWhatIsNoRecord) {
    // Of four elements only the two dictionaries become records. They close up, so the topic with
    // id 2 is found at index 1 although it stood at index 3 in the reply.
    auto mixed = parsed(287, R"({"presp": {"perrcode": 0, "pdata": {"next": 1,
        "list": [{"id": 1, "content": "早"}, "一段文字", 7, {"id": 2, "content": "晚"}]}}})");
    auto list = mixed->listResponse();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->hasMore());
    ASSERT_EQ(list->list().size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<Topic>(list->list()[1])->uid(), 2);
    const std::string printed = list->printListResponse();
    EXPECT_TRUE(ns::hasPrefix(printed, "list.hasMore = 1\nlist[0] = ")) << printed;
    EXPECT_NE(printed.find("\nlist[1] = "), std::string::npos);
    // The skipped string and number must not show up in the printout as entries either.
    EXPECT_EQ(printed.find("list[2]"), std::string::npos);

    // An empty list is a success; a reply with no code or no data is not.
    struct Case {
        const char* what;
        const char* json;
        bool success;
    };
    // "server error" and "no code" both carry a record and next = 1, so their empty results prove
    // that the data is dropped when the code is not a success, and not that there was nothing to
    // read.
    const Case empty[] = {
        {"no next", R"({"presp": {"perrcode": 0, "pdata": {"list": []}}})", true},
        {"empty pdata", R"({"presp": {"perrcode": 0, "pdata": {}}})", true},
        {"pdata not a dictionary", R"({"presp": {"perrcode": 0, "pdata": [{"id": 1}]}})", false},
        {"no pdata", R"({"presp": {"perrcode": 0}})", false},
        {"server error", R"({"presp": {"perrcode": 9, "pdata": {"next": 1, "list": [{"id": 1}]}}})", false},
        {"no code", R"({"presp": {"pdata": {"next": 1, "list": [{"id": 1}]}}})", false},
        {"code only", R"({"code": 0})", false},
    };
    for (const auto& c : empty) {
        auto l = parsed(295, c.json)->listResponse();
        // Even a reply without "presp" gives a list view, so callers can rely on it for a list API
        // and need only check respSuccess().
        ASSERT_TRUE(l) << c.what;
        EXPECT_FALSE(l->hasMore()) << c.what;
        EXPECT_TRUE(l->list().empty()) << c.what;
        EXPECT_EQ(l->respSuccess(), c.success) << c.what;
    }
    // Index 4 is the "server error" row. Its code 9 outlives the discarded data, which lets a
    // caller tell the user why the list is empty. Moving rows in the table means changing this
    // index.
    EXPECT_EQ(parsed(295, empty[4].json)->serviceResponse()->perrcode(), 9);
}

TEST(CommunityParse, AViewOfTheWrongKindGivesNone) {
    // This reply has something for every kind: "list" for a list, "exist" for an object, "code"
    // and "desc" for an operation. Only the API number can therefore decide which view is given.
    const char* ok =
        R"({"presp": {"perrcode": 0, "pdata": {"code": 3, "desc": "成功", "exist": 1, "list": [{"id": 1}]}}})";
    auto operation = parsed(286, ok);
    EXPECT_FALSE(operation->listResponse());
    EXPECT_FALSE(operation->objectResponse());
    ASSERT_TRUE(operation->optResponse());
    // Two codes are involved: perrcode 0 says the call succeeded, while the "code" inside pdata
    // says whether the operation did. There 3 counts as success, and the 0 at the end of this test
    // does not.
    EXPECT_TRUE(operation->optResponse()->operationSuccess());
    EXPECT_EQ(operation->optResponse()->desc(), std::optional<std::string>("成功"));

    EXPECT_FALSE(parsed(287, ok)->objectResponse());
    EXPECT_FALSE(parsed(287, ok)->optResponse());
    EXPECT_FALSE(parsed(302, ok)->listResponse());
    EXPECT_TRUE(std::dynamic_pointer_cast<Existence>(parsed(302, ok)->objectResponse()->object()));
    // Outside the community range nothing is parsed and no view is given.
    auto outside = parsed(284, ok);
    // 284 lies just below the first community number, 285, and gets no view although the reply
    // itself is well formed.
    EXPECT_FALSE(outside->listResponse() || outside->objectResponse() || outside->optResponse());
    EXPECT_EQ(parsed(286, R"({"presp": {"perrcode": 0, "pdata": {"code": 0}}})")->optResponse()->operationSuccess(),
              false);
}

}  // namespace community_service_test
