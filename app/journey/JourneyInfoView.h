#pragma once
// The flight block of the journey detail page: live status in the header, the
// airline and date, the two airports with terminals and time zones, planned
// and estimated (or actual) times, a tip, and a strip of aircraft, stop,
// distance and duration details. 377 x 288 design units (257 once the flight
// has left); filled from the flight status and journey detail records.

#include <memory>
#include <string>

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class ActivityInforModel;
class FlightStatusInfoModel;
class TTTableImageItem;
class ZWVerticalAlignLabel;

class JourneyInfoView : public ui::View {
    ZEL_VIEW(JourneyInfoView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    // Needs both records set.
    void updateViewWithData();
    // Caption in "#454545" and value (or "--") in "#7a7f83", system font 12 scaled.
    static void setLabelAttribute(ui::Label& label, const std::string& caption, const ns::Value& value);

    const std::shared_ptr<FlightStatusInfoModel>& flightStatusModel() const { return flightStatusModel_; }
    void setFlightStatusModel(std::shared_ptr<FlightStatusInfoModel> m) { flightStatusModel_ = std::move(m); }
    const std::shared_ptr<ActivityInforModel>& activityInforModel() const { return activityInforModel_; }
    void setActivityInforModel(std::shared_ptr<ActivityInforModel> m) { activityInforModel_ = std::move(m); }

    const ui::ButtonPtr& statusButton() const { return statusButton_; }
    const ui::LabelPtr& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<TTTableImageItem>& airIconImage() const { return airIconImage_; }
    const ui::LabelPtr& airlineLabel() const { return airlineLabel_; }
    const ui::LabelPtr& flydateLabel() const { return flydateLabel_; }
    const ui::LabelPtr& startLabel() const { return startLabel_; }
    const ui::LabelPtr& endLabel() const { return endLabel_; }
    const ui::LabelPtr& timeZoneDept() const { return timeZoneDept_; }
    const ui::LabelPtr& timeZoneDest() const { return timeZoneDest_; }
    const std::shared_ptr<ZWVerticalAlignLabel>& planStartTimeLabel() const { return planStartTimeLabel_; }
    const std::shared_ptr<ZWVerticalAlignLabel>& planArriveTimeLabel() const { return planArriveTimeLabel_; }
    const std::shared_ptr<ZWVerticalAlignLabel>& estimatedStartTimeLabel() const { return estimatedStartTimeLabel_; }
    const std::shared_ptr<ZWVerticalAlignLabel>& estimatedArriveTimeLabel() const { return estimatedArriveTimeLabel_; }
    const std::shared_ptr<ZWVerticalAlignLabel>& estimatedStartLabel() const { return estimatedStartLabel_; }
    const std::shared_ptr<ZWVerticalAlignLabel>& estimatedArriveLabel() const { return estimatedArriveLabel_; }
    const ui::LabelPtr& tipLabel() const { return tipLabel_; }
    const ui::LabelPtr& planeTypeLabel() const { return planeTypeLabel_; }
    const ui::LabelPtr& planeAgeLabel() const { return planeAgeLabel_; }
    const ui::LabelPtr& mealLabel() const { return mealLabel_; }
    const ui::LabelPtr& mileLabel() const { return mileLabel_; }
    const ui::LabelPtr& timeLabel() const { return timeLabel_; }
    const ui::ViewPtr& additionview() const { return additionview_; }

private:
    std::shared_ptr<FlightStatusInfoModel> flightStatusModel_;
    std::shared_ptr<ActivityInforModel> activityInforModel_;
    ui::ButtonPtr statusButton_;
    ui::LabelPtr contentLabel_;
    std::shared_ptr<TTTableImageItem> airIconImage_;
    ui::LabelPtr airlineLabel_, flydateLabel_, startLabel_, endLabel_, timeZoneDept_, timeZoneDest_;
    std::shared_ptr<ZWVerticalAlignLabel> planStartTimeLabel_, planArriveTimeLabel_, estimatedStartTimeLabel_,
        estimatedArriveTimeLabel_, estimatedStartLabel_, estimatedArriveLabel_;
    ui::LabelPtr tipLabel_, planeTypeLabel_, planeAgeLabel_, mealLabel_, mileLabel_, timeLabel_;
    ui::ViewPtr additionview_;
};

using JourneyInfoViewPtr = std::shared_ptr<JourneyInfoView>;
