#pragma once
// A row of the my-journeys list: the airline line, the departure and arrival
// lines, the ticket status (green for a future journey, grey for an ended
// one) and a disclosure arrow. Laid out on the 375-point design.

#include <memory>

#include "app/journey/FutureJourneyFooterView.h"
#include "app/journey/MyJourneyDepartArriveInfo.h"
#include "app/journey/MyJourneySectionView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

class ActivityInfo;

class MyJourneyCell : public ui::TableViewCell {
    ZEL_OBJECT(MyJourneyCell, ui::TableViewCell)
public:
    static constexpr const char* kReuseIdentifier = "myJourneyCell";
    static constexpr double kRowHeight = 102;

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void layoutSubviews() override;
    void setContentForMyJourneyCellWithMyJourneyModel(const std::shared_ptr<ActivityInfo>& journey);

    const std::shared_ptr<MyJourneySectionView>& myJourneySectionView() const { return myJourneySectionView_; }
    const std::shared_ptr<MyJourneyDepartArriveInfo>& departInfo() const { return departInfo_; }
    const std::shared_ptr<MyJourneyDepartArriveInfo>& arriveInfo() const { return arriveInfo_; }
    const ui::LabelPtr& endStatus() const { return endStatus_; }
    const ui::ImageViewPtr& arrow() const { return arrow_; }
    const ui::ViewPtr& lineView() const { return lineView_; }
    const std::shared_ptr<ActivityInfo>& activity() const { return activity_; }
    std::shared_ptr<ns::Object> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ns::Object> d) { delegate_ = std::move(d); }
    // A slot for the owner: the cell never creates the footer.
    const std::shared_ptr<FutureJourneyFooterView>& futureJourneyFooter() const { return futureJourneyFooter_; }
    void setFutureJourneyFooter(std::shared_ptr<FutureJourneyFooterView> f) { futureJourneyFooter_ = std::move(f); }

private:
    std::shared_ptr<MyJourneySectionView> myJourneySectionView_;
    std::shared_ptr<MyJourneyDepartArriveInfo> departInfo_, arriveInfo_;
    ui::LabelPtr endStatus_;
    ui::ImageViewPtr arrow_;
    ui::ViewPtr lineView_;
    std::shared_ptr<ActivityInfo> activity_;
    std::weak_ptr<ns::Object> delegate_;
    std::shared_ptr<FutureJourneyFooterView> futureJourneyFooter_;
};
