#pragma once
// The passengers of a followed flight. The table is never built; as its
// data source the view answers two empty rows.

#include <optional>

#include "app/uifoundation/ZelUIView.h"
#include "ns/Value.h"
#include "ui/TableView.h"

class SubFlightStatusPsgView : public ZelUIView, public ui::TableViewDataSource, public ui::TableViewDelegate {
    ZEL_VIEW(SubFlightStatusPsgView, ZelUIView)
public:
    ns::Array passengers;
    ui::TableViewPtr tableView;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 2; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForFooterInSection(ui::TableView&, long) override { return 50; }
};
