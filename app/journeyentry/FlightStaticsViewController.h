#pragma once
// "%ld年排名": where the traveller stands among all users this year (366):
// the distance flown, a ring filled to the share of users outflown with a
// plane running along it, three description lines and the update time; a
// share sends the picture with a text. The page asks once, when it loads;
// until a reply comes (or after a failure) it is titled with the current
// year and shares nothing.
// 375-point design. Main thread.

#include <memory>
#include <string>

#include "app/journeyentry/FlightYearStatics.h"
#include "app/journeyentry/JourneyCircleView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/Label.h"

class FlightStaticsViewController : public ZelUIViewController, public FlightYearStaticsDelegate {
    ZEL_OBJECT(FlightStaticsViewController, ZelUIViewController)
public:
    // The traveller's own trips and figures: the page router asks for the login first.
    void init() override;
    void viewDidLoad() override;
    void flightYearStaticsRequestSuccess(const std::shared_ptr<FlightYearStatics>& record) override;
    void flightYearStaticsRequestFailed(const std::string&) override {}
    void updateView();
    void onSendButtonClicked();
    std::string shareText() const;
    // Whether a reply filled the page.
    bool loaded() const { return loaded_; }

    const std::shared_ptr<FlightYearStatics>& flightYearStatics() const { return flightYearStatics_; }
    const JourneyCircleViewPtr& circleView() const { return circleView_; }
    const ui::ViewPtr& planeCircle() const { return planeCircle_; }
    const ui::LabelPtr& percentLabel() const { return percentLabel_; }

private:
    std::shared_ptr<FlightYearStatics> flightYearStatics_;
    JourneyCircleViewPtr circleView_;
    ui::ViewPtr planeCircle_;
    ui::LabelPtr percentLabel_;
    bool loaded_ = false;
};
