#pragma once
// A row of the flight statistics: three columns, a grey title over a darker
// value, "--" where a column has no entry. The labels carry tags 100-102
// (titles) and 200-202 (values). Sizes are the 375-point design.

#include <string>
#include <vector>

#include "ui/Label.h"
#include "ui/TableViewCell.h"

class MyStatisticCell : public ui::TableViewCell {
    ZEL_OBJECT(MyStatisticCell, ui::TableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "InfoCellIdentifier";
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void setTitle(const std::vector<std::string>& titles, const std::vector<std::string>& contents);

    ui::LabelPtr titleLabel(int column) const;
    ui::LabelPtr valueLabel(int column) const;
};
