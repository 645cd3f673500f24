#pragma once
// One flight trip of the traveller: header with flight, date, route, times and
// distance; rows of baggage, cabin, gate and seat facts, the ticket and fares,
// the review invitation and the change page; a tool bar to the live status,
// check-in or seat change, the boarding pass, sharing and "more". Opened with
// the trip record its opener holds, it refreshes from the trip-detail reply
// (179), the same-trip reply (189) and the review reply (181). Main thread.

#include <memory>
#include <optional>
#include <string>

#include "app/uifoundation/ZelToolBar.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

class PassengerInfo;

class MyFlightDetailController : public ZelUIViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate {
    ZEL_OBJECT(MyFlightDetailController, ZelUIViewController)
public:
    enum class RowKind { None, FirstInfo, SecondInfo, Ticket, Review, Change };
    static constexpr const char* kNewFunctionKey = "MyJourney";

    static std::shared_ptr<MyFlightDetailController> createWithId(long long travelId);
    virtual void initWithId(long long travelId);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Status words, compared without surrounding blanks.
    static bool isCheckinStatus(const std::string& status);
    static std::string trimmed(const std::string& text);
    // "时间/里程：%d<unit>%@/%@ %@" of the record.
    static std::string timeAndDistance(const ns::Value& trip, const std::string& hourUnit);
    // The city name of an airport code, "--" when missing or unknown; then the terminal.
    static std::string placeText(const ns::Value& code, const ns::Value& terminal);
    static bool checkHaveAirportMap(const std::string& airport, const std::string& terminal);
    // The trip record in the review screens' member names, beside its own.
    static ns::Value reviewDataDic(const ns::Value& trip);

    void getDetailInfo();
    void getTravelDetailSuccess(const ns::Value& reply);
    void setZhiJiTabStatus();
    void loadData();
    void updateTableView();
    void returnBack();
    RowKind rowKind(long row) const;
    long rowCount() const;

    // Actions.
    void toolBarClicked(const ns::Value& index);
    void flightActiveType();
    void searchByCodeSuccess(const ns::Value& reply);
    void checkin();
    void openBoardingPass();
    void shareToWeibo();
    void getMore();
    void goToTravelCertificate();
    void goToWebViewController(const std::string& address, const std::string& title);
    void goToReview();
    void getIntoBeginAirpot();
    void getIntoEndAirpot();
    void getIntoBeginTerminal();
    void requestSeatImage();
    void getSeatImageSuccess(const ns::Value& reply);
    void gotoEdit();
    std::string getWeixinTitle() const;
    std::string getWeixinContent() const;
    std::string getShareData(const ns::Value& unused) const;
    static std::string getFlightCityName(const ns::Value& code);

    // Same-trip refresh and reviews.
    void getsametrip();
    void getSameTripSuccess(const ns::Value& reply);
    void getReview();
    void getReviewSuccess(const ns::Value& reply);

    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    std::optional<long> numberOfSectionsInTableView(ui::TableView&) override { return 1; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;

    long long travelId() const { return travelId_; }
    void setTravelId(long long v) { travelId_ = v; }
    const ns::Value& userDic() const { return userDic_; }
    void setUserDic(ns::Value v) { userDic_ = std::move(v); }
    bool notFromHome() const { return notFromHome_; }
    void setNotFromHome(bool v) { notFromHome_ = v; }
    long infoType() const { return infoType_; }
    void setInfoType(long v) { infoType_ = v; }
    bool isFromMessage() const { return isFromMessage_; }
    void setIsFromMessage(bool v) { isFromMessage_ = v; }

    bool isCheckin() const { return isCheckin_; }
    int checkinStatus() const { return checkinStatus_; }
    int reviewShow() const { return reviewShow_; }
    int refundShow() const { return refundShow_; }
    int canRefund() const { return canRefund_; }
    const ns::Value& reviewDic() const { return reviewDic_; }
    bool shouldRefresh() const { return shouldRefresh_; }
    const std::shared_ptr<PassengerInfo>& passengerInfo() const { return passengerInfo_; }
    const std::shared_ptr<ZelToolBar>& tabbarView() const { return tabbarView_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const ui::ScrollViewPtr& scrollView() const { return scrollView_; }
    const ui::LabelPtr& flightLabel() const { return flightLabel_; }
    const ui::LabelPtr& dateLabel() const { return dateLabel_; }
    const ui::LabelPtr& beginLabel() const { return beginLabel_; }
    const ui::LabelPtr& endLabel() const { return endLabel_; }
    const ui::LabelPtr& beginTimeLabel() const { return beginTimeLabel_; }
    const ui::LabelPtr& endTimeLabel() const { return endTimeLabel_; }
    const ui::LabelPtr& statusWordLabel() const { return statusWordLabel_; }
    const ui::LabelPtr& timeLabel() const { return timeLabel_; }

private:
    ns::Value text(const char* key) const { return userDic_[key]; }
    bool hasDate() const;
    void pushScreen(const ui::ViewControllerPtr& screen);
    void buildHeader();
    // The date, and the times under the route when the record has a date,
    // else the ticket's status word; again when a reply brings the date.
    void showDateTimesOrStatus();
    ui::TableViewCellPtr infoCell(RowKind kind);
    ui::TableViewCellPtr ticketCell();
    ui::TableViewCellPtr changeCell();
    ui::TableViewCellPtr reviewCell();

    long long travelId_ = 0;
    ns::Value userDic_;
    bool notFromHome_ = false;
    long infoType_ = 0;
    bool isFromMessage_ = false;

    bool isCheckin_ = false;
    int checkinStatus_ = -1;
    int reviewShow_ = 0;
    int refundShow_ = 0;
    bool refundSwitch_ = false;
    int canRefund_ = 0;
    long rowNum_ = 0;
    ns::Value reviewDic_;
    int flag_ = 0;
    bool shouldRefresh_ = false;
    std::shared_ptr<PassengerInfo> passengerInfo_;
    std::shared_ptr<ZelToolBar> tabbarView_;
    ui::ScrollViewPtr scrollView_;
    ui::TableViewPtr tableView_;
    ui::LabelPtr flightLabel_, dateLabel_, beginLabel_, endLabel_, beginTimeLabel_, endTimeLabel_, statusWordLabel_,
        timeLabel_;
    ui::ViewPtr header_, planeView_;
    ui::ImagePtr shareImage_;
};
