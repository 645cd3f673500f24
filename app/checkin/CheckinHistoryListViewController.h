/*
 * Declares a swipeable table cell, the delegate interface it reports to, and the screen that lists
 * the cells. The screen is the table's data source and delegate and also implements the cell's
 * delegate interface, so row taps, panel openings and panel button taps all arrive at the same
 * object. A cell identifies itself by the index path it was given, and its buttons pass on a
 * section number rather than a record. The screen keeps the records in one vector and the position
 * of a row with an open panel beside it.
 */
#pragma once
// "选座记录": the check-ins the server holds (API 208), one card per
// passenger and flight, fetched anew each time the screen appears. A tap on
// a card opens its seat information; a leftward swipe uncovers the card's
// panel: "查看登机牌" (when the pass is electronic) and "取消值机" (the seat
// information, where the cancellation's checks live).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/checkin/CheckinScreen.h"
#include "app/checkin/PassengerInfo.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/GestureRecognizer.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

class CheckinHistoryTableSubCell;

// Each callback has an empty body, so an implementer overrides just the events it needs. A
// signature changed here must also change in the screen, where override makes the compiler catch a
// mismatch.
class CheckinHistoryTableSubCellDelegate {
public:
    virtual ~CheckinHistoryTableSubCellDelegate() = default;
    virtual void buttonDidShowInCell(CheckinHistoryTableSubCell& cell) { (void)cell; }
    virtual void buttonDidHidenInCell(CheckinHistoryTableSubCell& cell) { (void)cell; }
    // The panel's buttons, given the row's section number.
    virtual void checkButtonClicked(long section) { (void)section; }
    virtual void cancelButtonClicked(long section) { (void)section; }
};

// The cell is a gesture recognizer delegate itself, which lets it turn down a mostly vertical pan
// and leave that movement to the table's scrolling.
class CheckinHistoryTableSubCell : public ui::TableViewCell, public ui::GestureRecognizerDelegate {
    ZEL_VIEW(CheckinHistoryTableSubCell, ui::TableViewCell)
public:
    // Cells must be registered or created under the same string that is used to dequeue them, so
    // the spelling matters less than using this constant in both places.
    static constexpr const char* kReuseIdentifier = "CheckinHistoryTableSubCellIndentifier";

    void initWithStyle(ui::TableViewCellStyle style, std::string reuseIdentifier) override;
    // The table calls this before it hands the cell to another row. Until then indexPath_,
    // isButtonHiden_ and the panel still describe the row shown earlier.
    void prepareForReuse() override;

    void showButtonWithAnimation(bool animated);
    void hideButtonWithAnimation(bool animated);
    // At the end of a pan: leftward opens the panel, rightward closes it.
    void handlePan(ui::GestureRecognizer& pan);
    // Only a pan that moves more sideways than up or down.
    std::optional<bool> gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;

    // Returns null once the delegate is gone, because the cell holds it weakly; check the result
    // before calling through it.
    std::shared_ptr<CheckinHistoryTableSubCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CheckinHistoryTableSubCellDelegate> d) { delegate_ = std::move(d); }
    const ui::IndexPath& indexPath() const { return indexPath_; }
    // Has to be set for each row the cell is used for. The default {0, 0} is also the path of the
    // first row, so a forgotten call can't be told from a real value.
    void setIndexPath(const ui::IndexPath& p) { indexPath_ = p; }
    bool isButtonHiden() const { return isButtonHiden_; }

    ui::LabelPtr nameLabel, classLabel, seatLabel, startTerminalLabel, endTerminalLabel, flightNumberLabel, airlinesLabel,
        dateLabel, statusLabel;
    ui::ImageViewPtr statusImageView, subBackgroundImageView;
    ui::ButtonPtr checkButton, cancelButton;
    ui::ViewPtr buttonPanel;

private:
    void fade(bool shown, bool animated, bool tell);

    std::weak_ptr<CheckinHistoryTableSubCellDelegate> delegate_;
    ui::IndexPath indexPath_{0, 0};
    bool isButtonHiden_ = true;
    double panStartX_ = 0;
};

class CheckinHistoryListViewController : public CheckinScreen,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate,
                                         public ui::AlertViewDelegate,
                                         public CheckinHistoryTableSubCellDelegate {
    ZEL_OBJECT(CheckinHistoryListViewController, CheckinScreen)
public:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void getCheckinHistoryRequest();
    // Turns an absent value into an empty string, so a caller can't tell the two apart afterwards.
    static std::string getString(const std::optional<std::string>& s) { return s.value_or(std::string()); }
    // The record of one element of "records".
    static PassengerInfoPtr recordFrom(const ns::Value& element);

    const std::vector<PassengerInfoPtr>& checkinHistoryArray() const { return checkinHistoryArray_; }
    const ui::TableViewPtr& checkinHistoryTable() const { return checkinHistoryTable_; }
    const std::optional<ui::IndexPath>& buttonShowInCellIndexPath() const { return buttonShowInCellIndexPath_; }

    std::optional<long> numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<double> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForFooterInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

    // The matching buttonDidHidenInCell isn't overridden in this class, so a closing panel runs
    // the empty default and leaves buttonShowInCellIndexPath_ as it was.
    void buttonDidShowInCell(CheckinHistoryTableSubCell& cell) override;
    void checkButtonClicked(long section) override;
    void cancelButtonClicked(long section) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;

private:
    void getCheckinHistorySuccess(const ns::Value& reply);
    void openSeatInfo(long section);

    std::vector<PassengerInfoPtr> checkinHistoryArray_;
    bool arrayMade_ = false;
    ui::TableViewPtr checkinHistoryTable_;
    // Optional because {0, 0} is a real row; it holds no value until a row has been recorded.
    std::optional<ui::IndexPath> buttonShowInCellIndexPath_;
};

using CheckinHistoryListViewControllerPtr = std::shared_ptr<CheckinHistoryListViewController>;
