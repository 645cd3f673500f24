#pragma once
// A row of the trend table: the hourly chart on the left, a column on the
// right with the current value (and for flows the actual one under the
// planned one) over the chart's base line.

#include <memory>

#include "app/airport/LineChartView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class AirportTrendInfoTableViewCell : public ui::TableViewCell {
    ZEL_VIEW(AirportTrendInfoTableViewCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    // Lays the right column out from its top.
    void setOriginY(double y);
    // Replaces the chart in the cell; the base line follows its bottom.
    void setLineChartView(const std::shared_ptr<LineChartView>& chart);

    const std::shared_ptr<ui::Label>& topTitleLabel() const { return topTitleLabel_; }
    const std::shared_ptr<ui::Label>& topValueLabel() const { return topValueLabel_; }
    const std::shared_ptr<ui::Label>& topUnitLabel() const { return topUnitLabel_; }
    const std::shared_ptr<ui::Label>& bottomTitleLabel() const { return bottomTitleLabel_; }
    const std::shared_ptr<ui::Label>& bottomValueLabel() const { return bottomValueLabel_; }
    const std::shared_ptr<ui::Label>& bottomUnitLabel() const { return bottomUnitLabel_; }
    const std::shared_ptr<LineChartView>& lineChartView() const { return lineChartView_; }
    const ui::ViewPtr& lineView() const { return lineView_; }

private:
    std::shared_ptr<ui::Label> topTitleLabel_, topValueLabel_, topUnitLabel_;
    std::shared_ptr<ui::Label> bottomTitleLabel_, bottomValueLabel_, bottomUnitLabel_;
    std::shared_ptr<LineChartView> lineChartView_;
    ui::ViewPtr lineView_;
};
