/*
 * Answers every row request with a new blank Value1 cell that carries a disclosure arrow, whatever
 * the index path.
 */
#include "app/subscription/SubFlightStatusPsgView.h"

#include "ui/TableViewCell.h"

ZEL_DEFINE_CLASS(SubFlightStatusPsgView)

ui::TableViewCellPtr SubFlightStatusPsgView::tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) {
    auto cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Value1, "");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
}
