#pragma once
// A table cell that a drag to the left slides aside, uncovering utility
// buttons at its right end (a red "删除", say). Its own views go into
// slidingContentView(), which moves with the drag. Released past half the
// buttons' width (or flicked), the buttons stay uncovered; otherwise the
// cell slides back. A tap on the cell outside its controls closes uncovered
// buttons, or else reaches the table's delegate as a selection of the row,
// also when the table itself does not allow selection. Opening one cell
// closes the others of its table. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "ui/Button.h"
#include "ui/GestureRecognizer.h"
#include "ui/ScrollView.h"
#include "ui/TableViewCell.h"

class ZelSwipeableCell;

class ZelSwipeableCellDelegate {
public:
    virtual ~ZelSwipeableCellDelegate() = default;
    // A right utility button was tapped; index from the left.
    virtual void swipeableCellDidTriggerRightUtilityButton(ZelSwipeableCell& cell, long index) {
        (void)cell, (void)index;
    }
};

class ZelSwipeableCell : public ui::TableViewCell, public ui::ScrollViewDelegate, public ui::GestureRecognizerDelegate {
    ZEL_VIEW(ZelSwipeableCell, ui::TableViewCell)
public:
    static constexpr double kButtonWidth = 80;
    // A release this fast (points per millisecond, leftwards) opens as well.
    static constexpr double kOpeningSpeed = 0.3;

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    void layoutSubviews() override;
    void prepareForReuse() override;

    // A plain button of the given colour with a white title, for setRightUtilityButtons.
    static ui::ButtonPtr utilityButton(const std::string& title, const ui::Color& color);
    void setRightUtilityButtons(std::vector<ui::ButtonPtr> buttons);
    const std::vector<ui::ButtonPtr>& rightUtilityButtons() const { return rightButtons_; }

    bool isShowingUtilityButtons() const;
    void showRightUtilityButtons(bool animated);
    void hideUtilityButtons(bool animated);

    // Where the cell's own views go; it slides with the drag.
    const ui::ViewPtr& slidingContentView() const { return slidingContent_; }
    const ui::ScrollViewPtr& cellScrollView() const { return scrollView_; }

    std::shared_ptr<ZelSwipeableCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZelSwipeableCellDelegate> d) { delegate_ = std::move(d); }

    // ui::ScrollViewDelegate.
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewWillEndDragging(ui::ScrollView& scrollView, cg::Point velocity,
                                   cg::Point& targetContentOffset) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    // ui::GestureRecognizerDelegate: the tap leaves touches on controls to them.
    std::optional<bool> gestureRecognizerShouldReceiveTouch(ui::GestureRecognizer& g, const ui::Touch& touch) override;

private:
    double buttonsWidth() const { return kButtonWidth * static_cast<double>(rightButtons_.size()); }
    // Where a release at the present offset with that speed comes to rest.
    double restingOffset(double velocity) const;
    ui::TableView* table() const;
    void tapped();
    void buttonTapped(ui::Control& sender);

    ui::ScrollViewPtr scrollView_;
    ui::ViewPtr slidingContent_;
    std::vector<ui::ButtonPtr> rightButtons_;
    std::weak_ptr<ZelSwipeableCellDelegate> delegate_;
};

using ZelSwipeableCellPtr = std::shared_ptr<ZelSwipeableCell>;
