/*
 * Feeds a review's picture addresses to a horizontal scroller as its delegate. setPhotos must run
 * before the view loads, because viewDidLoad reloads the scroller once and nothing here reloads it
 * later. Pages are built when the scroller asks for them, first with a cached thumbnail and then
 * with the loader's picture. The click callback moves the current index and the title with it.
 */
#include "app/community/ReviewPhotoGalleryController.h"

#include <algorithm>

#include "app/community/CommunityViews.h"
#include "app/widgets/URLImageCache.h"
#include "app/widgets/ViewerImageLoader.h"
#include "ns/StringFormat.h"
#include "ui/Color.h"

ZEL_DEFINE_CLASS(ReviewPhotoGalleryController)

void ReviewPhotoGalleryController::setPhotos(const ns::Value& bigImgs, const ns::Value& smallImgs,
                                             std::int64_t startIndex) {
    big_.clear();
    small_.clear();
    const std::size_t n = bigImgs.isArray() ? bigImgs.count() : 0;
    for (std::size_t i = 0; i < n; ++i) {
        // An entry without a usable address keeps its place as an empty string, so one index fits
        // big_, small_ and pages_.
        big_.push_back(community::pictureURL(bigImgs[i]).value_or(""));
        small_.push_back(smallImgs.isArray() && i < smallImgs.count()
                             ? community::pictureURL(smallImgs[i]).value_or("")
                             : std::string());
    }
    // With three photos a start of 7 becomes 2 and -1 becomes 0. The inner max keeps the upper
    // bound at 0 for an empty list, since clamp needs its bounds in order.
    index_ = std::clamp<std::int64_t>(startIndex, 0, std::max<std::int64_t>(0, std::int64_t(n) - 1));
    pages_.assign(n, {});
}

void ReviewPhotoGalleryController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::blackColor());
    scroller_ = HorizontalScroller::createWithFrame(view()->bounds());
    scroller_->setBackgroundColor(ui::Color::blackColor());
    scroller_->setDelegate(self<ReviewPhotoGalleryController>());
    view()->addSubview(scroller_);
    scroller_->reload();
    showCount();
}

void ReviewPhotoGalleryController::showCount() {
    setTitle(big_.empty() ? std::string("照片")
                          : ns::stringWithFormat("%d/%d", int(index_ + 1), int(big_.size())));
}

ui::ImageViewPtr ReviewPhotoGalleryController::pageView(std::int64_t index) const {
    if (index < 0 || std::size_t(index) >= pages_.size()) return nullptr;
    return pages_[std::size_t(index)].lock();
}

std::int64_t ReviewPhotoGalleryController::numberOfViewsForHorizontalScroller(HorizontalScroller&) {
    return std::int64_t(big_.size());
}

ui::ViewPtr ReviewPhotoGalleryController::horizontalScrollerViewAtIndex(HorizontalScroller&, std::int64_t index) {
    auto page = ui::ImageView::createWithFrame(view()->bounds());
    page->setContentMode(ui::ViewContentMode::ScaleAspectFit);
    page->setBackgroundColor(ui::Color::blackColor());
    if (index < 0 || std::size_t(index) >= big_.size()) return page;
    const std::size_t i = std::size_t(index);
    // Held weakly, so pageView returns null once the scroller has let the page go.
    pages_[i] = page;
    // The thumbnail the review already showed, until the full size comes.
    if (!small_[i].empty())
        if (auto data = URLImageCache::sharedImageCache()->dataForURL(small_[i]))
            page->setImage(ui::Image::imageWithData(*data));
    if (big_[i].empty()) return page;
    // The load can outlast the page, so the callback must not keep it alive. A failed load brings
    // no image and leaves the thumbnail standing.
    std::weak_ptr<ui::ImageView> weak = page;
    ViewerImageLoader::sharedInstance()->loadImageForURL(
        big_[i], [weak](const ui::ImagePtr& image, const std::optional<ns::Error>&) {
            if (auto shown = weak.lock(); shown && image) shown->setImage(image);
        });
    return page;
}

void ReviewPhotoGalleryController::horizontalScrollerClickedViewAtIndex(HorizontalScroller&, std::int64_t index) {
    if (index < 0 || std::size_t(index) >= big_.size()) return;
    index_ = index;
    showCount();
}

std::optional<std::int64_t> ReviewPhotoGalleryController::initialViewIndexForHorizontalScroller(HorizontalScroller&) {
    return index_;
}
