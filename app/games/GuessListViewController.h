/*
 * Declares a screen that lists trips and hands the chosen one to a delegate. The controller is
 * both data source and delegate of its own table, so the table's questions about rows, cells,
 * heights and taps come back to it, and JourneyInfoCell is the row view that is filled from one
 * trip model. The trips sit in one vector, and the opener hears of a choice through the single
 * callback of GuessListDelegate.
 */
#pragma once
// "行程列表": the traveller's trips on which a delay guess can be played
// (API 331). A tap hands the trip back to the opener (returnFlightModel) and
// closes the list.

#include <memory>
#include <vector>

#include "app/games/GameModels.h"
#include "app/uifoundation/ZelBaseTableCell.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ui/Button.h"
#include "ui/TableView.h"

// What the opener answers when a trip is chosen.
class GuessListDelegate {
public:
    virtual ~GuessListDelegate() = default;
    // Pure virtual, so an opener has to implement it. The model arrives as a shared pointer and
    // can be kept after the list is gone.
    virtual void returnFlightModel(const FlightInfoModelPtr& model) = 0;
};

class JourneyInfoCell : public ZelBaseTableCell {
    ZEL_VIEW(JourneyInfoCell, ZelBaseTableCell)
public:
    static constexpr const char* kIdentifier = "delayHomeCell";

    void initUI() override;
    void updateCellWithModel(const FlightInfoModelPtr& model);

    // These accessors return the pointers by const reference: a caller can't swap one view for
    // another, but can still change the text or image of the one it gets.
    const ui::ImageViewPtr& airIconImageView() const { return airIconImageView_; }
    const ui::LabelPtr& endPlaceLabel() const { return endPlaceLabel_; }
    const ui::LabelPtr& endTimeLabel() const { return endTimeLabel_; }
    const ui::LabelPtr& startTimeLabel() const { return startTimeLabel_; }
    const ui::LabelPtr& startPlaceLabel() const { return startPlaceLabel_; }
    const ui::LabelPtr& flightDateLabel() const { return flightDateLabel_; }
    const ui::LabelPtr& airlineLabel() const { return airlineLabel_; }
    const ui::ImageViewPtr& arrowImageView() const { return arrowImageView_; }
    const ui::ButtonPtr& submmitButton() const { return submmitButton_; }
    const ui::LabelPtr& infoLabel() const { return infoLabel_; }
    const ui::LabelPtr& beanLabel() const { return beanLabel_; }

private:
    ui::ImageViewPtr airIconImageView_, arrowImageView_;
    ui::LabelPtr endPlaceLabel_, endTimeLabel_, startTimeLabel_, startPlaceLabel_, flightDateLabel_, airlineLabel_,
        infoLabel_, beanLabel_;
    ui::ButtonPtr submmitButton_;
    cg::Rect startPlace_{}, endPlace_{};
};

class GuessListViewController : public ZelUIViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
    ZEL_OBJECT(GuessListViewController, ZelUIViewController)
public:
    static constexpr int kApi = 331;

    void viewDidLoad() override;
    void request();
    void replyArrived(const ns::Value& reply);

    // Held strongly, as the list's opener is.
    const std::shared_ptr<GuessListDelegate>& delegate() const { return delegate_; }
    // Takes shared ownership, so the delegate stays alive for as long as it is set here; passing
    // null releases it.
    void setDelegate(std::shared_ptr<GuessListDelegate> d) { delegate_ = std::move(d); }
    // Refers to the controller's own vector, so copy it if it has to outlive the controller or a
    // change of the list.
    const std::vector<FlightInfoModelPtr>& airArray() const { return airArray_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;

private:
    std::shared_ptr<GuessListDelegate> delegate_;
    std::vector<FlightInfoModelPtr> airArray_;
    ui::TableViewPtr tableView_;
};
