#pragma once
// The Today widget's one page: the traveller's next trip and, before system
// 10, up to two followed flights, from what the phone program left in the
// app group; refreshed through the server at each appearance (the home data,
// and before 10 the followed list and its statuses) and written back; every
// tap hands a command to the phone program through the widget's URL scheme.
//
// Beyond the plain reading of its calls: a status reply is merged into the
// whole followed list by flight number and date (either date form), so the
// flights not asked for stay and a reply in another order lands on the right
// flights; a status reply asked for an older list than the one now held is
// dropped; both followed-flight calls are cancelled when the page goes; the
// detail command's values are percent-encoded; the app group is read anew at
// each appearance, and a reply to a call sent under another phone session
// than the app group holds when it arrives is dropped.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ZelCore/Network/ZelService.h"
#include "extensions/widget/TEMyJourneyCell.h"
#include "extensions/widget/TESubFlightCell.h"
#include "nc/Widget.h"
#include "ns/Value.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

class TodayViewController : public ui::ViewController,
                            public nc::WidgetProviding,
                            public ZelServiceDelegate,
                            public ui::TableViewDataSource,
                            public ui::TableViewDelegate {
    ZEL_OBJECT(TodayViewController, ui::ViewController)
public:
    static constexpr const char* kScheme = "ZelvaneProTodayWidget://";
    static constexpr long kHomeInfoApi = 222;
    static constexpr long kSubscribeListApi = 70;
    static constexpr long kStatusApi = 71;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // nc::WidgetProviding
    void widgetPerformUpdateWithCompletionHandler(const std::function<void(nc::UpdateResult)>& completion) override;
    std::optional<ui::EdgeInsets> widgetMarginInsetsForProposedMarginInsets(const ui::EdgeInsets& proposed) override;

    void handleZelCore();
    // The home data and the followed flights as the app group holds them.
    void readSharedData();
    void dataChangedForCompatiable();
    void getHomePageInfo();
    void getSubscribeData();
    void updateSubFlight();
    void getHomeInfoSuccess(const ns::Value& reply);
    void getSubscribeDataSuccess(const ns::Value& reply);
    void updateSubFlightSuccess(const ns::Value& reply);

    // ZelServiceDelegate
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    // The commands; the sender is ignored.
    void goToCheckinView();
    void goToPassbroad();
    void goToMyJourneyListView();
    void goToMyJourneyDetailView();
    void goToSubFlightListView();
    void goToSubFlightDetailView(long row);
    // The URL of a command ("SubFlightDetail" with its query for the row).
    static std::string commandURL(const std::string& command);
    std::string subFlightDetailURL(long row) const;

    // The table.
    void setUIFrame();
    void setMyJourneyStatusView(TEMyJourneyCell& cell);
    std::optional<long> numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                           const ui::IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

    const ns::Value& homePageInfo() const { return homePageInfoDic_; }
    const ns::Value& subFlightArray() const { return subFlightArray_; }
    const std::shared_ptr<ui::TableView>& contentTable() const { return contentTable_; }
    bool hasNextTrip() const;
    bool hasSubFlights() const;

private:
    class FollowedCall;
    // Before system 10 the followed flights show.
    static bool showsFollowed();
    long followedRows() const;
    void setSubFlightArray(ns::Value array);
    void openCommand(const std::string& url);
    std::shared_ptr<ZelService>& serviceFor(long serviceType);
    void followedCallEnded(const FollowedCall* call);

    ns::Value homePageInfoDic_;
    ns::Value subFlightArray_;
    std::shared_ptr<ui::TableView> contentTable_;
    std::shared_ptr<ZelService> homeInfoService_;
    std::shared_ptr<ZelService> subFlightService_;
    // Which list the followed flights are: a new one from the server counts up.
    long listGeneration_ = 0;
    // The generation a status reply being handled was asked for.
    long replyGeneration_ = 0;
    std::vector<std::shared_ptr<FollowedCall>> followedCalls_;
    // The phone session the calls of this appearance were sent with.
    std::optional<std::string> askedAs_;
};
