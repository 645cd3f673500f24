#pragma once
// The fares of one route and one day: the legend of the row signs, the
// number of results with the switch that shows or hides fares that stop,
// one row per fare, and a bar with the day that switches to the day before
// or after. A domestic list sorts on the device (the order is kept in the
// user default "sortIndex") and loads further pages when pulled past its
// end; a tapped fare opens its detail. The form sets the properties and the
// first reply's fares before the push.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ticket/SearchTicketResultListDataSource.h"
#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Date.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Switch.h"
#include "ui/TableView.h"

class City;

class SearchTicketResultListViewController : public ZelUIViewController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate,
                                             public CustomPullRefreshDelegate,
                                             public ui::ActionSheetDelegate {
    ZEL_OBJECT(SearchTicketResultListViewController, ZelUIViewController)
public:
    using FareList = SearchTicketResultListDataSource::FareList;
    using TimeRange = SearchTicketDataSource::TimeRange;
    static constexpr const char* kSortIndexKey = "sortIndex";
    static constexpr const char* kNoMoreText = "没有更多机票了...";
    // Under the count row while the list shows no fare.
    static constexpr const char* kNoFaresText = "暂无航班";
    // The sort sheet's labels, by sort index.
    static const std::vector<std::string>& sortTitles();

    void viewDidLoad() override;

    void sort();
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;
    void actionSheetClickListenerWithIndex(long index);
    void changeStop(ui::Switch& sender);
    // Asks for pageIndex of flightDate; nothing while a request is in flight.
    void searchTicket();
    void getLaterData();
    void requestLastDayTicket();
    void requestNextDayTicket();
    void setBottomViewUI();
    void reloadTableViewDataSource() { reloading = true; }
    void doneLoadingTableViewData();
    void resetFooterViewFrame();
    void noMoreRefresh(CustomPullRefreshView& view);

    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) override;
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView& view) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    std::shared_ptr<City> deptCity, destCity;
    std::optional<ns::Date> flightDate;
    std::optional<std::string> airlineCode;
    TimeRange timeRange{0, 24};
    long pageIndex = 1;
    long sortIndex = 0;
    long size = 0;
    long isInternational = 0;
    // The fares shown.
    FareList ticketArray;
    std::shared_ptr<ui::Switch> switchView;

    // Every fare received for the day, before the stop filter.
    const FareList& ticketInfoWithStopArray() const { return ticketInfoWithStopArray_; }
    bool reloading = false;
    bool isRequesting() const { return requesting_; }
    const ui::TableViewPtr& contentTable() const { return contentTable_; }
    const std::shared_ptr<CustomPullRefreshView>& refreshFooterView() const { return refreshFooterView_; }
    const ui::LabelPtr& weekLabel() const { return weekLabel_; }
    const ui::LabelPtr& dateLabel() const { return dateLabel_; }
    const ui::ButtonPtr& lastDayButton() const { return lastDayButton_; }
    const ui::ButtonPtr& nextDayButton() const { return nextDayButton_; }
    ui::ButtonPtr sortButton();

private:
    // The fares in the order sortIndex names (as they are without a chosen order).
    FareList sortedAsChosen(FareList fares) const;
    // The shown list from every fare held: in the chosen order, without the
    // fares that stop while the switch is off.
    void showHeldFares();
    // Reloads the table, with the note that no fare shows when the list is
    // empty and no request is in flight.
    void reloadList();
    void replied(const std::shared_ptr<BaseResponse>& reply, const std::optional<ns::Error>& error, bool furtherPage);
    void switchDay(double seconds);
    // Whether the domestic search has given every fare it has.
    void updatePagingEnd(std::size_t pageCount, long pageSize);

    ui::TableViewPtr contentTable_;
    ui::LabelPtr weekLabel_, dateLabel_;
    ui::ButtonPtr lastDayButton_, nextDayButton_;
    std::shared_ptr<CustomPullRefreshView> refreshFooterView_;
    ui::TableViewCellPtr functionCell_;
    FareList ticketInfoWithStopArray_;
    std::shared_ptr<SearchTicketResultListDataSource> dataSource_;
    bool requesting_ = false;
};
using SearchTicketResultListViewControllerPtr = std::shared_ptr<SearchTicketResultListViewController>;
