#pragma once
// "照片": the photos attached to a review being written, one a page, with
// "删除" asking "是否删除该图片？". Each deletion reaches the delegate with the
// remaining list and the removed entry; the browser closes when none is
// left. The caller's list is never changed here.

#include <cstdint>
#include <memory>

#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/HorizontalScroller.h"
#include "ns/Value.h"
#include "ui/AlertView.h"

class PhotoEditDelegate {
public:
    virtual ~PhotoEditDelegate() = default;
    virtual void updatePhotoViewsDelelet(const ns::Value& remaining, const ns::Value& deleted) {
        (void)remaining;
        (void)deleted;
    }
};

class PhotoBrowserViewController : public ZelUIViewController,
                                   public HorizontalScrollerDelegate,
                                   public ui::AlertViewDelegate {
    ZEL_OBJECT(PhotoBrowserViewController, ZelUIViewController)
public:
    void viewDidLoad() override;

    // Photo entries: dictionaries whose "selectedImage" holds the picture.
    const ns::Value& imagesArray() const { return imagesArray_; }
    void setImagesArray(ns::Value photos) { imagesArray_ = std::move(photos); }
    std::int64_t currentIndex() const { return currentIndex_; }
    void setCurrentIndex(std::int64_t i) { currentIndex_ = i; }
    std::shared_ptr<PhotoEditDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PhotoEditDelegate> d) { delegate_ = std::move(d); }
    // The browser's own copy and the photo shown.
    const ns::Value& photos() const { return photos_; }
    std::int32_t shownIndex() const { return index_; }
    const std::shared_ptr<HorizontalScroller>& scroller() const { return scroller_; }

    void reloadScroller();
    void askDeletion();
    void deleteAlbum();

    std::int64_t numberOfViewsForHorizontalScroller(HorizontalScroller& scroller) override;
    ui::ViewPtr horizontalScrollerViewAtIndex(HorizontalScroller& scroller, std::int64_t index) override;
    void horizontalScrollerClickedViewAtIndex(HorizontalScroller& scroller, std::int64_t index) override;
    std::optional<std::int64_t> initialViewIndexForHorizontalScroller(HorizontalScroller& scroller) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

private:
    ns::Value imagesArray_;
    std::int64_t currentIndex_ = 0;
    std::weak_ptr<PhotoEditDelegate> delegate_;
    ns::Value photos_;
    std::int32_t index_ = 0;
    std::shared_ptr<HorizontalScroller> scroller_;
};
