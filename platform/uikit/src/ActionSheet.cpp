/*
 * Shows a list of buttons in an alert-level window of its own, with the cancel button in a
 * separate group at the bottom. The titles and the two special indices are the source of truth: a
 * change to them goes through rebuild, which makes the buttons anew, and layoutSubviews places
 * them later. A tap runs clickButtonAtIndex, which tells the delegate and then dismisses. Titles,
 * buttons and separators share the same indices, and a negative cancelIndex_ means there is no
 * cancel button.
 */
#include "ui/ActionSheet.h"

#include "ui/Application.h"
#include "ui/Font.h"
#include "ui/Screen.h"
#include "ui/Touch.h"

ZEL_DEFINE_CLASS_NAMED(ui::ActionSheet, "UIActionSheet",
                       [](auto& c) { c.property("title", &ui::ActionSheet::title, &ui::ActionSheet::setTitle); })

namespace ui {

namespace action_sheet_detail {

constexpr double kMargin = 8;
constexpr double kRowHeight = 44;
constexpr double kRadius = 4;

Color tint() { return Color::colorWithRed(0, 122 / 255.0, 1); }
Color destructive() { return Color::colorWithRed(1, 59 / 255.0, 48 / 255.0); }

ViewPtr group() {
    auto g = View::createWithFrame(cg::RectZero);
    g->setBackgroundColor(Color::colorWithWhite(0.97));
    g->layer()->setCornerRadius(kRadius);
    g->setClipsToBounds(true);
    return g;
}

}  // namespace action_sheet_detail

std::shared_ptr<ActionSheet> ActionSheet::createWithTitle(std::string title,
                                                          std::weak_ptr<ActionSheetDelegate> delegate,
                                                          std::optional<std::string> cancelButtonTitle,
                                                          std::optional<std::string> destructiveButtonTitle,
                                                          std::vector<std::string> otherButtonTitles) {
    auto s = createWithFrame(Screen::mainScreen()->bounds());
    s->title_ = std::move(title);
    s->delegate_ = std::move(delegate);
    // Indices follow the order of pushing: destructive, then the others, then cancel. With a
    // destructive title, two others and a cancel title they are 0, then 1 and 2, then 3.
    if (destructiveButtonTitle) {
        s->destructiveIndex_ = 0;
        s->buttonTitles_.push_back(std::move(*destructiveButtonTitle));
    }
    for (auto& t : otherButtonTitles) s->buttonTitles_.push_back(std::move(t));
    if (cancelButtonTitle) {
        s->cancelIndex_ = static_cast<long>(s->buttonTitles_.size());
        s->buttonTitles_.push_back(std::move(*cancelButtonTitle));
    }
    s->rebuild();
    return s;
}

void ActionSheet::initWithFrame(const cg::Rect& frame) {
    View::initWithFrame(frame);
    setBackgroundColor(Color::colorWithWhite(0, 0.4));
    group_ = action_sheet_detail::group();
    cancelGroup_ = action_sheet_detail::group();
    addSubview(group_);
    addSubview(cancelGroup_);
    titleLabel_ = Label::createWithFrame(cg::RectZero);
    titleLabel_->setFont(Font::systemFontOfSize(13));
    titleLabel_->setTextColor(Color::colorWithWhite(0.56));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setBackgroundColor(std::nullopt);
    group_->addSubview(titleLabel_);
}

void ActionSheet::setTitle(std::string title) {
    title_ = std::move(title);
    rebuild();
}

// Appends, so earlier indices stay valid. A button added after creation comes behind the cancel
// button in index but is still shown in the upper group.
long ActionSheet::addButtonWithTitle(std::string title) {
    buttonTitles_.push_back(std::move(title));
    rebuild();
    return numberOfButtons() - 1;
}

std::string ActionSheet::buttonTitleAtIndex(long index) const {
    if (index < 0 || index >= numberOfButtons()) return {};
    return buttonTitles_[static_cast<std::size_t>(index)];
}

void ActionSheet::setCancelButtonIndex(long index) {
    // An index out of range clears the role, so the button has to be added before it is named
    // here.
    cancelIndex_ = index >= 0 && index < numberOfButtons() ? index : -1;
    rebuild();
}

void ActionSheet::setDestructiveButtonIndex(long index) {
    destructiveIndex_ = index >= 0 && index < numberOfButtons() ? index : -1;
    rebuild();
}

long ActionSheet::firstOtherButtonIndex() const {
    for (long i = 0; i < numberOfButtons(); ++i)
        if (i != cancelIndex_ && i != destructiveIndex_) return i;
    return -1;
}

// Recreates the buttons instead of patching them, because colour, font, group and the captured
// index all depend on position. Needs the groups and the label that initWithFrame makes.
void ActionSheet::rebuild() {
    for (auto& b : buttons_) b->removeFromSuperview();
    for (auto& s : separators_) s->removeFromSuperview();
    buttons_.clear();
    separators_.clear();
    titleLabel_->setText(title_);
    titleLabel_->setHidden(title_.empty());
    // The sheet owns its buttons, so their actions hold it weakly; a strong capture would make a
    // cycle that keeps both alive.
    std::weak_ptr<ActionSheet> weak = self<ActionSheet>();
    for (long i = 0; i < numberOfButtons(); ++i) {
        auto b = Button::buttonWithType(ButtonType::System);
        b->setTitle(buttonTitleAtIndex(i), ControlStateNormal);
        Color c = i == destructiveIndex_ ? action_sheet_detail::destructive() : action_sheet_detail::tint();
        b->setTitleColor(c, ControlStateNormal);
        b->setTitleColor(c.colorWithAlphaComponent(0.3), ControlStateHighlighted);
        b->titleLabel()->setFont(i == cancelIndex_ ? Font::boldSystemFontOfSize(20) : Font::systemFontOfSize(20));
        b->addTarget(
            [weak, i] {
                if (auto s = weak.lock()) s->clickButtonAtIndex(i);
            },
            ControlEventTouchUpInside);
        (i == cancelIndex_ ? cancelGroup_ : group_)->addSubview(b);
        buttons_.push_back(b);
        // Added after its button, so the line lies over the button's top edge.
        auto sep = View::createWithFrame(cg::RectZero);
        sep->setBackgroundColor(Color::colorWithWhite(0, 0.2));
        (i == cancelIndex_ ? cancelGroup_ : group_)->addSubview(sep);
        separators_.push_back(sep);
    }
    setNeedsLayout();
}

void ActionSheet::layoutSubviews() {
    using namespace action_sheet_detail;
    cg::Rect b = bounds();
    double w = b.size.width - 2 * kMargin;
    double y = 0;
    bool anyOther = false;
    if (!title_.empty()) {
        cg::Size s = titleLabel_->sizeThatFits({w - 2 * kMargin, 1e4});
        // The title block is at least 44 high and leaves at least 14 above and below the text: a
        // title 16 high gives 44, one 40 high gives 68, and in both cases the label starts at 14.
        double h = std::max(kRowHeight, s.height + 28);
        titleLabel_->setFrame({kMargin, (h - s.height) / 2, w - 2 * kMargin, s.height});
        y = h;
        anyOther = true;
    }
    for (long i = 0; i < numberOfButtons(); ++i) {
        if (i == cancelIndex_) continue;
        auto idx = static_cast<std::size_t>(i);
        // The first row gets a line only when a title stands above it; otherwise its top is the
        // edge of the group.
        separators_[idx]->setHidden(!anyOther);
        separators_[idx]->setFrame({0, y, w, 0.5});
        buttons_[idx]->setFrame({0, y, w, kRowHeight + 13});
        y += kRowHeight + 13;
        anyOther = true;
    }
    double cancelH = cancelIndex_ >= 0 ? kRowHeight + 13 : 0;
    // The groups are stacked upwards from the bottom margin. At a height of 480 with a cancel
    // button, the cancel group spans 415 to 472, bottom moves to 407, and two untitled rows, 114
    // high, start at 293.
    double bottom = b.size.height - kMargin;
    if (cancelIndex_ >= 0) {
        auto idx = static_cast<std::size_t>(cancelIndex_);
        separators_[idx]->setHidden(true);
        buttons_[idx]->setFrame({0, 0, w, cancelH});
        cancelGroup_->setFrame({kMargin, bottom - cancelH, w, cancelH});
        bottom -= cancelH + kMargin;
    }
    cancelGroup_->setHidden(cancelIndex_ < 0);
    group_->setHidden(y <= 0);
    group_->setFrame({kMargin, bottom - y, w, y});
}

void ActionSheet::showInView(const View*) {
    if (isVisible()) return;
    auto app = Application::sharedApplication();
    // Read before the new window becomes key, so that dismissal can hand key status back.
    previousKey_ = app->keyWindow();
    auto w = Window::createWithFrame(Screen::mainScreen()->bounds());
    w->setWindowLevel(WindowLevelAlert);
    // The sheet holds its window weakly; Application's window entry holds a window strongly while
    // it is shown.
    window_ = w;
    setFrame(w->bounds());
    w->addSubview(self<View>());
    layoutIfNeeded();
    w->makeKeyAndVisible();
}

void ActionSheet::clickButtonAtIndex(long index) {
    // The delegate may release the last outside reference to the sheet, so this one keeps it alive
    // until the call ends.
    auto keep = self<ActionSheet>();
    if (auto d = delegate_.lock()) d->actionSheetClickedButtonAtIndex(*this, index);
    // If the delegate has already dismissed the sheet, window_ is empty and this returns without
    // further callbacks.
    dismissWithClickedButtonIndex(index, true);
}

void ActionSheet::dismissWithClickedButtonIndex(long index, bool) {
    auto keep = self<ActionSheet>();
    // Held strongly because hiding makes Application drop its own reference. Without a window the
    // sheet is not shown, and the delegate hears nothing.
    auto w = window_.lock();
    if (!w) return;
    if (auto d = delegate_.lock()) d->actionSheetWillDismissWithButtonIndex(*this, index);
    removeFromSuperview();
    w->setHidden(true);
    window_.reset();
    if (auto prev = previousKey_.lock(); prev && !prev->isHidden()) prev->makeKeyWindow();
    // The delegate is locked afresh for each callback, since it may have gone during an earlier
    // one.
    if (auto d = delegate_.lock()) d->actionSheetDidDismissWithButtonIndex(*this, index);
}

// Takes the touch without calling the base class; the decision falls when the touch ends.
void ActionSheet::touchesBegan(const TouchSet&, const EventPtr&) {}

void ActionSheet::touchesEnded(const TouchSet& touches, const EventPtr&) {
    // A tap on the dimmed area outside the groups cancels.
    if (touches.empty() || cancelIndex_ < 0) return;
    cg::Point p = touches.front()->locationInView(this);
    if (group_->frame().contains(p) || cancelGroup_->frame().contains(p)) return;
    clickButtonAtIndex(cancelIndex_);
}

// Looks only at direct subviews of windows, which is where showInView puts a sheet, and lists them
// in window order, back to front.
std::vector<std::shared_ptr<ActionSheet>> ActionSheet::visibleSheets() {
    std::vector<std::shared_ptr<ActionSheet>> out;
    for (auto& w : Application::sharedApplication()->windows())
        for (auto& v : w->subviews())
            if (auto s = std::dynamic_pointer_cast<ActionSheet>(v)) out.push_back(s);
    return out;
}

}  // namespace ui
