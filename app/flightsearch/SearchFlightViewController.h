#pragma once
// The flight-status search by number or by route on one switchable form,
// each form with its history under it, newest first. The search goes through
// its SearchFlightDataSource; the reply opens the status page, the legs, the
// choice of numbers or the route list, or, opened from the followed-flight
// list, the subscription offer list. The URL and widget handling opens it
// with an automatic number search.

#include <memory>
#include <optional>
#include <string>

#include "app/flightsearch/ChooseFlightViewController.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/CalendarViewControllerDelegate.h"
#include "app/widgets/SelectCityDelegate.h"
#include "ns/Date.h"
#include "ns/Value.h"
#include "ui/SegmentedControl.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

class City;
class BaseResponse;
class SelectCityTableViewCell;
class SearchFlightDataSource;

class SearchFlightViewController : public ZelUIViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public ui::TextFieldDelegate,
                                   public ISelectFlightDelegate,
                                   public SelectCityDelegate,
                                   public CalendarViewControllerDelegate {
    ZEL_OBJECT(SearchFlightViewController, ZelUIViewController)
public:
    void init() override;
    // date: "yyyyMMdd".
    void setAutoSearch(bool autoSearch, const std::string& flightNo, const std::string& flightDate);
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void segmentAction(long index);
    void searchFlight();
    void cityClicked(long tag);
    void changeCityClicked();
    void getCity(const std::shared_ptr<City>& city) override;
    void calendarViewControllerDateDidChange(CalendarViewController& controller, ns::Date date) override;
    void didSelectFlight(const std::string& text) override;
    void recommitHttpservice(const std::string& number);
    void onAttentionsClicked();

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<bool> textFieldShouldReturn(ui::TextField&) override;

    std::shared_ptr<City> deptCity, destCity;
    std::optional<ns::Date> flightDate, flightDateByNo;
    std::optional<std::string> flightNo;
    bool autoSearch = false;
    bool isFromSubscribe = false;

    std::shared_ptr<SearchFlightDataSource> dataSource;
    long segmentTag = 0;
    long selectedCityButtonIndex = 0;
    ui::TableViewPtr searchByFlyNoTableView, searchByPlaceTableView, historyTableView;
    ns::Array historyByCodeArray, historyByPlaceArray;
    ui::TextFieldPtr flightNoTextField;
    std::shared_ptr<ui::SegmentedControl> segment;
    std::shared_ptr<SelectCityTableViewCell> cityCell;

private:
    void reloadHistory(bool byPlace);
    void numberResult(const std::shared_ptr<BaseResponse>& reply, const std::optional<ns::Error>& error,
                      bool checkType);
    void routeResult(const std::shared_ptr<BaseResponse>& reply, const std::optional<ns::Error>& error);
    void openScreen(const ui::ViewControllerPtr& screen);
    bool numberRowShown_ = false;
};
