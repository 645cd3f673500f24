#pragma once
// "选座失败": why the check-in of one passenger failed and what to do about
// it, from the two texts of its record.

#include "app/checkin/PassengerInfo.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/Label.h"

class CheckinFailureReasonViewController : public ZelUIViewController {
    ZEL_OBJECT(CheckinFailureReasonViewController, ZelUIViewController)
public:
    void viewDidLoad() override;

    const PassengerInfoPtr& passengerInfo() const { return passengerInfo_; }
    void setPassengerInfo(PassengerInfoPtr p) { passengerInfo_ = std::move(p); }
    const ui::LabelPtr& descriptionLabel() const { return description_; }
    const ui::LabelPtr& solutionLabel() const { return solution_; }

private:
    PassengerInfoPtr passengerInfo_;
    ui::LabelPtr description_, solution_;
};
