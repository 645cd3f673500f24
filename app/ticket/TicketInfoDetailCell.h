#pragma once
// One leg on the fare detail: the airline logo, flight and date, three rows
// that report taps (departure airport, arrival airport, aircraft type) and
// the embedded block of flight facts, which the screen places.

#include <memory>

#include "app/ticket/TicketDetailFlightInfoCell.h"
#include "app/ticket/TicketInfoDetailCellDelegate.h"
#include "ui/Button.h"
#include "ui/GestureRecognizer.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class TTTableImageItem;

class TicketInfoDetailCell : public ui::TableViewCell {
    ZEL_VIEW(TicketInfoDetailCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    // A row's recognizer: the delegate hears the row (its button's tag − 100).
    void tapViewClick(ui::GestureRecognizer& tap);

    const std::shared_ptr<TTTableImageItem>& airlineImageView() const { return airlineImageView_; }
    const ui::LabelPtr& flightNoLabel() const { return flightNoLabel_; }
    const ui::LabelPtr& flightDateLabel() const { return flightDateLabel_; }
    const ui::LabelPtr& deptTimeLabel() const { return deptTimeLabel_; }
    const ui::LabelPtr& deptCityLabel() const { return deptCityLabel_; }
    const ui::LabelPtr& destTimeLabel() const { return destTimeLabel_; }
    const ui::LabelPtr& destCityLabel() const { return destCityLabel_; }
    const ui::LabelPtr& planeTypeTitleLabel() const { return planeTypeTitleLabel_; }
    const ui::LabelPtr& planeTypeLabel() const { return planeTypeLabel_; }
    const TicketDetailFlightInfoCellPtr& flightInfoCell() const { return flightInfoCell_; }
    // The row buttons, tags 100 to 102.
    const std::vector<ui::ButtonPtr>& rowButtons() const { return rowButtons_; }
    std::shared_ptr<TicketInfoDetailCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TicketInfoDetailCellDelegate> d) { delegate_ = std::move(d); }

private:
    std::shared_ptr<TTTableImageItem> airlineImageView_;
    ui::LabelPtr flightNoLabel_, flightDateLabel_, deptTimeLabel_, deptCityLabel_, destTimeLabel_, destCityLabel_,
        planeTypeTitleLabel_, planeTypeLabel_;
    TicketDetailFlightInfoCellPtr flightInfoCell_;
    std::vector<ui::ButtonPtr> rowButtons_;
    std::weak_ptr<TicketInfoDetailCellDelegate> delegate_;
};
using TicketInfoDetailCellPtr = std::shared_ptr<TicketInfoDetailCell>;
