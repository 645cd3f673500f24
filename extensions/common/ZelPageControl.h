#pragma once
// A row of page dots: one picture for the other pages, another for the
// current one, a fixed gap between them.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/View.h"

class ZelPageControl : public ui::View {
    ZEL_VIEW(ZelPageControl, ui::View)
public:
    // initWithCenterPoint:pageCount:currentPage:gapWidth:normailImage:hightedImage:
    // The dots take the normal picture's size; the row is centred on center.
    static std::shared_ptr<ZelPageControl> createWithCenterPoint(cg::Point center, std::int64_t pageCount,
                                                                 std::int64_t currentPage, double gapWidth,
                                                                 ui::ImagePtr normailImage, ui::ImagePtr hightedImage);

    std::int64_t currentPageIndex() const { return currentIndex_; }
    // Outside 0 ..< pageCount nothing changes.
    void setCurrentPageIndex(std::int64_t index);

    std::int64_t pageCount() const { return pageCount_; }
    const std::vector<ui::ImageViewPtr>& pointArray() const { return pointArray_; }

private:
    ui::ImagePtr normailImage_;
    ui::ImagePtr hightedImage_;
    std::vector<ui::ImageViewPtr> pointArray_;
    std::int64_t pageCount_ = 0;
    std::int64_t currentIndex_ = 0;
};
