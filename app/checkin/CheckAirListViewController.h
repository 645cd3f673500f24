#pragma once
// "办理乘机手续", the journeys of one identity that can be checked in (API
// 206, asked at the first appearance and again on coming back from the seat
// screen or the seat information, where the journey may have changed): "选座"
// for an open journey sends
// the seat-map request (API 201, resource "0") and opens the seat screen,
// "座位信息" opens the seat information of a checked-in one.

#include <memory>
#include <optional>
#include <vector>

#include "ZelCore/Models/TravelInfo.h"
#include "app/checkin/CheckinScreen.h"
#include "app/checkin/PassengerInfo.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/TableView.h"

class CheckAirListViewController : public CheckinScreen, public ui::TableViewDataSource, public ui::TableViewDelegate {
    ZEL_OBJECT(CheckAirListViewController, CheckinScreen)
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void getCheckJourney();
    void getCheckSeatMap(const std::shared_ptr<TravelInfo>& journey);
    void infoViewTapped(ui::Button& sender);
    void showSeatInfo(ui::Button& sender);

    // The seat-map parameters of a journey.
    static ns::Value seatMapParams(const TravelInfo& journey);
    // The passenger record handed to the seat information.
    static PassengerInfoPtr passengerOf(const TravelInfo& journey);

    const ns::Value& requestJourneyPara() const { return requestJourneyPara_; }
    void setRequestJourneyPara(ns::Value v) { requestJourneyPara_ = std::move(v); }
    bool needRequest() const { return needRequest_; }
    void setNeedRequest(bool v) { needRequest_ = v; }
    const std::vector<std::shared_ptr<TravelInfo>>& airListrray() const { return airListrray_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;

private:
    void getCheckJourneySuccess(const ns::Value& reply);
    void getCheckSeatMapSuccess(const ns::Value& reply);
    std::shared_ptr<TravelInfo> journeyAt(long row) const;

    ns::Value requestJourneyPara_;
    bool needRequest_ = false;
    std::optional<ns::Value> mapAsked_;  // the parameters of the last seat map asked for
    std::vector<std::shared_ptr<TravelInfo>> airListrray_;
    ui::TableViewPtr tableView_;
};
