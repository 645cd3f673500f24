#pragma once
// A table view with its own pull-up footer. The owner forwards the table's
// begin-drag, did-scroll and end-drag events (selfWillDragging,
// selfHasScroll, selfEndDragging) and calls stopLoading when the page
// arrived. Main thread.

#include <memory>
#include <string>

#include "ui/ActivityIndicatorView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

class PullUpToRefreshTableView;

class PullUpToRefreshTableViewDelegate {
public:
    virtual ~PullUpToRefreshTableViewDelegate() = default;
    // false: does not answer, and no load starts.
    virtual bool respondsToTableViewStartRefresh() const { return true; }
    virtual void TableViewStartRefresh() {}
};

class PullUpToRefreshTableView : public ui::TableView {
    ZEL_VIEW(PullUpToRefreshTableView, ui::TableView)
public:
    static constexpr double kFooterHeight = 52;

    static std::shared_ptr<PullUpToRefreshTableView> createWithFrame(const cg::Rect& frame, ui::TableViewStyle style) {
        return ui::TableView::createWithFrame<PullUpToRefreshTableView>(frame, style);
    }
    using ui::TableView::initWithFrame;
    void initWithFrame(const cg::Rect& frame, ui::TableViewStyle style) override;

    std::shared_ptr<PullUpToRefreshTableViewDelegate> RefreshDelegate() const { return refreshDelegate_.lock(); }
    void setRefreshDelegate(std::weak_ptr<PullUpToRefreshTableViewDelegate> d) { refreshDelegate_ = std::move(d); }

    std::string textPull = "上拉加载更多...";
    std::string textRelease = "释放开始刷新...";
    std::string textLoading = "正在加载...";
    std::string textNoMore = "没有更多机票了...";
    bool hasMore = true;

    bool isLoading() const { return loading_; }
    const ui::ViewPtr& refreshFooterView() const { return footer_; }
    const ui::LabelPtr& refreshLabel() const { return label_; }
    const std::shared_ptr<ui::ImageView>& refreshArrow() const { return arrow_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& refreshSpinner() const { return spinner_; }

    void selfWillDragging();
    void selfHasScroll();
    void selfEndDragging();
    void startLoading();
    void stopLoading();

private:
    // Content height beyond the visible bottom edge; -52 or less pulls far enough.
    double overshoot() const;
    void placeFooter();

    std::weak_ptr<PullUpToRefreshTableViewDelegate> refreshDelegate_;
    bool loading_ = false;
    bool dragging_ = false;
    ui::ViewPtr footer_;
    ui::LabelPtr label_;
    std::shared_ptr<ui::ImageView> arrow_;
    std::shared_ptr<ui::ActivityIndicatorView> spinner_;
};
