/*
 * Declares a table cell that is also the delegate of the slider it owns, so one callback updates
 * the label and both time texts. The label and slider pointers stay null until initWithStyle has
 * run.
 */
#pragma once
// The departure-hours row of the fare search: the two-handle hour slider
// over its hour marks, and the chosen hours as text.

#include <string>

#include "app/widgets/UITimeRangeControl.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class SearchTicketTimeCell : public ui::TableViewCell, public UITimeRangeControlDelegate {
    ZEL_VIEW(SearchTicketTimeCell, ui::TableViewCell)
public:
    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void timeRangeControlChanged(UITimeRangeControl& control) override;

    const ui::LabelPtr& timeLabel() const { return timeLabel_; }
    // The label must not be null, since timeRangeControlChanged writes to it unchecked.
    void setTimeLabel(ui::LabelPtr l) { timeLabel_ = std::move(l); }
    const UITimeRangeControlPtr& timeRangeControl() const { return timeRangeControl_; }
    void setTimeRangeControl(UITimeRangeControlPtr c) { timeRangeControl_ = std::move(c); }
    const std::string& startTime() const { return startTime_; }
    void setStartTime(std::string t) { startTime_ = std::move(t); }
    const std::string& endTime() const { return endTime_; }
    void setEndTime(std::string t) { endTime_ = std::move(t); }

private:
    ui::LabelPtr timeLabel_;
    UITimeRangeControlPtr timeRangeControl_;
    // These defaults match the slider's initial range of 0 to 24, so both times can be read before
    // the slider is first moved.
    std::string startTime_ = "0000";
    std::string endTime_ = "2400";
};
using SearchTicketTimeCellPtr = std::shared_ptr<SearchTicketTimeCell>;
