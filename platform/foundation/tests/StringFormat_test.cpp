#include "ns/StringFormat.h"

#include <gtest/gtest.h>

#include "ns/Object.h"

namespace string_format_test {

struct Thing : ns::Object {
    std::string description() const override { return "<thing>"; }
};

TEST(StringFormat, ObjectsAndNil) {
    using ns::stringWithFormat;
    const ns::Value dict = ns::Value::dictionary({{"k", "v"}});
    EXPECT_EQ(stringWithFormat("%@=%@", "rkey", std::string("北京")), "rkey=北京");
    EXPECT_EQ(stringWithFormat("%@", ns::Value("s")), "s");
    EXPECT_EQ(stringWithFormat("%@|%@|%@", ns::Value(), ns::Value::null(), dict["missing"]), "(null)|<null>|(null)");
    EXPECT_EQ(stringWithFormat("%@ %@", static_cast<const char*>(nullptr), std::shared_ptr<Thing>()), "(null) (null)");
    EXPECT_EQ(stringWithFormat("%@", std::make_shared<Thing>()), "<thing>");
    EXPECT_EQ(stringWithFormat("%@,%@,%@", 42, -7L, ns::Value(3)), "42,-7,3");
    EXPECT_EQ(stringWithFormat("%@", std::optional<std::string>()), "(null)");
    EXPECT_EQ(stringWithFormat("%@-%@"), "(null)-(null)");  // missing arguments
}

TEST(StringFormat, AnOptionalTextIsReadWhereItIs) {
    const std::optional<std::string> text(std::string(64, 'x') + "北京");
    const ns::FormatArg arg(text);
    // No copy that ends with the constructor: the argument views the text itself.
    EXPECT_EQ(arg.text().data(), text->data());
    const std::string reuse(text->size(), 'y');
    EXPECT_EQ(arg.text(), *text);
    EXPECT_EQ(ns::stringWithFormat("%@", text), *text);
}

TEST(StringFormat, NumbersWidthsAndPositions) {
    using ns::stringWithFormat;
    const struct {
        std::string got;
        const char* expected;
    } cases[] = {
        {stringWithFormat("%d %i %ld %lld", 1, -2, 3L, 4LL), "1 -2 3 4"},
        {stringWithFormat("%02d:%02d", 7, 5), "07:05"},
        {stringWithFormat("%u %x %X %o", 10u, 255, 255, 8), "10 ff FF 10"},
        {stringWithFormat("%x %lx", -1, -1L), "ffffffff ffffffffffffffff"},  // 32 bits without a modifier
        {stringWithFormat("%d", 4294967297LL), "1"},
        {stringWithFormat("%.2f|%f|%e|%g", 3.14159, 1.5, 1234.5, 0.0001), "3.14|1.500000|1.234500e+03|0.0001"},
        {stringWithFormat("%+5d|%-5d|% d", 3, 3, 3), "   +3|3    | 3"},
        {stringWithFormat("%*d|%.*f", 4, 9, 1, 2.25), "   9|2.2"},
        {stringWithFormat("%s %c %%", "c-str", 'x'), "c-str x %"},
        {stringWithFormat("%C", char16_t(0x4EAC)), "京"},
        {stringWithFormat("%2$@ %1$@", "a", "b"), "b a"},
        {stringWithFormat("[%4@][%-4@][%.1@]", "北京", "ab", "北京"), "[  北京][ab  ][北]"},
        {stringWithFormat("%d", ns::Value("12abc")), "12"},
        {stringWithFormat("100%"), "100%"},
        {stringWithFormat("%k", 1), "%k"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

}  // namespace string_format_test
