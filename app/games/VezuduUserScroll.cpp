/*
 * Shows a paged list of exchange records in which the pages are stacked in one place and a paging
 * scroller above them supplies only the offset. setArrOfDatas builds one VezuduUserListView per
 * page, then the strip with the dots, then the scroller; scrollViewDidScroll turns the scroller's
 * offset into page alphas, so the pages themselves never move. A delayed call on the main run loop
 * drives the advance, and each run books the next one. The timer, a swipe and the dots all meet in
 * requestNextAdvance, which cancels before it books, so at most one advance is pending. The dots
 * hold the current page from which the next one is worked out.
 */
#include "app/games/VezuduUserScroll.h"

#include <algorithm>
#include <cmath>

#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "ns/RunLoop.h"
#include "ui/Font.h"
#include "ui/Label.h"

ZEL_DEFINE_CLASS(VezuduUserListView)
ZEL_DEFINE_CLASS(VezuduUserScroll)

namespace vezudu_detail {
// Names the pending advance on the run loop; booking and cancelling must use the same key, or a
// cancelled chain would run on beside the new one.
inline constexpr const char* kAdvanceKey = "startAnimatingScrl";
// Lengths scale on tall screens, fonts on wide ones.
double len(double v) { return v * ZelScreenMetrics::scaleY(); }
double font(double v) { return ZelScreenMetrics::fontSize320(v); }

ui::LabelPtr cellLabel(const cg::Rect& frame, std::string text) {
    auto l = ui::Label::createWithFrame(frame);
    l->setFont(ui::Font::systemFontOfSize(font(12)));
    l->setTextColor(qorinColor::hexColor("#454545"));
    l->setBackgroundColor(ui::Color::clearColor());
    l->setTextAlignment(ui::TextAlignment::Center);
    l->setText(std::move(text));
    return l;
}

// A value that is neither text nor a number gives an empty string, so its column stays blank while
// the row keeps its place.
std::string shown(const ns::Value& v) { return v.isString() || v.isNumber() ? v.stringValue() : std::string(); }
}  // namespace vezudu_detail

// ---- VezuduUserListView ----

std::shared_ptr<VezuduUserListView> VezuduUserListView::createWithFrame(const cg::Rect& frame, const ns::Value& entries) {
    auto v = std::make_shared<VezuduUserListView>();
    v->initWithFrame(frame, entries);
    return v;
}

// The height passed in is provisional: rows are stacked from y = 31 and the final y becomes the
// height. Three entries make four rows with the header, so at scale 1 the page ends at 31 + 4 * 20
// + 3 * 1 = 114. Entries that are not an array leave the title and the header row.
void VezuduUserListView::initWithFrame(const cg::Rect& frame, const ns::Value& entries) {
    ui::View::initWithFrame(frame);
    using namespace vezudu_detail;
    setBackgroundColor(ui::Color::whiteColor());
    dataList_ = ns::Value::emptyArray();
    // The marker takes index 0, so entry k sits at index k + 1; the loop below goes by the index
    // and does not read the marker's value.
    dataList_.append(ns::Value::dictionary({{"header", 1}}));
    if (entries.isArray())
        for (const ns::Value& e : entries.asArray()) dataList_.append(e);
    const double W = frame.size.width;
    auto title = ui::Label::createWithFrame({0, 0, W, len(30)});
    title->setText("兑换名单");
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setTextColor(qorinColor::hexColor("#454545"));
    title->setFont(ui::Font::systemFontOfSize(font(14)));
    title->setBackgroundColor(ui::Color::clearColor());
    addSubview(title);
    auto hairline = ui::View::createWithFrame({0, len(30), W, len(1)});
    hairline->setBackgroundColor(ui::Color::colorWithWhite(0.5, 0.3));
    addSubview(hairline);
    double y = len(31);
    const std::size_t n = dataList_.count();
    for (std::size_t i = 0; i < n; ++i) {
        const ns::Value& row = dataList_[i];
        auto band = ui::View::createWithFrame({0, y, W, len(20)});
        band->setBackgroundColor(i % 2 == 1 ? qorinColor::hexColor("#fbfbfc") : ui::Color::clearColor());
        const bool header = i == 0;
        const std::string texts[3] = {header ? "兑换账号" : shown(row["nickName"]), header ? "兑换手机号" : shown(row["mobile"]),
                                      header ? "兑换时间" : shown(row["date"])};
        for (int c = 0; c < 3; ++c) band->addSubview(cellLabel({W / 3 * c, 0, W / 3, len(20)}, texts[c]));
        addSubview(band);
        y += len(20);
        // A line goes between rows only, so the last row ends flush with the page's lower edge.
        if (i + 1 < n) {
            auto line = ui::View::createWithFrame({0, y, W, len(1)});
            line->layer()->setBorderColor(qorinColor::hexColor("#eeeeef"));
            // The border is as thick as the view is high and so fills it; its colour is the colour
            // of the line.
            line->layer()->setBorderWidth(len(1));
            addSubview(line);
            y += len(1);
        }
    }
    setFrame({frame.origin.x, frame.origin.y, W, y});
}

// ---- VezuduUserScroll ----

VezuduUserScroll::~VezuduUserScroll() { ns::RunLoop::main().cancelPreviousPerformRequests(this); }

void VezuduUserScroll::initWithFrame(const cg::Rect& frame) {
    ui::View::initWithFrame(frame);
    setBackgroundColor(ui::Color::whiteColor());
    changeDuration_ = 3;
}

void VezuduUserScroll::setArrOfDatas(const ns::Value& pages) {
    // A second list replaces the first, with one advance chain.
    cancelScrollAnimation();
    for (const auto& p : pages_) p->removeFromSuperview();
    pages_.clear();
    if (pageBack_) pageBack_->removeFromSuperview();
    arrOfDatas_ = pages.isArray() ? pages : ns::Value::emptyArray();
    // With no pages the strip and the scroller are still set up, but nothing is booked.
    const std::size_t n = arrOfDatas_.count();
    const double W = bounds().width();
    double H = bounds().height();
    auto me = self<VezuduUserScroll>();

    for (std::size_t i = 0; i < n; ++i) {
        auto page = VezuduUserListView::createWithFrame({0, 0, W, H}, arrOfDatas_[i]);
        page->setUserInteractionEnabled(true);
        page->setTag(long(i) + 1);
        page->setAlpha(i == 0 ? 1 : 0);
        // The view grows to its tallest page and does not shrink for a shorter one. From a height
        // of 100, a page of 114 makes H 119; a following page of 93 leaves it there. The strip and
        // the scroller are placed after the loop because they need the final H.
        if (page->frame().size.height > H) {
            H = page->frame().size.height + 5;
            setFrame({frame().origin.x, frame().origin.y, W, H});
            layer()->setCornerRadius(4);
        }
        addSubview(page);
        pages_.push_back(page);
    }

    const double strip = 16 * ZelScreenMetrics::scaleY();
    pageBack_ = ui::View::createWithFrame({0, H - strip, W, strip});
    pageBack_->setBackgroundColor(ui::Color::colorWithWhite(0, 0.1));
    pageControl_ = ui::PageControl::createWithFrame({W * 98 / 320, 0, 122 * ZelScreenMetrics::scaleX(), strip});
    pageControl_->setNumberOfPages(long(n));
    pageControl_->setCurrentPage(0);
    // The view owns the control and the control owns this handler, so a strong pointer here would
    // keep the view alive for good.
    std::weak_ptr<VezuduUserScroll> weak = me;
    pageControl_->addTarget([weak] {
        if (auto s = weak.lock()) s->pgCntlChanged();
    }, ui::ControlEventValueChanged);
    pageBack_->addSubview(pageControl_);

    requestNextAdvance();
    if (!scrollview_) {
        scrollview_ = ui::ScrollView::createWithFrame({0, 0, W, H});
        scrollview_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(me));
        scrollview_->setShowsHorizontalScrollIndicator(false);
        scrollview_->setShowsVerticalScrollIndicator(false);
        scrollview_->setPagingEnabled(true);
        scrollview_->setUserInteractionEnabled(true);
        addSubview(scrollview_);
    } else {
        scrollview_->setFrame({0, 0, W, H});
        scrollview_->setContentOffset({0, 0});
        // The new pages were added above the old scroller, which has to come back on top to
        // receive the swipes.
        bringSubviewToFront(scrollview_.get());
    }
    scrollview_->setContentSize({W * double(n), H});
    // The dots are shown, over the scroller, so the traveller sees the pages.
    addSubview(pageBack_);
}

void VezuduUserScroll::requestNextAdvance() {
    cancelScrollAnimation();
    // Off the window the chain rests and holds nothing; it resumes when shown.
    if (!window() || pages_.empty()) return;
    // The callback holds the view weakly, so a pending advance does nothing once the view is gone.
    std::weak_ptr<VezuduUserScroll> weak = self<VezuduUserScroll>();
    ns::RunLoop::main().performAfterDelay(self<VezuduUserScroll>(), vezudu_detail::kAdvanceKey, changeDuration_, [weak] {
        if (auto s = weak.lock()) s->startAnimatingScrl();
    });
}

void VezuduUserScroll::cancelScrollAnimation() {
    ns::RunLoop::main().cancelPreviousPerformRequests(this, vezudu_detail::kAdvanceKey);
}

void VezuduUserScroll::startAnimatingScrl() {
    const std::size_t n = pageCount();
    if (n == 0 || !scrollview_) return;
    // Wraps by remainder: with three pages 0 leads to 1, 1 to 2 and 2 to 0. A negative current
    // page counts as 0, as it would turn into a huge number when made unsigned.
    const long next = long((std::size_t(std::max(0L, pageControl_->currentPage())) + 1) % n);
    const double w = scrollview_->bounds().width();
    scrollview_->setContentOffset({double(next) * w, 0}, true);
    pageControl_->setCurrentPage(next);
    requestNextAdvance();
}

void VezuduUserScroll::didMoveToWindow() {
    ui::View::didMoveToWindow();
    // Coming into a window starts a full wait from that moment; time spent outside does not count.
    if (window())
        requestNextAdvance();
    else
        cancelScrollAnimation();
}

void VezuduUserScroll::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    // The offset at the start of the drag is the reference by which scrollViewDidScroll tells
    // forward from backward.
    previousTouchPoint_ = static_cast<float>(scrollView.contentOffset().x);
}

void VezuduUserScroll::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const double w = scrollView.bounds().width();
    // Cutting off the fraction gives the page: offset 640 at width 320 is page 2. The wait then
    // starts afresh, so the page just reached stays for a whole changeDuration.
    if (w > 0) pageControl_->setCurrentPage(long(scrollView.contentOffset().x / w));
    cancelScrollAnimation();
    didEndAnimate_ = true;
    requestNextAdvance();
}

void VezuduUserScroll::pgCntlChanged() {
    if (scrollview_)
        scrollview_->setContentOffset({double(pageControl_->currentPage()) * scrollview_->bounds().width(), 0}, true);
    cancelScrollAnimation();
    didEndAnimate_ = true;
    requestNextAdvance();
}

void VezuduUserScroll::scrollViewDidScroll(ui::ScrollView& scrollView) {
    cg::Point offset = scrollView.contentOffset();
    // Holds the scroller to horizontal movement; x is read again below because this call may
    // change the offset.
    if (offset.y != 0) scrollView.setContentOffset({offset.x, 0});
    const double x = scrollView.contentOffset().x, w = scrollView.bounds().width();
    if (w <= 0) return;
    // n is x / w rounded up, so f is never above zero. With w 320 and x 480, n is 2 and f is -0.5;
    // the alphas 1.5 and -0.5 are clamped to 1 and 0, and page 2 shows in full.
    const long n = static_cast<long>(std::ceil((x - w) / w)) + 1;
    const double f = double(long(long(x - double(n) * w) % long(w))) / w;
    // Neighbours past either end come back as null and setAlpha skips them, so the first and last
    // page need no case of their own.
    auto page = [this](long i) -> ui::View* {
        if (i < 0 || i >= long(pages_.size())) return nullptr;
        return pages_[std::size_t(i)].get();
    };
    auto setAlpha = [](ui::View* v, double a) {
        if (v) v->setAlpha(std::clamp(a, 0.0, 1.0));
    };
    if (double(previousTouchPoint_) <= x) {
        setAlpha(page(n), 1 - f);
        setAlpha(page(n + 1), f);
        setAlpha(page(n - 1), 0);
    } else {
        setAlpha(page(n), 1 - f);
        setAlpha(page(n + 1), f);
        setAlpha(page(n + 2), 0);
    }
    // Until a swipe has settled or the dots were used, the first page alone is shown while the
    // dots stand on page 0, whatever was set above.
    if (!didEndAnimate_ && pageControl_ && pageControl_->currentPage() == 0)
        for (std::size_t i = 0; i < pages_.size(); ++i) pages_[i]->setAlpha(i == 0 ? 1 : 0);
}
