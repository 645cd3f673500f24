/*
 * Pattern matching is checked at three levels: a one-step test of a whole text, compiled
 * expressions that report ranges and captured groups, and replacement by template. Text goes in as
 * a std::string, but ranges are counted in UTF-16 units, so they must not be used as byte offsets
 * into it. A pattern that does not compile gives no expression and fills in an error, while the
 * one-step test simply answers false. One compiled expression may serve several threads at once.
 */
#include "ns/RegularExpression.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// The whole text has to match even when the pattern has no anchors, which is why one digit too
// many fails "[0-9]{11}".
TEST(RegularExpression, MatchesTheWholeTextAsThePredicateDoes) {
    struct Case {
        const char* pattern;
        const char* text;
        bool matches;
    };
    // Several rows sit on a length limit. "欧阳一二三四五六七八" has exactly ten characters and passes
    // {2,10}; with "九" added the eleventh is left over and the match fails. "G12345678901234" has
    // fifteen characters against a limit of fourteen, while the empty text is allowed by {0,14}.
    const Case cases[] = {
        {"[0-9]{11}", "13800138000", true},
        {"[0-9]{11}", "138001380001", false},  // no partial match inside a longer text
        {"[0-9]{11}", "+1380013800", false},
        {"^1[3-9]\\d{9}$", "13912345678", true},
        {"^1[3-9]\\d{9}$", "12912345678", false},
        {"^[0-9|*]{17}[X|x|0-9]$", "11010519491231002x", true},
        {"^[0-9|*]{17}[X|x|0-9]$", "1101051949123100", false},
        {"^[0-9|*]{17}[X|x|0-9]$", "110105194912|1002X", true},  // "|" is a member of the class
        {"^\\d{15}$", "110105491231002", true},
        {"^[0-9a-zA-Z]{0,14}$", "", true},
        {"^[0-9a-zA-Z]{0,14}$", "G12345678901234", false},
        {"[0-9]{6}", "", false},
        {"[一-龥]{2,10}+$", "张", false},
        {"[一-龥]{2,10}+$", "张三", true},
        {"[一-龥]{2,10}+$", "张a三", false},
        {"[一-龥]{2,10}+$", "欧阳一二三四五六七八", true},
        {"[一-龥]{2,10}+$", "欧阳一二三四五六七八九", false},
        {"[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[a-z]{2,3}", "li.si@example.com", true},
        {"[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[a-z]{2,3}", "li.si@example.coms", false},
        {"[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[a-z]{2,3}", "li.si@example", false},
        {"^[a-zA-Z][a-zA-Z0-9_]{3,15}$", "a_bc", true},
        {"^[a-zA-Z][a-zA-Z0-9_]{3,15}$", "1abc", false},
        {"[0-9]{1,2}[A-Za-z]{1}", "32K", true},
        {"a+a", "aaa", true},
        {"a++a", "aaa", false},      // possessive: gives nothing back
        {"\\d{3}", "１２３", true},  // \d is any Unicode digit; [0-9] is ASCII only
        {"[0-9]{3}", "１２３", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ns::textMatchesPattern(c.text, c.pattern), c.matches) << c.pattern << " on \"" << c.text << '"';
    }
    // By default case counts and "." stops at a line break. Each option lifts one of these limits,
    // shown by the same text and pattern failing without it.
    EXPECT_FALSE(ns::textMatchesPattern("ABC", "[a-z]+"));
    EXPECT_TRUE(ns::textMatchesPattern("ABC", "[a-z]+", ns::RegularExpressionCaseInsensitive));
    EXPECT_FALSE(ns::textMatchesPattern("a\nb", "a.b"));
    EXPECT_TRUE(ns::textMatchesPattern("a\nb", "a.b", ns::RegularExpressionDotMatchesLineSeparators));
}

TEST(RegularExpression, InvalidPatternIsAnErrorNotACrash) {
    // In order: an unclosed class, an unclosed group, bounds the wrong way round, a quantifier
    // with nothing to repeat, and a lone backslash.
    for (const char* pattern : {"[a-z", "(", "a{2,1}", "*a", "\\"}) {
        // A fresh error for each pattern, so a code left by the previous one cannot satisfy the
        // checks.
        ns::Error error;
        EXPECT_FALSE(ns::RegularExpression::regularExpressionWithPattern(pattern, 0, &error)) << pattern;
        EXPECT_EQ(error.domain(), ns::kCocoaErrorDomain) << pattern;
        EXPECT_EQ(error.code(), 2048) << pattern;
        // The one-step form has no way to report the error, so a caller cannot tell a broken
        // pattern from a text that does not match.
        EXPECT_FALSE(ns::textMatchesPattern("a", pattern)) << pattern;
    }
}

TEST(RegularExpression, MatchRangesCountUtf16Units) {
    const auto re = ns::RegularExpression::regularExpressionWithPattern("([A-Z]{2})(\\d{3,4})");
    ASSERT_TRUE(re);
    EXPECT_EQ(re->numberOfCaptureGroups(), 2u);
    // 航班 is two units; the emoji is a surrogate pair.
    const std::string text = "航班CA1234于😀MU5678";
    // Counted in units: 航班 takes 0 and 1, CA1234 takes 2 to 7, 于 is 8, the emoji takes 9 and 10,
    // so MU5678 starts at 11 and its digits at 13.
    const auto matches = re->matchesInString(text);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].range(), (ns::Range{2, 6}));
    EXPECT_EQ(matches[0].substring(), "CA1234");
    // The whole match counts as range 0, so two groups give three ranges.
    EXPECT_EQ(matches[1].numberOfRanges(), 3u);
    EXPECT_EQ(matches[1].range(), (ns::Range{11, 6}));
    EXPECT_EQ(matches[1].rangeAtIndex(1), (ns::Range{11, 2}));
    EXPECT_EQ(matches[1].substringAtIndex(1), "MU");
    EXPECT_EQ(matches[1].rangeAtIndex(2), (ns::Range{13, 4}));
    EXPECT_EQ(matches[1].substringAtIndex(2), "5678");
    // An index past the last group answers "not found" instead of failing.
    EXPECT_FALSE(matches[1].rangeAtIndex(3).found());
    EXPECT_EQ(re->numberOfMatchesInString(text), 2u);
    EXPECT_EQ(re->rangeOfFirstMatchInString(text), (ns::Range{2, 6}));
    EXPECT_FALSE(re->rangeOfFirstMatchInString("航班").found());
    EXPECT_FALSE(re->firstMatchInString("航班"));
    // The text contains matches but is not one itself; the search and the whole-text test are
    // separate questions.
    EXPECT_FALSE(re->matchesEntireString(text));
    EXPECT_TRUE(re->matchesEntireString("MU5678"));
}

TEST(RegularExpression, GroupThatTookNoPartHasNoRange) {
    const auto re = ns::RegularExpression::regularExpressionWithPattern("(a)?(b)");
    ASSERT_TRUE(re);
    // The search skips "x", the optional group matches nothing, and the match is the single "b" at
    // offset 1.
    const auto m = re->firstMatchInString("xb");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->range(), (ns::Range{1, 1}));
    EXPECT_FALSE(m->rangeAtIndex(1).found());
    // Code that reads an optional group has to handle nullopt; the group after it keeps its own
    // number, 2.
    EXPECT_EQ(m->substringAtIndex(1), std::nullopt);
    EXPECT_EQ(m->substringAtIndex(2), "b");
}

TEST(RegularExpression, EnumerationStopsWhenAsked) {
    const auto re = ns::RegularExpression::regularExpressionWithPattern("\\d+");
    ASSERT_TRUE(re);
    std::vector<std::string> seen;
    re->enumerateMatchesInString("1 22 333 4444", [&](const ns::TextCheckingResult& r, bool& stop) {
        seen.push_back(r.substring());
        // The flag is read after each call: it turns true once "22" has been stored, so "333" and
        // "4444" are never handed over.
        stop = seen.size() == 2;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "22"}));
    // Empty matches advance instead of looping.
    const auto empty = ns::RegularExpression::regularExpressionWithPattern("x*");
    ASSERT_TRUE(empty);
    // There is one empty match before "a", one before "b" and one at the end of the text, which
    // makes three.
    EXPECT_EQ(empty->numberOfMatchesInString("ab"), 3u);
}

TEST(RegularExpression, ReplacesWithTemplates) {
    const auto re = ns::RegularExpression::regularExpressionWithPattern("(\\d{4})-(\\d{2})-(\\d{2})");
    ASSERT_TRUE(re);
    const std::string text = "出发 2016-05-10，返回 2017-01-28";
    EXPECT_EQ(re->stringByReplacingMatchesInString(text, "$3/$2/$1"), "出发 10/05/2016，返回 28/01/2017");
    // The template that arrives is \$1: the backslash takes away the dollar's meaning, so "$1" is
    // inserted as plain text.
    EXPECT_EQ(re->stringByReplacingMatchesInString(text, "\\$1"), "出发 $1，返回 $1");
    EXPECT_EQ(re->stringByReplacingMatchesInString(text, "[$0]"), "出发 [2016-05-10]，返回 [2017-01-28]");
    // The text comes back unchanged; the matches are not replaced by nothing.
    EXPECT_EQ(re->stringByReplacingMatchesInString(text, "$7"), text);  // no such group
    EXPECT_EQ(re->stringByReplacingMatchesInString("无日期", "$1"), "无日期");

    const auto caseless =
        ns::RegularExpression::regularExpressionWithPattern("ca", ns::RegularExpressionCaseInsensitive);
    ASSERT_TRUE(caseless);
    EXPECT_EQ(caseless->stringByReplacingMatchesInString("CA1234 ca88", "MU"), "MU1234 MU88");
}

TEST(RegularExpression, SharedBetweenThreads) {
    const auto re = ns::RegularExpression::regularExpressionWithPattern("^1[3-9]\\d{9}$");
    ASSERT_TRUE(re);
    // One slot for each thread, sized before they start, so the counters need neither a lock nor a
    // reallocation.
    std::vector<int> wrong(4, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&, i] {
            for (int n = 0; n < 500; ++n) {
                // Eleven digits must match and ten must not, so a mix-up between threads shows in
                // either direction.
                if (!re->matchesEntireString("13912345678") || re->matchesEntireString("1391234567")) ++wrong[i];
                if (!ns::textMatchesPattern("张三", "[一-龥]{2,10}+$")) ++wrong[i];
            }
        });
    }
    // The counters are read only after every thread has been joined, which makes their final
    // values visible here.
    for (auto& t : threads) t.join();
    EXPECT_EQ(wrong, std::vector<int>(4, 0));
}
