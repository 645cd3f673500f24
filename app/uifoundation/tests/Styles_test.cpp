/*
 * Checks the shared look of the app: font sizes, colours, the separator, the bar pictures, the
 * design screen size and the digit font. Most cases are tables of inputs and expected results run
 * through one loop. The style functions work out their answers when called, so a test first sets
 * the screen size or system version it depends on and then asks. Those overrides live in the
 * shared settings, which is why the order of setting and asking matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/testing/ScreenTesting.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIFont+WidthLetterEqual.h"
#include "app/uifoundation/UIScreen+zel.h"
#include "app/uifoundation/ZelUIStyles.h"
#include "ns/Settings.h"

namespace styles_test {

// Sets the version that later style calls see; it stays in the shared settings until another value
// is set.
void useSystemVersion(const char* version) { ns::Settings::shared()->setOverride("systemVersion", ns::Value(version)); }

TEST(ZelUIStyles, FontSizesFollowTheirWidthRule) {
    struct Row {
        const char* name;
        std::function<ui::FontPtr()> font;
        double at320, at375, at414;
    };
    // The brackets give the base width and the size at that width. The size scales with the screen
    // and the fraction is dropped: for (375, 12), 320 gives 10.24, so 10, and 414 gives 13.248, so
    // 13. For (320, 20), 414 gives 25.875 and still yields 25, which tells dropping from rounding.
    const Row rows[] = {
        {"searchTicketCityTitle (375, 12)", &ZelUIStyles::searchTicketCityTitleFont, 10, 12, 13},
        {"singleSelectBarTitle (375, 15)", &ZelUIStyles::singleSelectBarTitleFont, 12, 15, 16},
        {"searchTicketCityLabel (375, 20)", &ZelUIStyles::searchTicketCityLabelFont, 17, 20, 22},
        {"singleSelectBarContent (320, 15)", &ZelUIStyles::singleSelectBarContentFont, 15, 17, 19},
        {"singleSelectBarFlyTimeContent (320, 18)", &ZelUIStyles::singleSelectBarFlyTimeContentFont, 18, 21, 23},
        {"singleSelectBarSubContent (320, 20)", &ZelUIStyles::singleSelectBarSubContentFont, 20, 23, 25},
    };
    for (const auto& row : rows) {
        const std::pair<double, double> widths[] = {{320, row.at320}, {375, row.at375}, {414, row.at414}};
        for (auto [w, expected] : widths) {
            // The width has to be set before font() runs, because the size is worked out in that
            // call. The height stays the same in all rows.
            app_testing::ScreenHelpers::useScreen(w, 736);
            auto font = row.font();
            ASSERT_TRUE(font) << row.name;
            EXPECT_EQ(font->pointSize(), expected) << row.name << " at " << w;
            // Size 10 is arbitrary here; the system font is fetched just for its family name.
            EXPECT_EQ(font->familyName(), ui::Font::systemFontOfSize(10)->familyName()) << row.name;
        }
    }
}

TEST(ZelUIStyles, ColoursAreTheProgramsHexValues) {
    struct Row {
        const char* name;
        std::function<ui::Color()> colour;
        const char* hex;
    };
    const Row rows[] = {
        {"controllerBackground", &ZelUIStyles::controllerBackgroundColor, "#eeeeef"},
        {"navBarTit", &ZelUIStyles::navBarTitColor, "#53ab3a"},
        {"navBarBackground", &ZelUIStyles::navBarBackgroundColor, "#53ab3a"},
        {"searchTicketCityTitle", &ZelUIStyles::searchTicketCityTitleColor, "#454545"},
        {"searchTicketCityLabel", &ZelUIStyles::searchTicketCityLabelColor, "#484848"},
        {"singleSelectBarTitle", &ZelUIStyles::singleSelectBarTitleColor, "#454545"},
        {"singleSelectBarContent", &ZelUIStyles::singleSelectBarContentColor, "#454545"},
        {"singleSelectBarSubContent", &ZelUIStyles::singleSelectBarSubContentColor, "#484848"},
    };
    // The expected text goes through qorinColor's own parser, so this checks which value each
    // style uses, not how hex text is read.
    for (const auto& row : rows) EXPECT_EQ(row.colour(), *qorinColor::colorWithHexString(row.hex)) << row.name;
}

TEST(ZelUIStyles, SeparatorIsANewLightGreyViewEachTime) {
    auto a = ZelUIStyles::separatorLineWithFrame({10, 20, 300, 0.5});
    auto b = ZelUIStyles::separatorLineWithFrame({10, 20, 300, 0.5});
    // A view can sit in one superview at a time, so a shared separator would jump from one place
    // to the next; each call must make its own.
    EXPECT_NE(a, b);
    EXPECT_EQ(a->frame(), (cg::Rect{10, 20, 300, 0.5}));
    EXPECT_EQ(a->backgroundColor(), ui::Color::lightGrayColor());
}

TEST(ZelUIStyles, BarPicturesAreCutFromTheirSources) {
    auto source = ui::Image::imageNamed("title_bk.png");
    ASSERT_TRUE(source);
    useSystemVersion("9.0");
    auto flat = ZelUIStyles::navBarBackgroundImage();
    ASSERT_TRUE(flat);
    // This size is in pixels, so the scale is checked as well: it decides how many points the
    // picture covers.
    EXPECT_EQ(flat->pixelSize(), (cg::Size{640, 128}));
    EXPECT_EQ(flat->scale(), source->scale());
    EXPECT_FALSE(flat->isResizable());

    // The older system takes the other branch, a narrow strip that is stretched across the bar
    // instead of a full-width picture.
    useSystemVersion("6.1");
    auto strip = ZelUIStyles::navBarBackgroundImage();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->pixelSize(), (cg::Size{2, 44}));
    EXPECT_TRUE(strip->isResizable());
}

TEST(ZelUIStyles, TabBarPictureIsTheBottomOfAScreenTallBackground) {
    app_testing::ScreenHelpers::useScreen(320, 568);
    ASSERT_TRUE(ui::Image::imageNamed("background.png"));
    auto cut = ZelUIStyles::tabBarBackgroundImage();
    ASSERT_TRUE(cut);
    // The width is twice the 320 points of the screen; by the same factor the 98 pixels of height
    // are 49 points.
    EXPECT_EQ(cut->pixelSize(), (cg::Size{640, 98}));
    EXPECT_TRUE(ZelUIStyles::tabBarBackgroundColor().isPattern());
}

TEST(ZelScreen, DesignSizeIsFixedFromSystemEightOn) {
    struct Row {
        const char* version;
        double w, h, expectedW, expectedH;
    };
    // From system 8 on the answer is 375 by 667 whatever the real screen is, while 7.1 reports the
    // screen itself. The "10.3.1" row matters because, compared as text, it would sort before
    // "8.0" and fall into the old branch.
    const Row rows[] = {
        {"9.0", 320, 568, 375, 667},
        {"8.0", 414, 736, 375, 667},
        {"10.3.1", 320, 480, 375, 667},
        {"7.1", 320, 480, 320, 480},
    };
    for (const auto& r : rows) {
        useSystemVersion(r.version);
        app_testing::ScreenHelpers::useScreen(r.w, r.h);
        EXPECT_EQ(zel::zelIPhoneWidth(), r.expectedW) << r.version;
        EXPECT_EQ(zel::zelIPhoneHeight(), r.expectedH) << r.version;
    }
}

TEST(WidthLetterEqual, BodyFontWithEqualDigitsAtTheSize) {
    // A half point shows that the size is passed through as given, unlike the scaled style fonts,
    // which drop the fraction.
    auto font = WidthLetterEqual::fontWithEqualWidthSize(13.5);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->pointSize(), 13.5);
    EXPECT_TRUE(font->hasMonospacedDigits());
    EXPECT_EQ(font->familyName(), ui::Font::preferredBodyFont()->familyName());
}

}  // namespace styles_test
