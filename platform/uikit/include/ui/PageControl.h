#pragma once
// UIPageControl: a row of dots, one per page, the current one brighter. A
// tap on the right half goes to the next page, on the left half to the one
// before, and sends value-changed when the page changed.

#include <optional>

#include "ui/Color.h"
#include "ui/Control.h"

namespace ui {

class PageControl : public Control {
    ZEL_VIEW(PageControl, Control)
public:
    static constexpr double kDotSize = 7;
    static constexpr double kDotSpacing = 9;  // between two dots
    static constexpr double kDefaultHeight = 37;

    void initWithFrame(const cg::Rect& frame) override;

    long numberOfPages() const { return numberOfPages_; }
    // Negative counts are 0; the current page is kept within the pages.
    void setNumberOfPages(long n);
    long currentPage() const { return currentPage_; }
    // Clamped to 0..numberOfPages - 1.
    void setCurrentPage(long page);
    // With one page (or none) nothing is drawn.
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool on);
    // The dots keep showing the old page after a tap until updateCurrentPageDisplay.
    bool defersCurrentPageDisplay() const { return defers_; }
    void setDefersCurrentPageDisplay(bool on) { defers_ = on; }
    void updateCurrentPageDisplay();

    // nullopt: white at 20% / white.
    std::optional<Color> pageIndicatorTintColor() const { return dotTint_; }
    void setPageIndicatorTintColor(std::optional<Color> c);
    std::optional<Color> currentPageIndicatorTintColor() const { return currentDotTint_; }
    void setCurrentPageIndicatorTintColor(std::optional<Color> c);

    // The size the dots of n pages take.
    cg::Size sizeForNumberOfPages(long n) const;
    cg::Size sizeThatFits(cg::Size size) const override;
    void drawRect(const cg::Rect& rect) override;

    void endTrackingWithTouch(const TouchPtr& touch, const EventPtr& event) override;

private:
    long numberOfPages_ = 0;
    long currentPage_ = 0;
    long displayedPage_ = 0;
    bool hidesForSinglePage_ = false;
    bool defers_ = false;
    std::optional<Color> dotTint_, currentDotTint_;
};

using PageControlPtr = std::shared_ptr<PageControl>;

}  // namespace ui
