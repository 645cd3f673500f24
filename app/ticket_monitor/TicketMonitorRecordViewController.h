#pragma once
// "监控记录": what the monitor recorded for a trip (89), in the server's
// order, as one timeline row under the flight bar. One request per opening;
// a refused reply leaves the list empty, a failed one leaves it as it was.

#include <memory>
#include <optional>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/TableView.h"

class ActivityInfo;
class GetMonitorDetailInfoDataSource;
class TicketMonitorModel;

class TicketMonitorRecordViewController : public ZelUIViewController,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate {
    ZEL_OBJECT(TicketMonitorRecordViewController, ZelUIViewController)
public:
    static std::shared_ptr<TicketMonitorRecordViewController> createWithActivityInfo(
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
    const std::optional<std::vector<std::shared_ptr<TicketMonitorModel>>>& modelAry() const { return modelAry_; }
    void setModelAry(std::optional<std::vector<std::shared_ptr<TicketMonitorModel>>> v) { modelAry_ = std::move(v); }
    const ui::TableViewPtr& tableView() const { return tableView_; }

private:
    std::shared_ptr<ActivityInfo> activityInfo_;
    std::shared_ptr<GetMonitorDetailInfoDataSource> dataSource_;
    std::optional<std::vector<std::shared_ptr<TicketMonitorModel>>> modelAry_;
    ui::TableViewPtr tableView_;
};
