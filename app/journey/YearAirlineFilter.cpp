/*
 * Answers the picker's calls from one state, in which kind selects the right column's list and
 * each list keeps its own row and text. Call reopen before addPicker, which selects the airline
 * row and so relies on kind being 0.
 */
#include "app/journey/YearAirlineFilter.h"

void YearAirlineFilter::reopen() {
    kind = 0;
    title = "全部";
    // The cast turns a negative row into a huge number, so that goes back to 0 as well.
    if (std::size_t(yearRow) >= years.size()) yearRow = 0;
    if (std::size_t(airlineRow) >= airlines.size()) airlineRow = 0;
}

long YearAirlineFilter::rows(long component) const {
    return long(component == 0 ? kinds.size() : shown().size());
}

std::string YearAirlineFilter::titleFor(long row, long component) const {
    const auto& list = component == 0 ? kinds : shown();
    return row >= 0 && std::size_t(row) < list.size() ? list[row] : std::string();
}

void YearAirlineFilter::select(ui::PickerView& picker, long row, long component) {
    if (component == 0) {
        kind = row == 1 ? 1 : 0;
        picker.reloadComponent(1);
        // Comes after the reload, because the kept row belongs to the list just switched to.
        picker.selectRow(kind == 1 ? yearRow : airlineRow, 1, true);
        return;
    }
    const auto& list = shown();
    // A row left over from the longer list changes nothing, such as row 4 when only two years are
    // shown.
    if (row < 0 || std::size_t(row) >= list.size()) return;
    title = list[row];
    if (kind == 1) {
        year = list[row];
        yearRow = row;
    } else {
        airline = list[row];
        airlineRow = row;
    }
}

std::shared_ptr<ui::PickerView> YearAirlineFilter::addPicker(TevraActionSheet& sheet, const cg::Rect& frame,
                                                             std::weak_ptr<ui::PickerViewDataSource> dataSource,
                                                             std::weak_ptr<ui::PickerViewDelegate> delegate) const {
    auto picker = ui::PickerView::createWithFrame(frame);
    picker->setShowsSelectionIndicator(true);
    picker->setDataSource(std::move(dataSource));
    picker->setDelegate(std::move(delegate));
    picker->reloadAllComponents();
    picker->selectRow(0, 0, true);
    picker->selectRow(airlineRow, 1, true);
    sheet.view()->addSubview(picker);
    return picker;
}
