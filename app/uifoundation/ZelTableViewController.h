#pragma once
// The base of the model-driven list screens: one plain table over the
// content rectangle showing a row model, a cell class chosen per row object,
// and the pull-down header and pull-up footer tied to a page counter.
//
// Paging: a header pull asks the first page (getNew), a footer pull the next
// one (getNext). The subclass's reply handler empties the model first when
// refreshType() is 0, adds the rows, reloads the table and calls
// dataDidLoadAndHasMore. currentPage() is the last page that arrived: it
// moves only in dataDidLoadAndHasMore, so a request that ends without it (a
// failure, reported with doneLoadingTableViewData) leaves the counter where
// it was and the next footer pull asks the same page again. With isAdjust
// the first further page is 2 (the first page being 1), without it 1.
//
// Cell actions: cells call named operations of the screen; a subclass
// answers them with setCellAction (or by overriding performNamedCellAction).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/ZelTableViewModel.h"
#include "app/uifoundation/ZelTableViewModelCell.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/IndexPath.h"
#include "ui/TableView.h"

class ZelTableViewController : public ZelUIViewController,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public CustomPullRefreshDelegate,
                               public ZelCellActionTarget {
    ZEL_OBJECT(ZelTableViewController, ZelUIViewController)
public:
    static constexpr double kRefreshViewHeight = 160;
    static constexpr const char* kNoMoreText = "没有更多数据了...";

    // The base's, then an empty model and the table (plain, no separators,
    // clear, selection during editing allowed).
    void viewDidLoad() override;
    // The base's, then the footer goes below the content.
    void viewDidAppear(bool animated) override;

    // true: makes the header and footer that are missing; false: removes both.
    void enablePullRefresh(bool enable);
    // A footer made now is hidden when rootHidden.
    void enablePullRefresh(bool enable, bool rootHidden);

    // Hooks for the subclass: ask the first page / the given page.
    virtual void getNew();
    virtual void getNext(std::int64_t page);
    // A reply was applied; more: further pages exist. Counts the page that
    // arrived, sets the footer, and ends the refresh on the next turn.
    virtual void dataDidLoadAndHasMore(bool more);
    void hasMoreRefresh();
    void noMoreRefresh();
    // Footer at (0, max(content height, table height)), as tall as the table.
    void resetFooterViewFrame();
    // The same on the next run-loop turn.
    void resetFooterFrameDely();
    void reloadTableViewDataSource();
    // Ends the refresh on the header while the list is pulled down, else on
    // the footer. A request still waiting for its reply is given up.
    virtual void doneLoadingTableViewData();
    // Reload from the first page / ask the next page.
    void getEarlierData();
    void getLaterData();
    // The list is pulled down past its top.
    bool isRefreshHeaderView() const;

    // Hooks: the cell class for a row object (ZelTableViewModelCell here; use
    // ZelTableViewModelCell::cellClass<Cell>() so its row height is known),
    // a tapped row, a cell about to show.
    virtual const ns::Class* tableViewCellClassForObject(ui::TableView& tableView, const ns::Value& object);
    // Absent when the section or row is out of range.
    ns::Value tableViewObjectForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) const;
    virtual void tableViewDidSelectRowAtIndexPathWithObject(ui::TableView& tableView, const ui::IndexPath& indexPath,
                                                            const ns::Value& object);
    virtual void tableViewCellWillAppearAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                    const ui::IndexPath& indexPath);

    // Cell actions by name.
    void setCellAction(std::string name, std::function<void(const ns::Value&)> action);
    bool performNamedCellAction(const std::string& name, const ns::Value& argument) override;

    // Table data source and delegate, from the model.
    std::optional<long> numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    // Scroll events go to the header while pulled down, else to the footer.
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    // Refresh views.
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView& view) override;
    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) override;

    const ZelTableViewModelPtr& tableModel() const { return tableModel_; }
    void setTableModel(ZelTableViewModelPtr model) { tableModel_ = std::move(model); }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    void setTableView(ui::TableViewPtr tableView) { tableView_ = std::move(tableView); }
    bool isAdjust() const { return isAdjust_; }
    void setIsAdjust(bool on) { isAdjust_ = on; }
    std::int64_t currentPage() const { return currentPage_; }
    void setCurrentPage(std::int64_t page) { currentPage_ = page; }
    // The page of the request on its way, if any.
    std::optional<std::int64_t> requestedPage() const { return requestedPage_; }
    std::int64_t refreshType() const { return refreshType_; }
    void setRefreshType(std::int64_t type) { refreshType_ = type; }
    bool reloading() const { return reloading_; }
    void setReloading(bool on) { reloading_ = on; }
    const std::shared_ptr<CustomPullRefreshView>& refreshHeaderView() const { return refreshHeaderView_; }
    const std::shared_ptr<CustomPullRefreshView>& refreshFooterView() const { return refreshFooterView_; }

private:
    ZelTableViewModelPtr tableModel_;
    ui::TableViewPtr tableView_;
    bool isAdjust_ = false;
    std::int64_t currentPage_ = 0;
    std::optional<std::int64_t> requestedPage_;
    std::int64_t refreshType_ = 0;
    bool reloading_ = false;
    std::shared_ptr<CustomPullRefreshView> refreshHeaderView_;
    std::shared_ptr<CustomPullRefreshView> refreshFooterView_;
    std::map<std::string, std::function<void(const ns::Value&)>, std::less<>> cellActions_;
};

using ZelTableViewControllerPtr = std::shared_ptr<ZelTableViewController>;
