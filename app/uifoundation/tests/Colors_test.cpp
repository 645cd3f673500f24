/*
 * Checks how qorinColor reads colours written as text, and how ZelScreenMetrics scales lengths and
 * font sizes with the screen. The scaling test sets a screen size before each group of calls,
 * because the results depend on the current screen and not on an argument.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Settings.h"

namespace colors_test {

TEST(QorinColor, AcceptsTheColourTextForms) {
    // All five spell the same colour: 53, ab and 3a in hex are 83, 171 and 58. Letter case and
    // surrounding blanks do not matter, and a 0X may stand in front of a #.
    for (const char* text : {"#53ab3a", "53AB3A", "0x53ab3a", " \n#53ab3a \n", "0X#53ab3a"}) {
        auto c = qorinColor::colorWithHexString(text);
        ASSERT_TRUE(c) << text;
        EXPECT_FLOAT_EQ(c->red(), 83.0f / 255) << text;
        EXPECT_FLOAT_EQ(c->green(), 171.0f / 255) << text;
        EXPECT_FLOAT_EQ(c->blue(), 58.0f / 255) << text;
        EXPECT_EQ(c->alpha(), 1) << text;
    }
}

TEST(QorinColor, RejectsWhatIsNotAColourText) {
    // Exactly six digits are needed, so 3, 5 and 8 are refused. The last text has both prefixes in
    // the reverse of the accepted order.
    for (const char* text : {"#fff", "#53ab3", "", "#53ab3a80", "#0X53ab3a"})
        EXPECT_FALSE(qorinColor::colorWithHexString(text)) << text;
}

TEST(QorinColor, ReadsEachPairUpToItsFirstNonHexDigit) {
    // The red pair "1G" stops after the 1 and gives 1, not 16. The green pair "GG" has no digit at
    // all and gives 0.
    auto c = qorinColor::colorWithHexString("1GGG00");
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->red(), 1.0f / 255);
    EXPECT_EQ(c->green(), 0);
}

TEST(QorinColor, AlphaForms) {
    auto a = qorinColor::colorWithHexString("#53ab3a", 0.5f);
    auto b = qorinColor::colorWithAlphaString("#53ab3a", 0.5f);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->alpha(), 0.5);
    EXPECT_TRUE(*a == *b);
}

TEST(ScreenMetrics, ScalingTables) {
    struct Case {
        double w, h;
        cg::Rect adaptive;  // of (10, 20, 100, 40)
        double font320_15, font375_15, length375_30;
    };
    // Rectangles scale by width / 320 and stay exact. Font sizes are cut to whole points: 15 * 414
    // / 320 = 19.4 gives 19, and 15 * 320 / 375 = 12.8 gives 12.
    const Case cases[] = {
        {320, 480, {10, 20, 100, 40}, 15, 12, 30 * 320.0 / 375},
        {320, 568, {10, 20, 100, 40}, 15, 12, 30 * 320.0 / 375},
        {375, 667, {10 * 375 / 320.0, 20 * 375 / 320.0, 100 * 375 / 320.0, 40 * 375 / 320.0}, 17, 15, 30},
        {414, 736, {10 * 414 / 320.0, 20 * 414 / 320.0, 100 * 414 / 320.0, 40 * 414 / 320.0}, 19, 16, 30 * 414 / 375.0},
    };
    for (const auto& c : cases) {
        app_testing::ScreenHelpers::useScreen(c.w, c.h);
        auto r = AdaptiveRectMake(10, 20, 100, 40);
        EXPECT_DOUBLE_EQ(r.origin.x, c.adaptive.origin.x) << c.w;
        EXPECT_DOUBLE_EQ(r.origin.y, c.adaptive.origin.y) << c.w;
        EXPECT_DOUBLE_EQ(r.size.width, c.adaptive.size.width) << c.w;
        EXPECT_DOUBLE_EQ(r.size.height, c.adaptive.size.height) << c.w;
        EXPECT_EQ(ZelScreenMetrics::fontSize320(15), c.font320_15) << c.w;
        EXPECT_EQ(ZelScreenMetrics::fontSize375(15), c.font375_15) << c.w;
        EXPECT_DOUBLE_EQ(ZelScreenMetrics::length375(30), c.length375_30) << c.w;
    }
}

}  // namespace colors_test
