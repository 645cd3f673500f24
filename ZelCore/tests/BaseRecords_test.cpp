/*
 * Pins down how replies, requests and records cross between JSON and typed objects. Replies are
 * read in two ways: BaseResponse turns a bad code into an error, and ServerReply also counts a
 * missing code, or missing data where data is needed, as failure. Requests become dictionaries
 * from the properties registered for their class, and BaseObject records go both ways, nested ones
 * included. The fixture classes are declared and registered first, and their field names and
 * registration order are part of the expected results.
 */
#include <gtest/gtest.h>

#include "ZelCore/Models/BaseModel.h"
#include "ZelCore/Models/BaseObject.h"
#include "ZelCore/Models/BaseRequest.h"
#include "ZelCore/Models/BaseResponse.h"
#include "ZelCore/Models/ReplyValues.h"
#include "ZelCore/Models/ServerReply.h"
#include "ns/Json.h"
#include "ns/Settings.h"

namespace base_records_test {

// ---- fixtures ----

class RecSearchRequest : public BaseRequest {
    ZEL_OBJECT(RecSearchRequest, BaseRequest)
public:
    // The optional strings can be nil and are then left out of the parameters; count and withStops
    // have no nil state.
    std::optional<std::string> flightNo;
    std::optional<std::string> deptFlightDate;
    int count = 0;
    bool withStops = false;
};

// Adds one property; the parent's are not its own.
class RecSearchRequestV2 : public RecSearchRequest {
    ZEL_OBJECT(RecSearchRequestV2, RecSearchRequest)
public:
    std::optional<std::string> channel;
};

class RecUser : public BaseObject {
    ZEL_OBJECT(RecUser, BaseObject)
public:
    long uid = -1;
    std::optional<std::string> name;
};

class RecTopic : public BaseObject {
    ZEL_OBJECT(RecTopic, BaseObject)
public:
    long uid = -1;
    std::optional<std::string> title;
    // The class of a single record comes from this type, so its dictionary needs no "classname";
    // elements of the two lists below do need one to become records.
    std::shared_ptr<RecUser> author;
    std::vector<std::shared_ptr<RecUser>> replies;
    ns::Array attachments;
};

}  // namespace base_records_test

// The text is the key a value is sent under, and the order of these calls is the order of the keys
// in the parameters and the written JSON, which the tests compare exactly.
ZEL_DEFINE_CLASS(base_records_test::RecSearchRequest, [](auto& c) {
    c.field("flightNo", &base_records_test::RecSearchRequest::flightNo);
    c.field("deptFlightDate", &base_records_test::RecSearchRequest::deptFlightDate);
    c.field("count", &base_records_test::RecSearchRequest::count);
    c.field("withStops", &base_records_test::RecSearchRequest::withStops);
})
ZEL_DEFINE_CLASS(base_records_test::RecSearchRequestV2,
                 [](auto& c) { c.field("channel", &base_records_test::RecSearchRequestV2::channel); })
ZEL_DEFINE_CLASS_NAMED(base_records_test::RecUser, "RecUser", [](auto& c) {
    // The class is registered under the bare name "RecUser", without the namespace, and that text
    // is what "classname" carries in the dictionaries. The field is "uid" here, though BaseObject
    // reads and writes it as "id".
    c.field("uid", &base_records_test::RecUser::uid);
    c.field("name", &base_records_test::RecUser::name);
})
ZEL_DEFINE_CLASS_NAMED(base_records_test::RecTopic, "RecTopic", [](auto& c) {
    c.field("uid", &base_records_test::RecTopic::uid);
    c.field("title", &base_records_test::RecTopic::title);
    c.field("author", &base_records_test::RecTopic::author);
    c.field("replies", &base_records_test::RecTopic::replies);
    c.field("attachments", &base_records_test::RecTopic::attachments);
})

namespace base_records_test {

ns::Value json(std::string_view text) { return ns::json::parse(text).value_or(ns::Value()); }

std::shared_ptr<RecUser> user(long uid, std::string name) {
    auto u = RecUser::create();
    u->uid = uid;
    u->name = std::move(name);
    return u;
}

// ---- replies ----

TEST(BaseResponse, ErrorFromReplyCode) {
    struct Case {
        const char* reply;
        long code;  // 0: no error
        // Nullopt means that userInfo holds no description at all; an empty text means that it
        // holds one and that it is empty.
        std::optional<std::string> description;
    };
    // A missing code is no error for BaseResponse: both {} and a reply with only "perror" pass,
    // where ServerReply reports kMalformedCode for a reply without a code. Text is read as a
    // number when it is not zero, so "1001" gives 1001, while the text "0" is malformed and cannot
    // pass as success.
    const Case cases[] = {
        {R"({"presp":{"perrcode":0,"pdata":{}}})", 0, std::nullopt},
        {R"({"presp":{"perrcode":0.0}})", 0, std::nullopt},
        // Anything but the number 0 that would read as 0 is no success.
        {R"({"presp":{"perrcode":"0"}})", BaseResponse::kMalformedCode, std::nullopt},
        {R"({"presp":{"perrcode":"abc","perrmsg":"x"}})", BaseResponse::kMalformedCode, "x"},
        {R"({"presp":{"perrcode":[0]}})", BaseResponse::kMalformedCode, std::nullopt},
        {R"({"presp":{"perrcode":null}})", BaseResponse::kMalformedCode, std::nullopt},
        {R"({"presp":{"perrcode":{}}})", BaseResponse::kMalformedCode, std::nullopt},
        {R"({"presp":{"perrcode":0.5}})", BaseResponse::kMalformedCode, std::nullopt},
        {R"({"presp":{"perrcode":false}})", BaseResponse::kMalformedCode, std::nullopt},
        {R"({"presp":{"perrcode":2.0}})", 2, std::nullopt},
        {R"({"perror":{"pcode":3,"pmessage":"升级"}})", 0, std::nullopt},
        {R"({})", 0, std::nullopt},
        {R"({"presp":{"perrcode":1001,"perrmsg":"航班不存在"}})", 1001, "航班不存在"},
        {R"({"presp":{"perrcode":1001}})", 1001, std::nullopt},
        {R"({"presp":{"perrcode":"1001","perrmsg":""}})", 1001, ""},
    };
    ns::Settings::shared()->setOverride("errorDomain", ns::Value("test.zel.domain"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        auto r = BaseResponse::createWithData<BaseResponse>(json(c.reply));
        if (c.code == 0) {
            EXPECT_FALSE(r->error());
            continue;
        }
        ASSERT_TRUE(r->error());
        EXPECT_EQ(r->error()->domain(), "test.zel.domain");
        EXPECT_EQ(r->error()->code(), c.code);
        const ns::Value& text = r->error()->userInfo()[ns::kLocalizedDescriptionKey];
        if (c.description)
            EXPECT_EQ(text, ns::Value(*c.description));
        else
            EXPECT_FALSE(text.exists());
    }
}

// The readers that act on a reply: no code, no data or a malformed code is
// no success, and the message is the server's only when it refused.
TEST(ServerReply, SucceedsOnlyWithItsCodeAndItsData) {
    struct Case {
        const char* reply;
        // Data demands a dictionary in "pdata" besides the code 0; CodeOnly is satisfied by the
        // code alone.
        ServerReply::Needs needs;
        bool succeeded;
        long code;
        const char* message;  // with the fallback "失败"
    };
    using N = ServerReply::Needs;
    // Where data is needed and is missing, null or an array, code() stays 0 and succeeded() is
    // what tells the failure. The message is then the fallback and not the server's "成功", so the
    // failure does not read as a success. An empty message falls back too, and a message that is
    // the number 1001 is turned into text.
    const Case cases[] = {
        {R"({"presp":{"perrcode":0,"pdata":{"a":1}}})", N::Data, true, 0, "失败"},
        {R"({"presp":{"perrcode":0}})", N::CodeOnly, true, 0, "失败"},
        // A gateway's error, no envelope, no code, no data.
        {R"({"code":1})", N::Data, false, BaseResponse::kMalformedCode, "失败"},
        {R"({"code":1})", N::CodeOnly, false, BaseResponse::kMalformedCode, "失败"},
        {R"({"presp":{"pdata":{"a":1}}})", N::Data, false, BaseResponse::kMalformedCode, "失败"},
        {R"({"presp":{"perrcode":0,"perrmsg":"成功"}})", N::Data, false, 0, "失败"},
        {R"({"presp":{"perrcode":0,"pdata":[1]}})", N::Data, false, 0, "失败"},
        {R"({"presp":{"perrcode":0,"pdata":null}})", N::Data, false, 0, "失败"},
        {R"({"presp":{"perrcode":9999,"perrmsg":"拒绝","pdata":{"a":1}}})", N::Data, false, 9999, "拒绝"},
        {R"({"presp":{"perrcode":"abc","perrmsg":"拒绝"}})", N::CodeOnly, false, BaseResponse::kMalformedCode, "拒绝"},
        {R"({"presp":{"perrcode":null,"perrmsg":"拒绝"}})", N::CodeOnly, false, BaseResponse::kMalformedCode, "拒绝"},
        {R"({"presp":{"perrcode":1001,"perrmsg":""}})", N::Data, false, 1001, "失败"},
        {R"({"presp":{"perrcode":1001,"perrmsg":1001}})", N::Data, false, 1001, "1001"},
        {R"({"presp":"busy"})", N::CodeOnly, false, BaseResponse::kMalformedCode, "失败"},
        {R"([])", N::CodeOnly, false, BaseResponse::kMalformedCode, "失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const ServerReply r(json(c.reply), c.needs);
        EXPECT_EQ(r.succeeded(), c.succeeded);
        EXPECT_EQ(r.code(), c.code);
        EXPECT_EQ(r.message("失败"), c.message);
    }
}

// The data part comes only with its outcome: a success's data, a refusal's
// reasons, and nothing of a reply that is neither; nor through the envelope.
TEST(ServerReply, HandsItsDataOutOnlyThroughItsOutcome) {
    struct Case {
        const char* reply;
        const char* success;  // success()["a"], "" for absent
        const char* reasons;  // refusalReasons()["a"]
        std::optional<long> failure;
    };
    // The outcome decides which reader gives the data. Code 5 is a refusal, so "x" comes from
    // refusalReasons(); with no code at all neither reader gives it. The malformed "abc" still
    // counts as a refusal with reasons. In the last case the code is 0 but the data is missing,
    // and failure() reports -999 although code() would be 0.
    const Case cases[] = {
        {R"({"presp":{"perrcode":0,"pdata":{"a":"x"}}})", "x", "", std::nullopt},
        {R"({"presp":{"perrcode":5,"perrmsg":"拒绝","pdata":{"a":"x"}}})", "", "x", 5},
        {R"({"presp":{"pdata":{"a":"x"}}})", "", "", BaseResponse::kMalformedCode},
        {R"({"presp":{"perrcode":"abc","pdata":{"a":"x"}}})", "", "x", BaseResponse::kMalformedCode},
        {R"({"presp":{"perrcode":0}})", "", "", -999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        const ServerReply r(json(c.reply));
        EXPECT_EQ(r.success()["a"].stringValue(), c.success);
        EXPECT_EQ(r.refusalReasons()["a"].stringValue(), c.reasons);
        // The envelope hides its data member, so a caller cannot reach the data this way without
        // asking for an outcome.
        EXPECT_FALSE(r.envelope()["pdata"].exists());
        const auto failure = r.failure();
        ASSERT_EQ(failure.has_value(), c.failure.has_value());
        if (!failure) continue;
        EXPECT_EQ(failure->code(), *c.failure);
        EXPECT_EQ(failure->domain(), BaseResponse::errorDomain());
    }
    // A refusal is told with the server's message.
    EXPECT_EQ(ServerReply(json(R"({"presp":{"perrcode":5,"perrmsg":"拒绝"}})")).failure()->localizedDescription(),
              "拒绝");
}

// A code of a reply's data: a whole number, or a text of digits; a text that
// is no number is no answer, nor is a text 0 the number 0 of success.
TEST(ReplyValues, ACodeIsAWholeNumberAndAnythingElseIsNoAnswer) {
    using reply_values::code;
    struct Case {
        const char* value;
        std::optional<long long> code;
    };
    // The number 0 is an answer but the text "0" is none, the same rule as for the reply's own
    // code. A number with a decimal point counts only when it is whole: 2.0 gives 2, 0.5 gives
    // nothing. The text of 19 digits is refused although its value would fit in a long long.
    const Case cases[] = {
        {"0", 0},          {"-1", -1},
        {"2.0", 2},        {R"("1")", 1},
        {R"("-12")", -12}, {"0.5", {}},
        {R"("E01")", {}},  {R"("0")", {}},
        {R"("1abc")", {}}, {R"("")", {}},
        {"true", {}},      {"[0]", {}},
        {R"({})", {}},     {R"("1234567890123456789")", {}},
    };
    // Each value is parsed inside a one-element array and taken out again, so a bare scalar such
    // as true need not be a JSON document by itself.
    for (const Case& c : cases) EXPECT_EQ(code(json("[" + std::string(c.value) + "]")[0]), c.code) << c.value;
    // Missing or null: what the reader says a missing code is.
    EXPECT_EQ(code(ns::Value()), std::nullopt);
    EXPECT_EQ(code(ns::Value::null(), 0), 0);
}

TEST(BaseResponse, ShippedErrorDomainIsSet) { EXPECT_FALSE(BaseResponse::errorDomain().empty()); }

// Nil and null both become the empty text, so a caller gets a string in either case; a number is
// written out as its digits.
TEST(BaseModel, GetTextString) {
    EXPECT_EQ(BaseModel::getTextString(ns::Value("CA1234")), "CA1234");
    EXPECT_EQ(BaseModel::getTextString(ns::Value()), "");
    EXPECT_EQ(BaseModel::getTextString(ns::Value::null()), "");
    EXPECT_EQ(BaseModel::getTextString(ns::Value(12)), "12");
}

// ---- requests ----

TEST(BaseRequest, ParametersAreOwnNonNilProperties) {
    auto r = RecSearchRequest::create();
    r->flightNo = "CA1234";
    r->count = 3;
    r->withStops = true;
    const ns::Value params = r->transformRequestToDic();
    // deptFlightDate is nil: no member at all, not a null one.
    EXPECT_EQ(params.asDictionary().keys(), (std::vector<std::string>{"flightNo", "count", "withStops"}));
    EXPECT_EQ(params["flightNo"], ns::Value("CA1234"));
    EXPECT_TRUE(params["count"].isInteger());
    EXPECT_TRUE(params["withStops"].isBool());
    EXPECT_EQ(ns::json::write(params), R"({"flightNo":"CA1234","count":3,"withStops":true})");
    // Lists the registered names whether or not they hold a value, so the unset deptFlightDate is
    // here but not in the parameters.
    EXPECT_EQ(r->getAllProperties(), (std::vector<std::string>{"flightNo", "deptFlightDate", "count", "withStops"}));
}

TEST(BaseRequest, SubclassSendsOnlyItsOwnProperties) {
    auto r = RecSearchRequestV2::create();
    // flightNo is registered by the parent class, so it is set here but not sent. Deriving from a
    // request class therefore drops the parent's parameters from the dictionary.
    r->flightNo = "CA1234";
    r->channel = "ios";
    EXPECT_EQ(r->transformRequestToDic(), ns::Value::dictionary({{"channel", "ios"}}));
    EXPECT_EQ(r->getAllProperties(), std::vector<std::string>{"channel"});
}

TEST(BaseRequest, InputDataIsSentWhole) {
    auto r = RecSearchRequest::create();
    r->flightNo = "CA1234";
    r->count = 3;
    const ns::Value input = json(R"({"pageNo":1,"rtype":"trip","nested":{"a":[1,2]}})");
    // Input data takes the place of the properties instead of being merged with them: flightNo and
    // count are set above and do not appear in the result.
    r->setInputData(input);
    EXPECT_EQ(r->transformRequestToDic(), input);

    // The base class alone: inputData is never a parameter of its own.
    EXPECT_EQ(BaseRequest::create()->transformRequestToDic(), ns::Value::emptyDictionary());
}

TEST(BaseRequest, BaseResponseComesFromReply) {
    auto reply = json(R"({"presp":{"perrcode":1002,"perrmsg":"m"}})");
    auto response = RecSearchRequest::create()->getResponse(reply);
    ASSERT_TRUE(response);
    EXPECT_TRUE(response->isMemberOfClass(BaseResponse::classObject()));
    ASSERT_TRUE(response->error());
    EXPECT_EQ(response->error()->code(), 1002);
}

// ---- community records ----

TEST(BaseObject, IdMapsToUidBothWays) {
    // The member "id" is what fills uid; the 99 under the name "uid" is ignored.
    auto u = BaseObject::createWithDictionaryRepresentation<RecUser>(json(R"({"id":7,"name":"zel","uid":99})"));
    EXPECT_EQ(u->uid, 7);
    EXPECT_EQ(u->name, std::optional<std::string>("zel"));
    const ns::Value d = u->dictionaryRepresentation();
    // Writing back adds "classname", which was not in the input, and leaves out debugLoglevel,
    // though it is a property of the base.
    EXPECT_EQ(d, json(R"({"id":7,"name":"zel","classname":"RecUser"})"));
    EXPECT_FALSE(d.contains("debugLoglevel"));
    EXPECT_FALSE(d.contains("uid"));
}

TEST(BaseObject, AbsentOrNullMembersLeaveProperties) {
    auto u = RecUser::create();
    u->name = "kept";
    u->initWithDictionaryRepresentation(json(R"({"name":null})"));
    EXPECT_EQ(u->uid, -1);
    EXPECT_EQ(u->name, std::optional<std::string>("kept"));
}

TEST(BaseObject, NestedRecordsAndListElements) {
    RecUser::classObject();  // registered, so "classname" can name it
    auto t = BaseObject::createWithDictionaryRepresentation<RecTopic>(json(R"({
        "id": 1, "title": "T",
        "author": {"id": 2, "name": "A"},
        "replies": [{"classname": "RecUser", "id": 3}, "text", {"id": 4}],
        "attachments": [{"classname": "RecUser", "id": 5}, "text", {"id": 6}, {"classname": "NoSuchClass"}]
    })"));
    ASSERT_TRUE(t->author);
    EXPECT_EQ(t->author->uid, 2);
    // A typed list keeps only its records.
    ASSERT_EQ(t->replies.size(), 1u);
    // The element with id 4 names no class, so it is dropped even though the list's type is
    // RecUser, and so is the text.
    EXPECT_EQ(t->replies[0]->uid, 3);
    // An untyped list keeps every element, records made where named.
    ASSERT_EQ(t->attachments.size(), 4u);
    auto a0 = t->attachments[0].objectAs<RecUser>();
    ASSERT_TRUE(a0);
    EXPECT_EQ(a0->uid, 5);
    EXPECT_EQ(t->attachments[1], ns::Value("text"));
    EXPECT_EQ(t->attachments[2], json(R"({"id":6})"));
    EXPECT_EQ(t->attachments[3], json(R"({"classname":"NoSuchClass"})"));

    // And back: records become dictionaries that name their class.
    const ns::Value d = t->dictionaryRepresentation();
    EXPECT_EQ(d["author"], json(R"({"id":2,"name":"A","classname":"RecUser"})"));
    EXPECT_EQ(d["replies"], json(R"([{"id":3,"classname":"RecUser"}])"));
    auto again = BaseObject::createWithDictionaryRepresentation<RecTopic>(d);
    ASSERT_TRUE(again->author);
    EXPECT_EQ(again->author->uid, 2);
    ASSERT_EQ(again->replies.size(), 1u);
    // The first pass lost two replies and added class names. From then on the form is stable, as
    // the names now written let the list elements be rebuilt.
    EXPECT_EQ(again->dictionaryRepresentation(), d);
}

TEST(BaseObject, PropertyNamesBaseFirst) {
    EXPECT_EQ(RecTopic::create()->propertyNames(),
              (std::vector<std::string>{"debugLoglevel", "uid", "title", "author", "replies", "attachments"}));
}

TEST(BaseObject, IndentedDescription) {
    auto t = RecTopic::create();
    t->uid = 1;
    t->title = "T";
    t->author = user(2, "A");
    t->replies = {user(3, "B"), user(4, "C")};
    t->attachments = {ns::Value("x")};
    // Each level indents by four spaces, and a nested record's level is one more than its
    // holder's: 0 for the topic, 1 for the author and the replies. List elements are numbered from
    // 1. A record in a list is followed by an empty line, while a plain element such as x stays on
    // one line.
    const std::string expected =
        "\n{\n"
        "    debugLoglevel = 0\n"
        "    uid = 1\n"
        "    title = T\n"
        "    author = \n"
        "    {\n"
        "        debugLoglevel = 1\n"
        "        uid = 2\n"
        "        name = A\n"
        "    }\n"
        "    replies[1] = \n"
        "    {\n"
        "        debugLoglevel = 1\n"
        "        uid = 3\n"
        "        name = B\n"
        "    }\n"
        "\n"
        "    replies[2] = \n"
        "    {\n"
        "        debugLoglevel = 1\n"
        "        uid = 4\n"
        "        name = C\n"
        "    }\n"
        "\n"
        "    attachments[1] = x\n"
        "}\n";
    EXPECT_EQ(t->description(), expected);
    // Levels are back to 0 afterwards, so a second description is the same.
    EXPECT_EQ(t->author->debugLoglevel(), 0);
    // Describing raises the level of a nested record for the time of the call. Were it not put
    // back, a later description of that record by itself would start from the wrong level.
    EXPECT_EQ(t->replies[1]->debugLoglevel(), 0);
    EXPECT_EQ(t->description(), expected);

    EXPECT_EQ(BaseObject::indent(-1), "");
    EXPECT_EQ(BaseObject::indent(2), std::string(8, ' '));
}

TEST(BaseObject, NilPropertyDescribedAsNull) {
    auto u = RecUser::create();
    u->uid = 5;
    // A nil property keeps its line and reads (null), unlike in request parameters, where it is
    // left out.
    EXPECT_EQ(u->description(), "\n{\n    debugLoglevel = 0\n    uid = 5\n    name = (null)\n}\n");
}

}  // namespace base_records_test
