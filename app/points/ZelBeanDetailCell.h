#pragma once
// One row of the deals list: the date above a white card; on the card's left
// the flight number, the route, the title and its hint, on its right the
// stake, the win and the net change, coloured by win against stake. An
// activity row shows only the date, the title and the change.

#include "app/points/ZelBeanDetail.h"
#include "app/uifoundation/ZelBaseTableCell.h"
#include "ui/Label.h"
#include "ui/View.h"

class ZelBeanDetailCell : public ZelBaseTableCell {
    ZEL_VIEW(ZelBeanDetailCell, ZelBaseTableCell)
public:
    static constexpr const char* kIdentifier = "ZelBeansDetailCell";
    static constexpr const char* kWinColor = "#53ab3a";
    static constexpr const char* kLossColor = "#f35050";

    // 91 for an activity row, else 123 (320-point design).
    static double heightFor(const ZelBeanDetail& detail);

    void initUI() override;
    void loadData(const ZelBeanDetail& detail);
    void layoutSubviews() override;

    bool is_activity() const { return is_activity_; }
    const ui::ViewPtr& card() const { return card_; }
    const ui::LabelPtr& dateLabel() const { return date_; }
    const ui::LabelPtr& nameLabel() const { return title_; }
    const ui::LabelPtr& hintLabel() const { return hint_; }
    const ui::LabelPtr& flightNoLabel() const { return flightNo_; }
    const ui::LabelPtr& routeLabel() const { return route_; }
    const ui::LabelPtr& amountLabel() const { return amount_; }
    const ui::LabelPtr& costLabel() const { return cost_; }
    const ui::LabelPtr& gainLabel() const { return gain_; }

private:
    bool is_activity_ = false;
    ui::ViewPtr card_, left_, right_;
    ui::LabelPtr date_, title_, hint_, flightNo_, route_, amount_, cost_, gain_;
};
