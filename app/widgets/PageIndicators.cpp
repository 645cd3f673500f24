#include "app/widgets/PageIndicators.h"

#include <cmath>

ZEL_DEFINE_CLASS(ZelPageIndexView)
ZEL_DEFINE_CLASS(KVPageControl)

std::shared_ptr<ZelPageIndexView> ZelPageIndexView::createWithImages(const std::vector<ui::ImagePtr>& images,
                                                                     const std::vector<ui::ImagePtr>& hightImages) {
    auto v = std::make_shared<ZelPageIndexView>();
    v->initWithImages(images, hightImages);
    return v;
}

void ZelPageIndexView::initWithImages(const std::vector<ui::ImagePtr>& images,
                                      const std::vector<ui::ImagePtr>& hightImages) {
    ui::View::initWithFrame({});
    if (images.empty() || images.size() != hightImages.size()) return;
    aryImages_ = images;
    aryHilightImages_ = hightImages;
    for (std::size_t i = 0; i < images.size(); ++i) {
        auto dot = ui::ImageView::createWithFrame({});
        addSubview(dot);
        aryDotView_.push_back(dot);
    }
}

void ZelPageIndexView::setIndex(int index) {
    if (aryDotView_.empty() || index < 0 || std::size_t(index) > aryDotView_.size() - 1) return;
    for (std::size_t i = 0; i < aryDotView_.size(); ++i)
        aryDotView_[i]->setImage(int(i) == index ? aryHilightImages_[std::size_t(index)]
                                                 : aryImages_[std::size_t(index)]);
}

void ZelPageIndexView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (aryDotView_.empty()) return;
    const double BW = bounds().width(), BH = bounds().height();
    const float s = float(BW / double(aryDotView_.size()));
    for (std::size_t i = 0; i < aryDotView_.size(); ++i)
        aryDotView_[i]->setFrame({(s - 5) * 0.5 + double(s) * double(i), (BH - 5) * 0.5, 5, 5});
}

std::shared_ptr<KVPageControl> KVPageControl::createWithCenterPoint(cg::Point centerPoint, std::int64_t pageCount,
                                                                    std::int64_t currentPage, double gapWidth,
                                                                    ui::ImagePtr normailImage,
                                                                    ui::ImagePtr hightedImage) {
    auto v = std::make_shared<KVPageControl>();
    v->initWithCenterPoint(centerPoint, pageCount, currentPage, gapWidth, std::move(normailImage),
                           std::move(hightedImage));
    return v;
}

void KVPageControl::initWithCenterPoint(cg::Point centerPoint, std::int64_t pageCount, std::int64_t,
                                        double gapWidth, ui::ImagePtr normailImage, ui::ImagePtr hightedImage) {
    ui::View::initWithFrame({});
    normailImage_ = std::move(normailImage);
    hightedImage_ = std::move(hightedImage);
    centerPoint_ = centerPoint;
    gapWidth_ = std::int64_t(std::trunc(gapWidth));
    currentPageIndex_ = 0;
    setPageCount(pageCount);
}

cg::Size KVPageControl::dotSize() const { return normailImage_ ? normailImage_->size() : cg::Size{0, 0}; }

void KVPageControl::setPageCount(std::int64_t n) {
    pageCount_ = n;
    const cg::Size d = dotSize();
    const double g = double(gapWidth_);
    const double width = (d.width + g) * double(n) + d.width, height = d.height;
    setFrame({centerPoint_.x - width / 2, centerPoint_.y - height / 2, width, height});
    for (const auto& p : pointArray_) p->removeFromSuperview();
    pointArray_.clear();
    for (std::int64_t i = 0; i < n; ++i) {
        auto dot = ui::ImageView::createWithImage(normailImage_);
        dot->setFrame({g + double(i) * (g + d.width), 0, d.width, d.height});
        addSubview(dot);
        pointArray_.push_back(dot);
    }
    const std::int64_t current = currentPageIndex_ < n ? currentPageIndex_ : n - 1;
    currentPageIndex_ = -1;  // so that the dot of the kept page lights again
    setCurrentPageIndex(current);
    if (currentPageIndex_ < 0) currentPageIndex_ = 0;
}

void KVPageControl::setCurrentPageIndex(std::int64_t index) {
    if (index < 0 || index >= pageCount_) return;
    if (currentPageIndex_ >= 0 && currentPageIndex_ < std::int64_t(pointArray_.size()))
        pointArray_[std::size_t(currentPageIndex_)]->setImage(normailImage_);
    if (index < std::int64_t(pointArray_.size())) pointArray_[std::size_t(index)]->setImage(hightedImage_);
    currentPageIndex_ = index;
}
