#pragma once
// The flights around a given one on the same route and day, each with its
// lowest fare, punctuality and marks, from the records the flight status
// "more" page hands over (it sends no request of its own). The order
// (time, price, airline) is shared with the fare result list through the
// user default "sortIndex"; a switch hides the flights that stop; a tapped
// flight opens its fare-side detail. International mode shows routes of
// legs instead, unsorted. Inputs are set before the view loads.

#include <memory>
#include <optional>
#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/CustomizeSegmentControl.h"
#include "ns/Value.h"
#include "ui/ActionSheet.h"
#include "ui/Label.h"
#include "ui/TableView.h"

class NeighborFlightController : public ZelUIViewController,
                                 public ui::ActionSheetDelegate,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public CustomizeSegmentControlDelegate {
    ZEL_OBJECT(NeighborFlightController, ZelUIViewController)
public:
    static constexpr const char* kSortIndexKey = "sortIndex";
    static constexpr const char* kCellIdentifier = "ticketResultNational";

    void viewDidLoad() override;

    // "时间" or "价格" with 1 (ascending) or 2 (descending), or "航空公司"
    // (direction ignored): a sorted copy; nullopt for any other key.
    static std::optional<ns::Value> sortWithConditionOne(const std::string& conditionOne, long conditionTwo,
                                                         const ns::Value& sortArray);
    // A copy without the flights (routes with a leg) that stop.
    ns::Value filterNoStopArray(const ns::Value& list) const;
    // "07:45" → 745.
    static long subTime(const std::string& time);
    // The order sheet's texts, by order code.
    static std::string orderTitle(long code);

    void actionSheetClickListenerWithIndex(long index);
    void sort();
    void customizeSegmentControlChanged(CustomizeSegmentControl& control) override;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 0.0; }
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    // The list on screen.
    ns::Value ticketInfo = ns::Value::emptyArray();
    bool isInternational = false;
    // "routeInfos" and "flightDate" (international mode).
    ns::Value internationalInfo;
    std::string delegateTel;

    long sortFlag() const { return sortFlag_; }
    const ns::Value& allTicketArray() const { return allTicketArray_; }
    const ns::Value& noStopArray() const { return noStopArray_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const ui::LabelPtr& statInfo() const { return statInfo_; }
    const ui::LabelPtr& weekLabel() const { return weekLabel_; }
    const ui::LabelPtr& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<CustomizeSegmentControl>& stopSwitch() const { return stopSwitch_; }
    // The date of the list, "yyyy-MM-dd".
    std::string listDate() const;

private:
    void buildBars();
    void updateCount();

    long sortFlag_ = 0;
    ns::Value allTicketArray_ = ns::Value::emptyArray();
    ns::Value noStopArray_ = ns::Value::emptyArray();
    ui::TableViewPtr tableView_;
    ui::LabelPtr statInfo_, weekLabel_, dateLabel_;
    std::shared_ptr<CustomizeSegmentControl> stopSwitch_;
};
using NeighborFlightControllerPtr = std::shared_ptr<NeighborFlightController>;
