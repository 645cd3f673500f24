/*
 * Shows a text as a row of one-character labels and animates the ones that change. setText splits
 * the new text, compares it with the current columns by position from the left, keeps the matching
 * labels and makes new ones for the rest. Labels take font, colour and width when they are made,
 * so set those before the text.
 */
#include "app/community/RollingCountLabel.h"

ZEL_DEFINE_CLASS(RollingCountLabel)

namespace rolling_count_detail {

// The text's characters, a UTF-8 sequence each.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length: 0x39 ("9") is 1 byte, 0xe4 starts 3. If the text ends
        // inside a sequence, substr returns the shorter rest and the loop ends.
        const std::size_t n = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace rolling_count_detail

void RollingCountLabel::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    // Hides the labels waiting below the view and those that have rolled above it.
    setClipsToBounds(true);
    setBackgroundColor(ui::Color::clearColor());
    font_ = ui::Font::boldSystemFontOfSize(22);
}

ui::LabelPtr RollingCountLabel::makeColumnLabel(const std::string& character, double x, double y) const {
    auto l = ui::Label::createWithFrame({x, y, characterWidth_, bounds().size.height});
    l->setFont(font_);
    l->setTextColor(color_);
    l->setTextAlignment(ui::TextAlignment::Center);
    l->setBackgroundColor(ui::Color::clearColor());
    l->setText(character);
    return l;
}

void RollingCountLabel::setText(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    std::vector<std::string> next = rolling_count_detail::characters(text);
    const double h = bounds().size.height;
    std::vector<ui::LabelPtr> columns;
    std::vector<ui::LabelPtr> leaving, arriving;
    for (std::size_t i = 0; i < next.size(); ++i) {
        const double x = characterWidth_ * static_cast<double>(i);
        // From "128" to "129" the first two labels stay and the third rolls. From "99" to "100"
        // both old labels leave and three arrive, as positions count from the left.
        if (i < characters_.size() && characters_[i] == next[i] && i < columns_.size()) {
            columns.push_back(columns_[i]);
            continue;
        }
        auto in = makeColumnLabel(next[i], x, duration_ > 0 ? h : 0);
        addSubview(in);
        columns.push_back(in);
        arriving.push_back(in);
        if (i < columns_.size()) leaving.push_back(columns_[i]);
    }
    for (std::size_t i = next.size(); i < columns_.size(); ++i) leaving.push_back(columns_[i]);
    // The new columns are stored before the animation runs, so a setText during a roll compares
    // with the latest text. The leaving labels are then held by the closures alone until the
    // completion removes them.
    characters_ = std::move(next);
    columns_ = std::move(columns);
    if (duration_ <= 0) {
        for (const auto& l : leaving) l->removeFromSuperview();
        return;
    }
    ui::View::animateWithDuration(
        duration_,
        [arriving, leaving, h] {
            for (const auto& l : arriving) l->setFrame({l->frame().origin.x, 0, l->frame().size.width, h});
            for (const auto& l : leaving) l->setFrame({l->frame().origin.x, -h, l->frame().size.width, h});
        },
        [leaving](bool) {
            for (const auto& l : leaving) l->removeFromSuperview();
        });
}
