#pragma once
// "客票监控": the server's check of the traveller's own e-ticket for one trip
// (86). The summary row, then the abnormal items (to be confirmed) and the
// normal ones, each a card that opens and closes; an abnormal item's
// reminder can be switched off (88). The cards open the status detail, the
// kind detail and the rights page; the bar button the monitor records.
// Pull to refresh from the first reply on. Every call has its own data
// source, so a refresh and a switch-off never read each other's replies.

#include <memory>
#include <optional>
#include <vector>

#include "app/ticket_monitor/MonitorTicketInfoCellDelegate.h"
#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Error.h"
#include "ui/TableView.h"

class ActivityInfo;
class BaseResponse;
class GetMonitorDetailInfoDataSource;
class MonitorTicketCell;
class TicketMonitorModel;
class ticketMonitorDelegate;

class TicketMonitorViewController : public ZelUIViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public MonitorTicketInfoCellDelegate,
                                    public CustomPullRefreshDelegate {
    ZEL_OBJECT(TicketMonitorViewController, ZelUIViewController)
public:
    using Items = std::vector<std::shared_ptr<TicketMonitorModel>>;
    // The state text of an item whose reminder was switched off.
    static constexpr const char* kSwitchedOffText = "已关闭提醒";

    static std::shared_ptr<TicketMonitorViewController> createWithActivityInfo(std::shared_ptr<ActivityInfo> trip);
    void init() override;
    virtual void initWithActivityInfo(std::shared_ptr<ActivityInfo> trip);
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void navDiDclickBack();
    void goToMonitorRecord();
    void didSelectStatusDetailInfoBtn() override;
    void didSelectTicketKindDetailBtn() override;
    void didSelectNotRemindBtnWithStyle(int itemType) override;
    void didSelectMantainRights() override;
    void notRemindSuccessWithType(int itemType);
    // The rights page: the web host's "/weixin/CheatProof/report.html".
    static std::string rightsPageUrl();

    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView&) override;
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) override { return reloading_; }
    void reloadTableViewDataSource() { reloading_ = true; }
    void doneLoadingTableViewData();
    void addRefreshView();
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    std::optional<long> numberOfSectionsInTableView(ui::TableView&) override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, long section) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView&, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    const std::shared_ptr<ActivityInfo>& activityInfo() const { return activityInfo_; }
    void setActivityInfo(std::shared_ptr<ActivityInfo> trip) { activityInfo_ = std::move(trip); }
    std::shared_ptr<ns::Object> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ns::Object>& d) { delegate_ = d; }
    // The data source of the latest call.
    const std::shared_ptr<GetMonitorDetailInfoDataSource>& dataSource() const { return dataSource_; }
    const Items& abNormalList() const { return abNormalList_; }
    const Items& normalList() const { return normalList_; }
    const std::shared_ptr<MonitorTicketCell>& refreshCell() const { return refreshCell_; }
    const std::shared_ptr<CustomPullRefreshView>& refreshHeaderView() const { return refreshHeaderView_; }
    bool shouldRequest() const { return shouldRequest_; }
    bool reloading() const { return reloading_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }

private:
    bool hasItems() const { return !abNormalList_.empty() || !normalList_.empty(); }
    std::shared_ptr<GetMonitorDetailInfoDataSource> freshDataSource();
    void requestList(bool refresh);
    void monitorListReply(const std::shared_ptr<BaseResponse>& reply, const std::optional<ns::Error>& error,
                          bool refresh);
    std::shared_ptr<MonitorTicketCell> summaryCell();
    // The item of the row, or null for the summary, a placeholder or the rights card.
    std::shared_ptr<TicketMonitorModel> itemAt(const ui::IndexPath& indexPath) const;
    bool isRightsRow(const ui::IndexPath& indexPath) const;
    void push(const ui::ViewControllerPtr& screen);

    std::shared_ptr<ActivityInfo> activityInfo_;
    std::weak_ptr<ns::Object> delegate_;
    std::shared_ptr<GetMonitorDetailInfoDataSource> dataSource_;
    Items abNormalList_, normalList_;
    std::shared_ptr<MonitorTicketCell> refreshCell_;
    std::shared_ptr<CustomPullRefreshView> refreshHeaderView_;
    bool shouldRequest_ = true;
    bool reloading_ = false;
    ui::TableViewPtr tableView_;
};
using TicketMonitorViewControllerPtr = std::shared_ptr<TicketMonitorViewController>;
