#include "ns/Transliterator.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

TEST(Transliterator, ChineseToPinyin) {
    struct Case {
        const char* text;
        const char* marked;
        const char* plain;
    };
    // ICU reads each polyphonic character one fixed way: 重 as chóng, 厦 as shà (not xià),
    // 长 as zhǎng, 行 as xíng.
    const Case cases[] = {
        {"北京", "běi jīng", "bei jing"},     {"上海", "shàng hǎi", "shang hai"},
        {"重庆", "chóng qìng", "chong qing"}, {"厦门", "shà mén", "sha men"},
        {"长沙", "zhǎng shā", "zhang sha"},   {"吕梁", "lǚ liáng", "lu liang"},
        {"哈尔滨", "hā ěr bīn", "ha er bin"}, {"张三", "zhāng sān", "zhang san"},
        {"CA1234", "CA1234", "CA1234"},       {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ns::Transliterator::toLatin(c.text), c.marked) << c.text;
        EXPECT_EQ(ns::Transliterator::toLatinWithoutMarks(c.text), c.plain) << c.text;
    }
    // Latin text beside Chinese is kept; a syllable is set off from it by a space.
    EXPECT_EQ(ns::Transliterator::toLatinWithoutMarks("北京T3"), "bei jing T3");
}

TEST(Transliterator, StripsDiacritics) {
    EXPECT_EQ(ns::Transliterator::stripDiacritics("Café lǜ"), "Cafe lu");
    EXPECT_EQ(ns::Transliterator::stripDiacritics("北京"), "北京");
}

TEST(Transliterator, FirstUseFromSeveralThreads) {
    std::vector<std::string> results(4);
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&, i] { results[i] = ns::Transliterator::toLatinWithoutMarks("深圳"); });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(results, std::vector<std::string>(4, "shen zhen"));
}
