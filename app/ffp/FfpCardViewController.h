#pragma once
// "我的常客卡" of function 1032: the user's cards as a column of card
// pictures. A card's button refreshes its miles by its status; a slide to
// the left uncovers "删除"; "添加" opens the programme list. While a card
// is being updated at its airline the list is asked for again every 10
// seconds, at most nine times in a row after the screen appears or a card's
// miles are asked for; leaving the screen stops that.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ffp/FFPCardTableViewCell.h"
#include "app/ffp/FfpCodeDialog.h"
#include "app/ffp/FfpScreen.h"
#include "app/ffp/UserFfp.h"
#include "app/uifoundation/ZelModalPopup.h"
#include "ui/AlertView.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

class FfpListFailureView;

class FfpCardViewController : public FfpScreen,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public ui::TextFieldDelegate,
                              public ui::AlertViewDelegate,
                              public ZelSwipeableCellDelegate,
                              public ZelPopupSubmitting {
    ZEL_OBJECT(FfpCardViewController, FfpScreen)
public:
    static constexpr double kRepollSeconds = 10;
    static constexpr int kRequestLimit = 9;

    // Nobody logged in: the router shows the login first.
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void getFfpList();
    void freshButtonClicked(ui::Button& button);
    void addCard();
    void subumitPopView() override;

    // The list requests since the last reset, for all screens of the class.
    static int requestCount() { return requestCount_; }
    const std::vector<UserFfpPtr>& cards() const { return cards_; }
    const std::string& sizeInfo() const { return sizeInfo_; }
    bool isRefreshable() const { return isRefreshable_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const ui::ViewPtr& emptyView() const { return emptyView_; }
    const std::shared_ptr<FfpListFailureView>& failureView() const { return failureView_; }
    const FfpCodeDialog& codeDialog() const { return codeDialog_; }

    // ui::TableViewDataSource / ui::TableViewDelegate.
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& path) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& path) override;
    void swipeableCellDidTriggerRightUtilityButton(ZelSwipeableCell& cell, long index) override;
    std::optional<bool> textFieldShouldReturn(ui::TextField& textField) override;
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

protected:
    void replyArrived(long api, const ns::Value& reply) override;
    void callEnded(long api, bool cancelled) override;

private:
    void listArrived(const ns::Value& reply);
    void milesArrived(long api, const ns::Value& reply);
    void deleteArrived(const ns::Value& reply);
    void askMiles(long row);
    void showPassword(const UserFfpPtr& card);
    void rePollCheck();
    void updateVisibility();
    // The card the last miles request was for, while it is still listed.
    UserFfpPtr selectedCard() const;

    static int requestCount_;
    std::vector<UserFfpPtr> cards_;
    std::string sizeInfo_;
    bool hasSizeInfo_ = false;
    std::int64_t selectedFid_ = 0;
    bool needFresh_ = false;
    bool isRefreshable_ = false;
    ui::TableViewPtr tableView_;
    ui::ViewPtr emptyView_;
    std::shared_ptr<FfpListFailureView> failureView_;
    FfpCodeDialog codeDialog_;
};
