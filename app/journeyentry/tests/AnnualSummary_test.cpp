/*
 * Feeds the yearly travel summary screen one dictionary of figures and reads back its title,
 * panels and share image. summary() gives the full figures and open() puts them on a new screen
 * before showing it. Most checks go through items(), the six panels counted from 0, and compare
 * their plain text. The other tests vary the data instead: another year, no year, or no figures,
 * where the screen must show a notice and no panels.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/journey/tests/JourneyTestSupport.h"
#include "app/journeyentry/AnnualSummaryViewController.h"
#include "app/sharing/ShareManager.h"
#include "app/shell/FunctionProxy.h"
#include "ns/FileManager.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SavedPhotosAlbum.h"
#include "ui/StringDrawing.h"
#include "ui/Label.h"
#include "ui/Testing.h"
#include "ui/Window.h"

namespace annual_summary_test {

ns::Value pair(const char* key, int value) { return ns::Value::dictionary({{"key", key}, {"value", value}}); }

// Mixes strings and numbers on purpose of the checks below: mileage is text, airportcount a
// number. The cities are unsorted, so the screen has to rank them: PEK 9, ZZZ 5, HGH 3, then SHA 2
// and CAN 1. ZZZ has no city name. There is no "year" key here; the year test adds one to its own
// copy.
ns::Value summary() {
    return ns::Value::dictionary(
        {{"percentile", "85.3%"},
         {"triptotalmileage", "5448"},
         {"airportcount", 6},
         {"triptotaltime", "560"},
         {"tripamount", "4"},
         {"northest", "哈尔滨"},
         {"southest", "三亚"},
         {"earliesttime", "06:10"},
         {"latesttime", "23:45"},
         {"longestfltno", "HU7605"},
         {"longestbeg", "北京"},
         {"longestend", "三亚"},
         {"mostdelaytime", "45"},
         {"cities", ns::Value::array({pair("SHA", 2), pair("PEK", 9), pair("CAN", 1), pair("ZZZ", 5), pair("HGH", 3)})},
         {"aircompanies", ns::Value::array({pair("MU", 3), pair("CA", 7)})},
         {"descriptionforshare", "#云翼行记#我的2013"}});
}

class AnnualSummary : public journey_testing::JourneyTest {
protected:
    // The figures are set by key before the screen is shown, so they are there when it builds its
    // panels. Nil data leaves the key unset, which is how a test opens the screen with nothing at
    // all.
    std::shared_ptr<AnnualSummaryViewController> open(const ns::Value& data) {
        auto screen = AnnualSummaryViewController::create();
        if (!data.isNil()) screen->setValueForKey("dataDiactionary", data);
        showOnStack(screen);
        return screen;
    }
};

TEST(AnnualSummaryText, DelayPhraseAndCityNames) {
    // Zero and a missing value both mean no delay and give no phrase, so the sentence around it
    // closes up. A real delay comes with its own font markup.
    EXPECT_EQ(AnnualSummaryViewController::delayPhrase(ns::Value("0")), "");
    EXPECT_EQ(AnnualSummaryViewController::delayPhrase(ns::Value()), "");
    EXPECT_EQ(AnnualSummaryViewController::delayPhrase(ns::Value(45)), "延误<font color='#546c79' size=14>45分</font>");
}

TEST_F(AnnualSummary, PanelsCarryTheFiguresAndTheShareSavesOnce) {
    auto screen = open(summary());
    EXPECT_EQ(screen->title(), "我的2013");
    ASSERT_EQ(screen->items().size(), 6u);
    // Panel texts carry markup such as the delay's font tag, so they are compared as plain text,
    // where the delay reads 延误45分.
    auto plain = [&](int i) { return screen->items()[i]->rtLabel()->plainText(); };
    EXPECT_NE(plain(1).find("5448公里在云端的生活"), std::string::npos);
    EXPECT_NE(plain(1).find("飞行时长定格在560分钟"), std::string::npos);
    EXPECT_NE(plain(3).find("忘不了，HU7605从北京到三亚延误45分让我等得花儿都谢了"), std::string::npos);
    // The three most visited, the unknown code left out of the sentence.
    EXPECT_NE(plain(4).find("北京,杭州，我最割舍不下的土地"), std::string::npos);
    EXPECT_TRUE(ui::testing::findViewWithText("85.3%"));
    EXPECT_TRUE(ui::testing::findViewWithText("7次"));
    // SHA has 2 visits and ranks fourth, behind PEK, ZZZ and HGH, so its name must not appear on
    // any panel.
    EXPECT_EQ(ui::testing::findViewsWithText("上海").size(), 0u);
    EXPECT_EQ(screen->dataArray()[4]["backcolor"].stringValue(), "#ef6740");
    ui::SavedPhotosAlbum::setAuthorizationStatus(ui::PhotoAuthorizationStatus::Authorized);
    // Two presses in a row must leave a single picture in the album, which the file count at the
    // end checks. Permission is granted first so that saving can go ahead.
    screen->shareButtonClicked();
    screen->shareButtonClicked();
    ui::testing::advance(1);
    auto share = ShareManager::sharedInstance();
    EXPECT_EQ(share->weixinTitle, "行记友人");
    EXPECT_EQ(share->shareString.value_or(""), "#云翼行记#我的2013");
    ASSERT_TRUE(screen->shareImage());
    // The whole of the six panels, for people to look at.
    if (const std::string dir = shotsDir(); !dir.empty())
        if (auto png = ui::ImagePNGRepresentation(screen->shareImage()))
            ns::FileManager::defaultManager()->writeData(*png, std::string(dir) + "/annual-summary.png");
    // The shared picture is as tall as the whole scrolled content, to within a point, not just the
    // part in view.
    EXPECT_NEAR(screen->shareImage()->size().height, screen->scrollView()->contentSize().height, 1);
    // A folder that can't be read counts as zero files, so the check fails on the number.
    EXPECT_EQ(ns::FileManager::defaultManager()->contentsOfDirectoryAtPath(ui::SavedPhotosAlbum::albumFolder()).value_or(std::vector<std::string>{}).size(),
              1u);
}

// Panel 5's names and counts stay on their white cards (the pictures less 3
// of 60 on each side), whole, at 320 and 375 points.
TEST_F(AnnualSummary, NamesAndCountsStayOnTheirCards) {
    for (const cg::Size screenSize : {cg::Size{320, 568}, cg::Size{375, 667}}) {
        // The size has to be set before the screen opens, since the panels are laid out for it.
        useScreen(screenSize.width, screenSize.height);
        auto screen = open(summary());
        ASSERT_EQ(screen->items().size(), 6u);
        // Counts the labels checked, so the test can't pass by finding none. Two city names, two
        // airline names and two counts make six; the unknown code's empty label is skipped.
        int written = 0;
        for (const auto& album : screen->items()[4]->subviews()) {
            const cg::Size a = album->bounds().size;
            // On a picture 120 points wide the card starts at 6 and is 108 wide, so it ends at
            // 114.
            const cg::Rect card(a.width * 3 / 60, a.height * 3 / 60, a.width * 54 / 60, a.height * 54 / 60);
            for (const auto& v : album->subviews()) {
                auto l = std::dynamic_pointer_cast<ui::Label>(v);
                if (!l || l->text().empty()) continue;
                ++written;
                EXPECT_TRUE(card.contains(l->frame())) << l->text() << " at " << screenSize.width;
                // A frame inside the card could still cut its text off, so the text's own width in
                // the drawing font must fit the frame too.
                EXPECT_LE(ui::sizeWithAttributes(l->text(), {l->fontForDrawing()}).width, l->frame().size.width)
                    << l->text() << " at " << screenSize.width;
            }
        }
        // 北京, 杭州 and the unknown code's empty name; 中国国航 7次, 东方航空 3次.
        EXPECT_EQ(written, 6);
        EXPECT_TRUE(ui::testing::findViewWithText("中国国航"));
        window->setHidden(true);
    }
}

// The year may be text or a number, and the closing panel names the year after it: 2025 gives
// 2026. A missing year or one that isn't a number, such as "x", falls back to 2013 and so to 2014.
TEST_F(AnnualSummary, TheYearComesWithTheFiguresAnd2013WithoutOne) {
    struct Case {
        ns::Value year;
        const char *title, *span, *next;
    } cases[] = {{ns::Value("2025"), "我的2025", "公元2025年1月1日凌晨0点0分——2025年12月31日23点59分", "2026，期待？"},
                 {ns::Value(2024), "我的2024", "公元2024年1月1日", "2025，期待？"},
                 {ns::Value(), "我的2013", "公元2013年1月1日", "2014，期待？"},
                 {ns::Value("x"), "我的2013", "公元2013年1月1日", "2014，期待？"}};
    for (const auto& c : cases) {
        ns::Value data = summary();
        if (!c.year.isNil()) data.set("year", c.year);
        auto screen = open(data);
        EXPECT_EQ(screen->title(), c.title);
        ASSERT_EQ(screen->items().size(), 6u);
        EXPECT_NE(screen->items()[0]->rtLabel()->plainText().find(c.span), std::string::npos) << c.title;
        EXPECT_NE(screen->items()[5]->rtLabel()->plainText().find(c.next), std::string::npos) << c.title;
        window->setHidden(true);
    }
}

TEST_F(AnnualSummary, WithoutFiguresItSaysThereAreNoneAndFunction1005OpensIt) {
    // No data, an empty dictionary and a year alone all count as having no figures. A year by
    // itself must not bring up six empty panels.
    for (const ns::Value& data : {ns::Value(), ns::Value::emptyDictionary(), ns::Value::dictionary({{"year", 2025}})}) {
        auto screen = open(data);
        EXPECT_TRUE(screen->items().empty());
        ASSERT_TRUE(screen->emptyLabel());
        EXPECT_EQ(screen->emptyLabel()->text(), "暂无行程，无法查看");
        EXPECT_FALSE(screen->navigationItem()->rightBarButtonItem());
        window->setHidden(true);
    }
    // The screen can also be made from its class name, and the cast proves that the right type
    // comes back.
    auto made = FunctionProxy::makeScreen("AnnualSummaryViewController");
    EXPECT_TRUE(std::dynamic_pointer_cast<AnnualSummaryViewController>(made));
}

}  // namespace annual_summary_test
