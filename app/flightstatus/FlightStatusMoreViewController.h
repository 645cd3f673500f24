#pragma once
// The "更多" page of a flight: a picture panel with aircraft type, carrier,
// age, distance, meals and flying time, and a menu that asks the server
// for the seat map (128), the neighbouring flights with fares (75) and the
// airline's details (125), opening each page from its reply. Main thread.

#include <memory>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/Label.h"
#include "ui/TableView.h"

class FlightStatusInfoModel;

class FlightStatusMoreViewController : public ZelUIViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
    ZEL_OBJECT(FlightStatusMoreViewController, ZelUIViewController)
public:
    // The most neighbouring flights (and items of their lists) the list takes.
    static constexpr std::size_t kMostNeighbourFlights = 100;
    const std::shared_ptr<FlightStatusInfoModel>& flightStatus() const { return flightStatus_; }
    void setFlightStatus(std::shared_ptr<FlightStatusInfoModel> f) { flightStatus_ = std::move(f); }

    void viewDidLoad() override;
    void openPlaneType();
    void neighborFlight();
    void requestAirline(const std::string& code);
    void airTypeSuccess(const ns::Value& reply);
    void getAirlineDtailSuccess(const ns::Value& reply);
    void getNeighborFlightSuccess(const ns::Value& reply);
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 3; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    ui::TableViewPtr moreTableView;
    ui::LabelPtr planeTypeLabel, airlineLabel, planeAgeLabel, distanceLabel, footLabel, timeLabel;

private:
    std::shared_ptr<FlightStatusInfoModel> flightStatus_;
};
