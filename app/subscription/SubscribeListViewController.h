/*
 * Declares a screen that is its own table data source, table delegate, alert delegate and receiver
 * of request callbacks, so the steps of one action are spread over several methods. What is on
 * display hangs on subType: currentList() and visibleTable() both test it for "1", which keeps the
 * list and the table a caller gets in step. The two tables share one set of table callbacks.
 * Entries are addressed by section, not by row. The screen's requests likewise come back through
 * the same four service callbacks, and each reply then goes to a handler that takes it as an
 * ns::Value.
 */
#pragma once
// "航班订阅": the flights the user follows ("我的关注") and those subscribed
// for other people ("为他人订阅"), both from the server each time the screen
// shows. Rows open the flight's status page; a swipe or the edit mode deletes
// subscriptions, and a successful deletion also drops the device's rows of
// them (and so the widget's and the watch's copy). Main thread only.

#include <map>
#include <memory>
#include <string>

#include "app/flightsearch/ChooseFlightViewController.h"
#include "app/login/LoginDelegate.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/SegmentedControl.h"
#include "ui/TableView.h"

class SubscribeListViewController : public ZelUIViewController,
                                    public ISelectFlightDelegate,
                                    public ui::AlertViewDelegate,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public LoginDelegate {
    ZEL_OBJECT(SubscribeListViewController, ZelUIViewController)
public:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void getSubscribeData();
    void segmentAction();
    void onClickAddBarbtnItem();
    void onClickEditBarbtnItem();
    void updateEdit();
    void showBottomView();
    void hiddenBottomView();
    void selectAllBtnClick();
    void deleteBtnClick();
    void cancelAttentions();
    void cancelAttention(long section);
    void getFlightStatusInfo(long section);
    void recommitHttpservice(const std::string& flightNo);
    void didSelectFlight(const std::string& text) override;
    void tapBottomBtn(ui::Button& button);
    void doLogin();
    void cancelLogin() override;
    // Left empty on purpose of the interface: a finished login starts nothing here, and the number
    // passed is ignored.
    void loginDidSuccess(long) override {}

    void getSubscribeDataSuccess(const ns::Value& reply);
    void cancelSubscribeAndAttentionSuccess(const ns::Value& reply);
    void searchByCodeSuccess(const ns::Value& reply);
    // Static like the two helpers after it: the result depends on the arguments and not on the
    // selected list or the edit state.
    static std::string getImageWithStatus(const std::string& status);
    static ui::AttributedString getFlightStatusInfoString(const std::string& text);
    // The airline name of a row: by code, else by the number's first two
    // characters, else the entry's own; notFound when a lookup finds none.
    static std::string airlineNameOfEntry(const ns::Value& entry, const std::string& notFound);

    // Table.
    std::optional<long> numberOfSectionsInTableView(ui::TableView&) override;
    // One row per section, so the row of an index path is always 0 and the section is the entry's
    // index. The methods that take a section, such as cancelAttention and entryAt, count the same
    // way; with three entries the last is section 2, row 0.
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 1; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForFooterInSection(ui::TableView&, long) override;
    ui::ViewPtr tableViewViewForFooterInSection(ui::TableView&, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidDeselectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // Editing is allowed for every row; which kind of editing a row gets is decided separately in
    // tableViewEditingStyleForRowAtIndexPath.
    std::optional<bool> tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return true; }
    std::optional<ui::TableViewCellEditingStyle> tableViewEditingStyleForRowAtIndexPath(ui::TableView&,
                                                                                        const ui::IndexPath&) override;
    std::optional<std::string> tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(
        ui::TableView&, const ui::IndexPath&) override {
        return std::string("删除");
    }
    void tableViewCommitEditingStyle(ui::TableView&, ui::TableViewCellEditingStyle, const ui::IndexPath&) override;

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long index) override;

    // Requests.
    void serviceDidStartLoad(const std::shared_ptr<ZelService>&) override;
    // The service argument is what tells the requests apart, as all of them end here.
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>&) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>&, const ns::ErrorPtr&) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>&) override;

    // Any value but "1", even an empty one, picks the list for others. The result is a reference
    // to the member, not a copy, so don't keep it or its elements across code that refills the
    // array.
    const ns::Array& currentList() const { return subType == "1" ? subscribeDataArray : subscribeForOtherDataArray; }
    // Must test subType exactly as currentList() does, or one list's sections would be applied to
    // the other's table.
    const ui::TableViewPtr& visibleTable() const { return subType == "1" ? tableViewLeft : tableViewRight; }

    std::string subType = "1";
    ns::Array subscribeDataArray, subscribeForOtherDataArray;
    bool isEdit = false;
    bool isSelectedAll = false;
    // An ordered map: a key holds one index path, so storing the same key again cannot produce a
    // duplicate, and iteration runs from the lowest key up.
    std::map<long, ui::IndexPath> deleteDic;
    ns::Value selectDic;
    std::string flightDate;
    ns::Array subIdArray;
    ui::AlertViewPtr deleteAlertView;

    ui::SegmentedControlPtr segment;
    ui::TableViewPtr tableViewLeft, tableViewRight;
    ui::ViewPtr noDataView;
    ui::LabelPtr noDataTitle, noDataSubtitle;
    ui::ButtonPtr editBtn;
    ui::ViewPtr bottomView;
    ui::ButtonPtr selectAllButton, deleteButton;

private:
    void setEditing(bool on);
    void updateDeleteButton();
    void showList(bool empty, const ui::TableViewPtr& table, const ui::TableViewPtr& other);
    ns::Value entryAt(long section) const;
    // The ids of the entries of sections, sent with API 69.
    void sendCancel(const std::vector<long>& sections);
};
