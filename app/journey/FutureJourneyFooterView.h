#pragma once
// A row of up to three service entries (icon and short text) under a future
// journey, taken from the server's template services by their ranking 1, 2
// and 3 (left, middle, right), with thin separators between the places. A tap
// hands every service of that place to the delegate, in the order given.
// Laid out on the 375-point design.

#include <memory>
#include <vector>

#include "app/widgets/TTTableImageItem.h"
#include "ui/Label.h"
#include "ui/View.h"

class ActivityInfo;
class TemplateServiceModel;

class FutureJourneyFooterViewDelegate {
public:
    virtual ~FutureJourneyFooterViewDelegate() = default;
    // Optional: a delegate that does not override it ignores the taps.
    virtual void tapPushTemplateWithTemplateServiceMode(const std::shared_ptr<TemplateServiceModel>&) {}
};

class FutureJourneyFooterView : public ui::View {
    ZEL_VIEW(FutureJourneyFooterView, ui::View)
public:
    using ServiceList = std::vector<std::shared_ptr<TemplateServiceModel>>;

    void initWithFrame(const cg::Rect& frame) override;
    void layoutSubviews() override;
    // A nil list (nullptr) changes nothing; a place without a service of its
    // ranking keeps what it showed.
    void setContentForFutureJourneyFooterViewWithServiceArray(const ServiceList* services);

    void tapRankingFirstlabel() { tapRanking(1); }
    void tapRankingSecondlabel() { tapRanking(2); }
    void tapRankingThirdlabel() { tapRanking(3); }

    const TTTableImageItemPtr& leftChooseSeat() const { return icons_[0]; }
    const ui::LabelPtr& chooseSeatLabel() const { return labels_[0]; }
    const ui::ViewPtr& leftView() const { return places_[0]; }
    const TTTableImageItemPtr& middleGuessDelay() const { return icons_[1]; }
    const ui::LabelPtr& guessDelayLabel() const { return labels_[1]; }
    const ui::ViewPtr& middleView() const { return places_[1]; }
    const TTTableImageItemPtr& rightAirlineComment() const { return icons_[2]; }
    const ui::LabelPtr& airlineComentLabel() const { return labels_[2]; }
    const ui::ViewPtr& rightView() const { return places_[2]; }
    const std::optional<ServiceList>& templateServiceArray() const { return templateServiceArray_; }
    std::shared_ptr<FutureJourneyFooterViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<FutureJourneyFooterViewDelegate> d) { delegate_ = std::move(d); }
    const std::shared_ptr<ActivityInfo>& activity() const { return activity_; }
    void setActivity(std::shared_ptr<ActivityInfo> a) { activity_ = std::move(a); }

private:
    void tapRanking(long ranking);

    TTTableImageItemPtr icons_[3];
    ui::LabelPtr labels_[3];
    ui::ViewPtr places_[3];
    ui::ViewPtr separators_[2];
    std::optional<ServiceList> templateServiceArray_;
    std::weak_ptr<FutureJourneyFooterViewDelegate> delegate_;
    std::shared_ptr<ActivityInfo> activity_;
};
