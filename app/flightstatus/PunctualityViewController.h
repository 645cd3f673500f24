#pragma once
// The punctuality and airport conditions of one flight ("准点分析  CA1501"),
// from a dictionary its opener hands over through the page router: the rate
// of the day, both airports' delays of the week before the flight's date,
// and a table of the previous flight and the two airports' conditions.
// Sends no request; built once in viewDidLoad. Main thread.

#include <optional>
#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/Label.h"
#include "ui/TableView.h"

class PunctualityViewController : public ZelUIViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
    ZEL_OBJECT(PunctualityViewController, ZelUIViewController)
public:
    ns::Value dataDic;  // the router's input "dataDic"

    void viewDidLoad() override;
    void returnBack();

    std::optional<long> numberOfSectionsInTableView(ui::TableView&) override;
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView&, long section) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, long section) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return 40;
    }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {}

    // Each row is a dictionary of one entry, row title → value.
    ns::Array preData, startData, endData;
    ui::TableViewPtr tableView;
    ui::LabelPtr punctualityLabel;

private:
    enum class Section { Flight, Departure, Arrival };
    // The section's rows: the non-empty row arrays in page order.
    std::optional<Section> sectionAt(long section) const;
    const ns::Array& rowsOf(Section s) const;
    void fillRows();
    ui::ViewPtr makeTableHeader();
};
