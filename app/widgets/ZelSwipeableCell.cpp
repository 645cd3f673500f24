#include "app/widgets/ZelSwipeableCell.h"

#include <algorithm>

#include "ui/Control.h"
#include "ui/Font.h"
#include "ui/TableView.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Touch.h"

ZEL_DEFINE_CLASS(ZelSwipeableCell)

void ZelSwipeableCell::initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) {
    ui::TableViewCell::initWithStyle(style, std::move(reuseIdentifier));
    scrollView_ = ui::ScrollView::createWithFrame(bounds());
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setBounces(false);
    // It comes to rest quickly, as a button row should.
    scrollView_->setDecelerationRate(ui::ScrollView::kDecelerationRateFast);
    scrollView_->setScrollsToTop(false);
    scrollView_->setBackgroundColor(ui::Color::clearColor());
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self<ZelSwipeableCell>()));
    slidingContent_ = ui::View::createWithFrame(bounds());
    slidingContent_->setBackgroundColor(ui::Color::clearColor());
    scrollView_->addSubview(slidingContent_);
    contentView()->addSubview(scrollView_);

    std::weak_ptr<ZelSwipeableCell> weak = self<ZelSwipeableCell>();
    auto tap = ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
        if (g.state() != ui::GestureRecognizerState::Recognized) return;
        if (auto cell = weak.lock()) cell->tapped();
    });
    tap->setDelegate(std::weak_ptr<ui::GestureRecognizerDelegate>(self<ZelSwipeableCell>()));
    scrollView_->addGestureRecognizer(tap);
}

ui::ButtonPtr ZelSwipeableCell::utilityButton(const std::string& title, const ui::Color& color) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setBackgroundColor(color);
    b->setTitle(title, ui::ControlStateNormal);
    b->setTitleColor(ui::Color::whiteColor(), ui::ControlStateNormal);
    b->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    return b;
}

void ZelSwipeableCell::setRightUtilityButtons(std::vector<ui::ButtonPtr> buttons) {
    for (const auto& b : rightButtons_) b->removeFromSuperview();
    rightButtons_ = std::move(buttons);
    std::weak_ptr<ZelSwipeableCell> weak = self<ZelSwipeableCell>();
    for (const auto& b : rightButtons_) {
        b->addTarget(
            [weak](ui::Control& sender) {
                if (auto cell = weak.lock()) cell->buttonTapped(sender);
            },
            ui::ControlEventTouchUpInside);
        scrollView_->addSubview(b);
    }
    setNeedsLayout();
}

void ZelSwipeableCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const cg::Rect area = contentView()->bounds();
    const double offset = std::min(scrollView_->contentOffset().x, buttonsWidth());
    scrollView_->setFrame(area);
    scrollView_->setContentSize({area.size.width + buttonsWidth(), area.size.height});
    slidingContent_->setFrame({0, 0, area.size.width, area.size.height});
    for (std::size_t i = 0; i < rightButtons_.size(); ++i)
        rightButtons_[i]->setFrame(
            {area.size.width + kButtonWidth * static_cast<double>(i), 0, kButtonWidth, area.size.height});
    scrollView_->setContentOffset({std::max(0.0, offset), 0});
}

void ZelSwipeableCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    hideUtilityButtons(false);
}

bool ZelSwipeableCell::isShowingUtilityButtons() const { return scrollView_->contentOffset().x > 0.5; }

void ZelSwipeableCell::showRightUtilityButtons(bool animated) {
    if (rightButtons_.empty()) return;
    scrollView_->setContentOffset({buttonsWidth(), 0}, animated);
}

void ZelSwipeableCell::hideUtilityButtons(bool animated) { scrollView_->setContentOffset({0, 0}, animated); }

ui::TableView* ZelSwipeableCell::table() const {
    for (ui::View* v = superview(); v; v = v->superview())
        if (auto* t = dynamic_cast<ui::TableView*>(v)) return t;
    return nullptr;
}

void ZelSwipeableCell::scrollViewWillBeginDragging(ui::ScrollView&) {
    // One cell open at a time.
    if (auto* t = table())
        for (const auto& c : t->visibleCells())
            if (auto other = std::dynamic_pointer_cast<ZelSwipeableCell>(c); other && other.get() != this)
                other->hideUtilityButtons(true);
}

double ZelSwipeableCell::restingOffset(double velocity) const {
    const double width = buttonsWidth();
    const double x = scrollView_->contentOffset().x;
    const bool open = width > 0 && (velocity > kOpeningSpeed || (velocity > -kOpeningSpeed && x > width / 2));
    return open ? width : 0;
}

void ZelSwipeableCell::scrollViewWillEndDragging(ui::ScrollView&, cg::Point velocity, cg::Point& target) {
    target = {restingOffset(velocity.x), 0};
}

void ZelSwipeableCell::scrollViewDidEndDragging(ui::ScrollView&, bool willDecelerate) {
    // A release without speed does not decelerate to the target: go there.
    if (!willDecelerate) scrollView_->setContentOffset({restingOffset(0), 0}, true);
}

std::optional<bool> ZelSwipeableCell::gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer&,
                                                                          const ui::Touch& touch) {
    for (ui::View* v = touch.view().get(); v && v != scrollView_.get(); v = v->superview())
        if (dynamic_cast<ui::Control*>(v)) return false;
    return true;
}

void ZelSwipeableCell::tapped() {
    if (isShowingUtilityButtons()) {
        hideUtilityButtons(true);
        return;
    }
    auto* t = table();
    if (!t) return;
    const auto path = t->indexPathForCell(*this);
    if (!path) return;
    if (auto d = t->delegate()) d->tableViewDidSelectRowAtIndexPath(*t, *path);
}

void ZelSwipeableCell::buttonTapped(ui::Control& sender) {
    for (std::size_t i = 0; i < rightButtons_.size(); ++i)
        if (rightButtons_[i].get() == &sender) {
            if (auto d = delegate()) d->swipeableCellDidTriggerRightUtilityButton(*this, static_cast<long>(i));
            return;
        }
}
