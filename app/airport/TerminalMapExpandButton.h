#pragma once
// The terminal map's corner choosers: a square title button that unfolds a
// row of option buttons (each tagged with its index) away from the edge it
// sits on, and folds them again on a second tap or a choice.

#include <functional>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/View.h"

class TerminalMapExpandButton : public ui::View {
    ZEL_VIEW(TerminalMapExpandButton, ui::View)
public:
    static constexpr double kOptionSize = 30;

    void initWithFrame(const cg::Rect& frame) override;

    // Options unfold to the right of a left-edge button, to the left otherwise.
    void setUnfoldsRight(bool right) { unfoldsRight_ = right; }
    void setTitle(const std::string& title);
    const std::string& title() const { return title_; }
    // Refills the options (folding the row).
    void setOptions(const std::vector<std::string>& options);
    // Called with the chosen option's button (its tag is the option's index).
    void setOptionAction(std::function<void(ui::Button&)> action) { action_ = std::move(action); }

    bool isExpanded() const { return expanded_; }
    void expand();
    void fold();

    const ui::ButtonPtr& titleButton() const { return titleButton_; }
    const std::vector<ui::ButtonPtr>& optionButtons() const { return options_; }

private:
    void layout();

    bool unfoldsRight_ = true;
    bool expanded_ = false;
    cg::Rect folded_{};
    std::string title_;
    ui::ButtonPtr titleButton_;
    std::vector<ui::ButtonPtr> options_;
    std::function<void(ui::Button&)> action_;
};
