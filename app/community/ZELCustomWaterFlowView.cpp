/*
 * Stacks two optional views above the waterfall's cells and moves the cells' start below them.
 * Each setter swaps its view, puts the header under the top view and passes the resulting bottom
 * edge to setOriginY. Heights are read when a setter runs, so after a view changes its height, set
 * it again.
 */
#include "app/community/ZELCustomWaterFlowView.h"

ZEL_DEFINE_CLASS(ZELCustomWaterFlowView)

namespace custom_water_flow_detail {

double bottomOf(const ui::ViewPtr& v) { return v ? v->frame().origin.y + v->frame().size.height : 0; }

}  // namespace custom_water_flow_detail

void ZELCustomWaterFlowView::setHeaderView(ui::ViewPtr view) {
    namespace d = custom_water_flow_detail;
    // Setting the same view again skips the removal and just redoes the layout.
    if (headerView_ && headerView_ != view) headerView_->removeFromSuperview();
    headerView_ = std::move(view);
    if (headerView_) {
        cg::Rect f = headerView_->frame();
        f.origin.y = d::bottomOf(topView_);
        headerView_->setFrame(f);
        if (!headerView_->superview()) addSubview(headerView_);
        // With a top view 100 high at y 0 and a header 50 high, the header sits at 100 and the
        // cells start at 150.
        setOriginY(d::bottomOf(headerView_));
    } else {
        setOriginY(d::bottomOf(topView_));
    }
}

void ZELCustomWaterFlowView::setTopView(ui::ViewPtr view) {
    namespace d = custom_water_flow_detail;
    if (topView_ && topView_ != view) topView_->removeFromSuperview();
    topView_ = std::move(view);
    if (topView_ && !topView_->superview()) addSubview(topView_);
    const double topHeight = topView_ ? topView_->frame().size.height : 0;
    if (headerView_) {
        cg::Rect f = headerView_->frame();
        f.origin.y = topHeight;
        headerView_->setFrame(f);
        setOriginY(d::bottomOf(headerView_));
    } else {
        setOriginY(d::bottomOf(topView_));
    }
}

void ZELCustomWaterFlowView::pageChanged() {
    ZELWaterFlowView::pageChanged();
    if (topView_ && !topView_->superview()) addSubview(topView_);
    if (headerView_ && !headerView_->superview()) addSubview(headerView_);
}
