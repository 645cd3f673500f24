#pragma once
// The photos of one review full screen, one a page, to swipe through:
// each page shows the thumbnail it has and then the full-size photo once it
// arrives (from the shared image cache or the image server). The title
// counts the pages ("2/3"). Main thread.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/HorizontalScroller.h"
#include "ns/Value.h"
#include "ui/ImageView.h"

class ReviewPhotoGalleryController : public ZelUIViewController, public HorizontalScrollerDelegate {
    ZEL_OBJECT(ReviewPhotoGalleryController, ZelUIViewController)
public:
    // The review's "bigImgs" and "smallImgs" (keys or addresses, in the
    // same order) and the page to start on, kept within the list.
    void setPhotos(const ns::Value& bigImgs, const ns::Value& smallImgs, std::int64_t startIndex);

    void viewDidLoad() override;

    // The full-size and thumbnail addresses of each page ("" where a key
    // is no picture address).
    const std::vector<std::string>& bigURLs() const { return big_; }
    std::int64_t currentIndex() const { return index_; }
    const std::shared_ptr<HorizontalScroller>& scroller() const { return scroller_; }
    // The picture view of a page built so far, or none.
    ui::ImageViewPtr pageView(std::int64_t index) const;

    std::int64_t numberOfViewsForHorizontalScroller(HorizontalScroller& scroller) override;
    ui::ViewPtr horizontalScrollerViewAtIndex(HorizontalScroller& scroller, std::int64_t index) override;
    void horizontalScrollerClickedViewAtIndex(HorizontalScroller& scroller, std::int64_t index) override;
    std::optional<std::int64_t> initialViewIndexForHorizontalScroller(HorizontalScroller& scroller) override;

private:
    void showCount();

    std::vector<std::string> big_, small_;
    std::int64_t index_ = 0;
    std::shared_ptr<HorizontalScroller> scroller_;
    std::vector<std::weak_ptr<ui::ImageView>> pages_;
};
