/*
 * Draws a title button that widens into a row of option buttons and shrinks back. All geometry
 * comes from layout, which works from the folded frame, the expanded flag and the unfolding
 * direction; expand and fold set the flag and call it. initWithFrame has to run first, since it
 * makes the title button the other methods use. setOptions replaces the row, and a tapped option
 * is passed to the stored action.
 */
#include "app/airport/TerminalMapExpandButton.h"

#include "app/uifoundation/ZelScreenMetrics.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(TerminalMapExpandButton)

namespace expand_button_detail {

ui::Color optionGrey() { return ui::Color::colorWithRed(0.494, 0.498, 0.518); }

}  // namespace expand_button_detail

void TerminalMapExpandButton::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    // The fixed base for every later layout. A frame set from outside is overwritten by the next
    // expand or fold.
    folded_ = frame;
    setBackgroundColor(ui::Color::colorWithWhite(1, 0.92));
    layer()->setCornerRadius(4);
    layer()->setBorderWidth(0.5);
    layer()->setBorderColor(ui::Color::colorWithWhite(0.75));
    titleButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    titleButton_->setFrame({0, 0, frame.size.width, frame.size.height});
    titleButton_->setTitleColor(ui::Color::colorWithRed(0.2, 0.2, 0.22), ui::ControlStateNormal);
    titleButton_->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(ZelScreenMetrics::fontSize320(14)));
    // The closure belongs to a button that this view owns, so a strong pointer here would keep the
    // view alive in a cycle.
    std::weak_ptr<TerminalMapExpandButton> weak = self<TerminalMapExpandButton>();
    titleButton_->addTarget(
        [weak](ui::Control&) {
            if (auto me = weak.lock()) me->expanded_ ? me->fold() : me->expand();
        },
        ui::ControlEventTouchUpInside);
    addSubview(titleButton_);
}

void TerminalMapExpandButton::setTitle(const std::string& title) {
    title_ = title;
    titleButton_->setTitle(title, ui::ControlStateNormal);
}

void TerminalMapExpandButton::setOptions(const std::vector<std::string>& options) {
    // Clearing the list alone would leave the old buttons among the subviews.
    for (auto& b : options_) b->removeFromSuperview();
    options_.clear();
    std::weak_ptr<TerminalMapExpandButton> weak = self<TerminalMapExpandButton>();
    const double side = ZelScreenMetrics::length320(kOptionSize);
    for (std::size_t i = 0; i < options.size(); ++i) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame({0, 0, side, side});
        b->setBackgroundColor(ui::Color::clearColor());
        b->setTitle(options[i], ui::ControlStateNormal);
        b->setTitleColor(expand_button_detail::optionGrey(), ui::ControlStateNormal);
        b->titleLabel()->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(13)));
        b->setTag(long(i));
        b->setHidden(true);
        b->addTarget(
            [weak](ui::Control& sender) {
                auto me = weak.lock();
                // The tap does not fold the row itself; the map screen's handlers call fold once
                // they have taken the choice.
                if (me && me->action_) me->action_(static_cast<ui::Button&>(sender));
            },
            ui::ControlEventTouchUpInside);
        addSubview(b);
        options_.push_back(b);
    }
    // Places and hides the new buttons, and brings the width back if the old row was open.
    fold();
}

void TerminalMapExpandButton::expand() {
    expanded_ = true;
    layout();
}

void TerminalMapExpandButton::fold() {
    expanded_ = false;
    layout();
}

// With a title 39 wide and three options of side 30, extra is 90 and the open view is 129 wide.
// Unfolding right, the options start at 39, 69 and 99. Unfolding left, the view moves 90 to the
// left, the title sits at 90 and the options at 60, 30 and 0, so the title keeps its place on the
// screen.
void TerminalMapExpandButton::layout() {
    const double w = folded_.size.width, h = folded_.size.height;
    const double side = ZelScreenMetrics::length320(kOptionSize);
    const double extra = expanded_ ? double(options_.size()) * side : 0;
    const double x = unfoldsRight_ ? folded_.origin.x : folded_.origin.x - extra;
    setFrame({x, folded_.origin.y, w + extra, h});
    titleButton_->setFrame({unfoldsRight_ ? 0 : extra, 0, w, h});
    for (std::size_t i = 0; i < options_.size(); ++i) {
        // The first option sits next to the title, the rest follow away from it.
        const double offset = double(i) * side;
        const double ox = unfoldsRight_ ? w + offset : extra - side - offset;
        options_[i]->setFrame({ox, (h - side) / 2, side, side});
        options_[i]->setHidden(!expanded_);
    }
}
