/*
 * Shapes a page controller that serves as data source and delegate of its own table and also takes
 * a picked city through SelectCityDelegate. Replies to both of its service numbers come back
 * through the one set of serviceDid callbacks. The list is modelled as sections of Row values,
 * each carrying a kind and, for function rows, the record behind it. Outside code can set just the
 * isFromHome flag directly; the other accessors give read access to live state, not snapshots.
 */
#pragma once
// "机场概况": the overview of the current airport ("historyAirport", PEK by
// default): a notice bar, a weather box and a traffic box over a list of
// the airport's pages and the functions the server configures for it, all
// from one status call (110). The airport is settled each time the page
// appears; a request goes out only when it changed.

#include <optional>
#include <string>
#include <vector>

#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/SelectCityDelegate.h"
#include "ns/Value.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"

class AirPortBriefInfoViewController : public ZelUIViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public SelectCityDelegate {
    ZEL_OBJECT(AirPortBriefInfoViewController, ZelUIViewController)
public:
    // Both calls report to the same serviceDid callbacks, so the two numbers must stay distinct
    // for a reply to be told apart by its service type.
    static constexpr long kStatusService = 110, kScreenService = 111;
    // Row kinds.
    enum Kind { kBoard = 1, kShop = 3, kF1 = 4, kCommunity = 5, kF3 = 6, kRadar = 7, kQR = 8, kMeteorology = 9,
                // The values have gaps: 2 and 10 have no name here, so a kind can't serve as an
                // index into a packed array.
                kOtherFunction = 11, kBasicInfo = 12 };
    struct Row {
        // A plain int starting at 0, which matches no Kind, so a Row whose kind was never set
        // can't pass for a real one.
        int kind = 0;
        ns::Value function;  // the function record of a function row
    };

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void settleAirport();
    void requestAirportStatus();
    void requestAirportScreen();
    void showStatus(const ns::Value& reply);
    void rebuildList();

    // The address a function's web page opens; none when it may not open.
    static std::optional<std::string> functionPageAddress(const ns::Value& function);
    // The shop page's address, the passenger id appended where allowed.
    std::optional<std::string> shopAddress() const;
    void openFunctionPage(const ns::Value& function);
    void openFunctionNamed(const std::string& name);
    void openNotices();

    void getCity(const std::shared_ptr<City>& city) override;
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;

    // Fixed at two, whereas tableSections_ starts out empty. Code that indexes it by section has
    // to allow for a section with no entry yet.
    std::optional<long> numberOfSectionsInTableView(ui::TableView&) override { return 2; }
    long tableViewNumberOfRowsInSection(ui::TableView&, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    // Zero height lets the two sections run on without a header gap between them.
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, long) override { return 0; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) override;

    const std::string& cityCode() const { return cityCode_; }
    bool isFromHome() const { return isFromHome_; }
    // Stores the flag and nothing more: no layout or reload follows, so set it before the code
    // that reads it runs.
    void setIsFromHome(bool v) { isFromHome_ = v; }
    const ns::Value& airportStatusData() const { return airportStatusData_; }
    const ns::Value& airportFunctions() const { return airportFunctions_; }
    const ns::Value& functionUrls() const { return functionUrls_; }
    // A reference to the live vectors. Refilling them can invalidate any Row reference taken from
    // here, so copy a Row that must outlive a rebuild.
    const std::vector<std::vector<Row>>& tableSections() const { return tableSections_; }
    const std::shared_ptr<ui::TableView>& tableView() const { return tableView_; }
    const ui::ViewPtr& headerView() const { return headerView_; }
    const ui::ViewPtr& headerView2() const { return headerView2_; }
    // The view pointers handed out from here on start null, so a caller that may come before the
    // views are built has to check them.
    const ui::ButtonPtr& warningHeader() const { return warningHeader_; }
    const ui::LabelPtr& warningLabel() const { return warningLabel_; }
    const ui::ImageViewPtr& weatherImage() const { return weatherImage_; }
    const ui::LabelPtr& realTimeTemperatureLabel() const { return realTimeTemperatureLabel_; }
    const ui::LabelPtr& weatherLabel() const { return weatherLabel_; }
    const ui::LabelPtr& visibleLabel() const { return visibleLabel_; }
    const ui::LabelPtr& visibilityLabel() const { return visibilityLabel_; }
    const ui::ImageViewPtr& imgFlow() const { return imgFlow_; }
    const ui::LabelPtr& dispatchStatusLabel0() const { return dispatchStatusLabel0_; }
    const ui::LabelPtr& lineUpLabel() const { return lineUpLabel_; }
    const ui::LabelPtr& delayLabel() const { return delayLabel_; }
    const ui::ViewPtr& weatherBox() const { return weatherBox_; }
    const ui::ViewPtr& trafficBox() const { return trafficBox_; }

private:
    void buildHeader();
    void layoutBoxes();
    // Two neighbouring bools: swapped arguments still compile, so check the order at each call.
    void showPlaceholders(bool keepVisibilityLevel, bool clearWeatherIcon);
    void showNotice(const std::string& notice);
    // Takes the row by reference. If it refers into tableSections_, it must not be read after the
    // list has been refilled.
    void openRow(const Row& row);

    std::string cityCode_;
    // Counts as opened from home until setIsFromHome(false) is called.
    bool isFromHome_ = true;
    ns::Value airportStatusData_, airportFunctions_, functionUrls_;
    std::vector<std::vector<Row>> tableSections_;
    std::shared_ptr<ui::TableView> tableView_;
    ui::ViewPtr headerView_, headerView2_, weatherBox_, trafficBox_;
    ui::ButtonPtr warningHeader_;
    ui::LabelPtr warningLabel_;
    ui::ImageViewPtr weatherImage_, imgFlow_, warningArrow_, warningIcon_;
    ui::LabelPtr realTimeTemperatureLabel_, weatherLabel_, visibleLabel_, visibilityLabel_;
    ui::ViewPtr temperatureLine_;
    ui::LabelPtr dispatchStatusLabel0_, lineUpLabel_, delayLabel_;
};
