/*
 * Checks how a label measures, wraps, places and shrinks its text, and which defaults it starts
 * with. Some tests render the label and count dark rows or lines in the image, while others only
 * ask for sizes and fonts. Two subclasses override the measuring and drawing hooks to show that
 * the label's own drawing goes through them. The expected numbers rest on the default 17-point
 * font, in which a Chinese character is about 17 points wide.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ControlsTestSupport.h"
#include "ui/Label.h"

namespace controls_test_label {

using controls_test::WindowFixture;

const char* const kRoute = "北京首都国际机场到上海虹桥国际机场";
const char* const kLongRoute = "北京首都国际机场到上海虹桥国际机场的航班";

// Room for half the width only: the text wraps sooner than the bounds ask.
class HalfWidthLabel : public ui::Label {
public:
    // Only the width is halved before the base class measures, so the text wraps at half the
    // label's width.
    cg::Rect textRectForBounds(const cg::Rect& bounds, long lines) const override {
        cg::Rect half = bounds;
        half.size.width /= 2;
        return Label::textRectForBounds(half, lines);
    }
};

// Pins the text to the top, as a vertically aligned label does.
class TopLabel : public ui::Label {
public:
    void drawTextInRect(const cg::Rect& rect) override {
        // The measured rectangle is only as tall as the text and starts at the top. Drawn in it,
        // the text has no spare height to be centred in.
        Label::drawTextInRect(textRectForBounds(rect, numberOfLines()));
    }
};

struct LabelTest : WindowFixture {
    template <class L = ui::Label>
    std::shared_ptr<L> label(const cg::Rect& frame, const std::string& text, long lines) {
        auto l = add(ui::Label::createWithFrame<L>(frame));
        l->setText(text);
        l->setNumberOfLines(lines);
        return l;
    }
};

TEST_F(LabelTest, DrawingAsksTextRectForBoundsForTheRoom) {
    auto plain = label({0, 0, 300, 120}, kLongRoute, 0);
    auto narrow = label<HalfWidthLabel>({0, 130, 300, 120}, kLongRoute, 0);
    const int plainLines = controls_test::textLines(ui::testing::renderImage(*plain));
    const int narrowLines = controls_test::textLines(ui::testing::renderImage(*narrow));
    // Twenty characters of 17 points need 340, so they take two lines in 300 points. In the narrow
    // label's 150 only eight fit on a line, which makes three.
    EXPECT_EQ(plainLines, 2);
    EXPECT_GT(narrowLines, plainLines);

    // The text sits in the middle of the bounds, unless drawTextInRect moves it.
    auto centred = label({0, 260, 300, 100}, "航班", 1);
    auto top = label<TopLabel>({0, 370, 300, 100}, "航班", 1);
    const auto centredRows = controls_test::darkRows(ui::testing::renderImage(*centred));
    const auto topRows = controls_test::darkRows(ui::testing::renderImage(*top));
    ASSERT_FALSE(centredRows.empty());
    ASSERT_FALSE(topRows.empty());
    // Images have two pixels to a point, so rows are halved before they are compared with heights
    // in points.
    const double scale = 2;
    EXPECT_NEAR((centredRows.front() + centredRows.back()) / 2.0 / scale, 50, 4);
    EXPECT_LT(topRows.back() / scale, 25);
}

TEST_F(LabelTest, SizeThatFitsFollowsTheLineLimit) {
    auto l = ui::Label::createWithFrame({0, 0, 100, 100});
    l->setText(kRoute);
    // Rounded up to a whole point. Taking off 1e-6 first keeps a height that is whole but for
    // rounding noise from going one point too high.
    const double line = std::ceil(l->font()->lineHeight() - 1e-6);
    l->setNumberOfLines(1);
    // A zero width sets no limit here: the full line comes back, about 17 x 17 = 289 points wide.
    const cg::Size one = l->sizeThatFits({0, 0});
    EXPECT_GT(one.width, 200);
    EXPECT_NEAR(one.height, line, 1);

    // 17 Chinese characters of 17 points wrap to several lines in 100 points.
    l->setNumberOfLines(0);
    const int all = static_cast<int>(std::lround(l->sizeThatFits({100, 0}).height / l->font()->lineHeight()));
    EXPECT_GE(all, 3);
    struct Case {
        long lines;
        int expectedLines;
    };
    // The last case allows two lines more than the text needs and must add no empty height.
    for (Case c : {Case{1, 1}, Case{2, 2}, Case{0, all}, Case{all + 2, all}}) {
        l->setNumberOfLines(c.lines);
        const cg::Size s = l->sizeThatFits({100, 0});
        EXPECT_LE(s.width, 100) << c.lines;
        EXPECT_NEAR(s.height, c.expectedLines * l->font()->lineHeight(), 1.5) << c.lines;
    }
    // A height limit keeps only the lines that fit.
    l->setNumberOfLines(0);
    // Room for two lines and one point over: a third line does not fit and is left out whole.
    EXPECT_NEAR(l->sizeThatFits({100, line * 2 + 1}).height, 2 * l->font()->lineHeight(), 1.5);

    l->sizeToFit();
    EXPECT_EQ(l->frame().origin, cg::Point(0, 0));
    EXPECT_LE(l->frame().size.width, 100);
    l->setText("");
    EXPECT_EQ(l->sizeThatFits({100, 100}), cg::Size(0, 0));
}

TEST_F(LabelTest, ShrinksToFitDownToTheMinimumScale) {
    auto l = ui::Label::createWithFrame({0, 0, 120, 30});
    l->setText(kRoute);
    EXPECT_EQ(l->fontForDrawing()->pointSize(), 17);
    l->setAdjustsFontSizeToFitWidth(true);
    EXPECT_EQ(l->fontForDrawing()->pointSize(), 17);  // no minimum: no shrinking
    l->setMinimumScaleFactor(0.25);
    // About 289 points of text in 120 needs a scale near 0.41, or some 7 points, which is above
    // the floor of 17 x 0.25 = 4.25.
    const double shrunk = l->fontForDrawing()->pointSize();
    EXPECT_LT(shrunk, 8);
    EXPECT_GE(shrunk, 17 * 0.25);
    l->setMinimumScaleFactor(0.75);
    // The text would still need about 7 points, so shrinking stops at the floor, 12.75, and the
    // text stays too wide.
    EXPECT_DOUBLE_EQ(l->fontForDrawing()->pointSize(), 17 * 0.75);
    // Two characters take about 34 points and fit, so the size returns to 17: it is worked out
    // from the current text each time.
    l->setText("航班");
    EXPECT_EQ(l->fontForDrawing()->pointSize(), 17);
}

TEST_F(LabelTest, DefaultsAndWhatTheDriverSees) {
    auto l = add(ui::Label::createWithFrame({0, 0, 100, 20}));
    EXPECT_FALSE(l->isUserInteractionEnabled());
    EXPECT_EQ(l->numberOfLines(), 1);
    EXPECT_EQ(l->lineBreakMode(), ui::LineBreakMode::ByTruncatingTail);
    EXPECT_EQ(l->font()->pointSize(), 17);
    EXPECT_EQ(l->textColor(), ui::Color::blackColor());
    l->setText("准点率");
    EXPECT_EQ(ui::testing::findViewWithText("准点率"), l);

    ui::AttributedString s("红色", ui::TextAttributes{});
    // The range covers the first character alone, and neither character has a font of its own.
    s.addForegroundColor(ui::Color::redColor(), {0, 1});
    l->setAttributedText(s);
    EXPECT_EQ(l->text(), "红色");
    // The label's font fills in where the string has none.
    EXPECT_EQ(l->attributedText().attributesAtIndex(1).font->pointSize(), 17);
    EXPECT_EQ(l->attributedText().attributesAtIndex(0).foregroundColor, ui::Color::redColor());
}

}  // namespace controls_test_label
