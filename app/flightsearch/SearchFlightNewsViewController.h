#pragma once
// The two-tab flight-status search (the flight-status tab, page "106001"):
// by number and date, or by route and date, with each tab's history under
// its form, newest first, five at most. It sends the searches itself and
// turns the replies into the next screen: the status page of one flight,
// the legs of one number, the choice of several numbers or the route list.
// Opened with inputs it can search a number, or open the subscription list,
// when it is next shown.

#include <memory>
#include <optional>
#include <string>

#include "app/flightsearch/ChooseFlightViewController.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Date.h"
#include "ns/Value.h"
#include "ui/ImageView.h"
#include "ui/SegmentedControl.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

class City;
class RouteCityRow;
class SingleSelectBar;
class HideKeyboardGestureRecognizer;

class SearchFlightNewsViewController : public ZelUIViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ui::TextFieldDelegate,
                                       public ISelectFlightDelegate {
    ZEL_OBJECT(SearchFlightNewsViewController, ZelUIViewController)
public:
    static constexpr const char* kNoFlightMessage = "对不起，没有符合您所查询的航班!";
    static constexpr const char* kNoRouteFlightMessage = "很抱歉，没有为您找到符合条件的航班动态！";

    void init() override;
    void initWithAutoSearch(bool autoSearch, std::optional<std::string> flightNum,
                            std::optional<std::string> flightDate);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // Inputs.
    bool autoSearch() const { return autoSearch_; }
    void setAutoSearch(bool v) { autoSearch_ = v; }
    const std::optional<std::string>& flightNum() const { return flightNum_; }
    void setFlightNum(std::optional<std::string> v) { flightNum_ = std::move(v); }
    const std::optional<std::string>& flightDate() const { return flightDate_; }
    void setFlightDate(std::optional<std::string> v) { flightDate_ = std::move(v); }
    bool needGotoAttenHistoryView() const { return needGotoAttenHistoryView_; }
    void setNeedGotoAttenHistoryView(bool v) { needGotoAttenHistoryView_ = v; }

    // Actions.
    void segmentAction(long index);
    void searchByFlyNo();
    void searchByFlyPlace();
    void dateSelect(long tab);
    void cityClicked(long which);
    void changeCity();
    void onAttentionClicked();
    void onBackButtonClicked();
    // The pickers' answers.
    void getCity(const std::shared_ptr<City>& city);
    void calendarViewControllerDateDidChange(const ns::Date& date);

    // Requests.
    void commitHttpservice();
    void autoCommitHttpservice();
    void recommitHttpservice(const std::optional<std::string>& flightNo);
    void saveHistoryByCode(const std::string& flightNo);
    void saveHistory();

    // Replies.
    void serviceDidStartLoad(const std::shared_ptr<ZelService>&) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>&) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>&, const ns::ErrorPtr&) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>&) override;
    void searchByCodeSuccess(const ns::Value& reply);
    void searchByAreaSuccess(const ns::Value& reply);
    void didSelectFlight(const std::string& text) override;

    // History table.
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForHeaderInSection(ui::TableView&, long) override;
    ui::ViewPtr tableViewViewForHeaderInSection(ui::TableView&, long) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<bool> textFieldShouldBeginEditing(ui::TextField&) override;
    std::optional<bool> textFieldShouldReturn(ui::TextField&) override;

    // Form state.
    ui::TextFieldPtr flightNo;
    std::string date1, date1Str, date2Str;
    std::string startPlace, endPlace, startCode, endCode;
    long KVSegmentTag = 0;
    long searchBtn = 0;
    long chooseCell = 0;
    ns::Array historyByCodeArray, historyByPlaceArray;
    std::shared_ptr<RouteCityRow> citySelectView;
    std::shared_ptr<SingleSelectBar> dateSelectBar, placeDateSelectBar;
    std::shared_ptr<ui::SegmentedControl> segment;
    ui::TableViewPtr historyTable;
    ui::ViewPtr numberPanel, routePanel;
    ui::ImageViewPtr newFeatureDot;

private:
    void setDateBar(SingleSelectBar& bar, const std::string& date);
    void showHistory();
    void openScreen(const ui::ViewControllerPtr& screen);

    bool autoSearch_ = false;
    bool needGotoAttenHistoryView_ = false;
    std::optional<std::string> flightNum_, flightDate_;
    double top_ = 0;              // where the content starts below the bars
    std::string sentNumberDate_;  // the "deptFlightDate" of the last number search
    std::shared_ptr<HideKeyboardGestureRecognizer> hideKeyboard_;
};
