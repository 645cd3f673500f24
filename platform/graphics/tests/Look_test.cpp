// Draws a few sample pictures for people to look at (ZEL_GRAPHICS_LOOK=folder);
// the assertions only check that the drawing reached the pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "GraphicsTestSupport.h"
#include "ui/BezierPath.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/StringDrawing.h"

namespace look_test {

using cg::Rect;

// Paints two off-screen bitmaps through the current-context calls: a screen of six cards with a
// status bar title and an arc, and a pair of text columns. Each picture opens an image context,
// draws, takes the image and then ends the context, in that order. The small icon is made first in
// a context of its own and stamped on every card. The finished images go to saveForLooking, and
// the checks cover just a size and a non-null image.
ui::ImagePtr badge() {
    ui::GraphicsBeginImageContextWithOptions({30, 30}, false, 2);
    auto* c = ui::GraphicsGetCurrentContext();
    c->setFillColor(*ui::Color::fromHexString("#53ab3a"));
    c->addPath(ui::BezierPath::bezierPathWithRoundedRect(Rect(0, 0, 30, 30), 8).CGPath());
    c->fillPath();
    c->setFillColor(ui::Color::whiteColor());
    c->fillRect(Rect(13, 5, 4, 20));
    auto img = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    return img;
}

TEST(Look, FlightCardFrame) {
    auto font = ui::Font::systemFontOfSize(15);
    auto bold = ui::Font::boldSystemFontOfSize(17);
    auto impact = ui::Font::fontWithName("Impact", 20);
    // The icon is finished before the card's context opens, so the two sets of drawing calls never
    // mix.
    auto icon = badge();
    ui::GraphicsBeginImageContextWithOptions({320, 568}, true, 2);
    auto* c = ui::GraphicsGetCurrentContext();
    c->setFillColor(*ui::Color::fromHexString("#eeeeef"));
    c->fillRect(Rect(0, 0, 320, 568));
    c->setFillColor(*ui::Color::fromHexString("#53ab3a"));
    c->fillRect(Rect(0, 0, 320, 64));
    ui::TextAttributes title{bold, ui::Color::whiteColor()};
    ui::ParagraphStyle centred;
    centred.alignment = ui::TextAlignment::Center;
    title.paragraphStyle = centred;
    ui::drawInRect("航班动态", Rect(0, 30, 320, 24), title);
    for (int i = 0; i < 6; ++i) {
        // Cards are 70 high at a step of 80, leaving gaps of 10: the first starts at 76, the last
        // at 476 and ends at 546.
        double y = 76 + i * 80;
        c->setFillColor(ui::Color::whiteColor());
        c->addPath(ui::BezierPath::bezierPathWithRoundedRect(Rect(10, y, 300, 70), 6).CGPath());
        c->fillPath();
        icon->drawInRect(Rect(20, y + 20, 30, 30));
        ui::drawInRect("CA150" + std::to_string(i), Rect(60, y + 8, 120, 24),
                       {impact, *ui::Color::fromHexString("#454545")});
        ui::drawInRect("北京首都 T3 → 上海虹桥 T2", Rect(60, y + 36, 200, 20),
                       {font, *ui::Color::fromHexString("#484848")});
        ui::AttributedString status("计划 08:30",
                                    {ui::Font::systemFontOfSize(13), *ui::Color::fromHexString("#999999")});
        // Red goes over the grey base colour from the start of the string; the time after it stays
        // grey.
        status.addForegroundColor(*ui::Color::fromHexString("#f71826"), {0, 2});
        status.drawInRect(Rect(230, y + 12, 70, 20));
    }
    c->setStrokeColor(*ui::Color::fromHexString("#53ab3a"));
    c->setLineWidth(4);
    c->setLineCap(cg::LineCap::Round);
    // From the top clockwise to the left: 270 degrees, so the upper left quarter stays open and
    // the round caps can be seen.
    auto arc = ui::BezierPath::bezierPathWithArcCenter({160, 545}, 14, -M_PI / 2, M_PI, true);
    c->addPath(arc.CGPath());
    c->strokePath();
    auto img = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    graphics_test_support::saveForLooking(img, "flight-cards");
    EXPECT_EQ(img->pixelSize(), (cg::Size{640, 1136}));

    // Long Chinese text wrapped in a narrow column, and truncated.
    ui::GraphicsBeginImageContextWithOptions({220, 200}, false, 2);
    ui::GraphicsGetCurrentContext()->setFillColor(ui::Color::whiteColor());
    ui::RectFill(Rect(0, 0, 220, 200));
    std::string text = "温馨提示：请您于航班起飞前两小时到达机场，办理乘机手续。Please arrive two hours early.";
    ui::drawInRect(text, Rect(5, 5, 100, 190), *font);
    ui::ParagraphStyle tail;
    tail.lineBreakMode = ui::LineBreakMode::ByTruncatingTail;
    ui::AttributedString truncated(text, {font, ui::Color::redColor()});
    // The values are matched by position: the fourth underlines and the ninth carries the
    // paragraph style. A field put in ahead of them would shift both.
    truncated.addAttributes({{}, {}, {}, ui::UnderlineStyleSingle, {}, {}, {}, {}, tail}, {0, 4});
    ui::drawText(truncated, Rect(115, 5, 100, 190), 3);
    auto wrapped = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    graphics_test_support::saveForLooking(wrapped, "wrapped-text");
    EXPECT_TRUE(wrapped);
}

}  // namespace look_test
