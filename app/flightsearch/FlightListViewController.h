#pragma once
// The flights of a route on one date, page by page, as a dark seven-column
// table. Pulling down loads the earlier page, pulling up the later one; the
// refresh button reloads the current page; a row opens its flight's status
// page; a firm press previews the flight with its follow, prediction and
// punctuality actions. Opened only with one or more rows: the route is read
// from the first row. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "app/uifoundation/CustomPullRefreshView.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Value.h"
#include "ui/IndexPath.h"
#include "ui/Previewing.h"
#include "ui/TableView.h"

class PreviewViewController;

// The preview's choice goes to its delegate.
class PreviewViewDelegate {
public:
    virtual ~PreviewViewDelegate() = default;
    virtual void previewActionSelectedAtItem(long item, const ns::Value& data) = 0;
};

// The peek of a route row: holds the record and offers three actions; the
// list fills its view.
class PreviewViewController : public ui::ViewController, public ui::PreviewActionItemsProvider {
    ZEL_OBJECT(PreviewViewController, ui::ViewController)
public:
    std::vector<ui::PreviewAction> previewActionItems() override;

    ns::Value data;
    std::weak_ptr<PreviewViewDelegate> delegate;
};

class FlightListViewController : public ZelUIViewController,
                                 public ui::TableViewDataSource,
                                 public ui::TableViewDelegate,
                                 public CustomPullRefreshDelegate,
                                 public ui::ViewControllerPreviewingDelegate,
                                 public PreviewViewDelegate {
    ZEL_OBJECT(FlightListViewController, ZelUIViewController)
public:
    static constexpr const char* kNoMoreText = "没有更多航班了...";
    static constexpr const char* kNoFlightText = "很抱歉，没有为您找到符合条件的航班动态！";

    static std::shared_ptr<FlightListViewController> createWithResult(const ns::Array& rows);
    void setSearchTimeStr(std::string date) { searchTimeStr = std::move(date); }
    void setPage(long page, long pageSize);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool shouldAutorotate() const override { return true; }
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;

    void backButtonClicked();
    void refreshButtonClicked();
    void getLaterData();
    void getEarlierData();
    // Sends the route page request of the current kind; nothing while one runs.
    void requestFlightStatusByArea();
    void requestFlightStatusByCode(const std::string& flightNo, const std::string& date);
    void searchByAreaSuccess(const ns::Value& reply);
    void searchByCodeSuccess(const ns::Value& reply);
    void noMoreRefresh(CustomPullRefreshView& view);
    void hasMoreRefresh(CustomPullRefreshView& view);
    bool isRefreshHeaderView() const;
    void resetFooterViewFrame();
    void reloadTableViewDataSource();
    void doneLoadingTableViewData();
    // The search date as "yyyy-MM-dd" (requests send searchTimeStr unchanged).
    std::string searchDateWithHyphens() const;

    // Table.
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, long) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView&, long) override;
    void tableViewWillDisplayCell(ui::TableView&, ui::TableViewCell&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void scrollViewDidScroll(ui::ScrollView&) override;
    void scrollViewDidEndDragging(ui::ScrollView&, bool decelerate) override;

    // Pull views.
    void customPullRefreshDidTriggerRefresh(CustomPullRefreshView&) override;
    std::optional<bool> customPullRefreshDataSourceIsLoading(CustomPullRefreshView&) override { return reloading_; }

    // Requests.
    void serviceDidStartLoad(const std::shared_ptr<ZelService>&) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>&) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>&, const ns::ErrorPtr&) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>&) override;

    // Preview.
    ui::ViewControllerPtr previewingContextViewControllerForLocation(ui::PreviewingContext&, cg::Point) override;
    void previewingContextCommitViewController(ui::PreviewingContext&, const ui::ViewControllerPtr&) override;
    bool getShouldShowRectAndIndexPathWithLocation(long row, const ui::View& cell);
    void previewActionSelectedAtItem(long item, const ns::Value& data) override;
    // Follows the previewed flight (never cancels an existing follow).
    void attention();
    void predict();
    void getPunctuality();
    void getNewPunctualitySuccess(const ns::Value& reply);
    void subscribeSuccess(const ns::Value& reply);
    static std::optional<ui::Color> colorByStateString(const std::string& status);

    const ui::TableViewPtr& tableView() const { return tableView_; }
    const std::shared_ptr<CustomPullRefreshView>& refreshHeaderView() const { return header_; }
    const std::shared_ptr<CustomPullRefreshView>& refreshFooterView() const { return footer_; }
    long previousPage() const { return previousPage_; }
    long nextPage() const { return nextPage_; }
    int refreshType() const { return refreshType_; }

    ns::Array searchResults;
    std::string searchTimeStr;
    ns::Value flightData;
    long previewSelectedIndex = -1;
    ui::IndexPath indexPath;
    cg::Rect sourceRect;

private:
    void finishPullOfKind(int kind);
    void buildCard(ui::View& view);

    ui::TableViewPtr tableView_;
    std::shared_ptr<CustomPullRefreshView> header_, footer_;
    bool reloading_ = false;
    bool areaRequestRunning_ = false;
    bool appearedOnce_ = false;
    long previousPage_ = 0, nextPage_ = 0, pageSize_ = 0;
    int refreshType_ = 0;
    std::shared_ptr<class SubFlightStatus> pendingFollow_;
};
