#pragma once
// The widget's row of the next trip: number and date, status word, the two
// cities with terminals and the two times behind their qualifiers on the
// left; behind a thin rule, the check-in area (a large title, 值机 or the
// seat, and a two-line subtitle). Two invisible buttons take the taps on
// the two parts; the widget's table fills the labels and gives the buttons
// their actions. Without a trip, one line instead. From system 10 the
// content moves right by the widget's margin; the check-in area ends that
// margin short of the right edge.

#include <memory>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class TEMyJourneyCell : public ui::TableViewCell {
    ZEL_VIEW(TEMyJourneyCell, ui::TableViewCell)
public:
    static constexpr const char* kNoJourneyText = "您未来无行程,点击查看历史行程";
    // The check-in area's title where it shows no seat.
    static constexpr const char* kCheckinTitle = "值机";

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;

    void showNoDataView();
    void hidenNoDataView();
    // The inherited layout first, then the five frames that follow the cell's size.
    void layoutSubviews() override;

    // The inset fixed at creation.
    double inset() const { return inset_; }

    const ui::LabelPtr& myJourneyFlightInfoLabel() const { return myJourneyFlightInfoLabel_; }
    const ui::LabelPtr& myJourneyFlightStatusLabel() const { return myJourneyFlightStatusLabel_; }
    const ui::LabelPtr& myJourneyStartAirportLabel() const { return myJourneyStartAirportLabel_; }
    const ui::LabelPtr& myJourneyEndAirportLabel() const { return myJourneyEndAirportLabel_; }
    const ui::LabelPtr& myJourneyEndTimeLabel() const { return myJourneyEndTimeLabel_; }
    const ui::LabelPtr& myJourneyStartTimeLabel() const { return myJourneyStartTimeLabel_; }
    const ui::LabelPtr& myJourneyStartStatusLabel() const { return myJourneyStartStatusLabel_; }
    const ui::LabelPtr& myJourneyEndStatusLabel() const { return myJourneyEndStatusLabel_; }
    const ui::LabelPtr& myJourneyButtonTitleLabel() const { return myJourneyButtonTitleLabel_; }
    const ui::LabelPtr& myJourneyButtonSubTitleLabel() const { return myJourneyButtonSubTitleLabel_; }
    const ui::LabelPtr& noJourneyTitleLabel() const { return noJourneyTitleLabel_; }
    const ui::ViewPtr& infoView() const { return infoView_; }
    const std::shared_ptr<ui::Button>& myJourneyDetailButton() const { return myJourneyDetailButton_; }
    const std::shared_ptr<ui::Button>& checkinButton() const { return checkinButton_; }
    const ui::ViewPtr& bottomLine() const { return bottomLine_; }

private:
    // The check-in column ends the widget's margin short of the view's edge;
    // a subtitle a little too wide for one line shrinks rather than breaking
    // inside its word.
    void fitCheckinColumn();

    double inset_ = 0;
    ui::LabelPtr myJourneyFlightInfoLabel_, myJourneyFlightStatusLabel_, myJourneyStartAirportLabel_,
        myJourneyEndAirportLabel_, myJourneyEndTimeLabel_, myJourneyStartTimeLabel_, myJourneyStartStatusLabel_,
        myJourneyEndStatusLabel_, myJourneyButtonTitleLabel_, myJourneyButtonSubTitleLabel_, noJourneyTitleLabel_;
    ui::ViewPtr infoView_;
    std::shared_ptr<ui::Button> myJourneyDetailButton_, checkinButton_;
    ui::ViewPtr bottomLine_;
};
