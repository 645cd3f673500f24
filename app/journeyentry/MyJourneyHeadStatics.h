#pragma once
// The band at the top of the my-journeys list: distance, time and number of
// flights, each an icon, a coloured value and a grey title, in three columns.
// The values are the server's texts with their units, shown unchanged.

#include <memory>

#include "ns/Value.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class MyJourneyConfigModel;

class MyJourneyHeadStatics : public ui::View {
    ZEL_VIEW(MyJourneyHeadStatics, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setContentForMyJourneyHeadStatusImage();
    // "totalMileage", "totalFlyTime", "totalFlyCount": each present key sets its value.
    void setContentForMyJourneyHeadStatusLabel(const ns::Value& dict);
    void setContentForMyJourneyHeadStatusLabelWithMyJourneyModel(const std::shared_ptr<MyJourneyConfigModel>& model);

    const ui::ImageViewPtr& LeftDistance() const { return LeftDistance_; }
    const ui::LabelPtr& distanceLabel() const { return distanceLabel_; }
    const ui::LabelPtr& distanceTitle() const { return distanceTitle_; }
    const ui::ImageViewPtr& middleTime() const { return middleTime_; }
    const ui::LabelPtr& timeLabel() const { return timeLabel_; }
    const ui::LabelPtr& timeTitle() const { return timeTitle_; }
    const ui::ImageViewPtr& rightFrequency() const { return rightFrequency_; }
    const ui::LabelPtr& frequencyLabel() const { return frequencyLabel_; }
    const ui::LabelPtr& frequencyTitle() const { return frequencyTitle_; }

private:
    ui::ImageViewPtr LeftDistance_, middleTime_, rightFrequency_;
    ui::LabelPtr distanceLabel_, distanceTitle_, timeLabel_, timeTitle_, frequencyLabel_, frequencyTitle_;
};
