#pragma once
// One line of a journey row: "出发 " or "到达 ", the planned time and the
// city with its terminal. Laid out on the 375-point design.

#include <memory>

#include "ns/Value.h"
#include "ui/Label.h"
#include "ui/View.h"

class ActivityInfo;

class MyJourneyDepartArriveInfo : public ui::View {
    ZEL_VIEW(MyJourneyDepartArriveInfo, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    void setContentForMyJourneyDepartInfoWithMyJourneyModel(const std::shared_ptr<ActivityInfo>& journey);
    void setContentForMyJourneyArriveInfoWithMyJourneyModel(const std::shared_ptr<ActivityInfo>& journey);
    // "depart", "departtime", "departplace": each label changes only when its key is present.
    void setContentForMyJourneyDepartInfo(const ns::Value& dict);

    const ui::LabelPtr& departLabel() const { return departLabel_; }
    const ui::LabelPtr& departLabelTime() const { return departLabelTime_; }
    const ui::LabelPtr& departLabelPlace() const { return departLabelPlace_; }
    // Never made.
    const ui::LabelPtr& departLabelTerminal() const { return departLabelTerminal_; }

private:
    void fill(const char* word, const ns::Value& time, const ns::Value& city, const ns::Value& terminal, bool shrink);
    ui::LabelPtr departLabel_, departLabelTime_, departLabelPlace_, departLabelTerminal_;
};
