/*
 * Table screen that turns one monitor item into a list of single-mark records.
 * createWithActivityInfo stores the trip and the item and builds the list at once; loading the
 * view later makes the table, whose callbacks then read the finished list.
 */
#pragma once
// "购票种类": one row per kind the monitor marked on the ticket, from the
// kind item handed over (none: only the flight bar). No request.

#include <memory>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/TableView.h"

class ActivityInfo;
class TicketMonitorModel;

class TicketMonitorTicketKindStatusInfoViewController : public ZelUIViewController,
                                                        public ui::TableViewDataSource,
                                                        public ui::TableViewDelegate {
    ZEL_OBJECT(TicketMonitorTicketKindStatusInfoViewController, ZelUIViewController)
public:
    static std::shared_ptr<TicketMonitorTicketKindStatusInfoViewController> createWithActivityInfo(
        std::shared_ptr<ActivityInfo> trip, std::shared_ptr<TicketMonitorModel> model);
    virtual void initWithActivityInfo(std::shared_ptr<ActivityInfo> trip, std::shared_ptr<TicketMonitorModel> model);
    // Appends to kindListModel_ without clearing it, so a second call on its own would double the
    // rows; initWithActivityInfo empties the list first.
    void generateKindList();
    void viewDidLoad() override;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return long(kindListModel_.size()); }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    const std::shared_ptr<ActivityInfo>& activityInfo() const { return activityInfo_; }
    const std::shared_ptr<TicketMonitorModel>& kindModel() const { return kindModel_; }
    const std::vector<std::shared_ptr<TicketMonitorModel>>& kindListModel() const { return kindListModel_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }

private:
    std::shared_ptr<ActivityInfo> activityInfo_;
    std::shared_ptr<TicketMonitorModel> kindModel_;
    // A snapshot of the marks in kindModel_: a mark changed on the item later does not show until
    // the list is cleared and built again.
    std::vector<std::shared_ptr<TicketMonitorModel>> kindListModel_;
    ui::TableViewPtr tableView_;
};
