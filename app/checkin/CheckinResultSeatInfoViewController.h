#pragma once
// "座位信息": what the server knows of one passenger's checked-in segment
// (API 202): the passenger, "调换座位" (the seat map, API 201 with resource
// "2", then the seat screen in change mode) and "取消选座" (the airline's
// cancel page, with the device's position), and the QR boarding pass that
// opens the pass screen, or the server's word that there is none. Back from
// a seat change or the cancel page it asks 202 again; a cancellation the
// page reported drops the pass at once.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/checkin/BoardingPassModel.h"
#include "app/checkin/CheckinCalls.h"
#include "app/checkin/CheckinScreen.h"
#include "app/checkin/PassengerInfo.h"
#include "cl/LocationManager.h"
#include "ns/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

// The passenger row: airline, name, seat and card.
class CheckResultSeatInfoTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(CheckResultSeatInfoTableViewCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    ui::ImageViewPtr airlineIconImage;
    ui::LabelPtr airlineNameLabel, nameLabel, seatNumLabel, ffpTitleLabel, ffpLabel;
};

class CheckinResultSeatInfoViewController : public CheckinScreen,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public ui::AlertViewDelegate,
                                            public cl::LocationManagerDelegate {
    ZEL_OBJECT(CheckinResultSeatInfoViewController, CheckinScreen)
public:
    static constexpr double kPassBrightness = 0.8;
    static constexpr long kSeatInfoFailedTag = 1, kLocationAlertTag = 2;
    static constexpr const char* kOtherTicketText = checkinCalls::kOtherMapText;
    enum Section : long { kPassenger = 0, kGuide = 1, kQRCode = 2, kNoPass = 3 };

    ~CheckinResultSeatInfoViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The page router's ways in; each makes the record when there is none.
    void setInputData(const ns::Value& input) override;
    void setNotificationData(const ns::Value& params);
    void setSummaryMessageData(const ns::ObjectPtr& message);
    // Write-only: the router only hands them over.
    ns::Value notificationData() const { return {}; }
    ns::ObjectPtr summaryMessageData() const { return nullptr; }

    void getSeatInfo();
    void getCheckSeatMap();
    // The change-mode map: the seat screen, for this ticket's map only.
    void getCheckSeatMapSuccess(const ns::Value& reply);
    void changeSeat();
    void cancelButton();
    void showGuide();
    void addWallet();
    void getCurrentLocation();
    void willResignActive();

    // The seat-information and seat-map parameters of a record.
    static ns::Value seatInfoParams(const PassengerInfo& p);
    static ns::Value seatMapParams(const PassengerInfo& p);
    // Whether "调换座位" and "取消选座" can be tapped.
    static std::pair<bool, bool> buttonsEnabled(const PassengerInfo::Text& tktStatus, long allowedModify,
                                                long allowedCancel);
    // The cancel page's address, the position appended when there is one.
    static std::string cancelAddress(const std::string& url, const cl::LocationCoordinate2D& at);

    const PassengerInfoPtr& passengerInfo() const { return passengerInfo_; }
    void setPassengerInfo(PassengerInfoPtr p) { passengerInfo_ = std::move(p); }
    const BoardingPassModelPtr& boardingPass() const { return boardingPass_; }
    const ui::ImagePtr& boardingPassImage() const { return boardingPassImage_; }
    const std::vector<long>& arySection() const { return arySection_; }
    long isAllowedModifySeat() const { return isAllowedModifySeat_; }
    long isAllowedCancel() const { return isAllowedCancel_; }
    const std::string& cancelCheckinUrl() const { return cancelCheckinUrl_; }
    const cl::LocationCoordinate2D& airportlocation() const { return airportlocation_; }
    double brightness() const { return brightness_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    // The button row's buttons (null before the first reply).
    const ui::ButtonPtr& changeSeatButton() const { return changeButton_; }
    const ui::ButtonPtr& cancelSeatButton() const { return cancelButton_; }

    std::optional<long> numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;
    void locationManagerDidUpdateLocations(cl::LocationManager& manager,
                                           const std::vector<cl::Location>& locations) override;
    void locationManagerDidFailWithError(cl::LocationManager& manager, const ns::Error& error) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;

private:
    PassengerInfo& record();
    void getSeatInfoSuccess(const ns::Value& reply);
    void applyBrightness();
    void openSettings();
    // The pass of a check-in that no longer exists goes: its sections, its
    // saved QR image and the two actions.
    void dropPass();
    long kindOf(long section) const { return arySection_[static_cast<std::size_t>(section)]; }
    ui::TableViewCellPtr passengerCell(ui::TableView& table);
    ui::TableViewCellPtr buttonCell(ui::TableView& table);
    ui::TableViewCellPtr guideCell(ui::TableView& table);
    ui::TableViewCellPtr codeCell(ui::TableView& table);
    ui::TableViewCellPtr noPassCell(ui::TableView& table);
    double noPassTextHeight() const;

    PassengerInfoPtr passengerInfo_;
    BoardingPassModelPtr boardingPass_;
    ui::ImagePtr boardingPassImage_;
    std::vector<long> arySection_;
    long isAllowedModifySeat_ = 0, isAllowedCancel_ = 0;
    std::string reasonOfNotAllowedModify_, reasonOfNotAllowedCancel_, cancelCheckinUrl_;
    double brightness_ = 0.5;
    std::shared_ptr<cl::LocationManager> locationManager_;
    cl::LocationCoordinate2D airportlocation_{0, 0};
    ui::TableViewPtr tableView_;
    ui::ButtonPtr changeButton_, cancelButton_;
    std::vector<ns::NotificationCenter::ObserverToken> observers_;
    // What this screen pushed whose outcome changes the segment: the cancel
    // page, the change-mode seat screen.
    std::weak_ptr<ui::ViewController> changer_;
    bool refreshOnReturn_ = false;
};

using CheckinResultSeatInfoViewControllerPtr = std::shared_ptr<CheckinResultSeatInfoViewController>;
