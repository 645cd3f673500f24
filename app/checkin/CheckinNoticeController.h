#pragma once
// "选座说明", where every online check-in begins: the airline's notes for the
// trip (API 200), the agreement line and "下一步", which goes on to the
// airline's web check-in, the seat map of the trip (API 201) or, without a
// trip, the identity input. The right bar button opens the check-in history.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/checkin/CheckinScreen.h"
#include "ns/Value.h"
#include "ui/TableView.h"

class CheckinNoticeController : public CheckinScreen, public ui::TableViewDataSource, public ui::TableViewDelegate {
    ZEL_OBJECT(CheckinNoticeController, CheckinScreen)
public:
    // Entry types.
    static constexpr long kFromTrip = 0, kFromMenu = 1, kFromLink = 3;

    void init() override;
    void viewDidLoad() override;

    void nextAction();
    void noticeClick(long tag);
    void openHistory();

    long checkinType() const { return checkinType_; }
    void setCheckinType(long t) { checkinType_ = t; }
    // The page router's input: the trip data.
    void setInputData(const ns::Value& input) override;
    // The parsed "pm" of a push message.
    const ns::Value& notificationData() const { return data(); }
    void setNotificationData(const ns::Value& pm);
    // A message-centre record.
    ns::ObjectPtr summaryMessageData() const { return nullptr; }
    void setSummaryMessageData(const ns::ObjectPtr& message);

    const std::optional<std::string>& processMemo() const { return processMemo_; }
    const std::optional<std::string>& cancelMemo() const { return cancelMemo_; }
    const std::optional<std::string>& isAdoptWebApp() const { return isAdoptWebApp_; }
    const ui::TableViewPtr& contentTable() const { return contentTable_; }

    // The parameters of API 200 and API 201 for the trip data.
    static ns::Value noticeParams(const ns::Value& data);
    static ns::Value seatMapParams(const ns::Value& data);

    std::optional<long> numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;

private:
    void getCheckinNoticeSuccess(const ns::Value& reply);
    void getCheckSeatMapSuccess(const ns::Value& reply);
    void openIdentityInput(bool withData);
    ui::TableViewCellPtr buttonCell(ui::TableView& table);
    ui::TableViewCellPtr agreementCell(ui::TableView& table);

    long checkinType_ = kFromTrip;
    std::optional<std::string> processMemo_, cancelMemo_, noticelink1_, noticelink2_, isAdoptWebApp_;
    std::vector<long> arySection_{0, 0, 1, 2};
    ui::TableViewPtr contentTable_;
};
