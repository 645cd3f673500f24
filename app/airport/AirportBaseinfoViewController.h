/*
 * Declares a menu screen that is its own table's data source and delegate. The airport code is its
 * only input, and the tap handler reads it when it builds a next screen, so it should be set
 * before a row is tapped.
 */
#pragma once
// "基础信息" of one airport: three rows to its telephones, its ground-traffic
// lines and its terminal map. Sends nothing itself.

#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "ui/TableView.h"

class AirportBaseinfoViewController : public ZelUIViewController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
    ZEL_OBJECT(AirportBaseinfoViewController, ZelUIViewController)
public:
    void init() override;
    void viewDidLoad() override;

    // Tied to the three titles, to the hidden separator of row 2 and to the tap branches in the
    // implementation. A fourth row needs all of them extended.
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 3; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;

    const std::string& airportCode() const { return airportCode_; }
    void setAirportCode(std::string v) { airportCode_ = std::move(v); }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

private:
    std::string airportCode_;
    std::shared_ptr<ui::TableView> tableView_;
};
