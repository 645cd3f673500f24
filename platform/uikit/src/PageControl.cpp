#include "ui/PageControl.h"

#include <algorithm>

#include "ui/GraphicsContext.h"

namespace ui {

ZEL_DEFINE_CLASS_NAMED(PageControl, "UIPageControl", [](auto& c) {
    c.property("numberOfPages", &PageControl::numberOfPages, &PageControl::setNumberOfPages);
    c.property("currentPage", &PageControl::currentPage, &PageControl::setCurrentPage);
})

void PageControl::initWithFrame(const cg::Rect& frame) {
    Super::initWithFrame(frame);
    setOpaque(false);
    setContentMode(ViewContentMode::Redraw);
}

void PageControl::setNumberOfPages(long n) {
    numberOfPages_ = std::max(0L, n);
    currentPage_ = std::clamp(currentPage_, 0L, std::max(0L, numberOfPages_ - 1));
    displayedPage_ = std::clamp(displayedPage_, 0L, std::max(0L, numberOfPages_ - 1));
    setNeedsDisplay();
}

void PageControl::setCurrentPage(long page) {
    currentPage_ = std::clamp(page, 0L, std::max(0L, numberOfPages_ - 1));
    displayedPage_ = currentPage_;
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool on) {
    hidesForSinglePage_ = on;
    setNeedsDisplay();
}

void PageControl::updateCurrentPageDisplay() {
    displayedPage_ = currentPage_;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(std::optional<Color> c) {
    dotTint_ = std::move(c);
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(std::optional<Color> c) {
    currentDotTint_ = std::move(c);
    setNeedsDisplay();
}

cg::Size PageControl::sizeForNumberOfPages(long n) const {
    if (n <= 0) return {0, kDefaultHeight};
    return {double(n) * kDotSize + double(n - 1) * kDotSpacing, kDefaultHeight};
}

cg::Size PageControl::sizeThatFits(cg::Size) const { return sizeForNumberOfPages(numberOfPages_); }

void PageControl::drawRect(const cg::Rect&) {
    cg::Context* ctx = GraphicsGetCurrentContext();
    if (!ctx || numberOfPages_ <= 0) return;
    if (hidesForSinglePage_ && numberOfPages_ == 1) return;
    const cg::Rect b = bounds();
    const double total = sizeForNumberOfPages(numberOfPages_).width;
    double x = b.midX() - total / 2;
    const double y = b.midY() - kDotSize / 2;
    const Color normal = dotTint_ ? *dotTint_ : Color::colorWithWhite(1, 0.2);
    const Color current = currentDotTint_ ? *currentDotTint_ : Color::whiteColor();
    for (long i = 0; i < numberOfPages_; ++i) {
        ctx->setFillColor(i == displayedPage_ ? current : normal);
        ctx->fillEllipseInRect(cg::Rect(x, y, kDotSize, kDotSize));
        x += kDotSize + kDotSpacing;
    }
}

void PageControl::endTrackingWithTouch(const TouchPtr& touch, const EventPtr& event) {
    Super::endTrackingWithTouch(touch, event);
    if (!isTouchInside() || numberOfPages_ <= 0) return;
    const cg::Point p = touch->locationInView(this);
    const long next = std::clamp(currentPage_ + (p.x < bounds().midX() ? -1 : 1), 0L, numberOfPages_ - 1);
    if (next == currentPage_) return;
    currentPage_ = next;
    if (!defers_) displayedPage_ = next;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEventValueChanged, event);
}

}  // namespace ui
