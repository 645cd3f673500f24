/*
 * Builds a scrolling row of title buttons and keeps the selection, the underline and the scroll
 * offset in step. setTitles creates everything inside the scroll view; a tap and
 * changeSegmentedControlWithIndex both end in segmentedControlChange, which updates all three and
 * reports to the delegate. Until setTitles has run, the scroll view and the line are null.
 */
#include "app/widgets/HYSegmentedControl.h"

#include <algorithm>
#include <iostream>

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/Log.h"
#include "ui/AlertView.h"
#include "ui/Font.h"

ZEL_DEFINE_CLASS(HYSegmentedControl)

namespace hy_segmented_control_detail {
// Button i carries tag 1000 + i, and segmentedControlChange subtracts the same base to get the
// index back, so tags must follow the order of array4Btn_.
inline constexpr long kFirstTag = 1000;
}

std::shared_ptr<HYSegmentedControl> HYSegmentedControl::createWithFrame(
    const cg::Rect& frame, const std::shared_ptr<HYSegmentedControlDelegate>& delegate) {
    auto c = std::make_shared<HYSegmentedControl>();
    c->initWithFrame(frame, delegate);
    return c;
}

std::shared_ptr<HYSegmentedControl> HYSegmentedControl::createWithFrame(
    const cg::Rect& frame, const std::vector<std::string>& titles,
    const std::shared_ptr<HYSegmentedControlDelegate>& delegate) {
    auto c = createWithFrame(frame, delegate);
    c->setTitles(titles);
    return c;
}

std::shared_ptr<HYSegmentedControl> HYSegmentedControl::createWithOriginY(
    double y, const std::vector<std::string>& titles, const std::shared_ptr<HYSegmentedControlDelegate>& delegate) {
    return createWithFrame({0, y, ZelScreenMetrics::screenWidth(), 39}, titles, delegate);
}

void HYSegmentedControl::initWithFrame(const cg::Rect& frame,
                                       const std::shared_ptr<HYSegmentedControlDelegate>& delegate) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::clearColor());
    setUserInteractionEnabled(true);
    delegate_ = delegate;
}

void HYSegmentedControl::setTitles(const std::vector<std::string>& titles) {
    // The buttons and the line are children of the scroll view, so removing it takes the whole old
    // row off the screen.
    if (scrollView_) scrollView_->removeFromSuperview();
    array4Btn_.clear();
    const std::size_t n = titles.size();
    const double W = ZelScreenMetrics::screenWidth();
    // The buttons share the screen width but never get narrower than 80. At 375, four titles get
    // 93.75 each, while five get 80 and make a row 400 wide that can scroll. The test on n avoids
    // a division by zero.
    const double w = n ? std::max(W / double(n), 80.0) : 80.0;
    const double h = bounds().height();

    scrollView_ = ui::ScrollView::createWithFrame(bounds());
    scrollView_->setBackgroundColor(backgroundColor());
    scrollView_->setUserInteractionEnabled(true);
    scrollView_->setContentSize({w * double(n), h});
    scrollView_->setShowsHorizontalScrollIndicator(false);

    auto me = self<HYSegmentedControl>();
    for (std::size_t i = 0; i < n; ++i) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame({w * double(i), 0, w, h});
        b->setTitleColor(qorinColor::hexColor("#7a7f83"), ui::ControlStateNormal);
        b->setTitleColor(qorinColor::hexColor("#53ab3a"), ui::ControlStateSelected);
        b->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
        b->setTitle(titles[i], ui::ControlStateNormal);
        b->addTarget(me, &HYSegmentedControl::segmentedControlChange, ui::ControlEventTouchUpInside);
        b->setTag(hy_segmented_control_detail::kFirstTag + long(i));
        // The first button starts selected with the line under it, but the delegate is not told of
        // this.
        b->setSelected(i == 0);
        scrollView_->addSubview(b);
        array4Btn_.push_back(b);
    }
    // Inset by 5 on both sides; segmentedControlChange adds the same 5 when it moves the line.
    bottomLineView_ = ui::View::createWithFrame({5, h - 2, w - 10, 2});
    bottomLineView_->setBackgroundColor(qorinColor::hexColor("#76bc55"));
    scrollView_->addSubview(bottomLineView_);
    addSubview(scrollView_);
}

void HYSegmentedControl::changeSegmentedControlWithIndex(std::int64_t index) {
    if (array4Btn_.empty()) return;  // the titles have not arrived yet
    if (index < 0 || index >= std::int64_t(array4Btn_.size())) {
        ns::logWarning("HYSegmentedControl: index %lld out of range", static_cast<long long>(index));
        ui::AlertView::createWithTitle("提示", "index 超出范围", {}, "ok")->show();
        return;
    }
    // Shares the path of a tap, so a change made from code also calls the delegate.
    segmentedControlChange(*array4Btn_[std::size_t(index)]);
}

void HYSegmentedControl::segmentedControlChange(ui::Button& button) {
    const std::int64_t t = button.tag() - hy_segmented_control_detail::kFirstTag;
    const std::int64_t n = std::int64_t(array4Btn_.size());
    // Compares addresses, so the argument must be one of the current buttons; with any other, none
    // would stay selected.
    for (const auto& b : array4Btn_) b->setSelected(b.get() == &button);

    cg::Rect line = bottomLineView_->frame();
    line.origin.x = button.frame().minX() + 5;
    std::weak_ptr<ui::View> weakLine = bottomLineView_;
    // Held as a closure because it runs at once in a short row but only after the scroll has ended
    // in a long one. The target frame is already fixed here.
    auto moveLine = [weakLine, line] {
        ui::View::animateWithDuration(0.2, [weakLine, line] {
            if (auto l = weakLine.lock()) l->setFrame(line);
        });
    };
    if (n >= 5) {
        // The 80 and 120 are fixed whatever the real segment width.
        double x = button.frame().minX() - 120;
        // With six buttons 80 wide, indexes 0 and 1 scroll to 0, index 3 at x 240 scrolls to 120,
        // and indexes 4 and 5 scroll to (6 - 4) * 80 = 160, which shows the last four buttons on a
        // 320 wide screen.
        if (t <= 1)
            x = 0;
        else if (t >= n - 2)
            x = double(n - 4) * 80;
        std::weak_ptr<ui::ScrollView> weakScroll = scrollView_;
        ui::View::animateWithDuration(
            0.3,
            [weakScroll, x] {
                if (auto s = weakScroll.lock()) s->setContentOffset({x, 0});
            },
            [moveLine](bool) { moveLine(); });
    } else {
        moveLine();
    }
    // Called without waiting for the animations, and also when the button was already selected,
    // since nothing compares it with the previous choice.
    if (auto d = delegate()) d->hySegmentedControlSelectAtIndex(t);
}
