#pragma once
// One fare in detail: its leg or legs with times, airports and aircraft and
// each leg's flight facts, the first stop-over of a domestic flight with
// stops (asked for with API 85), the fare's cabins (for a route of several
// legs, those of the leg chosen in the leg switch), and a tool bar to call
// the booking telephone, open the airline's details and share the fare.
// The result list sets the kind and the record before the view loads.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/ticket/TicketInfoDetailCellDelegate.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/CustomSegmentView.h"
#include "ns/Value.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Image.h"
#include "ui/TableView.h"

class CabinInfoModel;
class TicketDetailInfoDataSource;
class TicketInfoForInternationalModel;
class TicketInfoModel;
class ZelToolBar;

class TicketDetailInfoViewController : public ZelUIViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ui::ActionSheetDelegate,
                                       public ui::AlertViewDelegate,
                                       public CustomSegmentViewDelegate,
                                       public TicketInfoDetailCellDelegate {
    ZEL_OBJECT(TicketDetailInfoViewController, ZelUIViewController)
public:
    static constexpr long kPhoneSheetTag = 102;
    static constexpr long kAirlineSheetTag = 103;
    static constexpr const char* kNoPhoneText = "抱歉，暂时没有订票电话!";

    void viewDidLoad() override;

    bool isInternational() const { return isInternational_; }
    void setIsInternational(bool on) { isInternational_ = on; }
    const std::shared_ptr<TicketInfoModel>& ticketInfoModel() const { return ticketInfoModel_; }
    void setTicketInfoModel(std::shared_ptr<TicketInfoModel> fare);
    const std::shared_ptr<TicketInfoForInternationalModel>& ticketInfoForInternationalModel() const {
        return ticketInfoForInternationalModel_;
    }
    void setTicketInfoForInternationalModel(std::shared_ptr<TicketInfoForInternationalModel> fare);
    const ns::Value& stopsArray() const { return stopsArray_; }
    const ui::ImagePtr& screenImg() const { return screenImg_; }

    void toolBarClicked(const ns::Value& index);
    void contactTelephone();
    void airlineButtonClicke();
    void onSendButtonClicked();
    void getAirlineList(const std::optional<std::string>& airlineCode);
    void updateNationalUI(const ns::Value& stopData);
    void updateInterNationalUI(const ns::Value&) {}

    void ticketInfoDetailCellClickAtInex(TicketInfoDetailCell& cell, long index) override;
    std::int64_t numberOfOptionsInSegmentControl() override;
    ui::ViewPtr segmentControlAtIndex(CustomSegmentView& control, std::int64_t index) override;
    void segmentControlClickedAtIndex(CustomSegmentView& control, ui::View& view, std::int64_t index) override;

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    // The booking telephones of a route as (phone, airline name), one per
    // airline name, the later leg's phone winning, in first-occurrence order.
    const std::vector<std::pair<std::string, std::string>>& telArray() const { return telArray_; }
    const std::vector<std::shared_ptr<CabinInfoModel>>& cabinInfosArray() const { return cabinInfosArray_; }
    const ns::Value& internationalStopData() const { return internationalStopData_; }
    const ui::TableViewPtr& contentTable() const { return contentTable_; }
    const ui::ViewPtr& stopOverView() const { return inputView_; }
    const std::shared_ptr<ZelToolBar>& toolBar() const { return toolBar_; }

private:
    void sendStopRequests();
    long internationalLegCount() const;
    bool showsSegmentRow() const { return internationalLegCount() >= 2; }

    bool isInternational_ = false;
    std::shared_ptr<TicketInfoModel> ticketInfoModel_;
    std::shared_ptr<TicketInfoForInternationalModel> ticketInfoForInternationalModel_;
    ns::Value stopsArray_;
    ui::ImagePtr screenImg_;
    ui::TableViewPtr contentTable_;
    std::vector<std::shared_ptr<TicketInfoModel>> flightInfoArray_;
    std::vector<std::shared_ptr<CabinInfoModel>> cabinInfosArray_;
    std::vector<std::pair<std::string, std::string>> telArray_;
    std::vector<std::string> airlineSheetCodes_;
    std::shared_ptr<TicketDetailInfoDataSource> dataSource_;
    ns::Value internationalStopData_ = ns::Value::dictionary({});
    ui::ViewPtr inputView_;
    ui::TableViewCellPtr segmentCell_;
    std::shared_ptr<ZelToolBar> toolBar_;
};
using TicketDetailInfoViewControllerPtr = std::shared_ptr<TicketDetailInfoViewController>;
