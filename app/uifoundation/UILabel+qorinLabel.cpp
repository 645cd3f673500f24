/*
 * Creates labels and fits them to a text. The labelWithRect overloads start from the same plain
 * label and add a tag, a colour or both; the measuring functions work on a label that already
 * exists.
 */
#include "app/uifoundation/UILabel+qorinLabel.h"

#include "ui/Font.h"
#include "ui/StringDrawing.h"

namespace qorin_label_detail {

ui::LabelPtr plain(const cg::Rect& rect, double fontSize) {
    auto label = ui::Label::createWithFrame(rect);
    label->setBackgroundColor(ui::Color::clearColor());
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    return label;
}

}  // namespace qorin_label_detail

namespace qorinLabel {

ui::LabelPtr labelWithRect(const cg::Rect& rect, unsigned long tag, double fontSize) {
    auto label = qorin_label_detail::plain(rect, fontSize);
    label->setTag(static_cast<long>(tag));
    return label;
}

ui::LabelPtr labelWithRect(const cg::Rect& rect, double fontSize, std::optional<ui::Color> textColor) {
    auto label = qorin_label_detail::plain(rect, fontSize);
    if (textColor) label->setTextColor(*textColor);
    return label;
}

ui::LabelPtr labelWithRect(const cg::Rect& rect, double fontSize, std::optional<ui::Color> textColor,
                           unsigned long tag) {
    auto label = labelWithRect(rect, fontSize, textColor);
    label->setTag(static_cast<long>(tag));
    return label;
}

cg::Size labelSizeWithString(ui::Label& label, const std::string& text, double fontSize) {
    auto font = ui::Font::systemFontOfSize(fontSize);
    // Without a font the size is zero, and the label's frame shrinks to nothing. Text wraps at 320
    // points wide and is measured up to 2000 high.
    cg::Size size = font ? ui::sizeWithFont(text, *font, {320, 2000}, ui::LineBreakMode::ByWordWrapping) : cg::Size{};
    // Zero means no line limit; otherwise wrapped text would be cut despite the measured height.
    label.setNumberOfLines(0);
    cg::Rect f = label.frame();
    f.size = size;
    label.setFrame(f);
    return size;
}

// Not a pure query: it resizes the label as labelSizeWithString does, and returns just the width.
float labelWidthWithString(ui::Label& label, const std::string& text, double fontSize) {
    return static_cast<float>(labelSizeWithString(label, text, fontSize).width);
}

}  // namespace qorinLabel
