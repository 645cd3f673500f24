#pragma once
// The message centre, the "消息" tab: the server's message list, fetched on
// every appearance, one cell per message. A tap opens the message's page
// and reports it opened; messages are deleted by a swipe or, in edit mode,
// several at once from the bottom bar.
//
// Each message call keeps its own kind and records, so a reply is handled as
// the call it answers, whatever was sent since.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/TableView.h"

class NewMessage;

class SummaryViewController : public ZelUIViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public CustomPullRefreshDelegate,
                              public ui::AlertViewDelegate {
    ZEL_OBJECT(SummaryViewController, ZelUIViewController)
public:
    static constexpr long kListApi = 10;
    static constexpr long kReadApi = 12;
    static constexpr long kStateApi = 13;
    // "action" of the state call.
    static constexpr int kActionDelete = 0;
    static constexpr int kActionOpened = 3;

    // Sets the tab item; its plain images come back at each appearance and
    // at a logout (the home marks news on it).
    void init() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Leaves edit mode, then fetches the list.
    void requestNewMessage();
    // The right bar button: "编辑" enters edit mode (with messages), "取消" leaves it.
    void editAction();
    void selectAll();
    // The bottom bar's "删除": asks first.
    void deleteAction();
    // Sends the delete of the rows chosen.
    void deleteMessage();
    // Opens the record of the row (a tap outside edit mode).
    void openMessageAtRow(long row);

    // ZelServiceDelegate
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    // Table
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<bool> tableViewCanEditRowAtIndexPath(ui::TableView& tableView,
                                                       const ui::IndexPath& indexPath) override;
    void tableViewCommitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle editingStyle,
                                     const ui::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewDidDeselectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::TableViewCellEditingStyle> tableViewEditingStyleForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<std::string> tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(
        ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;

    // Pull header
    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView& view) override;
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView& view) override;

    // Delete confirmation
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

    const std::vector<std::shared_ptr<NewMessage>>& dataArray() const { return dataArray_; }
    const std::vector<std::string>& readMsgArray() const { return readMsgArray_; }
    const std::map<long, ui::IndexPath>& deleteDic() const { return deleteDic_; }
    bool isEdit() const { return isEdit_; }
    bool isSelectedAll() const { return isSelectedAll_; }
    const ui::TableViewPtr& tableView() const { return tableView_; }
    const ui::ViewPtr& noMessageView() const { return noMessageView_; }
    const ui::ViewPtr& bottomView() const { return bottomView_; }
    const ui::ButtonPtr& deleteButton() const { return deleteButton_; }
    const ui::ButtonPtr& selectAllButton() const { return selectAllButton_; }
    ui::BarButtonItemPtr editButtonItem() const;

private:
    enum class CallKind { List, Read, Opened, Delete };

    void showPlainTabImages();
    void loggedOut(const ns::Notification&);
    struct Call {
        CallKind kind = CallKind::List;
        std::vector<std::shared_ptr<NewMessage>> records;
    };

    // The bar items live on the tab bar controller while this is a tab.
    std::shared_ptr<ui::NavigationItem> barItem();
    cg::Rect visibleClientRect();
    void send(CallKind kind, long api, const char* apiKey, ns::Value params, long loadingType,
              std::vector<std::shared_ptr<NewMessage>> records = {});
    void sendStateCall(CallKind kind, const std::vector<std::shared_ptr<NewMessage>>& records, int action,
                       long loadingType);
    void leaveEditMode();
    // The table into or out of editing, its rows sized for the content's width.
    void setTableEditing(bool editing);
    void showBottomView();
    void hiddenBottomView();
    void updateDeleteButton();
    void doneLoadingTableViewData();
    void getNewMessageSuccess(const ns::Value& reply);
    void deleteSuccess(const std::vector<std::shared_ptr<NewMessage>>& records);
    void deleteFailed(const std::string& message);

    std::vector<std::shared_ptr<NewMessage>> dataArray_;
    std::vector<std::string> readMsgArray_;
    std::map<long, ui::IndexPath> deleteDic_;
    std::shared_ptr<NewMessage> selectMessage_;
    bool isEdit_ = false;
    bool isSelectedAll_ = false;
    bool reloading_ = false;
    ui::TableViewPtr tableView_;
    std::shared_ptr<CustomPullRefreshView> refreshHeaderView_;
    ui::ViewPtr noMessageView_;
    ui::ViewPtr bottomView_;
    ui::ButtonPtr deleteButton_;
    ui::ButtonPtr selectAllButton_;
    ui::ButtonPtr editButton_;
    ui::BarButtonItemPtr editItem_;
    std::weak_ptr<ui::AlertView> deleteAlertView_;
    // Calls sent and not yet started, oldest first; bound to their service at the start.
    std::deque<Call> unstarted_;
    std::map<const ZelService*, Call> calls_;
};
