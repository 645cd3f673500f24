#pragma once
// "乘机凭证": a scanned flight certificate as a card of nine rows (passenger,
// seat, flight, date, identity number, ticket number, airports, planned and
// actual times). Filled once from the two records; no request.

#include <memory>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/ScrollView.h"
#include "ui/TableView.h"

class PassengerInfo;
class TravelInfo;

class TicketCertificateViewController : public ZelUIViewController,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate {
    ZEL_OBJECT(TicketCertificateViewController, ZelUIViewController)
public:
    void viewDidLoad() override;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 9; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    const std::shared_ptr<PassengerInfo>& passengerInfo() const { return passengerInfo_; }
    void setPassengerInfo(std::shared_ptr<PassengerInfo> p) { passengerInfo_ = std::move(p); }
    const std::shared_ptr<TravelInfo>& travelInfo() const { return travelInfo_; }
    void setTravelInfo(std::shared_ptr<TravelInfo> t) { travelInfo_ = std::move(t); }
    const ui::TableViewPtr& contentTableView() const { return contentTableView_; }

private:
    std::shared_ptr<PassengerInfo> passengerInfo_;
    std::shared_ptr<TravelInfo> travelInfo_;
    ui::TableViewPtr contentTableView_;
};
