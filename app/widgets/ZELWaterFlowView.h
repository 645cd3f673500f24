#pragma once
// A vertical scroll view that lays cells of different heights out in
// columns, each new cell going into the column that ends highest, and keeps
// only the cells in or next to the visible area as views, recycling the
// others through a reuse queue keyed by identifier. Main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ui/IndexPath.h"
#include "ui/ScrollView.h"

class ZELWaterFlowCell;
class ZELWaterFlowView;
using ZELWaterFlowCellPtr = std::shared_ptr<ZELWaterFlowCell>;

class ZELWaterFlowCellDelegate {
public:
    virtual ~ZELWaterFlowCellDelegate() = default;
    virtual void selectCell(ZELWaterFlowCell& cell) = 0;
};

// A flow delegate that is also a ui::ScrollViewDelegate hears the view's
// scrolling, the end of a drag and the end of deceleration.
class ZELWaterFlowViewDelegate {
public:
    virtual ~ZELWaterFlowViewDelegate() = default;
    virtual int numberOfColumnsInFlowView(ZELWaterFlowView& view) = 0;
    virtual std::int64_t numberOfCellInFlowView(ZELWaterFlowView& view) = 0;
    virtual double flowViewHeightForCellAtIndex(ZELWaterFlowView& view, std::int64_t index) = 0;
    // Usually a dequeued cell or a new one; none ends that column's refresh.
    virtual ZELWaterFlowCellPtr flowViewCellAtDataIndex(ZELWaterFlowView& view, std::int64_t index) = 0;
    virtual void flowViewDidSelectCell(ZELWaterFlowView& view, ZELWaterFlowCell& cell) { (void)view, (void)cell; }
};

class ZELWaterFlowCell : public ui::View {
    ZEL_VIEW(ZELWaterFlowCell, ui::View)
public:
    // A cell with a zero frame.
    static ZELWaterFlowCellPtr createWithIdentifier(const std::string& identifier,
                                                    std::weak_ptr<ZELWaterFlowCellDelegate> delegate);
    template <class Self_>
    static std::shared_ptr<Self_> createWithIdentifier(const std::string& identifier,
                                                       std::weak_ptr<ZELWaterFlowCellDelegate> delegate) {
        auto c = std::make_shared<Self_>();
        c->initWithIdentifier(identifier, std::move(delegate));
        return c;
    }
    virtual void initWithIdentifier(const std::string& identifier, std::weak_ptr<ZELWaterFlowCellDelegate> delegate);

    // row: the place in its column's list; section: the column.
    const ui::IndexPath& indexPath() const { return indexPath_; }
    void setIndexPath(const ui::IndexPath& p) { indexPath_ = p; }
    const std::string& strReuseIndentifier() const { return strReuseIndentifier_; }
    void setStrReuseIndentifier(std::string s) { strReuseIndentifier_ = std::move(s); }
    std::int64_t dataIndex() const { return dataIndex_; }
    void setDataIndex(std::int64_t i) { dataIndex_ = i; }
    void setDelegate(std::weak_ptr<ZELWaterFlowCellDelegate> d) { delegate_ = std::move(d); }

    // A single tap ending on the cell itself (not on a subview that takes touches) selects it.
    void touchesBegan(const ui::TouchSet& touches, const ui::EventPtr& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::EventPtr& event) override;

private:
    ui::IndexPath indexPath_;
    std::string strReuseIndentifier_;
    std::weak_ptr<ZELWaterFlowCellDelegate> delegate_;
    std::int64_t dataIndex_ = 0;
};

class ZELWaterFlowView : public ui::ScrollView, public ui::ScrollViewDelegate, public ZELWaterFlowCellDelegate {
    ZEL_VIEW(ZELWaterFlowView, ui::ScrollView)
public:
    // A placement: row = data index, section = the y of the cell's bottom edge.
    using Placement = ui::IndexPath;

    void initWithFrame(const cg::Rect& frame) override;

    std::shared_ptr<ZELWaterFlowViewDelegate> flowdelegate() const { return flowdelegate_.lock(); }
    // Stores the delegate and builds the layout at once.
    void setFlowdelegate(std::weak_ptr<ZELWaterFlowViewDelegate> d);
    // Every visible cell goes to the reuse queue, then the layout is built again.
    void reloadData();
    // Places the cells added since the last placement, keeping the earlier ones.
    void reloadAppendData();
    ZELWaterFlowCellPtr dequeueReusableCellWithIdentifier(const std::string& identifier);
    double originY() const { return originY_; }
    // Takes effect at the next build or append.
    void setOriginY(double y) { originY_ = y; }

    // The steps: the initial build, the refresh of the visible cells, queuing a cell.
    virtual void didInit();
    virtual void pageChanged();
    void addCellToReuseQueue(const ZELWaterFlowCellPtr& cell);

    const std::vector<std::vector<Placement>>& arrCellHeight() const { return arrCellHeight_; }
    const std::vector<std::vector<ZELWaterFlowCellPtr>>& arrVisibleCells() const { return arrVisibleCells_; }
    const std::map<std::string, std::vector<ZELWaterFlowCellPtr>>& dicReuseCells() const { return dicReuseCells_; }
    int nColumns() const { return nColumns_; }
    std::int64_t numberOfCells() const { return numberOfCells_; }

    // ZELWaterFlowCellDelegate.
    void selectCell(ZELWaterFlowCell& cell) override;
    // ui::ScrollViewDelegate (the view is its own).
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndScrollingAnimation(ui::ScrollView& scrollView) override;
    std::optional<bool> scrollViewShouldScrollToTop(ui::ScrollView& scrollView) override;

private:
    void place(std::int64_t index);
    void updateContentSize();
    double columnBottom(std::size_t column) const;
    cg::Rect cellFrame(std::size_t column, std::size_t position) const;
    ZELWaterFlowCellPtr makeCell(std::size_t column, std::size_t position);
    void refreshColumn(std::size_t column);
    std::shared_ptr<ui::ScrollViewDelegate> scrollListener() const;

    int nColumns_ = 0;
    std::vector<std::vector<Placement>> arrCellHeight_;
    std::vector<std::vector<ZELWaterFlowCellPtr>> arrVisibleCells_;
    std::map<std::string, std::vector<ZELWaterFlowCellPtr>> dicReuseCells_;
    std::int64_t numberOfCells_ = 0;
    std::weak_ptr<ZELWaterFlowViewDelegate> flowdelegate_;
    double originY_ = 0;
};
