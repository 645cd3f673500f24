#pragma once
// One ground-traffic line of an airport: a section per run that has a start
// (run 1, then run 2), each with its ends, explanation, route and hours.
// The opener hands over the line's record and sets the title.

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/TableView.h"

class AirPortTranficInfoDetailViewController : public ZelUIViewController,
                                               public ui::TableViewDataSource,
                                               public ui::TableViewDelegate {
    ZEL_OBJECT(AirPortTranficInfoDetailViewController, ZelUIViewController)
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void initUI();
    void onBack();

    // The runs shown, by section: 1 and/or 2.
    std::vector<int> runs() const;
    // Height of a route or hours text in the row font, wrapped to the value width.
    static double textHeight(const std::string& text);

    std::optional<long> numberOfSectionsInTableView(ui::TableView&) override { return long(runs().size()); }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 4; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;

    const ns::Value& airportInfo() const { return airportInfo_; }
    void setAirportInfo(ns::Value v) { airportInfo_ = std::move(v); }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

private:
    std::string field(const char* key, const ui::IndexPath& ip) const;

    ns::Value airportInfo_;
    std::shared_ptr<ui::TableView> tableView_;
};
