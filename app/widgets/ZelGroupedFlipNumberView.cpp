/*
 * Runs a row of flip digits as one decimal counter. Step commands go to the rightmost digit, and
 * the digits answer through their delegate calls: the will-change call passes a carry or borrow to
 * the left neighbour, and the did-change call ends a run at its target and reports the whole
 * number. The number is not stored; it is put together from the digits whenever it is needed. Each
 * new run first stops the previous one, which also clears target mode, so a target has to be set
 * after its run has started.
 */
#include "app/widgets/ZelGroupedFlipNumberView.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <iostream>

#include "ns/Log.h"

ZEL_DEFINE_CLASS(ZelGroupedFlipNumberView)

namespace zel_grouped_flip_detail {

// Leading blanks, a sign and digits, as a text's intValue reads them.
std::int64_t readInt(const std::string& s) {
    // Skips spaces only, and text that is blank throughout gives 0. Reading stops at the first
    // character that is not a digit, so "  -5" gives -5.
    std::size_t i = s.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    bool negative = false;
    if (s[i] == '-' || s[i] == '+') negative = s[i++] == '-';
    std::int64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = v * 10 + (s[i] - '0');
    return negative ? -v : v;
}

}  // namespace zel_grouped_flip_detail

std::shared_ptr<ZelGroupedFlipNumberView> ZelGroupedFlipNumberView::createWithNumberImage(const std::string& prefix) {
    return createWithFlipNumberViewCount(2, prefix);
}

std::shared_ptr<ZelGroupedFlipNumberView> ZelGroupedFlipNumberView::createWithFlipNumberViewCount(
    unsigned count, const std::string& prefix) {
    auto v = std::make_shared<ZelGroupedFlipNumberView>();
    v->initWithFlipNumberViewCount(count, prefix);
    return v;
}

ZelGroupedFlipNumberView::~ZelGroupedFlipNumberView() {
    // Callers can hold digits through flipNumberViews(), so a digit may outlive the group and must
    // not keep it as delegate.
    for (const auto& d : mFlipNumberViews) d->setDelegate({});
}

// Needs an object already owned by a shared_ptr, because the digits get a weak pointer to it as
// their delegate. The count is raised to at least 2, so back() is valid once this has run.
void ZelGroupedFlipNumberView::initWithFlipNumberViewCount(unsigned count, const std::string& prefix) {
    ui::View::initWithFrame(cg::Rect());
    setBackgroundColor(ui::Color::clearColor());
    mMaxValue = 99;
    mCurrentDirection = ZelFlipNumberView::Up;
    mTargetMode = false;
    if (count < 2) count = 2;
    std::weak_ptr<ZelFlipNumberViewDelegate> self = this->self<ZelGroupedFlipNumberView>();
    for (unsigned i = 0; i < count; ++i) {
        auto digit = ZelFlipNumberView::createWithNumberImage(prefix);
        if (!digit) digit = ZelFlipNumberView::createWithTextDigits(0);
        digit->setDelegate(self);
        const cg::Size s = digit->frame().size;
        // The qualified call bypasses the digit's own setFrame, which would fit the digit to the
        // frame; here it is only placed at its existing size. The group's frame below is set the
        // same way, because the override would lay the digits out again.
        digit->ui::View::setFrame(cg::Rect(i * s.width, 0, s.width, s.height));
        addSubview(digit);
        mFlipNumberViews.push_back(std::move(digit));
    }
    const cg::Rect last = mFlipNumberViews.back()->frame();
    ui::View::setFrame(cg::Rect(0, 0, count * last.size.width, last.size.height));
}

std::ptrdiff_t ZelGroupedFlipNumberView::indexOf(const ZelFlipNumberView& view) const {
    for (std::size_t i = 0; i < mFlipNumberViews.size(); ++i)
        if (mFlipNumberViews[i].get() == &view) return std::ptrdiff_t(i);
    return -1;
}

// Joins the digits from left to right as text, so 0, 4 and 2 give "042" and then 42.
std::uint64_t ZelGroupedFlipNumberView::intValue() const {
    std::string text;
    for (const auto& d : mFlipNumberViews) text += std::to_string(d->intValue());
    // Read back as a 32-bit number, which stops at its largest value.
    std::int64_t v = 0;
    for (char c : text) {
        v = v * 10 + (c - '0');
        if (v > INT_MAX) return std::uint64_t(INT_MAX);
    }
    return std::uint64_t(v);
}

void ZelGroupedFlipNumberView::setIntValue(std::uint64_t value) {
    // Clears all places first, since the loop below touches only as many digits as the value has.
    for (const auto& d : mFlipNumberViews) d->setIntValue(0);
    const std::string text = std::to_string(value);
    const std::size_t n = mFlipNumberViews.size();
    // Pairs digits from the right: 7 on two digits shows 07, and 1234 shows 34.
    for (std::size_t i = 0; i < n && i < text.size(); ++i)
        mFlipNumberViews[n - 1 - i]->setIntValue(std::uint64_t(text[text.size() - 1 - i] - '0'));
    if (auto d = delegate()) d->groupedFlipNumberViewDidChangeValue(*this, intValue(), false);
}

void ZelGroupedFlipNumberView::setMaximumValue(std::uint64_t value) {
    // Digits left of the leading one keep a maximum of 0. On four digits, 250 gives 0, 2, 9, 9. If
    // the value has more places than the row, its leading digit is never reached and all maxima
    // become 9.
    for (const auto& d : mFlipNumberViews) d->setMaxValue(0);
    const std::string text = std::to_string(value);
    const std::size_t n = mFlipNumberViews.size();
    for (std::size_t i = 0; i < n && i < text.size(); ++i) {
        const std::size_t pos = text.size() - 1 - i;
        mFlipNumberViews[n - 1 - i]->setMaxValue(pos == 0 ? std::uint64_t(text[0] - '0') : 9);
    }
    mMaxValue = value;
}

void ZelGroupedFlipNumberView::setZDistance(std::uint64_t distance) {
    for (const auto& d : mFlipNumberViews) d->setZDistance(distance);
}

void ZelGroupedFlipNumberView::animateToNextNumber() {
    stopAnimation();
    mCurrentDirection = ZelFlipNumberView::Up;
    if (!mFlipNumberViews.empty()) mFlipNumberViews.back()->animateToNextNumber();
}

void ZelGroupedFlipNumberView::animateToPreviousNumber() {
    stopAnimation();
    mCurrentDirection = ZelFlipNumberView::Down;
    if (!mFlipNumberViews.empty()) mFlipNumberViews.back()->animateToPreviousNumber();
}

void ZelGroupedFlipNumberView::animateUpWithTimeInterval(double interval) {
    stopAnimation();
    mCurrentDirection = ZelFlipNumberView::Up;
    if (!mFlipNumberViews.empty()) mFlipNumberViews.back()->animateUpWithTimeInterval(interval);
}

void ZelGroupedFlipNumberView::animateDownWithTimeInterval(double interval) {
    stopAnimation();
    mCurrentDirection = ZelFlipNumberView::Down;
    if (!mFlipNumberViews.empty()) mFlipNumberViews.back()->animateDownWithTimeInterval(interval);
}

// Cuts the target down to the places the row can show, then steps up or down at a constant
// interval. Padding to 30 columns makes the text longer than a short row, so the last n characters
// can be taken: on two digits 1234 becomes 34.
std::optional<ns::Error> ZelGroupedFlipNumberView::animateToValue(std::int64_t target, double duration) {
    if (mFlipNumberViews.empty()) return std::nullopt;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%30ld", long(target));
    const std::string text(buf);
    const std::size_t n = mFlipNumberViews.size();
    target = zel_grouped_flip_detail::readInt(text.size() > n ? text.substr(text.size() - n) : text);
    const auto current = std::int64_t(intValue());
    if (target == current) {
        // Nothing to step: the interval would be unbounded.
        stopAnimation();
        return std::nullopt;
    }
    // Time per step: from 10 to 30 in 5 seconds is 5 / 20 = 0.25 s. The difference is negative on
    // the way down, hence fabs.
    const double interval = std::fabs(duration / double(target - current));
    if (target < current)
        animateDownWithTimeInterval(interval);
    else
        animateUpWithTimeInterval(interval);
    // Set only now, because the animate calls above go through stopAnimation(), which clears
    // target mode.
    mTargetMode = true;
    mTargetValue = target;
    // The run has already started here, so the error is a notice about its length. 0 to 99 in 0.05
    // s asks for about 0.0005 s a step, and the message says 0.10 seconds.
    if (interval < 0.001) {
        char msg[96];
        std::snprintf(msg, sizeof msg, "Actual animation duration will be: %.02f seconds",
                      std::fabs(double(target - current) * 0.001));
        ns::logDebug("%s", msg);
        return ns::Error("NSInvalidArgumentException", 0, std::string(msg));
    }
    return std::nullopt;
}

void ZelGroupedFlipNumberView::stopAnimation() {
    mTargetMode = false;
    if (!mFlipNumberViews.empty()) mFlipNumberViews.back()->stopAnimation();
}

void ZelGroupedFlipNumberView::setFrame(const cg::Rect& frame) {
    if (mFlipNumberViews.empty()) {
        ui::View::setFrame(frame);
        return;
    }
    const std::size_t n = mFlipNumberViews.size();
    // Whole points per digit: 100 points over three digits gives 33 each. A digit may settle on
    // another size than it was offered, so the group takes its own size from the last digit's
    // resulting frame.
    const double w = std::trunc(frame.size.width / double(n));
    for (std::size_t i = 0; i < n; ++i) mFlipNumberViews[i]->setFrame(cg::Rect(double(i) * w, 0, w, frame.size.height));
    const cg::Rect last = mFlipNumberViews.back()->frame();
    ui::View::setFrame(cg::Rect(frame.origin.x, frame.origin.y, std::ceil(last.maxX()), std::ceil(last.maxY())));
}

void ZelGroupedFlipNumberView::flipNumberViewWillChangeToValue(ZelFlipNumberView& view, std::uint64_t value) {
    // The delegate may drop this group while it hears of the change.
    auto keep = self<ZelGroupedFlipNumberView>();
    const std::ptrdiff_t i = indexOf(view);
    if (i < 0) return;
    const bool up = view.currentDirection() == ZelFlipNumberView::Up;
    // Reaching 0 on the way up, or the maximum on the way down, means this digit wraps. The left
    // digit's own will-change call then arrives here too, so 199 to 200 carries twice. The carry
    // flip lasts nine times as long: 0.1 s becomes 0.9 s.
    if (i > 0 && ((value == 0 && up) || (value == view.maxValue() && !up))) {
        const auto& left = mFlipNumberViews[std::size_t(i - 1)];
        const double d = 9 * view.currentAnimationDuration();
        up ? left->animateToNextNumberWithDuration(d) : left->animateToPreviousNumberWithDuration(d);
    }
    if (std::size_t(i) + 1 == mFlipNumberViews.size()) {
        if (auto d = delegate()) {
            // Only the rightmost digit announces, so a step with carries is announced once. Adding
            // m before subtracting 1 keeps the unsigned sum from going below zero: with a maximum
            // of 99, stepping down from 0 announces 99.
            const std::uint64_t m = mMaxValue + 1, v = intValue();
            d->groupedFlipNumberViewWillChangeToValue(*this, up ? (v + 1) % m : (v + m - 1) % m);
        }
    }
}

void ZelGroupedFlipNumberView::flipNumberViewDidChangeValue(ZelFlipNumberView& view, std::uint64_t, bool animated) {
    auto keep = self<ZelGroupedFlipNumberView>();
    if (mTargetMode && &view == mFlipNumberViews.back().get()) {
        const auto v = std::int64_t(intValue());
        const bool up = mCurrentDirection == ZelFlipNumberView::Up;
        // Compares by order rather than equality, so a number that has passed the target still
        // ends the run. Stopping comes first because it clears target mode; changes reported by
        // setIntValue then cannot enter this branch again.
        if ((up && v >= mTargetValue) || (!up && mTargetValue >= v)) {
            stopAnimation();
            setIntValue(std::uint64_t(mTargetValue));
        }
    }
    if (auto d = delegate()) d->groupedFlipNumberViewDidChangeValue(*this, intValue(), animated);
}
