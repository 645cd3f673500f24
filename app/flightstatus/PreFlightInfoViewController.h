#pragma once
// The aircraft's flights of the day ("前序航班"): the busy index header
// (planned flying time and flights, the idle/normal/busy bar) over a
// timeline list of every flight of the aircraft, the looked-up one
// highlighted; a tapped flight opens its own status page. Main thread.

#include <optional>
#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/Color.h"
#include "ui/Label.h"
#include "ui/TableView.h"

class GradientLineView;

class PreFlightInfoViewController : public ZelUIViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
    ZEL_OBJECT(PreFlightInfoViewController, ZelUIViewController)
public:
    // Set by the opener before the push.
    std::string regNo, currentFlightNo, deptFlightDate, deptAirportCode, destAirportCode, deptPlaneTime;
    std::string preFlightNo, preDeptAirportCode, preDestAirportCode;

    void viewDidLoad() override;
    void getPreFlightList();
    void getPreFlightListSuccess(const ns::Value& reply);
    void getFlightStatusDetail(long row);
    void searchByCodeSuccess(const ns::Value& reply);
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;

    // The busy header.
    void fillBusyHeader();
    // The bar picture's colour at a distance in points from the bar's left
    // end (read as a pixel column, kept inside the picture); nullopt without a picture.
    static std::optional<ui::Color> getPixelColorAtLocation(cg::Point point);

    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    ns::Value flightInfoArray, flightBusyInfo;
    long currentFlightIndex = 0;
    long arrowIndex = -1;
    ui::TableViewPtr preFlightInfoTableView;
    ui::LabelPtr flyTimeLabel, flyFrequencyLabel, freeLabel, normalLabel, busyLabel;
    ui::ViewPtr freeArrowView, busyArrowView;
    std::shared_ptr<GradientLineView> frequencyLineView;

private:
    const ns::Value& flightAt(long row) const;
};
