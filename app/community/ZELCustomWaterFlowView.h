#pragma once
// The waterfall with two views above its cells: a top view at the top of
// the content and a header view right below it; the cells start under both.

#include <memory>

#include "app/widgets/ZELWaterFlowView.h"

class ZELCustomWaterFlowView : public ZELWaterFlowView {
    ZEL_VIEW(ZELCustomWaterFlowView, ZELWaterFlowView)
public:
    const ui::ViewPtr& topView() const { return topView_; }
    // None counts as height 0 at y 0.
    void setTopView(ui::ViewPtr view);
    const ui::ViewPtr& headerView() const { return headerView_; }
    void setHeaderView(ui::ViewPtr view);
    // The base's layout, then the two views go back in when they were taken out.
    void pageChanged() override;

private:
    ui::ViewPtr topView_;
    ui::ViewPtr headerView_;
};
