#pragma once
// The airline line of a journey row: logo, airline and flight number, date.

#include <memory>

#include "app/widgets/TTTableImageItem.h"
#include "ui/Label.h"
#include "ui/View.h"

class ActivityInfo;

class MyJourneySectionView : public ui::View {
    ZEL_VIEW(MyJourneySectionView, ui::View)
public:
    void initWithFrame(const cg::Rect& frame) override;
    // Ended journeys show their logo in grey. Without a local airline row
    // the line names the airline by its code.
    void setContentForMyJourneySectionViewForJourney(const std::shared_ptr<ActivityInfo>& journey);

    const TTTableImageItemPtr& airCompanyIcon() const { return airCompanyIcon_; }
    const ui::LabelPtr& airLine() const { return airLine_; }
    const ui::LabelPtr& airDate() const { return airDate_; }

private:
    TTTableImageItemPtr airCompanyIcon_;
    ui::LabelPtr airLine_, airDate_;
};
