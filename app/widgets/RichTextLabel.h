#pragma once
// A label for the small markup the screens write their rich texts in:
//   <font size=14 color='#fb5d49'>...</font>   size (points) and colour
//   <p align=left|right|center>...</p>          a paragraph and its alignment
//   <b>...</b>                                  bold
//   <br> and "\n"                               a line break
// with &lt; &gt; &amp; &quot; &nbsp; for those characters. It forgives: an
// unknown tag is dropped, an unclosed one is closed at the end, a stray
// closing tag is ignored, values may be quoted with ' or " or not at all, a
// size that is no number or a colour that is none keeps the enclosing one,
// and a doubled attribute such as color=color='#eeb428' takes the last
// colour written in it. Each paragraph is laid out on its own with its
// alignment, one under the other. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/AttributedString.h"
#include "ui/View.h"

class RichTextLabel : public ui::View {
    ZEL_VIEW(RichTextLabel, ui::View)
public:
    // A line of the laid-out text: its alignment and its runs.
    struct Paragraph {
        ui::TextAlignment alignment = ui::TextAlignment::Left;
        ui::AttributedString text;
    };
    // The markup read into paragraphs, with the label's defaults for what it
    // does not set.
    static std::vector<Paragraph> parse(const std::string& markup, double fontSize, const ui::Color& color);

    void initWithFrame(const cg::Rect& frame) override;

    // The markup.
    const std::string& text() const { return markup_; }
    void setText(std::string markup);
    // The text without its markup, paragraphs on lines of their own.
    std::string plainText() const;
    const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }

    // The defaults: 15 points, black, 3 points between lines.
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    const ui::Color& textColor() const { return color_; }
    void setTextColor(const ui::Color& color);
    double lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(double spacing);

    // The height the text needs at the label's width.
    cg::Size optimumSize() const;
    cg::Size sizeThatFits(cg::Size size) const override;

    void drawRect(const cg::Rect& rect) override;
    std::string visibleText() const override { return plainText(); }

private:
    void reparse();
    double paragraphHeight(const Paragraph& p, double width) const;

    std::string markup_;
    double fontSize_ = 15;
    ui::Color color_ = ui::Color::blackColor();
    double lineSpacing_ = 3;
    std::vector<Paragraph> paragraphs_;
};

using RichTextLabelPtr = std::shared_ptr<RichTextLabel>;
