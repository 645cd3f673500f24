/*
 * Pages through a list of images of any length with at most three page views, each a zoomable
 * scroll view around one image. setImageDataArray rebuilds the pages and shows the first image.
 * After each swipe scrollViewDidEndDecelerating updates currentIndex_, tells the delegate and,
 * away from the ends of the list, moves the pages so the current one is back in the middle. The
 * object is the scroll delegate of itself and of its pages, so the callbacks first check which
 * view is calling.
 */
#include "app/airport/InfiniteImageScrollView.h"

#include <cmath>

#include "app/airport/AirportCalls.h"
#include "app/services/NSString+urlFileKey.h"
#include "app/uifoundation/ZelScreenMetrics.h"

ZEL_DEFINE_CLASS(InfiniteImageScrollView)

namespace infinite_scroll_detail {

// Offsets and frame positions are floating-point values, so page positions are compared with half
// a point of tolerance.
bool near(double a, double b) { return std::fabs(a - b) < 0.5; }

}  // namespace infinite_scroll_detail

void InfiniteImageScrollView::initWithFrame(const cg::Rect& frame) {
    ui::ScrollView::initWithFrame(frame);
    setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(self<InfiniteImageScrollView>()));
    lastPoint_ = {0, 0};
    currentIndex_ = 0;
    setPagingEnabled(true);
}

// Doesn't check the index; callers make sure that it lies inside the list.
std::string InfiniteImageScrollView::imageAddress(long i) const {
    return urlFileKey::imageUrl(airport::text(imageDataArray_[std::size_t(i)]["imgKey"]));
}

std::shared_ptr<TTTableImageItem> InfiniteImageScrollView::imageViewOf(const ui::ScrollView& page) {
    for (const auto& v : page.subviews())
        if (auto item = std::dynamic_pointer_cast<TTTableImageItem>(v)) return item;
    return nullptr;
}

void InfiniteImageScrollView::setImageDataArray(const ns::Value& images) {
    imageDataArray_ = images.isArray() ? images : ns::Value::emptyArray();
    currentIndex_ = 0;
    setContentOffset({0, 0});
    for (const auto& page : imageScrollViewArray_) page->removeFromSuperview();
    imageScrollViewArray_.clear();
    // Walks a copy, because removing a view changes the list of subviews.
    for (const auto& v : std::vector<ui::ViewPtr>(subviews())) v->removeFromSuperview();
    setImageScrollView();
    refreshVisibleImageView(*this);
}

void InfiniteImageScrollView::setImageScrollView() {
    const std::size_t n = imageDataArray_.count();
    // Up to three images get a page each and need no moving; ten images share three pages.
    const std::size_t k = n < 4 ? n : 3;
    const double width = ZelScreenMetrics::screenWidth(), height = bounds().size.height;
    auto me = self<InfiniteImageScrollView>();
    for (std::size_t i = 0; i < k; ++i) {
        // Pages are laid out by screen width, while paging moves by the view's own width, so the
        // code relies on the two being equal.
        auto page = ui::ScrollView::createWithFrame({double(i) * width, 0, width, height});
        page->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(me));
        page->setMinimumZoomScale(1);
        page->setMaximumZoomScale(3);
        page->setTag(long(i));
        auto image = TTTableImageItem::createWithFrame(page->bounds());
        image->setContentMode(ui::ViewContentMode::ScaleAspectFit);
        image->setBackgroundColor(ui::Color::clearColor());
        image->setLoadingActivityViewHiden(false);
        image->setUserInteractionEnabled(true);
        std::weak_ptr<InfiniteImageScrollView> weak = me;
        image->addGestureRecognizer(
            ui::TapGestureRecognizer::createWithAction<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
                auto scroller = weak.lock();
                if (auto* tap = dynamic_cast<ui::TapGestureRecognizer*>(&g); scroller && tap)
                    scroller->imageTapped(*tap);
            }));
        page->addSubview(image);
        addSubview(page);
        imageScrollViewArray_.push_back(page);
    }
    setContentSize({double(k) * width, height});
}

// Only the page at the current offset loads currentIndex_; the others go back to zoom 1, so a page
// left enlarged is at normal size when it returns.
void InfiniteImageScrollView::refreshVisibleImageView(ui::ScrollView& scrollView) {
    const double x = scrollView.contentOffset().x;
    for (const auto& page : imageScrollViewArray_) {
        if (!infinite_scroll_detail::near(page->frame().minX(), x)) {
            page->setZoomScale(1);
        } else if (currentIndex_ < long(imageDataArray_.count())) {
            if (auto image = imageViewOf(*page)) image->loadURL(imageAddress(currentIndex_), true);
        }
    }
}

void InfiniteImageScrollView::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    if (&scrollView != this) return;
    lastPoint_ = contentOffset();
}

void InfiniteImageScrollView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    using infinite_scroll_detail::near;
    if (&scrollView != this) return;
    const double b = contentOffset().x, width = ZelScreenMetrics::screenWidth();
    const long n = long(imageDataArray_.count());
    auto d = imageDelegate();
    // The distance from the drag's start decides, so a swipe that springs back changes nothing. At
    // a width of 320, going from 320 to 640 is 320 > 160 and moves one image on.
    if (b - lastPoint_.x > width / 2 && lastPoint_.x >= 0 && currentIndex_ < n - 1) {
        ++currentIndex_;
        if (d) d->imageChanged(currentIndex_);
    } else if (lastPoint_.x - b >= width / 2 && currentIndex_ >= 1) {
        --currentIndex_;
        if (d) d->imageChanged(currentIndex_);
    }
    // With ten images, reaching index 2 at x = 640 sets the offset to 320. The pages at 320 and
    // 640 move one place left, so the same picture stays in view, and the page from 0 goes to 640
    // with image 3. At the last index nothing moves, which leaves no page to its right.
    if (near(b, 2 * width) && currentIndex_ < n - 1) {
        setContentOffset({width, 0});
        for (const auto& page : imageScrollViewArray_) {
            cg::Rect f = page->frame();
            if (f.minX() - width < 0) {
                f.origin.x = 2 * width;
                if (currentIndex_ + 1 < n)
                    if (auto image = imageViewOf(*page)) {
                        // The recycled page still holds a picture from the other end, which would
                        // show until the new one has loaded.
                        image->setImage(nullptr);
                        image->loadURL(imageAddress(currentIndex_ + 1), true);
                    }
            } else {
                f.origin.x -= width;
            }
            page->setFrame(f);
        }
    } else if (near(b, 0) && currentIndex_ >= 1) {
        setContentOffset({width, 0});
        for (const auto& page : imageScrollViewArray_) {
            cg::Rect f = page->frame();
            // The mirror case: the page at 640 wraps round to 0 and takes the previous image. The
            // half point keeps the middle page out, as 320 + 320 only just reaches 640.
            if (f.minX() + width > 2 * width + 0.5) {
                f.origin.x = 0;
                if (currentIndex_ > 0)
                    if (auto image = imageViewOf(*page)) {
                        image->setImage(nullptr);
                        image->loadURL(imageAddress(currentIndex_ - 1), true);
                    }
            } else {
                f.origin.x += width;
            }
            page->setFrame(f);
        }
    }
    refreshVisibleImageView(*this);
}

// Null for the outer view leaves zooming to the pages, which enlarge their image.
ui::ViewPtr InfiniteImageScrollView::viewForZoomingInScrollView(ui::ScrollView& scrollView) {
    if (&scrollView == this) return nullptr;
    return imageViewOf(scrollView);
}

void InfiniteImageScrollView::imageTapped(ui::TapGestureRecognizer& tap) {
    auto d = imageDelegate();
    if (!d) return;
    auto* view = dynamic_cast<ui::ImageView*>(tap.view());
    // The delegate gets null when the tapped view is no image view, so it has to accept that.
    d->tapImageView(view ? view->image() : nullptr);
}
