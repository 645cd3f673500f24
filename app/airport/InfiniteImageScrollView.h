#pragma once
// A sideways pager over a list of server images ("imgKey" records), one
// screen-wide zoomable page each. However long the list, at most three pages
// exist: on reaching the third page before the last image, or the first after
// the first image, the pages shift so the image on show sits on the middle
// one again, and the page that moved round loads the next image beyond it.

#include <memory>
#include <vector>

#include "app/widgets/TTTableImageItem.h"
#include "ns/Value.h"
#include "ui/ScrollView.h"
#include "ui/TapGestureRecognizer.h"

class InfiniteImageScrollViewDelegate {
public:
    virtual ~InfiniteImageScrollViewDelegate() = default;
    virtual void imageChanged(long index) { (void)index; }
    // The tapped page's image (none while it loads).
    virtual void tapImageView(const ui::ImagePtr& image) { (void)image; }
};

class InfiniteImageScrollView : public ui::ScrollView, public ui::ScrollViewDelegate {
    ZEL_VIEW(InfiniteImageScrollView, ui::ScrollView)
public:
    void initWithFrame(const cg::Rect& frame) override;

    const ns::Value& imageDataArray() const { return imageDataArray_; }
    // Starts again at the first image.
    void setImageDataArray(const ns::Value& images);
    std::shared_ptr<InfiniteImageScrollViewDelegate> imageDelegate() const { return imageDelegate_.lock(); }
    void setImageDelegate(std::weak_ptr<InfiniteImageScrollViewDelegate> d) { imageDelegate_ = std::move(d); }
    long currentIndex() const { return currentIndex_; }
    cg::Point lastPoint() const { return lastPoint_; }
    const std::vector<std::shared_ptr<ui::ScrollView>>& imageScrollViewArray() const { return imageScrollViewArray_; }

    // The address of image i on the image front end.
    std::string imageAddress(long i) const;
    // A page's image view.
    static std::shared_ptr<TTTableImageItem> imageViewOf(const ui::ScrollView& page);

    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDecelerating(ui::ScrollView&) override {}
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    ui::ViewPtr viewForZoomingInScrollView(ui::ScrollView& scrollView) override;

    void setImageScrollView();
    void refreshVisibleImageView(ui::ScrollView& scrollView);
    void imageTapped(ui::TapGestureRecognizer& tap);

private:
    ns::Value imageDataArray_ = ns::Value::emptyArray();
    long currentIndex_ = 0;
    cg::Point lastPoint_{0, 0};
    std::vector<std::shared_ptr<ui::ScrollView>> imageScrollViewArray_;
    std::weak_ptr<InfiniteImageScrollViewDelegate> imageDelegate_;
};
