#pragma once
// "我的常客卡" of the account centre: each card as a picture with the
// airline's logo, its number (masked as the store says) and a status strip
// that does the card's next step (refresh, picture code, card password,
// open the card, or confirm its deletion); a tap on the card does the same.
// A swipe deletes after a question; "添加" opens the programme list. The
// list is asked for on every appearance and again 10 seconds after a reply
// that shows a card under update, with no limit, until no card is under
// update or the screen goes; one request is pending at most.

#include <cstdint>
#include <memory>
#include <vector>

#include "app/ffp/FfpCodeDialog.h"
#include "app/ffp/FfpScreen.h"
#include "app/ffp/MyFfpListTableViewCell.h"
#include "app/ffp/UserFfp.h"
#include "app/uifoundation/ZelModalPopup.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

class FfpListFailureView;

class MyFfpListViewController : public FfpScreen,
                                public ui::TableViewDataSource,
                                public ui::TableViewDelegate,
                                public ui::TextFieldDelegate,
                                public ui::AlertViewDelegate,
                                public ZelPopupSubmitting {
    ZEL_OBJECT(MyFfpListViewController, FfpScreen)
public:
    static constexpr double kRepollSeconds = 10;
    static constexpr long kDeleteAlertTag = 100;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void initData();
    void getFfplist();
    void cancelRequest();
    void buttonClicked(ui::Button& strip);
    void updateFfpInfo(long index);
    void showAction();
    void subumitPopView() override;
    void showSelectFfpMile(long index);
    void addCard();

    const std::vector<UserFfpPtr>& myFfpListArray() const { return myFfpListArray_; }
    long selectedIndex() const { return selectedIndex_; }
    bool needLoadingView() const { return needLoadingView_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const ui::ViewPtr& noDataView() const { return noDataView_; }
    const std::shared_ptr<FfpListFailureView>& failureView() const { return failureView_; }
    const FfpCodeDialog& codeDialog() const { return codeDialog_; }
    // The strip of the card at index, when its row is on screen.
    ui::ButtonPtr stripOfCard(long index);

    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;

    // ui::TableViewDataSource / ui::TableViewDelegate.
    std::optional<long> numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<double> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForFooterInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<bool> tableViewCanEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<ui::TableViewCellEditingStyle> tableViewEditingStyleForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<std::string> tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& path) override;
    void tableViewCommitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                     const ui::IndexPath& path) override;
    std::optional<bool> textFieldShouldReturn(ui::TextField& textField) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;
    void callEnded(long api, bool cancelled) override;

private:
    void getFfplistSuccess(const ns::Value& reply);
    void updateFfpMileSynSuccess(const ns::Value& reply);
    void deleteFfpSuccess(const ns::Value& reply);
    void scheduleList();
    void confirmDelete();
    void selectIndex(long index);
    // The card of the last action, while it is still listed, and its index.
    long indexOfSelectedCard() const;
    void setStripOfSelectedCard(const std::string& text, const char* colour);

    std::vector<UserFfpPtr> myFfpListArray_;
    long selectedIndex_ = 0;
    std::int64_t selectedFid_ = 0;
    bool needLoadingView_ = true;
    ui::TableViewPtr tableView_;
    ui::ViewPtr noDataView_;
    std::shared_ptr<FfpListFailureView> failureView_;
    FfpCodeDialog codeDialog_;
};
