#pragma once
// The ticket block of the journey detail page: the header "客票信息" with the
// monitor state (written by the page), a grid of meal, allowance and cabin
// with an optional second row of seat, weight and pieces, and the price row
// with the e-ticket number and fares. The page wires the three buttons.

#include <memory>

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class ActivityInforModel;
class FlightStatusInfoModel;

class TicketInfoView : public ui::View {
    ZEL_VIEW(TicketInfoView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    // Fills and lays the block out from the detail record.
    void updateViewWithData();

    const std::shared_ptr<ActivityInforModel>& activityInforModel() const { return activityInforModel_; }
    void setActivityInforModel(std::shared_ptr<ActivityInforModel> m) { activityInforModel_ = std::move(m); }
    const std::shared_ptr<FlightStatusInfoModel>& flightStatusModel() const { return flightStatusModel_; }
    void setFlightStatusModel(std::shared_ptr<FlightStatusInfoModel> m) { flightStatusModel_ = std::move(m); }

    const ui::ImageViewPtr& iconImage() const { return iconImage_; }
    const ui::LabelPtr& cabinLabelValue() const { return cabinLabelValue_; }
    const ui::LabelPtr& packageLabelValue() const { return packageLabelValue_; }
    const ui::LabelPtr& seatLabelValue() const { return seatLabelValue_; }
    // Never made: stays empty.
    const ui::LabelPtr& boardingLabelValue() const { return boardingLabelValue_; }
    const ui::LabelPtr& priceLabel() const { return priceLabel_; }
    const ui::LabelPtr& ticketNumLabel() const { return ticketNumLabel_; }
    const ui::LabelPtr& weightLabelValue() const { return weightLabelValue_; }
    const ui::LabelPtr& packageNumLabelValue() const { return packageNumLabelValue_; }
    const ui::LabelPtr& mealLabelValue() const { return mealLabelValue_; }
    const ui::ImageViewPtr& arrowImg() const { return arrowImg_; }
    const ui::ButtonPtr& monitorBtn() const { return monitorBtn_; }
    const ui::ButtonPtr& ticketInfoBtn() const { return ticketInfoBtn_; }
    const ui::ButtonPtr& additionInfoBtn() const { return additionInfoBtn_; }
    const ui::ImageViewPtr& additionInfoArrow() const { return additionInfoArrow_; }
    const ui::LabelPtr& monitorStatusLabel() const { return monitorStatusLabel_; }
    const ui::ViewPtr& ticketInfoView() const { return ticketInfoView_; }
    const ui::ViewPtr& additionView() const { return additionView_; }
    const ui::ViewPtr& priceInfoView() const { return priceInfoView_; }

private:
    std::shared_ptr<ActivityInforModel> activityInforModel_;
    std::shared_ptr<FlightStatusInfoModel> flightStatusModel_;
    ui::ImageViewPtr iconImage_;
    ui::LabelPtr cabinLabelValue_, packageLabelValue_, seatLabelValue_, boardingLabelValue_, priceLabel_,
        ticketNumLabel_, weightLabelValue_, packageNumLabelValue_, mealLabelValue_;
    ui::ImageViewPtr arrowImg_;
    ui::ButtonPtr monitorBtn_, ticketInfoBtn_, additionInfoBtn_;
    ui::ImageViewPtr additionInfoArrow_;
    ui::LabelPtr monitorStatusLabel_;
    ui::ViewPtr ticketInfoView_, additionView_, priceInfoView_;
};

using TicketInfoViewPtr = std::shared_ptr<TicketInfoView>;
