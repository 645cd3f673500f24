/*
 * Runs the JSON reader, the JSON writer and the error type through their public calls. Text is
 * parsed into ns::Value trees, trees are written back, and the results are compared by value and
 * often byte for byte. A failed parse gives std::nullopt and fills an ns::Error if one is passed;
 * a failed write gives std::nullopt or an empty string, depending on the overload. The nesting
 * helpers build the same shape as text and as a value, so both directions can be held to one depth
 * limit.
 */
#include "ns/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "ValuePrinter.h"
#include "ns/Object.h"

namespace json_test {

// Depth counts the brackets on one side: nested(3) is "[[[]]]", which is also how the writer
// prints nestedValue(3).
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// The innermost empty array is already one level, so the loop starts at 1 and wraps depth - 1
// times. A depth of 0 still gives one array, unlike nested(0), which is empty.
ns::Value nestedValue(std::size_t depth) {
    ns::Value v = ns::Value::emptyArray();
    for (std::size_t i = 1; i < depth; ++i) v = ns::Value::array({std::move(v)});
    return v;
}

}  // namespace json_test

TEST(Json, RejectsMalformedTextWithAnError) {
    // The two cases with a NUL byte pass an explicit length, since a plain literal would end at
    // the NUL and "[1]\0" would turn into valid text. With length 4, the NUL after the closing
    // bracket counts as trailing content and must be refused.
    const std::string cases[] = {
        "",
        "   ",
        "[",
        "[1,",
        "[1,]",
        "{\"a\":}",
        "{\"a\" 1}",
        "{'a':1}",
        "[true false]",
        "[tru]",
        "[01]",
        "[NaN]",
        "[1] x",
        "[1]]",
        std::string("[1\0]", 4),
        std::string("[1]\0", 4),
        "[\"abc",
        "[\"a\tb\"]",          // raw control character
        "[\"\xff\"]",          // not UTF-8
        "[\"\xc3\"]",          // cut-off sequence
        "[\"\xc0\xaf\"]",      // overlong
        "[\"\xed\xa0\x80\"]",  // encoded surrogate
        "[\"\\ud83d\"]",       // lone high surrogate
        "[\"\\ude00x\"]",      // lone low surrogate
        "[\"\\u12\"]",
        "[1e400]",  // out of double range
        "[-1e400]",
        "42",  // fragments need the option
        "\"text\"",
        "null",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        ns::Error error;
        EXPECT_EQ(ns::json::parse(text, &error), std::nullopt);
        EXPECT_EQ(error.domain(), ns::kCocoaErrorDomain);
        // The literal pins the number itself, so a changed constant in ns::json would show up
        // here.
        EXPECT_EQ(error.code(), 3840);
        EXPECT_FALSE(error.localizedDescription().empty());
        EXPECT_TRUE(error.userInfo()["NSDebugDescription"].isString());
        EXPECT_EQ(ns::json::parse(text), std::nullopt);  // no error wanted: still no crash
    }
}

TEST(Json, NestingIsCapped) {
    ns::Error error;
    EXPECT_EQ(ns::json::parse(std::string(10000, '['), &error), std::nullopt);
    EXPECT_EQ(error.code(), 3840);
    // This text is balanced, so only the depth cap can refuse it; the unclosed brackets above
    // would be malformed at any depth.
    EXPECT_EQ(ns::json::parse(json_test::nested(10000)), std::nullopt);
    EXPECT_EQ(ns::json::parse(std::string(5000, '[') + std::string(5000, '{')), std::nullopt);

    // The limit is inclusive: exactly kMaxDepth levels parse and write back unchanged, and one
    // more is refused.
    const auto deepest = ns::json::parse(json_test::nested(ns::json::kMaxDepth));
    ASSERT_TRUE(deepest);
    EXPECT_EQ(ns::json::write(*deepest), json_test::nested(ns::json::kMaxDepth));
    EXPECT_EQ(ns::json::parse(json_test::nested(ns::json::kMaxDepth + 1)), std::nullopt);

    // The writer keeps to the same limit.
    EXPECT_EQ(ns::json::write(json_test::nestedValue(ns::json::kMaxDepth)), json_test::nested(ns::json::kMaxDepth));
    // The overload without an error reports too much depth as an empty string, not as output cut
    // at the limit.
    EXPECT_EQ(ns::json::write(json_test::nestedValue(ns::json::kMaxDepth + 1)), "");
}

TEST(Json, Numbers) {
    // Integers that fit in 64 signed bits stay Integer, and one past either limit becomes Real:
    // 9223372036854775808 is INT64_MAX + 1. A fraction or exponent also makes a Real, so 12E2 is
    // Real 1200. Underflow is accepted, with 1e-400 read as 0, while the overflowing 1e400 is an
    // error in the malformed cases.
    const auto v = ns::json::parse(
        "[9223372036854775807, -9223372036854775808, 9223372036854775808, 18446744073709551616, 1.5, -0, 0.1, "
        "1e-400, 12E2]");
    ASSERT_TRUE(v);
    struct Expect {
        ns::Value::Type type;
        double value;
    };
    const Expect expect[] = {
        {ns::Value::Type::Integer, 9223372036854775807.0},
        {ns::Value::Type::Integer, -9223372036854775808.0},
        {ns::Value::Type::Real, 9223372036854775808.0},
        {ns::Value::Type::Real, 18446744073709551616.0},
        {ns::Value::Type::Real, 1.5},
        {ns::Value::Type::Integer, 0},
        {ns::Value::Type::Real, 0.1},
        {ns::Value::Type::Real, 0},
        {ns::Value::Type::Real, 1200},
    };
    // An ASSERT, because the loop below indexes both sequences and must not run if their lengths
    // differ.
    ASSERT_EQ(v->count(), std::size(expect));
    for (std::size_t i = 0; i < std::size(expect); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*v)[i].type(), expect[i].type);
        EXPECT_EQ((*v)[i].doubleValue(), expect[i].value);
    }
    // As doubles, INT64_MAX and INT64_MAX + 1 both round to 2^63, so the loop's value check can't
    // tell them apart. Only the integer accessor proves that no digit was lost.
    EXPECT_EQ((*v)[0].longLongValue(), INT64_MAX);
    EXPECT_EQ((*v)[1].longLongValue(), INT64_MIN);
}

TEST(Json, StringsEscapesAndSurrogatePairs) {
    // In a raw string the backslashes reach the parser, which has to decode the escapes itself.
    const auto v = ns::json::parse(R"(["\ud83d\ude00", "\u00e9\u5317", "\n\t\"\\\/\b\f\r", "北京", "\u0000"])");
    ASSERT_TRUE(v);
    // The two escapes combine into one code point: 0x10000 + 0x3D * 0x400 + 0x200 = 0x1F600, which
    // takes four bytes in UTF-8.
    EXPECT_EQ((*v)[0].asString(), "\xF0\x9F\x98\x80");
    EXPECT_EQ((*v)[1].asString(), "é北");
    EXPECT_EQ((*v)[2].asString(), "\n\t\"\\/\b\f\r");
    EXPECT_EQ((*v)[3].asString(), "北京");
    // The string is built with a length of one because a "\0" literal would compare as empty.
    EXPECT_EQ((*v)[4].asString(), std::string(1, '\0'));
    // A byte-order mark is allowed, as Foundation reads it.
    EXPECT_TRUE(ns::json::parse("\xEF\xBB\xBF{}"));
}

// The third argument admits a bare scalar at the top level; without it the same "42" and "null"
// are errors.
TEST(Json, Fragments) {
    EXPECT_EQ(ns::json::parse("42", nullptr, true), ns::Value(42));
    EXPECT_EQ(ns::json::parse(" \"x\" ", nullptr, true), ns::Value("x"));
    // A parsed null is a present value that holds null, distinct from the std::nullopt of a
    // failure.
    EXPECT_EQ(ns::json::parse("null", nullptr, true), ns::Value::null());
    EXPECT_EQ(ns::json::parse("[1] 2", nullptr, true), std::nullopt);
}

TEST(Json, ObjectsKeepMemberOrderAndTheLastOfRepeatedKeys) {
    const auto v = ns::json::parse(R"({"z":1,"a":2,"m":3,"a":4})");
    ASSERT_TRUE(v);
    // A repeated key keeps the position of its first appearance and takes the value of its last,
    // so "a" stays second but reads 4.
    EXPECT_EQ(v->asDictionary().keys(), (std::vector<std::string>{"z", "a", "m"}));
    EXPECT_EQ((*v)["a"].intValue(), 4);
    EXPECT_EQ(ns::json::write(*v), R"({"z":1,"a":4,"m":3})");
}

// A reply as the server sends it, written the way Foundation writes it: reading
// and writing again gives the same bytes.
TEST(Json, ReplyEnvelopeRoundTrip) {
    // The text must already be in the writer's own form, or the byte comparison below fails:
    // slashes escaped as \/, non-ASCII characters left raw, no spaces, and exponents of at least
    // two digits as in -3.25e-07.
    const std::string text =
        R"({"resultCode":"0","resultMsg":"成功","serverTime":1462867200000,"data":{"total":2,"hasMore":false,)"
        R"("flights":[{"flightNo":"MU5101","dep":{"code":"PEK","name":"北京首都","terminal":"T2"},)"
        R"("arr":{"code":"SHA","name":"上海虹桥","terminal":null},"price":1234.5,"discount":0.85,"stops":0,)"
        R"("share":true,"icon":"https:\/\/img.example.test\/mu.png","tags":[]},)"
        R"({"flightNo":"CA1501","dep":{"code":"PEK"},"arr":{"code":"SHA"},"price":980,"remark":"\"特价\"\n限时",)"
        R"("tags":["早班",7,-3.25e-07]}]},"extra":{}})";
    ns::Error error;
    const auto v = ns::json::parse(ns::dataFromString(text), &error);
    ASSERT_TRUE(v) << error.localizedDescription();
    EXPECT_EQ((*v)["data"]["flights"][0]["dep"]["name"].asString(), "北京首都");
    EXPECT_TRUE((*v)["data"]["flights"][0]["arr"]["terminal"].isNull());
    EXPECT_EQ((*v)["data"]["flights"][1]["price"].intValue(), 980);
    EXPECT_EQ((*v)["data"]["flights"][0]["icon"].asString(), "https://img.example.test/mu.png");
    // Milliseconds since 1970 don't fit in 32 bits, so this needs the 64-bit accessor.
    EXPECT_EQ((*v)["serverTime"].longLongValue(), 1462867200000);
    EXPECT_EQ(ns::json::write(*v), text);
    EXPECT_EQ(ns::json::parse(ns::json::write(*v)), v);
}

TEST(JsonWrite, Text) {
    ns::Dictionary withHole{{"a", 1}};
    // Nothing is assigned to this key, and the expected text below leaves it out.
    withHole["hole"];
    // Some expectations show rules that are easy to break. 1234.56f is widened to double first, so
    // it prints as 1234.56005859375. 3.0 loses its fraction, but -0.0 keeps its sign. Invalid
    // UTF-8 is replaced, not refused: each bad byte becomes its own U+FFFD, so the cut-off pair
    // \xe5\x8c gives two. An empty ns::Value inside an array is skipped without leaving a gap or a
    // null.
    const struct {
        ns::Value value;
        std::string text;
    } cases[] = {
        {ns::Value::dictionary({{"url", "http://x.test/a/b"}}), R"({"url":"http:\/\/x.test\/a\/b"})"},
        {"\x01\x1f\n\t\b\f\r\"\\", R"("\u0001\u001f\n\t\b\f\r\"\\")"},
        {std::string("a\0b", 3), R"("a\u0000b")"},
        {"航班 ✈ 😀", "\"航班 ✈ 😀\""},
        {"bad \xff byte \xe5\x8c", "\"bad \xEF\xBF\xBD byte \xEF\xBF\xBD\xEF\xBF\xBD\""},
        {ns::Value::array({0.1, 3.0, 1e21, -0.0, 1234.56f, 1e-7, 100}), "[0.1,3,1e+21,-0,1234.56005859375,1e-07,100]"},
        {ns::Value::array({INT64_MIN, true, false, ns::Value::null()}), "[-9223372036854775808,true,false,null]"},
        {ns::Value::array({1, ns::Value(), 2}), "[1,2]"},
        {ns::Value(withHole), R"({"a":1})"},
        {ns::Value::array({ns::Value::emptyArray(), ns::Value::emptyDictionary()}), "[[],{}]"},
        {ns::Value::null(), "null"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ns::json::write(c.value), c.text);
    }
}

// Each level indents by two spaces and keys are followed by " : ", while an empty container stays
// on one line. The added whitespace must not change what is read back.
TEST(JsonWrite, Pretty) {
    const ns::Value v =
        ns::Value::dictionary({{"a", 1}, {"b", ns::Value::array({1, "x"})}, {"c", ns::Value::emptyDictionary()}});
    EXPECT_EQ(ns::json::write(v, true),
              "{\n"
              "  \"a\" : 1,\n"
              "  \"b\" : [\n"
              "    1,\n"
              "    \"x\"\n"
              "  ],\n"
              "  \"c\" : {}\n"
              "}");
    EXPECT_EQ(ns::json::parse(ns::json::write(v, true)), v);
}

TEST(JsonWrite, ValuesJsonCannotHold) {
    // NaN and infinity have no JSON spelling, and data, dates and objects have no JSON type. The
    // empty ns::Value is refused here because it is the whole document; as an array element it is
    // just left out.
    const ns::Value cases[] = {
        ns::Value::array({std::nan("")}),
        ns::Value::dictionary({{"x", std::numeric_limits<double>::infinity()}}),
        ns::Value::array({ns::Value(ns::Data{1, 2})}),
        ns::Value::array({ns::Value(ns::Date(0))}),
        ns::Value::array({ns::Value(std::make_shared<ns::Object>())}),
        ns::Value(),
    };
    for (const ns::Value& v : cases) {
        SCOPED_TRACE(v.description());
        ns::Error error;
        // An error pointer as second argument selects the overload that returns an optional; a
        // bool there selects pretty printing and a plain string.
        EXPECT_EQ(ns::json::write(v, &error), std::nullopt);
        EXPECT_EQ(error.domain(), ns::kCocoaErrorDomain);
        EXPECT_EQ(error.code(), ns::json::kWriteInvalidError);
        EXPECT_EQ(ns::json::write(v), "");
    }
}

TEST(NsError, LocalizedDescription) {
    // With no description given, the text is built from the domain and code.
    EXPECT_EQ(ns::Error(ns::kURLErrorDomain, -1001).localizedDescription(),
              "The operation couldn\u2019t be completed. (NSURLErrorDomain error -1001.)");
    const ns::Error described(ns::kCocoaErrorDomain, 4, "网络不给力");
    // A description passed to the constructor is also found in userInfo under
    // kLocalizedDescriptionKey; the next error goes the other way and takes its description from
    // userInfo.
    EXPECT_EQ(described.localizedDescription(), "网络不给力");
    EXPECT_EQ(described.userInfo()[ns::kLocalizedDescriptionKey].asString(), "网络不给力");
    const ns::Error fromInfo("Zel", 7, ns::Value::dictionary({{ns::kLocalizedDescriptionKey, "出错了"}, {"k", 1}}));
    EXPECT_EQ(fromInfo.localizedDescription(), "出错了");
    EXPECT_EQ(fromInfo.userInfo()["k"].intValue(), 1);
    // Equality looks at domain and code here: the two are equal although only one carries a
    // userInfo dictionary.
    EXPECT_EQ(fromInfo, ns::Error("Zel", 7));
    EXPECT_EQ(ns::Error().localizedDescription(), "The operation couldn\u2019t be completed. ( error 0.)");
}
