#pragma once
// "更多", the overflow list of a trip's flight detail: "我的行程" opens the
// itinerary certificate of the trip, "机上免税品" the duty-free shop when
// the trip offers one. The rows are decided when the view loads.

#include <string>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/TableView.h"

class GetmoreViewController : public ZelUIViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    ZEL_OBJECT(GetmoreViewController, ZelUIViewController)
public:
    void loadView() override;
    void viewDidLoad() override;
    void goToTravelCertificate();
    void openFreeTax();
    void backtoback();

    // The trip's passenger and segment, handed on unchanged.
    const ns::ObjectPtr& passengerInfo() const { return passengerInfo_; }
    void setPassengerInfo(ns::ObjectPtr info) { passengerInfo_ = std::move(info); }
    // Whether the trip's dictionary offers the duty-free shop.
    static bool offersFreeTax(const ns::Value& data);

    const std::vector<std::string>& titles() const { return titles_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

private:
    ns::ObjectPtr passengerInfo_;
    std::vector<std::string> titles_;
    std::vector<std::string> icons_;
    ui::TableViewPtr tableView_;
};
