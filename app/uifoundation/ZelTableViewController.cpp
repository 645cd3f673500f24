/*
 * Drives a paged list from a row model. The table asks this object for counts, cells and heights,
 * and the answers start from tableModel_, so the model has to change before the table is reloaded.
 * Scroll events go to the header or footer view by scroll offset, and a pull comes back through
 * customPullRefreshDidTriggerRefresh, which starts a request. Its page waits in requestedPage_
 * until dataDidLoadAndHasMore makes it currentPage_ or doneLoadingTableViewData drops it.
 */
#include "app/uifoundation/ZelTableViewController.h"

#include <algorithm>
#include <iostream>

#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "ns/Dispatch.h"
#include "ns/Log.h"

ZEL_DEFINE_CLASS(ZelTableViewController)

namespace zel_table_screen_detail {

// Takes the larger height so the footer never sits inside the visible table when rows are few:
// content 300 in a table 600 high gives 600, content 1500 gives 1500.
double footerTop(ui::TableView& table) { return std::max(table.contentSize().height, table.frame().size.height); }

}  // namespace zel_table_screen_detail

void ZelTableViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    // A model set before the view loads is replaced here, so a subclass fills or swaps the model
    // after calling this base method.
    tableModel_ = ZelTableViewModel::create();
    tableView_ = ui::TableView::createWithFrame(ZelExtend::clientRect(*this), ui::TableViewStyle::Plain);
    auto me = self<ZelTableViewController>();
    // The table gets weak references because this controller owns the table; strong ones would
    // form a cycle and keep both alive.
    tableView_->setDelegate(std::weak_ptr<ui::TableViewDelegate>(me));
    tableView_->setDataSource(std::weak_ptr<ui::TableViewDataSource>(me));
    tableView_->setAllowsSelectionDuringEditing(true);
    tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    tableView_->setBackgroundColor(ui::Color::clearColor());
    view()->addSubview(tableView_);
    // Loading the view clears the flag, so setIsAdjust(true) lasts only when called after this.
    isAdjust_ = false;
}

void ZelTableViewController::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    resetFooterViewFrame();
}

void ZelTableViewController::enablePullRefresh(bool enable) { enablePullRefresh(enable, false); }

void ZelTableViewController::enablePullRefresh(bool enable, bool rootHidden) {
    // Without a table the call does nothing and is not remembered, so enable refreshing after
    // viewDidLoad.
    if (!tableView_) return;
    if (!enable) {
        if (refreshHeaderView_) refreshHeaderView_->removeFromSuperview();
        if (refreshFooterView_) refreshFooterView_->removeFromSuperview();
        refreshHeaderView_.reset();
        refreshFooterView_.reset();
        return;
    }
    auto me = self<ZelTableViewController>();
    const double width = tableView_->frame().size.width;
    if (!refreshHeaderView_) {
        // A y of -160 with a height of 160 ends the header exactly at the content's top edge, so
        // it shows only when the list is pulled down.
        refreshHeaderView_ = CustomPullRefreshView::createWithFrame({0, -kRefreshViewHeight, width, kRefreshViewHeight},
                                                                    CustomPullRefreshView::kHeader);
        refreshHeaderView_->setDelegate(std::weak_ptr<CustomPullRefreshDelegate>(me));
        refreshHeaderView_->setBackgroundColor(ui::Color::clearColor());
        tableView_->addSubview(refreshHeaderView_);
    }
    // An existing footer is kept as it is, so a later call with another rootHidden does not change
    // its visibility.
    if (refreshFooterView_) return;
    const float top = static_cast<float>(zel_table_screen_detail::footerTop(*tableView_));
    refreshFooterView_ =
        CustomPullRefreshView::createWithFrame({0, top, width, kRefreshViewHeight}, CustomPullRefreshView::kFooter);
    refreshFooterView_->setDelegate(std::weak_ptr<CustomPullRefreshDelegate>(me));
    refreshFooterView_->setBackgroundColor(ui::Color::clearColor());
    if (rootHidden) refreshFooterView_->setHidden(true);
    tableView_->addSubview(refreshFooterView_);
}

void ZelTableViewController::getNew() {}

void ZelTableViewController::getNext(std::int64_t) {}

// Call this after the rows are in the model and the table is reloaded, because the footer is
// placed from the table's content size. The counter moves first, since doneLoadingTableViewData
// clears requestedPage_.
void ZelTableViewController::dataDidLoadAndHasMore(bool more) {
    // The page arrived: only now does the counter move.
    if (requestedPage_) {
        // A footer reply moves the counter from 2 to 3, say, while a header reply puts it back to
        // 0.
        currentPage_ = *requestedPage_;
        requestedPage_.reset();
    }
    if (more)
        hasMoreRefresh();
    else
        noMoreRefresh();
    std::weak_ptr<ZelTableViewController> weak = self<ZelTableViewController>();
    // The weak capture lets the screen be destroyed before the block runs; the block then does
    // nothing.
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        if (auto me = weak.lock()) me->doneLoadingTableViewData();
    });
}

void ZelTableViewController::hasMoreRefresh() {
    if (refreshFooterView_) refreshFooterView_->setHasMore(true);
    resetFooterViewFrame();
}

void ZelTableViewController::noMoreRefresh() {
    if (refreshFooterView_) {
        refreshFooterView_->setNoMoreStr(kNoMoreText);
        refreshFooterView_->setHasMore(false);
    }
    resetFooterViewFrame();
}

void ZelTableViewController::resetFooterViewFrame() {
    if (!refreshFooterView_ || !tableView_) return;
    const cg::Size size = tableView_->frame().size;
    // The footer is created 160 high, but from the first call here it takes the full table height.
    refreshFooterView_->setFrame({0, zel_table_screen_detail::footerTop(*tableView_), size.width, size.height});
}

void ZelTableViewController::resetFooterFrameDely() {
    std::weak_ptr<ZelTableViewController> weak = self<ZelTableViewController>();
    ns::dispatchAsync(ns::mainQueue(), [weak] {
        if (auto me = weak.lock()) me->resetFooterViewFrame();
    });
}

// Only raises the flag that the refresh views read through customPullRefreshDataSourceIsLoading;
// it starts no request.
void ZelTableViewController::reloadTableViewDataSource() { reloading_ = true; }

void ZelTableViewController::doneLoadingTableViewData() {
    reloading_ = false;
    // Ended without its reply applied: the page is asked again next time.
    requestedPage_.reset();
    if (!tableView_) return;
    auto& view = isRefreshHeaderView() ? refreshHeaderView_ : refreshFooterView_;
    if (view) view->refreshScrollViewDataSourceDidFinishedLoading(*tableView_);
}

// The type and page are stored before getNew runs, so a subclass that answers at once from within
// getNew still finds both in place.
void ZelTableViewController::getEarlierData() {
    refreshType_ = 0;
    requestedPage_ = 0;
    getNew();
}

void ZelTableViewController::getLaterData() {
    // From page 0 the next page is 2 with isAdjust_ and 1 without it. From page 2 it is 3 either
    // way, as the adjustment applies only while the counter is 0.
    const std::int64_t page = isAdjust_ && currentPage_ == 0 ? 2 : currentPage_ + 1;
    refreshType_ = 1;
    // Only the request is noted here; currentPage_ stays put, so a failed page 3 is asked for as
    // page 3 again.
    requestedPage_ = page;
    getNext(page);
}

// An offset of exactly 0, the list at rest at its top, counts as the footer's side, and so does a
// missing table.
bool ZelTableViewController::isRefreshHeaderView() const { return tableView_ && tableView_->contentOffset().y < 0; }

const ns::Class* ZelTableViewController::tableViewCellClassForObject(ui::TableView&, const ns::Value&) {
    // Returning the class through cellClass also registers its height function, which
    // tableViewHeightForRowAtIndexPath then relies on.
    return ZelTableViewModelCell::cellClass<ZelTableViewModelCell>();
}

ns::Value ZelTableViewController::tableViewObjectForRowAtIndexPath(ui::TableView&,
                                                                   const ui::IndexPath& indexPath) const {
    if (!tableModel_) return ns::Value();
    const auto& sections = tableModel_->arySection();
    const long section = indexPath.section, row = indexPath.row;
    // The sign is tested before the cast, because a negative index converted to size_t would
    // become a huge number.
    if (section < 0 || std::size_t(section) >= sections.size()) return ns::Value();
    const auto& rows = sections[std::size_t(section)];
    if (row < 0 || std::size_t(row) >= rows.size()) return ns::Value();
    return rows[std::size_t(row)];
}

void ZelTableViewController::tableViewDidSelectRowAtIndexPathWithObject(ui::TableView&, const ui::IndexPath&,
                                                                        const ns::Value&) {}

void ZelTableViewController::tableViewCellWillAppearAtIndexPath(ui::TableView&, ui::TableViewCell&,
                                                                const ui::IndexPath&) {}

// Setting a name again replaces its action, and passing an empty function removes it, so the map
// never holds an action that cannot be called.
void ZelTableViewController::setCellAction(std::string name, std::function<void(const ns::Value&)> action) {
    if (action)
        cellActions_[std::move(name)] = std::move(action);
    else
        cellActions_.erase(name);
}

bool ZelTableViewController::performNamedCellAction(const std::string& name, const ns::Value& argument) {
    auto it = cellActions_.find(name);
    if (it == cellActions_.end()) return false;
    // A copy: the action may replace itself.
    auto action = it->second;
    action(argument);
    return true;
}

std::optional<long> ZelTableViewController::numberOfSectionsInTableView(ui::TableView&) {
    return tableModel_ ? long(tableModel_->arySection().size()) : 0L;
}

long ZelTableViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    if (!tableModel_ || section < 0 || std::size_t(section) >= tableModel_->arySection().size()) return 0;
    return long(tableModel_->arySection()[std::size_t(section)].size());
}

// The row object picks the class, and the class name serves as the reuse identifier, so a recycled
// cell suits the object it is given. Changing the identifier scheme could mix cell classes.
ui::TableViewCellPtr ZelTableViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                            const ui::IndexPath& indexPath) {
    const ns::Value object = tableViewObjectForRowAtIndexPath(tableView, indexPath);
    const ns::Class* cellClass = tableViewCellClassForObject(tableView, object);
    // When the hook returns null the base model cell is used, matching the default height chosen
    // in tableViewHeightForRowAtIndexPath.
    if (!cellClass) cellClass = &ZelTableViewModelCell::classObject();
    const std::string& identifier = cellClass->name();
    ui::TableViewCellPtr cell = tableView.dequeueReusableCellWithIdentifier(identifier);
    if (!cell) cell = ui::TableViewCell::createWithClass(*cellClass, identifier);
    if (!cell) {
        ns::logWarning("ZelTableViewController: %s makes no table cell", std::string(identifier).c_str());
        // The table still gets a cell when the class cannot make one. This plain cell fails the
        // cast below, so it receives neither object nor action target.
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, identifier);
    }
    if (auto modelCell = std::dynamic_pointer_cast<ZelTableViewModelCell>(cell)) {
        modelCell->setObject(object);
        // On a newly made cell the target is set after setObject has filled it, so
        // updateCellWithObject should not count on a target. The reference is weak because the
        // screen holds the table and so, indirectly, its cells.
        modelCell->setActionTarget(std::weak_ptr<ZelCellActionTarget>(self<ZelTableViewController>()));
    }
    // The hook runs last, for plain cells too, so a subclass can override what filling the cell
    // has set.
    tableViewCellWillAppearAtIndexPath(tableView, *cell, indexPath);
    return cell;
}

// Asks the same class hook as the cell method, so height and cell agree as long as the hook gives
// the same answer for the same object.
std::optional<double> ZelTableViewController::tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& indexPath) {
    const ns::Value object = tableViewObjectForRowAtIndexPath(tableView, indexPath);
    const ns::Class* cellClass = tableViewCellClassForObject(tableView, object);
    if (!cellClass) return ZelTableViewModelCell::tableViewRowHeightForObject(tableView, object);
    return ZelTableViewModelCell::rowHeightForClass(*cellClass, tableView, object);
}

void ZelTableViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) {
    // The hook runs while the row is still selected; the highlight fades only after it returns.
    tableViewDidSelectRowAtIndexPathWithObject(tableView, indexPath,
                                               tableViewObjectForRowAtIndexPath(tableView, indexPath));
    tableView.deselectRowAtIndexPath(indexPath, true);
}

void ZelTableViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    // The reference avoids copying the shared pointer on every scroll event; it is null when
    // refreshing is off, hence the test.
    auto& view = isRefreshHeaderView() ? refreshHeaderView_ : refreshFooterView_;
    if (view) view->refreshScrollViewDidScroll(scrollView);
}

void ZelTableViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool) {
    auto& view = isRefreshHeaderView() ? refreshHeaderView_ : refreshFooterView_;
    if (view) view->refreshScrollViewDidEndDragging(scrollView);
}

std::optional<bool> ZelTableViewController::customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) {
    return reloading_;
}

void ZelTableViewController::customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) {
    // Views are told apart by address, and one that is neither the current header nor footer is
    // ignored.
    if (&view == refreshHeaderView_.get())
        getEarlierData();
    else if (&view == refreshFooterView_.get())
        getLaterData();
}
