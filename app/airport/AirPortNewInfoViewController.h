/*
 * Declares a page that is data source and delegate of the table it holds and that also overrides
 * the four service callbacks, so that loading, rows and taps meet in one object. The airport code
 * and the telephone list are kept as members between these calls; other classes can read them
 * through const accessors but get no setter for them here.
 */
#pragma once
// "机场电话": the telephone numbers of the current airport ("historyAirport",
// chosen again each time the page appears); a tap offers to dial.

#include <optional>
#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/TableView.h"

class AirPortNewInfoViewController : public ZelUIViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
    ZEL_OBJECT(AirPortNewInfoViewController, ZelUIViewController)
public:
    static constexpr long kService = 106;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void airportCitycodeChanged();
    void getAirportContact();
    void contactTelephone(const std::string& number);

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;

    const std::optional<std::string>& airportCode() const { return airportCode_; }
    const ns::Value& airportTelArray() const { return airportTelArray_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }

private:
    void takeCode(const std::string& code);

    // Starts without a value, so a caller of airportCode() has to test it before dereferencing.
    std::optional<std::string> airportCode_;
    // Dynamically typed and not an array from the start, so code that reads rows from it must
    // check its kind first.
    ns::Value airportTelArray_;
    std::shared_ptr<ui::TableView> tableView_;
};
