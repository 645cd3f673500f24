#pragma once
// A count whose digits roll: one column per character, a fixed width each;
// a changed column scrolls its old character up and out and the new one in,
// over the change's duration. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "ui/Color.h"
#include "ui/Font.h"
#include "ui/Label.h"
#include "ui/View.h"

class RollingCountLabel : public ui::View {
    ZEL_VIEW(RollingCountLabel, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;

    const std::string& text() const { return text_; }
    // Rolls to the text (at once when the duration is 0).
    void setText(const std::string& text);

    void setFont(ui::FontPtr font) { font_ = std::move(font); }
    void setTextColor(const ui::Color& color) { color_ = color; }
    double characterWidth() const { return characterWidth_; }
    void setCharacterWidth(double width) { characterWidth_ = width; }
    double duration() const { return duration_; }
    void setDuration(double seconds) { duration_ = seconds; }

    std::string visibleText() const override { return text_; }

private:
    ui::LabelPtr makeColumnLabel(const std::string& character, double x, double y) const;

    std::string text_;
    std::vector<std::string> characters_;
    std::vector<ui::LabelPtr> columns_;
    ui::FontPtr font_;
    ui::Color color_ = ui::Color::blackColor();
    double characterWidth_ = 18;
    double duration_ = 1;
};

using RollingCountLabelPtr = std::shared_ptr<RollingCountLabel>;
