#pragma once
// The legs of one flight number: the legs departing on the first leg's date,
// then every other leg, one row each. A row opens the leg's status page
// (view type 0) or verifies it as a trip (view type 1, API 95); each leg of
// the second section offers the same flight one day earlier.

#include <memory>
#include <string>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

class FlightStatusInfoModel;

class MultistageFlightListTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(MultistageFlightListTableViewCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setBottomButtonHiden(bool hidden);

    ui::LabelPtr flightStatusLabel, flightNoLabel, airlineLabel, deptAirportLabel, destAirportLabel, deptTimeLabel,
        destTimeLabel, deptDateLabel, destDateLabel;
    ui::ButtonPtr bottomButton;
    ui::ViewPtr lineView;
};

class MultistageFlightListViewController : public ZelUIViewController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate {
    ZEL_OBJECT(MultistageFlightListViewController, ZelUIViewController)
public:
    using Legs = std::vector<std::shared_ptr<FlightStatusInfoModel>>;

    void setFlightInfoArray(Legs legs);
    void setSearchDate(std::string date) { searchDate = std::move(date); }
    void setViewType(long type) { viewType = type; }

    void viewDidLoad() override;
    void searchFlightStatus(ui::Button& sender);
    void verfierJourney(const std::shared_ptr<FlightStatusInfoModel>& leg);
    void searchByCodeSuccess(const ns::Value& reply);
    void validTripSuccess(const ns::Value& reply);

    // "yyyy-MM-dd" moved back one day, in the given format; "" for a text that is no date.
    static std::string dayBefore(const std::string& date, const char* format);

    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<long> numberOfSectionsInTableView(ui::TableView&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, long) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView&, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    void serviceDidStartLoad(const std::shared_ptr<ZelService>&) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>&) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>&, const ns::ErrorPtr&) override;

    Legs flightInfoArray;
    std::string searchDate;
    long viewType = 0;
    std::vector<Legs> flightInfoGroupedByDateArray;
    std::shared_ptr<FlightStatusInfoModel> selectedFlightInfoModel;
    ui::TableViewPtr tableView;
};
