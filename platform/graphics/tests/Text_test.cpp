#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "GraphicsTestSupport.h"
#include "ui/AttributedString.h"
#include "ui/Font.h"
#include "ui/GraphicsContext.h"
#include "ui/StringDrawing.h"

namespace text_test {

using ui::Font;

TEST(Text, FontNamesResolveOrGiveNil) {
    for (const char* name :
         {"Impact", "DIN Alternate", "Helvetica", "Helvetica-Bold", "Courier New", "Courier-Bold", "Arial Unicode MS",
          "STHeitiSC-Light", "HelveticaNeue", "DejaVu Sans", "Noto Sans CJK SC"}) {
        auto f = Font::fontWithName(name, 14);
        ASSERT_TRUE(f) << name;
        EXPECT_EQ(f->fontName(), name);
        EXPECT_EQ(f->pointSize(), 14);
    }
    // The status text view's face is mapped onto a bundled one.
    auto arista = Font::fontWithName("[z] Arista", 20);
    ASSERT_TRUE(arista);
    EXPECT_EQ(arista->fontName(), "[z] Arista");
    EXPECT_EQ(Font::fontWithName("NoSuchFace", 20), nullptr);
    EXPECT_EQ(Font::fontWithName("", 20), nullptr);

    auto sys = Font::systemFontOfSize(15);
    EXPECT_GT(sys->ascender(), 0);
    EXPECT_LT(sys->descender(), 0);
    EXPECT_NEAR(sys->lineHeight(), sys->ascender() - sys->descender(), 1e-9);
    // Metrics scale with the size, fractional sizes included.
    EXPECT_NEAR(Font::systemFontOfSize(12.4)->lineHeight() / sys->lineHeight(), 12.4 / 15, 1e-3);

    // The weights in the names and in the calls reach the faces.
    std::string digits = "0123456789";
    EXPECT_GT(ui::sizeWithFont(digits, *Font::fontWithName("Helvetica-Bold", 20)).width,
              ui::sizeWithFont(digits, *Font::fontWithName("Helvetica", 20)).width);
    EXPECT_GT(ui::sizeWithAttributes("Bold text", {Font::boldSystemFontOfSize(20)}).width,
              ui::sizeWithAttributes("Bold text", {Font::systemFontOfSize(20)}).width);
    // Monospaced digits: every digit as wide as every other.
    auto mono = Font::monospacedDigitSystemFontOfSize(20);
    EXPECT_NEAR(ui::sizeWithAttributes("1111", {mono}).width, ui::sizeWithAttributes("8888", {mono}).width, 1e-6);
}

TEST(Text, ChineseAndEnglishWrapByTheirRules) {
    auto font = Font::systemFontOfSize(15);
    ui::TextAttributes attrs{font};
    // 30 ideographs, each one em wide: six fit in 100 points, so five lines.
    std::string chinese = "航班动态查询服务为您提供准确及时的起飞到达信息请您提前两小时到达机场办理手续";
    chinese = chinese.substr(0, 30 * 3);
    ui::AttributedString zh(chinese, attrs);
    auto oneLine = ui::measureText(zh, 0);
    EXPECT_EQ(oneLine.lineCount, 1);
    EXPECT_NEAR(oneLine.size.width, 30 * 15, 0.5);
    auto wrapped = ui::measureText(zh, 100);
    EXPECT_EQ(wrapped.lineCount, 5);
    EXPECT_LE(wrapped.size.width, 100);
    EXPECT_NEAR(wrapped.size.height, 5 * oneLine.size.height, 1e-6);
    ui::ParagraphStyle charWrap;
    charWrap.lineBreakMode = ui::LineBreakMode::ByCharWrapping;
    ui::AttributedString zhChars(chinese, {font, {}, {}, {}, {}, {}, {}, {}, charWrap});
    EXPECT_EQ(ui::measureText(zhChars, 100).lineCount, 5);
    auto legacy = ui::sizeWithFont(chinese, *font, {100, 2000});
    EXPECT_EQ(legacy.height, std::ceil(5 * oneLine.size.height - 1e-9));
    // The height limit keeps whole lines.
    EXPECT_EQ(ui::measureText(zh, 100, oneLine.size.height * 2.5).lineCount, 2);
    EXPECT_EQ(ui::measureText(zh, 100, 0, 3).lineCount, 3);

    // English breaks between words, wrapping at characters too; a word too
    // long for the line breaks inside.
    double wordA = ui::sizeWithAttributes("aaa", attrs).width;
    double wordB = ui::sizeWithAttributes("bbbbbbbbbbbb", attrs).width;
    double both = ui::sizeWithAttributes("aaa bbbbbbbbbbbb", attrs).width;
    ui::AttributedString en("aaa bbbbbbbbbbbb", attrs);
    auto words = ui::measureText(en, both - 5);
    EXPECT_EQ(words.lineCount, 2);
    EXPECT_NEAR(words.size.width, std::max(wordA, wordB), 0.01);
    ui::AttributedString enChars("aaa bbbbbbbbbbbb", {font, {}, {}, {}, {}, {}, {}, {}, charWrap});
    auto chars = ui::measureText(enChars, both - 5);
    EXPECT_EQ(chars.lineCount, 2);
    EXPECT_NEAR(chars.size.width, std::max(wordA, wordB), 0.01);
    EXPECT_GE(ui::measureText(ui::AttributedString("Supercalifragilisticexpialidocious", attrs), 100).lineCount, 2);
    // Line spacing goes between lines.
    ui::ParagraphStyle spaced;
    spaced.lineSpacing = 6;
    ui::AttributedString zhSpaced(chinese, {font, {}, {}, {}, {}, {}, {}, {}, spaced});
    EXPECT_NEAR(ui::measureText(zhSpaced, 100).size.height, wrapped.size.height + 4 * 6, 1e-6);
}

// A word cut by the line's width breaks without a hyphen, so a line holds as
// many letters as fit (ten here: 60 letters make six lines, not seven).
TEST(Text, WrappingInsideAWordAddsNoHyphen) {
    const double letter = ui::sizeWithAttributes(std::string(10, 'a'), {Font::systemFontOfSize(15)}).width / 10;
    for (const auto mode : {ui::LineBreakMode::ByWordWrapping, ui::LineBreakMode::ByCharWrapping}) {
        ui::ParagraphStyle p;
        p.lineBreakMode = mode;
        ui::AttributedString word(std::string(60, 'a'), {Font::systemFontOfSize(15), {}, {}, {}, {}, {}, {}, {}, p});
        EXPECT_EQ(ui::measureText(word, 10.05 * letter).lineCount, 6) << int(mode);
    }
}

// Wrapping at characters or at words, a line is as wide as `room` and a bit:
// the text that would fill it breaks where the line-break rules allow, so the
// first line holds `first`. A Latin word stays whole, a time stays whole, and
// closing punctuation never starts a line (it takes the character before it along).
TEST(Text, LinesBreakWhereTheRulesAllow) {
    struct Case {
        const char* text;
        const char* room;
        const char* first;
    };
    const Case cases[] = {
        {"点击可查看并添加到Wallet", "点击可查看并添加到Walle", "点击可查看并添加到"},
        {"预计15:57到达", "预计15", "预计"},
        {"预计15:57到达", "预计15:5", "预计"},
        {"时间为起飞前30分钟，请合理安排时间。", "时间为起飞前30分钟", "时间为起飞前30分"},
        {"因天气原因备降，请留意", "因天气原因备降", "因天气原因备"},
        {"上海虹桥）已于起飞", "上海虹桥", "上海虹"},
        {"请提前选座。谢谢", "请提前选座", "请提前选"},
        {"北京、上海", "北京", "北"},
        {"注意：请携带证件", "注意", "注"},
        {"注意；请携带证件", "注意", "注"},
        {"请留意！谢谢", "请留意", "请留"},
        {"请留意？谢谢", "请留意", "请留"},
        {"「登机口」已变更", "「登机口", "「登机"},
    };
    auto font = Font::systemFontOfSize(15);
    for (const auto mode : {ui::LineBreakMode::ByCharWrapping, ui::LineBreakMode::ByWordWrapping}) {
        ui::ParagraphStyle p;
        p.lineBreakMode = mode;
        const ui::TextAttributes attrs{font, {}, {}, {}, {}, {}, {}, {}, p};
        auto width = [&](const char* s) { return ui::sizeWithAttributes(s, {font}).width; };
        for (const auto& c : cases) {
            const double room = width(c.room) + 1;
            const auto firstLine = ui::measureText(ui::AttributedString(c.text, attrs), room, 0, 1);
            EXPECT_NEAR(firstLine.size.width, width(c.first), 0.01) << c.text << " mode " << int(mode);
        }
    }
}

TEST(Text, BoundingRectsAndTruncation) {
    auto font = Font::systemFontOfSize(14);
    std::string text = "整天忙忙碌碌，行程都去哪儿了? 登录就告诉你";
    ui::TextAttributes attrs{font};
    auto single = ui::boundingRectWithSize(text, {100, 1000}, 0, attrs);
    EXPECT_GT(single.size.width, 100);  // one line: the width is not a limit
    EXPECT_LT(single.origin.y, 0);      // measured from the baseline
    auto multi = ui::boundingRectWithSize(text, {100, 1000}, ui::StringDrawingUsesLineFragmentOrigin, attrs);
    EXPECT_LE(multi.size.width, 100);
    EXPECT_GT(multi.size.height, 2 * font->lineHeight() - 1e-6);
    EXPECT_EQ(multi.origin.y, 0);
    // A truncating paragraph keeps each paragraph to one line.
    ui::ParagraphStyle tail;
    tail.lineBreakMode = ui::LineBreakMode::ByTruncatingTail;
    ui::TextAttributes truncating{font, {}, {}, {}, {}, {}, {}, {}, tail};
    auto cut = ui::boundingRectWithSize(text, {100, 1000}, ui::StringDrawingUsesLineFragmentOrigin, truncating);
    EXPECT_LE(cut.size.width, 100);
    EXPECT_NEAR(cut.size.height, single.size.height, 1e-6);
    auto label = ui::measureText(ui::AttributedString(text, truncating), 100, 0, 2);
    EXPECT_EQ(label.lineCount, 2);
    EXPECT_TRUE(label.truncated);
    // A width a hair under the text's, as frame arithmetic leaves it, still holds it.
    const ui::AttributedString two("出票", truncating);
    const double exact = ui::measureText(two, 0).size.width;
    EXPECT_FALSE(ui::measureText(two, exact - 1e-9, 0, 1).truncated);
    EXPECT_TRUE(ui::measureText(two, exact - 0.5, 0, 1).truncated);

    // The legacy one-line size rounds up.
    auto s = ui::sizeWithFont("Ab", *font);
    EXPECT_EQ(s.width, std::ceil(s.width));
    EXPECT_EQ(s.height, std::ceil(font->lineHeight() - 1e-9));
}

// A server can send a text of any length: a layout shapes only what its
// lines can show, and never more than a bound of units.
TEST(Text, VeryLongTextsLayOutOnlyWhatTheyCanShow) {
    auto font = Font::systemFontOfSize(14);
    const std::string sentence = "航班延误，请留意通知";  // 10 units
    auto repeated = [&](std::size_t units) {
        std::string out;
        for (std::size_t n = 0; n < units; n += 10) out += sentence;
        return ui::AttributedString(out, ui::TextAttributes{font});
    };
    const auto whole = repeated(50000);
    ASSERT_GE(whole.length(), 50000u);
    const auto twoLines = ui::measureText(whole, 100, 0, 2);
    EXPECT_EQ(twoLines.lineCount, 2);
    EXPECT_TRUE(twoLines.truncated);
    EXPECT_EQ(twoLines.size, ui::measureText(repeated(130), 100, 0, 2).size);
    const auto unbounded = ui::measureText(whole, 300);
    EXPECT_EQ(unbounded.lineCount, ui::measureText(repeated(10000), 300).lineCount);
    EXPECT_TRUE(unbounded.truncated);
}

TEST(Text, AttributesApplyOverUtf16Ranges) {
    ui::AttributedString s("𠀀AB", {Font::systemFontOfSize(30), ui::Color::blackColor()});
    EXPECT_EQ(s.length(), 4u);  // the first character is a surrogate pair
    s.addForegroundColor(ui::Color::redColor(), {2, 1});
    ASSERT_EQ(s.runs().size(), 3u);
    EXPECT_EQ(s.runs()[1].range, (ns::Range{2, 1}));
    ns::Range eff;
    EXPECT_EQ(s.attributesAtIndex(3, &eff).foregroundColor, ui::Color::blackColor());
    EXPECT_EQ(eff, (ns::Range{3, 1}));

    double wide = ui::AttributedString("𠀀", {Font::systemFontOfSize(30)}).size().width;
    double withA = ui::AttributedString("𠀀A", {Font::systemFontOfSize(30)}).size().width;
    cg::Size size = s.size();
    ui::GraphicsBeginImageContextWithOptions(size, false, 1);
    s.drawAtPoint({0, 0});
    auto img = ui::GraphicsGetImageFromCurrentImageContext();
    ui::GraphicsEndImageContext();
    graphics_test_support::saveForLooking(img, "text-ranges");
    // Red pixels only between the end of the first character and the end of "A".
    int redMin = 1 << 30, redMax = -1, dark = 0;
    const auto& px = *img->CGImage();
    for (std::size_t y = 0; y < px.height(); ++y)
        for (std::size_t x = 0; x < px.width(); ++x) {
            auto p = px.pixelAt(x, y);
            if (p.a > 200 && p.r > 200 && p.g < 60)
                redMin = std::min(redMin, int(x)), redMax = std::max(redMax, int(x));
            if (p.a > 200 && p.r < 60) ++dark;
        }
    EXPECT_GE(redMin, int(wide) - 1);
    EXPECT_LE(redMax, int(std::ceil(withA)) + 1);
    EXPECT_GT(dark, 0);

    ui::AttributedString joined("航班", {Font::systemFontOfSize(12)});
    joined.append("CA1501", {Font::boldSystemFontOfSize(12), ui::Color::redColor()});
    EXPECT_EQ(joined.string(), "航班CA1501");
    EXPECT_EQ(joined.runs().size(), 2u);
    EXPECT_EQ(joined.runs()[1].range, (ns::Range{2, 6}));
    joined.addAttributes({Font::boldSystemFontOfSize(12), ui::Color::redColor()}, {0, 2});
    EXPECT_EQ(joined.runs().size(), 1u);  // equal neighbours merge
}

TEST(Text, DrawingAlignsWithinTheRectangle) {
    auto font = Font::systemFontOfSize(20);
    auto inkColumns = [&](ui::TextAlignment align) {
        ui::GraphicsBeginImageContextWithOptions({200, 30}, false, 1);
        ui::drawInRect("中", cg::Rect(0, 0, 200, 30), *font, ui::LineBreakMode::ByWordWrapping, align);
        auto img = ui::GraphicsGetImageFromCurrentImageContext();
        ui::GraphicsEndImageContext();
        int lo = 1000, hi = -1;
        const auto& px = *img->CGImage();
        for (std::size_t y = 0; y < px.height(); ++y)
            for (std::size_t x = 0; x < px.width(); ++x)
                if (px.pixelAt(x, y).a > 128) lo = std::min(lo, int(x)), hi = std::max(hi, int(x));
        return std::pair{lo, hi};
    };
    auto [l0, l1] = inkColumns(ui::TextAlignment::Left);
    auto [c0, c1] = inkColumns(ui::TextAlignment::Center);
    auto [r0, r1] = inkColumns(ui::TextAlignment::Right);
    EXPECT_LT(l1, 25);
    EXPECT_NEAR((c0 + c1) / 2.0, 100, 3);
    EXPECT_GT(r0, 175);
    EXPECT_LE(r1, 200);
}

}  // namespace text_test

namespace text_test {

// The legacy font forms draw in the context's fill colour (and its alpha);
// the attribute forms without a colour of their own draw black.
TEST(Text, FontFormsDrawInTheFillColour) {
    auto font = Font::systemFontOfSize(20);
    auto ink = [&](const std::function<void()>& draw) {
        ui::GraphicsBeginImageContextWithOptions({60, 30}, false, 1);
        draw();
        auto img = ui::GraphicsGetImageFromCurrentImageContext();
        ui::GraphicsEndImageContext();
        cg::Image::RGBA best{0, 0, 0, 0};
        const auto& px = *img->CGImage();
        for (std::size_t y = 0; y < px.height(); ++y)
            for (std::size_t x = 0; x < px.width(); ++x)
                if (px.pixelAt(x, y).a > best.a) best = px.pixelAt(x, y);
        return best;
    };
    auto red = [] { ui::GraphicsGetCurrentContext()->setFillColor(ui::Color::redColor()); };
    cg::Image::RGBA a = ink([&] {
        red();
        ui::drawInRect("中", cg::Rect(0, 0, 60, 30), *font);
    });
    EXPECT_GT(a.r, 200);
    EXPECT_LT(a.g, 40);
    cg::Image::RGBA b = ink([&] {
        red();
        ui::drawAtPoint("中", {0, 0}, *font);
    });
    EXPECT_GT(b.r, 200);
    EXPECT_LT(b.b, 40);
    cg::Image::RGBA faded = ink([&] {
        ui::GraphicsGetCurrentContext()->setFillColor(ui::Color::redColor().colorWithAlphaComponent(0.5));
        ui::drawInRect("中", cg::Rect(0, 0, 60, 30), *font);
    });
    EXPECT_NEAR(faded.a, 128, 8);
    cg::Image::RGBA c = ink([&] {
        red();
        ui::drawInRect("中", cg::Rect(0, 0, 60, 30), ui::TextAttributes{font});
    });
    EXPECT_LT(c.r, 40);
    EXPECT_GT(c.a, 200);
}

}  // namespace text_test

namespace text_test {

// A text in one colour is drawn with that colour as the source; the pixels
// are those of the colour given run by run (which a clear background colour,
// drawn as nothing, still forces).
TEST(Text, OneColourDrawsTheSamePixelsAsColoursByRun) {
    auto font = Font::systemFontOfSize(13);
    auto draw = [&](const ui::AttributedString& s, double alpha) {
        ui::GraphicsBeginImageContextWithOptions({160, 40}, false, 2);
        ui::GraphicsGetCurrentContext()->setAlpha(alpha);
        ui::drawText(s, cg::Rect(2, 2, 150, 36));
        auto img = ui::GraphicsGetImageFromCurrentImageContext();
        ui::GraphicsEndImageContext();
        return img->CGImage()->copyRGBA();
    };
    const std::string text = "计划 08:23 实际 09:05 T3 → T2";
    for (const auto& colour : {*ui::Color::fromHexString("#999999"), ui::Color::colorWithRed(0.1, 0.5, 0.9, 0.6)}) {
        for (double alpha : {1.0, 0.5}) {
            ui::TextAttributes one{font, colour};
            ui::AttributedString plain(text, one);
            ui::AttributedString twoRuns("计划 08:23 ", one);
            twoRuns.append("实际 09:05 T3 → T2", one);
            ui::TextAttributes byRun = one;
            byRun.backgroundColor = ui::Color::clearColor();
            ui::AttributedString reference(text, byRun);
            const auto want = draw(reference, alpha);
            EXPECT_EQ(draw(plain, alpha), want) << colour.alpha() << " " << alpha;
            EXPECT_EQ(draw(twoRuns, alpha), want) << colour.alpha() << " " << alpha;
        }
    }
}

}  // namespace text_test
