#pragma once
// The fare search form: the two cities, the flight date, an airline (or
// none) and the departure hours, and the button that searches. The search
// goes through SearchTicketDataSource; a reply opens the result list with
// its first page. The URL entry opens it with its cities, airline and date
// and autoSearch, which searches as soon as the view has loaded.

#include <memory>
#include <optional>
#include <string>

#include "app/uifoundation/ZelUIViewController.h"
#include "app/widgets/CalendarViewControllerDelegate.h"
#include "app/widgets/ChooseAirLineViewController.h"
#include "app/widgets/SelectCityDelegate.h"
#include "ns/Date.h"
#include "ui/TableView.h"

class AirLine;
class City;
class SearchTicketDataSource;
class SearchTicketTimeCell;
class BaseResponse;

class SearchTicketViewController : public ZelUIViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate,
                                   public SelectCityDelegate,
                                   public ChooseAirLineDelegate,
                                   public CalendarViewControllerDelegate {
    ZEL_OBJECT(SearchTicketViewController, ZelUIViewController)
public:
    static std::shared_ptr<SearchTicketViewController> createWithAutoSearch(bool autoSearch,
                                                                           std::shared_ptr<City> deptCity,
                                                                           std::shared_ptr<City> destCity,
                                                                           std::shared_ptr<AirLine> airline,
                                                                           const std::string& flightDate);
    // flightDate: "yyyyMMdd" (also "yyyy-MM-dd"); an unreadable text gives no date.
    void initWithAutoSearch(bool autoSearch, std::shared_ptr<City> deptCity, std::shared_ptr<City> destCity,
                            std::shared_ptr<AirLine> airline, const std::string& flightDate);
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    void searchTicket();
    void cityClicked(long tag);
    void changeCityClicked();
    void getCity(const std::shared_ptr<City>& city) override;
    void getAirLine(const std::shared_ptr<AirLine>& airline) override;
    void calendarViewControllerDateDidChange(CalendarViewController& controller, ns::Date date) override;

    long tableViewNumberOfRowsInSection(ui::TableView&, long) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    // The date as the row shows it, "yyyy-MM-dd 星期N"; "" without a date.
    std::string dateText() const;
    // The airline's name, its English name, or "不限制".
    std::string airlineText() const;
    static std::optional<ns::Date> parseDate(const std::string& text);

    std::shared_ptr<City> deptCity, destCity;
    std::shared_ptr<AirLine> airline;
    std::optional<ns::Date> flightDate;
    bool autoSearch = false;

    long selectedCityButtonIndex = 0;
    const std::shared_ptr<SearchTicketDataSource>& dataSource() const { return dataSource_; }
    const ui::TableViewPtr& contentTable() const { return contentTable_; }
    const std::shared_ptr<SearchTicketTimeCell>& timeCell() const { return timeCell_; }

private:
    void searchResult(const std::shared_ptr<BaseResponse>& reply, const std::optional<ns::Error>& error,
                      std::pair<long, long> range);
    void openScreen(const ui::ViewControllerPtr& screen);

    std::shared_ptr<SearchTicketDataSource> dataSource_;
    ui::TableViewPtr contentTable_;
    std::shared_ptr<SearchTicketTimeCell> timeCell_;
};
using SearchTicketViewControllerPtr = std::shared_ptr<SearchTicketViewController>;
