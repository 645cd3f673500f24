#pragma once
// The first screen on a mySPIN head unit: the traveller's future trips.
// Logged out it shows only a hint to log in on the phone. Otherwise the
// stored trips show at once, and the trip sync (176) replaces them with the
// ones still to fly (unused or checked in); an empty list shows the no-trip
// panel. A sync that fails (refused, unreadable or lost) says 获取行程失败
// over the rows it leaves as they were. Two
// buttons page by half the table's height (a row); a row opens its detail.
// Made by class name with the input keys remoteScreenWidth and
// remoteScreenHeight, or with createWithRemoteScreenSize.

#include <memory>
#include <vector>

#include "app/car/MySpinBaseViewController.h"
#include "app/journey/Activity.h"
#include "ui/Button.h"
#include "ui/TableView.h"

class MySpinMyTripsListViewController : public MySpinBaseViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
    ZEL_OBJECT(MySpinMyTripsListViewController, MySpinBaseViewController)
public:
    static constexpr const char* kCellIdentifier = "MySpinMyTripTableView";

    void viewDidLoad() override;
    void refreshData() override { syncFlight(); }

    void syncFlight();
    void saveFlightSuccess(const ns::Value& reply);
    void showLoginWaining();
    void setNoDataViewHiden(bool hidden);
    void upScroll();
    void downScroll();

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<long> numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    // The input keys of the application delegate.
    double remoteScreenWidth() const { return remoteScreeSize().width; }
    void setRemoteScreenWidth(double w) { setRemoteScreeSize({w, remoteScreeSize().height}); }
    double remoteScreenHeight() const { return remoteScreeSize().height; }
    void setRemoteScreenHeight(double h) { setRemoteScreeSize({remoteScreeSize().width, h}); }

    const std::vector<std::shared_ptr<Activity>>& myTripsDataArray() const { return myTripsDataArray_; }
    const ui::TableViewPtr& myTripsTableView() const { return myTripsTableView_; }
    const ui::ButtonPtr& upButton() const { return upButton_; }
    const ui::ButtonPtr& downButton() const { return downButton_; }
    const ui::ButtonPtr& refreshButton() const { return refreshButton_; }
    const ui::ViewPtr& headerView() const { return headerView_; }
    const ui::ImageViewPtr& iconView() const { return iconView_; }
    const ui::ViewPtr& noDataView() const { return noDataView_; }
    cg::Point offset() const { return offset_; }

private:
    double tableHeight() const;

    ui::TableViewPtr myTripsTableView_;
    std::vector<std::shared_ptr<Activity>> myTripsDataArray_;
    ui::ButtonPtr upButton_, downButton_, refreshButton_;
    ui::ViewPtr headerView_, noDataView_;
    ui::ImageViewPtr iconView_;
    cg::Point offset_{};
};
