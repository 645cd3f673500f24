#pragma once
// One flight, or one international route of legs, as the fares list offers
// it before anything is booked: a card per flight (date, airline, times,
// airports, aircraft, the first stop-over; for a domestic flight also the
// previous flight, punctuality, distance, meal, fees and mobile check-in),
// the fares of each cabin (a leg switch for routes of several legs), and a
// tool bar for the booking telephone, the airline and sharing. The record
// is the reply's own dictionary. Stop-overs come from API 85, one call per
// stopping leg; each reply rebuilds the cards.
// Sources: this page's layouts (FlightDetailViewController.cpp), its cards
// (…Cards.cpp) and its actions (…Actions.cpp).

#include <memory>
#include <string>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/ScrollView.h"
#include "ui/SegmentedControl.h"
#include "ui/TableView.h"

class ZelToolBar;

class FlightDetailViewController : public ZelUIViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::AlertViewDelegate,
                                   public ui::ActionSheetDelegate {
    ZEL_OBJECT(FlightDetailViewController, ZelUIViewController)
public:
    static constexpr long kTelSheetTag = 102;
    static constexpr long kDeptTagBase = 50000, kArrTagBase = 60000, kAircraftTagBase = 70000;
    static constexpr const char* kNoPhoneText = "抱歉，暂时没有订票电话!";
    static constexpr const char* kNoAircraftText = "很抱歉，该机型数据暂未提供！";
    static constexpr const char* kNoCabinText = "所有舱位无票";

    static std::shared_ptr<FlightDetailViewController> createWithTicketInfo(const ns::Value& ticketInfo);
    virtual void initWithTicketInfo(const ns::Value& ticketInfo);

    void viewDidLoad() override;

    const ns::Value& ticketInfo() const { return ticketInfo_; }
    void setTicketInfo(const ns::Value& v) { ticketInfo_ = v; }
    bool isInternational() const { return isInternational_; }
    void setIsInternational(bool on) { isInternational_ = on; }
    const std::string& delegateTel() const { return delegateTel_; }
    void setDelegateTel(std::string tel) { delegateTel_ = std::move(tel); }
    bool isFromNeighbor() const { return isFromNeighbor_; }
    void setIsFromNeighbor(bool on) { isFromNeighbor_ = on; }
    // "yyyy-MM-dd": the date of the share link.
    const std::string& flightDate() const { return flightDate_; }
    void setFlightDate(std::string date) { flightDate_ = std::move(date); }

    // ---- layouts ----
    void initNationalUI(const ns::Value& stopData);
    void initInternationalUI(const ns::Value& stopData);
    // The card of one leg, placed below the previous card's frame.
    ui::ImageViewPtr airLineView(const ns::Value& leg, const cg::Rect& last, const ns::Value& stopData, long index);
    void segmentAction(ui::SegmentedControl& sender);
    void back();

    // ---- actions ----
    void toolBarClicked(const ns::Value& index);
    void contactTelephone();
    void getIntoAirlineList();
    void onSendButtonClicked();
    void getIntoBeginAirpot(ui::Button& sender);
    void getIntoEndAirpot(ui::Button& sender);
    void searchAircraft(ui::Button& sender);
    void requestPreFlightStutas();
    void searchTicket();
    void airTypeSuccess(const ns::Value& reply);
    void flightStatusByCodeSucceed(const ns::Value& reply);
    void getAirlineDtailSuccess(const ns::Value& reply);

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    // The telephone choices of the last telephone tap: {"tel", "airCorp"}.
    const std::vector<ns::Value>& telArray() const { return telArray_; }
    const ui::ImagePtr& screenImg() const { return screenImg_; }
    const ui::ScrollViewPtr& contentView() const { return contentView_; }
    // The domestic card, or the leg cards in order.
    const std::vector<ui::ImageViewPtr>& cards() const { return cards_; }
    const std::vector<ui::ViewPtr>& flightTypeInfoViewArray() const { return flightTypeInfoViewArray_; }
    long flightTypeInfoViewIndex() const { return flightTypeInfoViewIndex_; }
    const std::shared_ptr<ui::SegmentedControl>& legSwitch() const { return legSwitch_; }
    const ns::Value& internationalStopData() const { return internationalStopData_; }
    const std::shared_ptr<ZelToolBar>& toolBar() const { return toolBar_; }

private:
    // The cabin entries of the leg shown.
    const ns::Value& shownCabins() const;
    const ns::Value& legs() const { return ticketInfo_["legInfos"]; }
    ui::ScrollViewPtr freshContentView(double height);
    ui::ViewPtr cabinsView(const ns::Value& cabins, const cg::Rect& frame);
    ui::ImageViewPtr nationalCard(const ns::Value& stopData);
    bool send(const ns::Value& api, const ns::Value& params, long loadingType);

    ns::Value ticketInfo_;
    bool isInternational_ = false;
    std::string delegateTel_;
    bool isFromNeighbor_ = false;
    std::string flightDate_;

    ui::ImagePtr screenImg_;
    ui::ScrollViewPtr contentView_;
    std::vector<ui::ImageViewPtr> cards_;
    std::vector<ui::ViewPtr> flightTypeInfoViewArray_;
    long flightTypeInfoViewIndex_ = 0;
    std::shared_ptr<ui::SegmentedControl> legSwitch_;
    ns::Value internationalStopData_ = ns::Value::emptyDictionary();
    std::vector<ns::Value> telArray_;
    std::shared_ptr<ZelToolBar> toolBar_;
};
using FlightDetailViewControllerPtr = std::shared_ptr<FlightDetailViewController>;
