#pragma once
// Two small page indicators drawn from pictures: ZelPageIndexView, a row of
// 5-point dots spread evenly over its width with one highlighted (each page
// its own highlight picture), and KVPageControl, a row of picture dots with a
// fixed gap centred on a point. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/View.h"

class ZelPageIndexView : public ui::View {
    ZEL_OBJECT(ZelPageIndexView, ui::View)
public:
    // Without two non-empty lists of one length the view stays empty.
    static std::shared_ptr<ZelPageIndexView> createWithImages(const std::vector<ui::ImagePtr>& images,
                                                              const std::vector<ui::ImagePtr>& hightImages);
    using ui::View::initWithFrame;
    virtual void initWithImages(const std::vector<ui::ImagePtr>& images, const std::vector<ui::ImagePtr>& hightImages);

    // Dot i takes the highlight picture i, every other dot the normal picture
    // i; an index outside the dots changes nothing.
    void setIndex(int index);
    void layoutSubviews() override;

    const std::vector<ui::ImagePtr>& aryImages() const { return aryImages_; }
    const std::vector<ui::ImagePtr>& aryHilightImages() const { return aryHilightImages_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& aryDotView() const { return aryDotView_; }

private:
    std::vector<ui::ImagePtr> aryImages_, aryHilightImages_;
    std::vector<std::shared_ptr<ui::ImageView>> aryDotView_;
};

class KVPageControl : public ui::View {
    ZEL_OBJECT(KVPageControl, ui::View)
public:
    // The page argument is not used: the control starts on page 0.
    static std::shared_ptr<KVPageControl> createWithCenterPoint(cg::Point centerPoint, std::int64_t pageCount,
                                                                std::int64_t currentPage, double gapWidth,
                                                                ui::ImagePtr normailImage, ui::ImagePtr hightedImage);
    using ui::View::initWithFrame;
    virtual void initWithCenterPoint(cg::Point centerPoint, std::int64_t pageCount, std::int64_t currentPage,
                                     double gapWidth, ui::ImagePtr normailImage, ui::ImagePtr hightedImage);

    void setPageCount(std::int64_t n);
    std::int64_t pageCount() const { return pageCount_; }
    // Ignored outside 0 ..< pageCount.
    void setCurrentPageIndex(std::int64_t index);
    std::int64_t currentPageIndex() const { return currentPageIndex_; }
    const std::vector<std::shared_ptr<ui::ImageView>>& pointArray() const { return pointArray_; }

private:
    cg::Size dotSize() const;

    std::vector<std::shared_ptr<ui::ImageView>> pointArray_;
    cg::Point centerPoint_;
    std::int64_t gapWidth_ = 0;
    std::int64_t pageCount_ = 0;
    std::int64_t currentPageIndex_ = 0;
    ui::ImagePtr normailImage_, hightedImage_;
};
