#include "extensions/common/ZelPageControl.h"

ZEL_DEFINE_CLASS(ZelPageControl)

std::shared_ptr<ZelPageControl> ZelPageControl::createWithCenterPoint(cg::Point center, std::int64_t pageCount,
                                                                      std::int64_t currentPage, double gapWidth,
                                                                      ui::ImagePtr normailImage,
                                                                      ui::ImagePtr hightedImage) {
    const cg::Size dot = normailImage ? normailImage->size() : cg::Size();
    const double n = static_cast<double>(pageCount > 0 ? pageCount : 0);
    const double width = n * (dot.width + gapWidth) + dot.width;
    auto control =
        ui::View::createWithFrame<ZelPageControl>({center.x - width / 2, center.y - dot.height / 2, width, dot.height});
    control->normailImage_ = std::move(normailImage);
    control->hightedImage_ = std::move(hightedImage);
    for (std::int64_t k = 0; k < pageCount; ++k) {
        auto point = ui::ImageView::createWithFrame(
            {static_cast<double>(k) * (dot.width + gapWidth) + gapWidth, 0, dot.width, dot.height});
        point->setImage(control->normailImage_);
        control->addSubview(point);
        control->pointArray_.push_back(point);
    }
    control->pageCount_ = pageCount;
    control->setCurrentPageIndex(currentPage);
    return control;
}

void ZelPageControl::setCurrentPageIndex(std::int64_t index) {
    if (index < 0 || index >= pageCount_) return;
    pointArray_[static_cast<std::size_t>(currentIndex_)]->setImage(normailImage_);
    pointArray_[static_cast<std::size_t>(index)]->setImage(hightedImage_);
    currentIndex_ = index;
}
