/*
 * One-row table screen whose row draws a complete list of status models. Opening it stores the
 * trip, loading the view sends the request, and the reply fills the list. Since the row count is
 * fixed at 1, the row is there before the reply too, and its height of 0 for an empty list is what
 * hides it.
 */
#pragma once
// "客票状态": the status history of the trip's e-ticket coupon (87) as a
// timeline under the flight bar. One request when the view loads; a failed
// one leaves the screen empty.

#include <memory>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/TableView.h"

class ActivityInfo;
class GetMonitorDetailInfoDataSource;
class TicketMonitorStatusModel;

class TicketMonitorTicketStatusInfoViewController : public ZelUIViewController,
                                                    public ui::TableViewDataSource,
                                                    public ui::TableViewDelegate {
    ZEL_OBJECT(TicketMonitorTicketStatusInfoViewController, ZelUIViewController)
public:
    static std::shared_ptr<TicketMonitorTicketStatusInfoViewController> createWithActivityInfo(
        std::shared_ptr<ActivityInfo> trip);
    virtual void initWithActivityInfo(std::shared_ptr<ActivityInfo> trip);
    void viewDidLoad() override;
    void getStatusHistory();
    double tableViewCellHeight() const;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return tableViewCellHeight();
    }

    const std::shared_ptr<ActivityInfo>& activityInfo() const { return activityInfo_; }
    const std::shared_ptr<GetMonitorDetailInfoDataSource>& dataSource() const { return dataSource_; }
    const std::vector<std::shared_ptr<TicketMonitorStatusModel>>& modelAry() const { return modelAry_; }
    // Swaps the list without reloading the table, so a caller that wants it on screen reloads
    // tableView() as well.
    void setModelAry(std::vector<std::shared_ptr<TicketMonitorStatusModel>> v) { modelAry_ = std::move(v); }
    const ui::TableViewPtr& tableView() const { return tableView_; }

private:
    std::shared_ptr<ActivityInfo> activityInfo_;
    // Null until viewDidLoad, and getStatusHistory uses it directly, so that method has to wait
    // for the view to load.
    std::shared_ptr<GetMonitorDetailInfoDataSource> dataSource_;
    // Empty both before the reply and after a failed one. tableViewCellHeight allows for null
    // entries and measures no text for them.
    std::vector<std::shared_ptr<TicketMonitorStatusModel>> modelAry_;
    ui::TableViewPtr tableView_;
};
