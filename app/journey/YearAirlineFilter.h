#pragma once
// The filter sheet of both trip lists: a two-column picker whose left column
// chooses between airlines and years and whose right column lists them. The
// screens stay the picker's data source and delegate and hand the calls here.
#include <memory>
#include <string>
#include <vector>

#include "app/widgets/TevraActionSheet.h"
#include "ui/PickerView.h"

struct YearAirlineFilter {
    std::vector<std::string> kinds{"航空公司", "年份筛选"};
    std::vector<std::string> years{"全部"}, airlines{"全部"};
    long kind = 0;  // 0 airlines, 1 years
    std::string title = "全部", year = "全部", airline = "全部";
    long yearRow = 0, airlineRow = 0;

    // A new opening starts on the airlines; a row kept from an earlier opening
    // that lies beyond the rebuilt lists goes back to 全部.
    void reopen();
    long rows(long component) const;
    std::string titleFor(long row, long component) const;
    void select(ui::PickerView& picker, long row, long component);
    // The picker inside the sheet, showing the kept airline row.
    std::shared_ptr<ui::PickerView> addPicker(TevraActionSheet& sheet, const cg::Rect& frame,
                                              std::weak_ptr<ui::PickerViewDataSource> dataSource,
                                              std::weak_ptr<ui::PickerViewDelegate> delegate) const;

private:
    const std::vector<std::string>& shown() const { return kind == 1 ? years : airlines; }
};
