#include <cmath>
#include <string>
#include <vector>

#include "WidgetsTestSupport.h"
#include "app/widgets/RichTextLabel.h"
#include "ns/String.h"
#include "ui/Font.h"
#include "ui/Testing.h"

namespace rich_text_test {

using RichText = widgets_testing::WindowTest;

std::string hex(const ui::Color& c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", int(std::lround(c.red() * 255)), int(std::lround(c.green() * 255)),
                  int(std::lround(c.blue() * 255)));
    return buf;
}

// "align: text size colour [b] | text size colour ..." per paragraph.
std::vector<std::string> describe(const std::string& markup) {
    std::vector<std::string> out;
    for (const auto& p : RichTextLabel::parse(markup, 15, ui::Color::blackColor())) {
        static const char* kAlign[] = {"L", "C", "R", "J", "N"};
        std::string line = std::string(kAlign[int(p.alignment)]) + ":";
        for (const auto& run : p.text.runs()) {
            const auto& a = run.attributes;
            line += " " + ns::substringWithRange(p.text.string(), run.range) + " " +
                    std::to_string(int(a.font->pointSize())) + " " + hex(*a.foregroundColor) +
                    (a.font->weight() >= ui::FontWeight::Bold ? " b" : "") + " |";
        }
        out.push_back(line);
    }
    return out;
}

TEST_F(RichText, TheMarkupTable) {
    struct Case {
        const char* markup;
        std::vector<std::string> paragraphs;
    };
    const Case cases[] = {
        {"在云端", {"L: 在云端 15 000000 |"}},
        // Paragraphs with blank lines between them; the outer font reaches in.
        {"<font size=12><p align=right><font color='#fb5d49' size=14>1200公里</font>在云端的生活</p>\n\n"
         "<p align=right>共飞行<font color='#678843' size=14>9</font>次</p>\n\n</font>",
         {"R: 1200公里 14 fb5d49 | 在云端的生活 12 000000 |",
          "L:", "R: 共飞行 12 000000 | 9 14 678843 | 次 12 000000 |", "L:"}},
        // The doubled attribute takes the last colour in it.
        {"<font size=12 color='#ffffff' ><p align=center>最长<font color=color='#eeb428' size=14>CA1501</font>从</p>"
         "</font>",
         {"C: 最长 12 ffffff | CA1501 14 eeb428 | 从 12 ffffff |"}},
        // Two centred lines of one amount.
        {"<font size=24><p align=center><font color='#4ca920' size=24>120</font></p><p align=center>"
         "<font color='#4ca920' size=14>旅豆</font></p></font>",
         {"C: 120 24 4ca920 |", "C: 旅豆 14 4ca920 |"}},
        {"<font size=8><font color='#5d5d5d'><b>公元2013年1月1日</b></font></font>",
         {"L: 公元2013年1月1日 8 5d5d5d b |"}},
        // Quotes of either kind or none.
        {"<font size=\"16\" color=#4ca920>绿</font><FONT SIZE='9'>小</FONT>", {"L: 绿 16 4ca920 | 小 9 000000 |"}},
        // Unknown tags dropped, unclosed ones closed at the end.
        {"<i>斜</i><b>粗<font size=20>大", {"L: 斜 15 000000 | 粗 15 000000 b | 大 20 000000 b |"}},
        // Values that mean nothing keep the enclosing ones.
        {"<font size=abc color=nocolor>x</font><p align=middle>y</p><font size=-3>z",
         {"L: x 15 000000 |", "L: y 15 000000 |", "L: z 15 000000 |"}},
        // Stray closers, entities, a "<" that opens no tag, <br>.
        {"</font></p></b>a &lt; b<br>c < d &amp; e", {"L: a < b 15 000000 |", "L: c < d & e 15 000000 |"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(c.markup), c.paragraphs) << c.markup;
}

TEST_F(RichText, ParagraphsStackAndTakeTheirAlignment) {
    auto label = RichTextLabel::createWithFrame({0, 0, 300, 200});
    label->setText(
        "<font size=12><p align=right>穿行于<font size=14>8</font>机场间</p>\n\n"
        "<p align=left>最北曾领略过哈尔滨的风光</p></font>");
    EXPECT_EQ(label->plainText(), "穿行于8机场间\n\n最北曾领略过哈尔滨的风光");
    EXPECT_TRUE(ui::testing::findViewWithText("穿行于8机场间\n\n最北曾领略过哈尔滨的风光", label.get()));
    // Three lines and two gaps, the middle one as high as a 15-point line.
    const double h = label->optimumSize().height;
    EXPECT_GT(h, 14 + 12 + 15 + 2 * label->lineSpacing());
    EXPECT_LT(h, 3 * 24 + 2 * label->lineSpacing());
    // A narrower label wraps the long line.
    EXPECT_GT(label->sizeThatFits({80, 0}).height, h);
    // Right-aligned text is drawn at the right edge.
    label->setBackgroundColor(ui::Color::whiteColor());
    window->addSubview(label);
    auto image = ui::testing::renderImage(*label);
    ASSERT_TRUE(image);
    const auto& px = *image->CGImage();
    auto inked = [&](std::size_t x0, std::size_t x1, std::size_t y0, std::size_t y1) {
        for (std::size_t y = y0; y < y1; ++y)
            for (std::size_t x = x0; x < x1; ++x)
                if (px.pixelAt(x, y).a > 0 && px.pixelAt(x, y).r < 128) return true;
        return false;
    };
    const std::size_t s = std::size_t(image->scale());
    EXPECT_TRUE(inked(200 * s, 300 * s, 0, 18 * s));  // the first line, on the right
    EXPECT_FALSE(inked(0, 100 * s, 0, 18 * s));
    EXPECT_TRUE(inked(0, 100 * s, std::size_t(h - 18) * s, std::size_t(h) * s));  // the last, on the left
}

}  // namespace rich_text_test
