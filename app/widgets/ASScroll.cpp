/*
 * Runs a rotating banner whose state is the offset of an empty paging scroll view. The pages are
 * stacked beneath it, and each scroll callback works out from the offset which one gets alpha 1. A
 * delayed request on the main run loop moves the offset on by one page and then asks for the next
 * request, so the changes form a chain. Swipes and the page control restart the wait, and leaving
 * the window breaks the chain until the banner returns.
 */
#include "app/widgets/ASScroll.h"

#include <cmath>

#include "app/uifoundation/ZelGestureAction.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/RunLoop.h"
#include "ui/TapGestureRecognizer.h"

ZEL_DEFINE_CLASS(ASScroll)

namespace as_scroll_detail {
// Names the delayed change, so that cancelling it leaves other requests of the banner alone.
inline constexpr const char* kChangeKey = "startAnimatingScrl";
// The banner's two scale rules: sw by the width, sh by the width on tall screens.
inline double sw(double v) { return v * ZelScreenMetrics::scaleX(); }
inline double sh(double v) { return v * ZelScreenMetrics::scaleY(); }
}  // namespace as_scroll_detail

ASScroll::~ASScroll() { ns::RunLoop::main().cancelPreviousPerformRequests(this); }

void ASScroll::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::clearColor());
    changeDuration_ = 3;
}

void ASScroll::setArrOfDatas(const ns::Value& items, bool showText) {
    using as_scroll_detail::sh;
    using as_scroll_detail::sw;
    // A second set replaces the first instead of building over it.
    cancelScrollAnimation();
    for (const auto& p : pages_) p->removeFromSuperview();
    pages_.clear();
    if (scrollview_) scrollview_->removeFromSuperview();
    if (pageBack_) pageBack_->removeFromSuperview();

    arrOfDatas_ = items;
    const std::size_t n = itemCount();
    const double BW = bounds().width(), BH = bounds().height();
    const double W = ZelScreenMetrics::screenWidth();
    auto me = self<ASScroll>();

    pageBack_ = ui::View::createWithFrame({0, BH - sh(12), BW, sh(12)});
    pageBack_->setBackgroundColor(ui::Color::blackColor());
    pageBack_->setAlpha(0.1);
    // The left edge shrinks with the banner's share of the screen: at half the screen's width it
    // is half of sw(98).
    pageControl_ = ui::PageControl::createWithFrame({sw(98) / W * BW, 0, sw(122), sh(12)});
    pageControl_->setNumberOfPages(long(n));
    pageControl_->setCurrentPage(0);
    // The banner owns the page control, which keeps this action; a strong capture would make a
    // cycle and the banner would never be freed.
    std::weak_ptr<ASScroll> weak = me;
    pageControl_->addTarget(
        [weak] {
            if (auto banner = weak.lock()) banner->pageControlChanged();
        },
        ui::ControlEventValueChanged);
    pageBack_->addSubview(pageControl_);

    scrollview_ = ui::ScrollView::createWithFrame({0, 0, BW, BH});
    // One banner width per item gives the paging its range, though the pages themselves are not
    // put inside the scroll view.
    scrollview_->setContentSize({BW * double(n), BH});
    scrollview_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(me));
    scrollview_->setShowsHorizontalScrollIndicator(false);
    scrollview_->setShowsVerticalScrollIndicator(false);
    scrollview_->setPagingEnabled(true);
    scrollview_->setUserInteractionEnabled(true);
    scrollview_->addGestureRecognizer(ui::GestureRecognizer::createWithAction<ui::TapGestureRecognizer>(
        zelGestureAction(me, &ASScroll::bannerTapped)));

    const cg::Rect textFrame{sw(20), sh(16), BW - sw(20) - sw(30), BH - sh(16) - sh(10)};
    for (std::size_t i = 0; i < n; ++i) {
        auto page = AdsCellView::createWithFrameAndData({0, 0, BW, BH}, {0, 0, BW, BH}, textFrame, items[i], showText);
        page->setUserInteractionEnabled(true);
        page->setTag(long(i) + 1);
        page->setAlpha(i == 0 ? 1 : 0);
        addSubview(page);
        pages_.push_back(page);
    }
    requestNextChange();
    // Added after the pages so that it lies above them and gets the swipes and taps. The strip
    // goes on top of it in turn, or its page control could not be touched. With a single item the
    // strip is built but not added.
    addSubview(scrollview_);
    if (n > 1) addSubview(pageBack_);
}

void ASScroll::requestNextChange() {
    // Dropping the pending request first keeps at most one waiting, however many callers ask, and
    // each call starts the full delay again.
    cancelScrollAnimation();
    // Off window the chain rests; it starts again when the banner is shown.
    if (!window() || itemCount() == 0) return;
    std::weak_ptr<ASScroll> weak = self<ASScroll>();
    ns::RunLoop::main().performAfterDelay(self<ASScroll>(), as_scroll_detail::kChangeKey, changeDuration_, [weak] {
        if (auto banner = weak.lock()) banner->startAnimatingScrl();
    });
}

void ASScroll::cancelScrollAnimation() {
    ns::RunLoop::main().cancelPreviousPerformRequests(this, as_scroll_detail::kChangeKey);
}

void ASScroll::startAnimatingScrl() {
    const std::size_t n = itemCount();
    // The page control is built before the scroll view in the same call, so this check covers
    // both.
    if (n == 0 || !scrollview_) return;
    // Wraps at the end: with 3 items, page 2 is followed by (2 + 1) % 3 = 0. A single item stays
    // on page 0.
    const long next = long((std::size_t(pageControl_->currentPage()) + 1) % n);
    scrollview_->setContentOffset({double(next) * scrollview_->bounds().width(), 0}, true);
    pageControl_->setCurrentPage(next);
    requestNextChange();
}

void ASScroll::didMoveToWindow() {
    ui::View::didMoveToWindow();
    if (window())
        requestNextChange();
    else
        cancelScrollAnimation();
}

std::size_t ASScroll::shownPage() const {
    if (!scrollview_ || pages_.empty()) return 0;
    const double x = scrollview_->contentOffset().x, w = scrollview_->bounds().width();
    if (x <= 0 || w <= 0) return 0;
    // Rounds up, so a forward move swaps the page at once and a backward move only on arrival. At
    // width 320, offset 321 shows page 2, while 319 still shows page 1. The small subtraction
    // keeps a rounding error at an exact multiple from choosing the next page, and the clamp below
    // holds an overshoot on the last page.
    const double p = std::ceil(x / w - 1e-9);
    return std::min(pages_.size() - 1, std::size_t(p));
}

void ASScroll::scrollViewDidScroll(ui::ScrollView& scrollView) {
    cg::Point offset = scrollView.contentOffset();
    // Keeps the movement horizontal. A callback caused by this reset finds y at 0 and does not
    // reset again.
    if (offset.y != 0) scrollView.setContentOffset({offset.x, 0});
    const std::size_t shown = shownPage();
    for (std::size_t i = 0; i < pages_.size(); ++i) pages_[i]->setAlpha(i == shown ? 1 : 0);
}

void ASScroll::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double w = scrollView.bounds().width();
    // Brings the dots in line with where the swipe came to rest: offset 640 at width 320 is page
    // 2.
    if (w > 0) pageControl_->setCurrentPage(long(std::floor(scrollView.contentOffset().x / w)));
    requestNextChange();
}

void ASScroll::pageControlChanged() {
    scrollview_->setContentOffset({double(pageControl_->currentPage()) * scrollview_->bounds().width(), 0}, true);
    requestNextChange();
}

void ASScroll::bannerTapped() {
    // The item is chosen by the scroll offset, the same source that decides which page is visible,
    // so the owner gets what the user sees.
    if (tapBlock_ && !pages_.empty()) tapBlock_(arrOfDatas_[shownPage()]);
}
