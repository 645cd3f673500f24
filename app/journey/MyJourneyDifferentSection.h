#pragma once
// The header of the future ("我的飞行计划") and the ended ("已结束行程")
// section of the my-journeys list: icon, title and count.

#include "ns/Value.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/View.h"

class MyJourneyDifferentSection : public ui::View {
    ZEL_VIEW(MyJourneyDifferentSection, ui::View)
public:
    static constexpr double kHeight = 49;

    void initWithFrame(const cg::Rect& frame) override;
    // "futurejourney" or "endjourney" picks icon and title; "journeytimes" the count.
    void setContentForMyJourneyDifferentSection(const ns::Value& dict);

    const ui::ImageViewPtr& journeyView() const { return journeyView_; }
    const ui::LabelPtr& journeyLabel() const { return journeyLabel_; }
    const ui::LabelPtr& journeyCountLabel() const { return journeyCountLabel_; }

private:
    ui::ImageViewPtr journeyView_;
    ui::LabelPtr journeyLabel_, journeyCountLabel_;
};
