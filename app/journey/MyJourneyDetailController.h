#pragma once
// "行程详情": one journey of the traveller with the flight block, the ticket
// block and the server's service blocks, asked for (180) on every appearance
// and pull-down. Leads to the live status, the aircraft's seat picture, the
// e-ticket monitor, the itinerary and certificate page and sharing. Opened
// from my journeys with the row's journey, or by the router, a push or the
// message centre with the journey's keys. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "app/ticket_monitor/ticketMonitorDelegate.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"

class ActivityInfo;
class ActivityInforModel;
class FlightStatusInfoModel;
class MyJourneyDetailView;
class NewMessage;
class PassengerInfo;
class TemplateLayoutModel;

class MyJourneyDetailController : public ZelUIViewController, public ticketMonitorDelegate {
    ZEL_OBJECT(MyJourneyDetailController, ZelUIViewController)
public:
    // The monitor label's texts and colours.
    struct MonitorState {
        std::string text;
        std::string color;
    };

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // The router's page input: only the journey's keys are read.
    void setInputData(const ns::Value& input) override;
    void setNotificationData(const ns::Value& params);
    void setSummaryMessageData(const std::shared_ptr<NewMessage>& message);
    const std::shared_ptr<ActivityInfo>& activityInfo() const { return activityInfo_; }
    void setActivityInfo(std::shared_ptr<ActivityInfo> v) { activityInfo_ = std::move(v); }

    void initUI();
    void initRereshView();
    void getDetail();
    ns::Value detailParameters() const;
    void getDetailSuccessWithDic(const ns::Value& reply);
    void updateView();
    // Whether the seat picture is offered for the last reply.
    bool offersSeatPicture() const;
    // The monitor label after a reply: nullopt leaves it as it is.
    std::optional<MonitorState> monitorState() const;
    // The refusal of the monitor page, or nullopt when it may open.
    std::optional<std::string> monitorRefusal() const;
    // Flight date before 2016-07-01 (an unreadable date is not).
    bool isBeforeMonitorStart() const;

    void statusButtonClick();
    void seatButtonClick();
    void monitorBtnClick();
    void ticketButtonClick();
    void onSendButtonClicked();
    void notRemindSuccessed() override;

    void flightActiveType();
    void searchByCodeSuccess(const ns::Value& reply);
    void requestSeatImage();
    void getSeatImageSuccess(const ns::Value& reply);
    void gotoMonitorTicket();
    void goToTravelCertificate();
    std::string getShareData() const;
    ns::Value shareDictionary() const;

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;

    const std::shared_ptr<MyJourneyDetailView>& detailView() const { return detailView_; }
    const std::shared_ptr<PassengerInfo>& passengerInfo() const { return passengerInfo_; }
    const std::string& tktMonitorStatus() const { return tktMonitorStatus_; }
    const std::shared_ptr<ActivityInforModel>& activityInforModel() const { return activityInforModel_; }
    const std::shared_ptr<FlightStatusInfoModel>& flightStatusModel() const { return flightStatusModel_; }
    const std::vector<std::shared_ptr<TemplateLayoutModel>>& layoutList() const { return layoutList_; }

private:
    void pushScreen(const ui::ViewControllerPtr& screen);

    std::shared_ptr<MyJourneyDetailView> detailView_;
    std::shared_ptr<PassengerInfo> passengerInfo_;
    std::string tktMonitorStatus_;
    std::shared_ptr<ActivityInfo> activityInfo_;
    std::shared_ptr<ActivityInforModel> activityInforModel_;
    std::shared_ptr<FlightStatusInfoModel> flightStatusModel_;
    std::vector<std::shared_ptr<TemplateLayoutModel>> layoutList_;
};
