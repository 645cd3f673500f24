#include "ns/String.h"

#include <gtest/gtest.h>

namespace string_test {

TEST(String, CountsUTF16Units) {
    const struct {
        const char* text;
        std::size_t units;
    } cases[] = {
        {"", 0},  {"abc", 3},   {"北京", 2}, {"✈️", 2},  // U+2708 and a variation selector
        {"😀", 2}, {"A北😀é", 5}, {"\xFF", 1},                 // a stray byte counts once
    };
    for (const auto& c : cases) EXPECT_EQ(ns::utf16Length(c.text), c.units) << c.text;
}

TEST(String, SubstringsByUTF16UnitsNeverSplitAPair) {
    const struct {
        const char* text;
        std::size_t location, length;
        const char* expected;
    } cases[] = {
        {"北京欢迎你", 1, 2, "京欢"},
        {"a😀b", 1, 2, "😀"},
        {"a😀b", 0, 2, "a"},  // the end falls inside the pair: the emoji is left out
        {"a😀b", 2, 2, "b"},  // the start falls inside the pair: likewise
        {"a😀b", 2, 0, ""},
        {"abc", 1, ns::NotFound, "bc"},
        {"abc", 7, 2, ""},
        {"abc", ns::NotFound, ns::NotFound, ""},
    };
    for (const auto& c : cases) {
        const std::string got = ns::utf16Substring(c.text, c.location, c.length);
        EXPECT_EQ(got, c.expected) << c.text << " @" << c.location << "+" << c.length;
        EXPECT_TRUE(ns::isValidUTF8(got));
    }
    EXPECT_EQ(ns::substringToIndex("北京欢迎", 2), "北京");
    EXPECT_EQ(ns::substringToIndex("😀😀", 3), "😀");
    EXPECT_EQ(ns::substringFromIndex("😀北京", 2), "北京");
    EXPECT_EQ(ns::substringFromIndex("北京", 5), "");
}

TEST(String, RangeOfString) {
    using ns::Range;
    const struct {
        const char* text;
        const char* needle;
        ns::CompareOptions options;
        Range expected;
    } cases[] = {
        {"北京😀北京", "北京", ns::CompareDefault, {0, 2}},
        {"北京😀北京", "北京", ns::BackwardsSearch, {4, 2}},
        {"😀a", "a", ns::CompareDefault, {2, 1}},
        {"Hello World", "world", ns::CompareDefault, {}},
        {"Hello World", "world", ns::CaseInsensitiveSearch, {6, 5}},
        {"x😀ÄBC", "äb", ns::CaseInsensitiveSearch, {3, 2}},
        {"abcABC", "abc", ns::CaseInsensitiveSearch | ns::BackwardsSearch, {3, 3}},
        {"abcabc", "abc", ns::AnchoredSearch | ns::BackwardsSearch, {3, 3}},
        {"xabc", "abc", ns::AnchoredSearch, {}},
        {"abc", "", ns::CompareDefault, {}},
        {"", "a", ns::CompareDefault, {}},
    };
    for (const auto& c : cases) {
        const Range r = ns::rangeOfString(c.text, c.needle, c.options);
        EXPECT_EQ(r.location, c.expected.location) << c.text << " / " << c.needle;
        if (c.expected.found()) {
            EXPECT_EQ(r.length, c.expected.length) << c.text << " / " << c.needle;
        }
    }
    EXPECT_TRUE(ns::containsString("北京欢迎你", "欢迎"));
    EXPECT_FALSE(ns::containsString("abc", ""));
    EXPECT_TRUE(ns::hasPrefix("北京", "北"));
    EXPECT_FALSE(ns::hasPrefix("abc", ""));
    EXPECT_TRUE(ns::hasSuffix("abc", "bc"));
    EXPECT_FALSE(ns::hasSuffix("abc", ""));
}

TEST(String, TrimmingSets) {
    // U+3000 ideographic space, U+00A0 no-break space, U+2028 line separator, U+0085 next line
    EXPECT_EQ(ns::trimWhitespaceAndNewlines(" \t\n北京\u3000\u00A0\r\n"), "北京");
    EXPECT_EQ(ns::trimWhitespaceAndNewlines("\u2028a b\u0085"), "a b");
    EXPECT_EQ(ns::trimWhitespaceAndNewlines(" \r\n\t "), "");
    EXPECT_EQ(ns::trimWhitespace(" \t北京\n"), "北京\n");  // newlines are not whitespace here
    EXPECT_EQ(ns::trimWhitespace("\u3000x\u00A0"), "x");
    EXPECT_EQ(ns::trimWhitespace("\u2028a"), "\u2028a");
}

TEST(String, NumericAndCaseInsensitiveCompare) {
    using R = ns::ComparisonResult;
    const struct {
        const char* a;
        const char* b;
        ns::CompareOptions options;
        R expected;
    } cases[] = {
        {"a2", "a10", ns::NumericSearch, R::Ascending},
        {"a10", "a2", ns::NumericSearch, R::Descending},
        {"a2", "a10", ns::CompareDefault, R::Descending},
        {"1.2.10", "1.2.9", ns::NumericSearch, R::Descending},
        {"file010", "file10", ns::NumericSearch, R::Same},
        {"v99999999999999999999", "v100000000000000000000", ns::NumericSearch, R::Ascending},
        {"ab", "abc", ns::CompareDefault, R::Ascending},
        {"ABC", "abc", ns::CompareDefault, R::Ascending},
        {"ABC", "abc", ns::CaseInsensitiveSearch, R::Same},
        {"Ärger", "äRGER", ns::CaseInsensitiveSearch, R::Same},
        {"ΑΒΓ", "αβγ", ns::CaseInsensitiveSearch, R::Same},
        {"apple", "Banana", ns::CaseInsensitiveSearch, R::Ascending},
        {"Item10", "item9", ns::CaseInsensitiveSearch | ns::NumericSearch, R::Descending},
        // UTF-16 order, not UTF-8 byte order: a surrogate pair sorts below U+FF61.
        {"😀", "｡", ns::CompareDefault, R::Ascending},
    };
    for (const auto& c : cases) EXPECT_EQ(ns::compare(c.a, c.b, c.options), c.expected) << c.a << " vs " << c.b;
}

TEST(String, SplittingReplacingAndCase) {
    using V = std::vector<std::string>;
    EXPECT_EQ(ns::componentsSeparatedByString("a,b,,c", ","), (V{"a", "b", "", "c"}));
    EXPECT_EQ(ns::componentsSeparatedByString("北京--上海", "--"), (V{"北京", "上海"}));
    EXPECT_EQ(ns::componentsSeparatedByString("", ","), (V{""}));
    EXPECT_EQ(ns::componentsSeparatedByString("abc", ""), (V{"abc"}));
    EXPECT_EQ(ns::stringByReplacingOccurrencesOfString("aaa", "a", "bb"), "bbbbbb");
    EXPECT_EQ(ns::stringByReplacingOccurrencesOfString("北京北京", "京", ""), "北北");
    EXPECT_EQ(ns::stringByReplacingOccurrencesOfString("abc", "", "x"), "abc");
    EXPECT_EQ(ns::lowercaseString("AbC北Ä"), "abc北Ä");
    EXPECT_EQ(ns::uppercaseString("mu3u"), "MU3U");
}

TEST(String, UTF16ConversionsAndBOM) {
    const std::string text = "A北😀";
    const ns::Data le = ns::utf16DataWithBOM(text);
    EXPECT_EQ(le, (ns::Data{0xFF, 0xFE, 0x41, 0x00, 0x17, 0x53, 0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(ns::stringFromUTF16Data(le), text);
    EXPECT_EQ(ns::stringFromUTF16Data({0xFE, 0xFF, 0x00, 0x41, 0x53, 0x17, 0xD8, 0x3D, 0xDE, 0x00}), text);
    EXPECT_EQ(ns::stringFromUTF16Data({0x41, 0x00, 0x17, 0x53}), "A北");  // no BOM: little-endian
    EXPECT_EQ(ns::stringFromUTF16Data({}), "");
    EXPECT_EQ(ns::stringFromUTF16Data({0xFF, 0xFE, 0x41}), std::nullopt);
    EXPECT_EQ(ns::stringFromUTF16Data({0xFF, 0xFE, 0x3D, 0xD8, 0x41, 0x00}), "\uFFFDA");  // lone high surrogate

    EXPECT_EQ(ns::toUTF16(text), u"A北😀");
    EXPECT_EQ(ns::fromUTF16(u"A北😀"), text);
    EXPECT_EQ(ns::toUTF16("a\xFF"), u"a\uFFFD");
}

TEST(String, ValidUTF8) {
    const struct {
        const char* bytes;
        bool valid;
    } cases[] = {
        {"", true},
        {"北京😀", true},
        {"\xEF\xBF\xBD", true},       // U+FFFD itself
        {"\xC0\xAF", false},          // overlong '/'
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xE5\x8C", false},          // cut short
        {"\x80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ns::isValidUTF8(c.bytes), c.valid) << c.bytes;
}

TEST(String, OutsideTextIsEscapedForOneLogLine) {
    const struct {
        std::string text;
        std::size_t max;
        const char* expected;
    } cases[] = {
        {"zelvane", 64, "zelvane"},
        {"北京 CA1501", 64, "北京 CA1501"},
        {"\x1b[31mEVIL\nFORGED: token=abc", 64, "\\x1b[31mEVIL\\x0aFORGED: token=abc"},
        {std::string("a\0b\r\x7f", 5), 64, "a\\x00b\\x0d\\x7f"},
        {"\xC2\x9B" "2J \xE2\x80\xA8x", 64, "\\u{009b}2J \\u{2028}x"},  // C1 escape, line separator
        {"\xFF\xFEok", 64, "\\xff\\xfeok"},                          // not UTF-8
        {"back\\slash", 64, "back\\\\slash"},
        {"abcdef", 3, "abc…"},
        {"北京欢迎你", 4, "北京…"},  // never half a character
    };
    for (const auto& c : cases) EXPECT_EQ(ns::escapedForLog(c.text, c.max), c.expected) << c.text;
}

TEST(String, PercentEncoding) {
    // Query values sent to the server escape the reserved characters too.
    EXPECT_EQ(ns::percentEncode("a b&c=d/é?😀", {}, ns::kURLReservedCharacters),
              "a%20b%26c%3Dd%2F%C3%A9%3F%F0%9F%98%80");
    EXPECT_EQ(ns::percentEncode(ns::kURLReservedCharacters, {}, ns::kURLReservedCharacters),
              "%21%2A%27%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D");
    EXPECT_EQ(ns::percentEncode("-_.~09azAZ", {}, ns::kURLReservedCharacters), "-_.~09azAZ");
    // Without extra characters only what is never legal in a URL is escaped.
    EXPECT_EQ(ns::percentEncode("http://h/p?q=北 京&x=1#f"), "http://h/p?q=%E5%8C%97%20%E4%BA%AC&x=1%23f");
    EXPECT_EQ(ns::percentEncode("\"<>\\^`{|}\t\x7f"), "%22%3C%3E%5C%5E%60%7B%7C%7D%09%7F");
    EXPECT_EQ(ns::percentEncode("100% #1", "%#"), "100%%20#1");

    EXPECT_EQ(ns::percentDecode("a%20b%E5%8C%97%2f"), "a b北/");
    EXPECT_EQ(ns::percentDecode(ns::percentEncode("!*'();:@&=+$,/?%#[] 北", {}, ns::kURLReservedCharacters)),
              "!*'();:@&=+$,/?%#[] 北");
    for (const char* bad : {"%", "abc%2", "%zz", "%E5"}) EXPECT_EQ(ns::percentDecode(bad), std::nullopt) << bad;
}

}  // namespace string_test
