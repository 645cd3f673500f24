#pragma once
// "实时座位图": the flight, the passengers of the check-in group (the
// booking's own and up to two fellow passengers added by identity, API 204),
// the current passenger's frequent-flyer card and seat, the live seat map
// and "确  定", which checks the group in (API 205, or the airline's code
// page) or, to change the seat of a checked-in trip, changes it (API 203).
// A successful reply ends on the check-in result.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/checkin/AddUserInfoDelegate.h"
#include "app/checkin/CheckinScreen.h"
#include "app/checkin/PassengerInfo.h"
#include "app/checkin/SeatDetailView.h"
#include "app/checkin/SeatHeaderView.h"
#include "app/checkin/SeatInfoView.h"
#include "app/checkin/SelectSeatView.h"
#include "app/checkin/UserTabView.h"
#include "app/checkin/WindowIntroductionView.h"
#include "app/ffp/AddFfpCardDelegate.h"
#include "app/ffp/SelectFfpCardDelegate.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "ns/Value.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"

class SeatSelectionModelPM;

class CheckInSelectSeatController : public CheckinScreen,
                                    public UserTabViewDelegate,
                                    public AddUserInfoDelegate,
                                    public SelectFfpCardDelegate,
                                    public AddFfpCardDelegate,
                                    public ui::AlertViewDelegate {
    ZEL_OBJECT(CheckInSelectSeatController, CheckinScreen)
public:
    static constexpr long kLeaveAlertTag = 1001, kMissingSeatAlertTag = 1002, kEarnPointsAlertTag = 1003,
                          kNotAllowedAlertTag = 1004;
    static constexpr std::size_t kMaxPassengers = 3;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void navBackButtonClicked() override;

    // The seat map's action: the touched cell, or null for a released seat.
    void seatClicked(const ns::Value& cell);
    void addPeer();
    void toggleEdit();
    void openCardPicker();

    // Confirm: the missing-seat question, then chargeTipOrCheckIn.
    void checkin();
    void chargeTipOrCheckIn();
    void alertClick(long answer);
    void checkinRequest();
    void changeSeat();
    void checkinSuccess(const ns::Value& reply);
    void getChangeSeatSuccess(const ns::Value& reply);

    // The address of the airline's code page for the passenger.
    static std::string codePageAddress(const std::string& checkInUrl, const PassengerInfo& p);
    // The check-in request's entry of a passenger.
    static ns::Value checkinMessage(const PassengerInfo& p, const std::optional<std::string>& authCodeSessionId);
    // A document type as shown to its code: "身份证" "0", "客票号" "1",
    // "护照" "2", anything else "0".
    static std::string typeCode(const std::string& shown);

    const ns::Value& seatData() const { return seatData_; }
    void setSeatData(ns::Value d) { seatData_ = std::move(d); }
    const std::string& showOverLay() const { return showOverLay_; }
    void setShowOverLay(std::string s) { showOverLay_ = std::move(s); }
    const std::optional<std::string>& resource() const { return resource_; }
    void setResource(std::optional<std::string> r) { resource_ = std::move(r); }
    void setInputData(const ns::Value& input) override;
    const std::optional<std::string>& authCodeSessionId() const { return authCodeSessionId_; }
    void setAuthCodeSessionId(std::optional<std::string> s) { authCodeSessionId_ = std::move(s); }

    const std::vector<PassengerInfoPtr>& passengers() const { return passengers_; }
    const SelectSeatViewPtr& seatView() const { return seatView_; }
    const UserTabViewPtr& userTabView() const { return userTabView_; }
    const std::shared_ptr<SeatInfoView>& seatInfoView() const { return seatInfoView_; }
    const std::shared_ptr<SeatHeaderView>& seatHeaderView() const { return seatHeaderView_; }
    const std::shared_ptr<SeatDetailView>& seatDetailView() const { return seatDetailView_; }
    const RoundRectTitleButtonPtr& checkInButton() const { return checkInButton_; }
    const ui::ButtonPtr& addPeerButton() const { return addPeerButton_; }
    const ui::ButtonPtr& editButton() const { return editButton_; }
    const std::optional<std::string>& checkInUrl() const { return checkInUrl_; }
    const std::shared_ptr<WindowIntroductionView>& windowView() const { return windowView_; }
    const std::shared_ptr<WindowIntroductionView>& windowViewSecond() const { return windowViewSecond_; }

    void userTabViewClickItemAtIndex(UserTabView& view, long index) override;
    void userTabViewDeleteItemAtIndex(UserTabView& view, long index) override;
    void controllerAddUser(ui::ViewController& controller, const std::string& name, const std::string& idNumber,
                           const std::string& idType, const std::string& phoneNumber) override;
    void selectedFfpCard(const UserFfpPtr& card) override;
    void addFfpCard(const UserFfpPtr& card) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;
    void callEnded(long api, bool cancelled) override;

private:
    bool changeSeatMode() const { return resource_ && *resource_ == "2"; }
    long chargeNum() const;
    void addPassengerReply(const ns::Value& reply);
    void refreshInfo();
    // Fades the seat panel out when it describes another passenger's seat.
    void dropStalePanel();
    void setButtonStates();
    void makeFirstWithoutSeatCurrent();
    void describeSeat(const ns::Value& cell);
    void showSeatGuide();
    void showPassengerGuide();
    void leaveAfterRefusal();
    void askCharge(std::function<void()> then);
    std::vector<PassengerInfoPtr> resultsFrom(const ns::Value& entries, bool seatChange, const ns::Value& trip) const;
    void openResult(std::vector<PassengerInfoPtr> results, const ns::Value& data, long sourceType);

    ns::Value seatData_, travelInfo_, passengerInfo_, seatTypeDic_, inputData_;
    std::shared_ptr<SeatSelectionModelPM> seatSelectionModel_;
    std::optional<std::string> checkInUrl_, resource_, oldSeatNum_, authCodeSessionId_;
    std::string showOverLay_;
    bool showOverLayAccompany_ = false;
    std::vector<PassengerInfoPtr> passengers_;
    PassengerInfoPtr addPassengerInfo_;

    std::shared_ptr<SeatHeaderView> seatHeaderView_;
    UserTabViewPtr userTabView_;
    std::shared_ptr<SeatInfoView> seatInfoView_;
    SelectSeatViewPtr seatView_;
    std::shared_ptr<SeatDetailView> seatDetailView_;
    RoundRectTitleButtonPtr checkInButton_;
    ui::ButtonPtr addPeerButton_, editButton_;
    ui::BarButtonItemPtr addPeerItem_;
    std::shared_ptr<WindowIntroductionView> windowView_, windowViewSecond_;
};
