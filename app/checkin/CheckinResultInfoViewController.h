/*
 * Keeps the data of the result screen and answers for its table, its alert and its action sheet.
 * The screen that opens it hands over results, notes, pass and flags through the setters. Loading
 * the view then derives the succeeded and failed lists, from which the table and the boarding-pass
 * choice work.
 */
#pragma once
// "选座完成": who of the group was checked in and who not, the server's notes,
// the boarding-pass row, and once the offer to keep the new passengers as
// frequent contacts (API 207, operation 4). "完成" returns to the home.

#include <memory>
#include <string>
#include <vector>

#include "app/checkin/BoardingPassModel.h"
#include "app/checkin/CheckinScreen.h"
#include "app/checkin/PassengerInfo.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/TableView.h"

class CheckinResultInfoViewController : public CheckinScreen,
                                        public ui::TableViewDataSource,
                                        public ui::TableViewDelegate,
                                        public ui::AlertViewDelegate,
                                        public ui::ActionSheetDelegate {
    ZEL_OBJECT(CheckinResultInfoViewController, CheckinScreen)
public:
    // Tells the contacts offer apart from other alerts that report to this screen.
    static constexpr long kFavoriteAlertTag = 100;

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void returnBackHome();
    void showFailInfo(ui::Button& sender);
    void addWallet();
    void getWallet(long index);
    void updateTravellerRequest();

    const std::vector<PassengerInfoPtr>& resultArray() const { return resultArray_; }
    // Call this before the view loads. A later call replaces resultArray_ but leaves the succeeded
    // and failed lists as they were.
    void setResultArray(std::vector<PassengerInfoPtr> a) { resultArray_ = std::move(a); }
    const BoardingPassModelPtr& boardingPass() const { return boardingPass_; }
    void setBoardingPass(BoardingPassModelPtr b) { boardingPass_ = std::move(b); }
    const std::string& paAttention() const { return paAttention_; }
    void setPaAttention(std::string s) { paAttention_ = std::move(s); }
    long isNeedAddFavorite() const { return isNeedAddFavorite_; }
    // Any value but 0 brings up the contacts offer when the screen appears; disappearing resets it
    // to 0.
    void setIsNeedAddFavorite(long v) { isNeedAddFavorite_ = v; }
    long sourceType() const { return sourceType_; }
    // The value isn't read by this screen, only handed on to the boarding-pass screen.
    void setSourceType(long v) { sourceType_ = v; }
    const std::vector<PassengerInfoPtr>& successArray() const { return successArray_; }
    const std::vector<PassengerInfoPtr>& failedArray() const { return failedArray_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }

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
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long index) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;

private:
    // Every kind other than 0 yields the failed list, so callers must first make sure the kind is
    // 0 or 1; otherwise the notes section would seem to hold passengers.
    const std::vector<PassengerInfoPtr>& listOf(long kind) const { return kind == 0 ? successArray_ : failedArray_; }
    ui::TableViewCellPtr passengerCell(ui::TableView& table, long kind, long row);
    ui::TableViewCellPtr textCell(ui::TableView& table, long kind);
    static double textHeight(const std::string& text);

    // The two derived lists share the PassengerInfo objects of resultArray_ and keep its order.
    std::vector<PassengerInfoPtr> resultArray_, successArray_, failedArray_;
    // May be null, which the table treats as a pass that isn't supported.
    BoardingPassModelPtr boardingPass_;
    std::string paAttention_;
    long isNeedAddFavorite_ = 0;
    long sourceType_ = 0;
    // Maps a section's position to its kind: 0 succeeded, 1 failed, 2 notes, 4 boarding pass.
    // Position and kind differ at the end, where section 3 is kind 4, so compare kinds and not
    // section numbers.
    std::vector<long> arySection_{0, 1, 2, 4};
    ui::TableViewPtr tableView_;
};
