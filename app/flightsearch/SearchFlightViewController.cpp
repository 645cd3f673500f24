#include "app/flightsearch/SearchFlightViewController.h"

#include "ZelCore/Categories/NSDate+private.h"
#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/SearchFlightByNoResponse.h"
#include "ZelCore/Models/SearchFlightResponse.h"
#include "app/flightsearch/FlightListViewController.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/flightsearch/SearchControls.h"
#include "app/flightsearch/MultistageFlightListViewController.h"
#include "app/flightsearch/SearchFlightDataSource.h"
#include "app/flightsearch/SearchHistory.h"
#include "app/storage/AirLine.h"
#include "app/storage/AirLineHelper.h"
#include "app/storage/City.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/SelectCityTableViewCell.h"
#include "app/widgets/SelectCityViewController.h"
#include "ns/UserDefaults.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"
#include "ui/TabBarItem.h"
#include "ui/TableViewCell.h"

// The subscription list opens the search in its subscribe mode by this key.
// The URL and widget entries open a flight by number and date ("yyyyMMdd");
// autoSearch, filled last, searches it as setAutoSearch does.
ZEL_DEFINE_CLASS(SearchFlightViewController, [](auto& c) {
    using S = SearchFlightViewController;
    static constexpr auto dateText = [](const S& s) {
        return s.flightDateByNo ? private_::stringWithDate(*s.flightDateByNo, "yyyyMMdd") : std::string();
    };
    c.field("isFromSubscribe", &S::isFromSubscribe);
    c.property(
         "flightNo", [](const S& s) { return s.flightNo.value_or(""); },
         [](S& s, const std::string& v) { s.flightNo = v; })
        .input();
    c.property("flightDate", dateText, [](S& s, const std::string& v) {
         s.flightDate = s.flightDateByNo = private_::dateWithString(v, "yyyyMMdd");
     }).input();
    c.property(
         "autoSearch", [](const S& s) { return s.autoSearch; },
         [](S& s, bool on) { s.setAutoSearch(on, s.flightNo.value_or(""), dateText(s)); })
        .input();
})

namespace search_flight {
double s(double v) { return ZelScreenMetrics::length375(v); }
ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize375(size)); }
std::string dayText(const std::optional<ns::Date>& d) {
    if (!d) return "";
    const std::string t = private_::stringWithDate(*d, "yyyy-MM-dd");
    return t + " " + qorinUIViewController::weekFromDate(t).value_or("");
}
ns::Array reversed(ns::Array a) { return ns::Array(a.rbegin(), a.rend()); }
ui::LabelPtr label(const cg::Rect& r, const std::string& t, double size, const char* colour) {
    auto l = ui::Label::create();
    l->setFrame(r);
    l->setText(t);
    l->setFont(font(size));
    l->setTextColor(qorinColor::hexColor(colour));
    return l;
}
}  // namespace search_flight

using flightsearch::str;

void SearchFlightViewController::init() {
    ZelUIViewController::init();
    setTabBarItem(flightsearch::flightStatusTabItem());
}

void SearchFlightViewController::setAutoSearch(bool on, const std::string& number, const std::string& date) {
    autoSearch = on;
    flightNo = number;
    auto d = private_::dateWithString(date, "yyyyMMdd");
    flightDate = d;
    flightDateByNo = d;
    if (searchByPlaceTableView) searchByPlaceTableView->reloadData();
    segmentTag = 0;
    if (on) searchFlight();
}

void SearchFlightViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto me = self<SearchFlightViewController>();
    const double W = ZelScreenMetrics::screenWidth();
    const double top = ZelExtend::clientRect(*this).origin.y;
    segmentTag = 0;
    segment = flightsearch::searchKindSwitch(
        {search_flight::s(32), top + search_flight::s(14), W - search_flight::s(64), search_flight::s(32)},
        [weak = std::weak_ptr(me)](long index) {
            if (auto s = weak.lock()) s->segmentAction(index);
        });
    view()->addSubview(segment);
    setTitle("航班动态");
    view()->setBackgroundColor(ui::Color::whiteColor());

    dataSource = SearchFlightDataSource::create();
    if (!deptCity) deptCity = dataSource->getDefaultDeptCity();
    if (!destCity) destCity = dataSource->getDefaultDestCity();
    if (!flightDate) flightDate = ns::Date::now();
    if (!flightDateByNo) flightDateByNo = ns::Date::now();

    auto table = [&](const cg::Rect& frame) {
        auto t = ui::TableView::create();
        t->initWithFrame(frame, ui::TableViewStyle::Plain);
        t->setBackgroundColor(ui::Color::clearColor());
        t->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        t->setDataSource(me);
        t->setDelegate(me);
        view()->addSubview(t);
        return t;
    };
    searchByFlyNoTableView = table({0, top + search_flight::s(75), W, search_flight::s(400)});
    searchByPlaceTableView = table({0, top + search_flight::s(75), W, search_flight::s(400)});
    searchByFlyNoTableView->setScrollEnabled(false);
    searchByPlaceTableView->setScrollEnabled(false);
    searchByPlaceTableView->setHidden(true);
    const auto client = ZelExtend::clientRect(*this);
    historyTableView = table({0, top + search_flight::s(400), W, client.size.height - search_flight::s(400)});

    if (autoSearch) searchFlight();

    auto defaults = ns::UserDefaults::standardUserDefaults();
    if (defaults->objectForKey("removeHistory").integerValue() == 0) {
        searchHistory::write(searchHistory::kByPlaceFile, {});
        defaults->setObject(ns::Value(1), "removeHistory");
        defaults->synchronize();
    }
    historyByPlaceArray =
        search_flight::reversed(searchHistory::asFullRouteRecords(searchHistory::read(searchHistory::kByPlaceFile)));
    historyByCodeArray = search_flight::reversed(searchHistory::read(searchHistory::kByCodeFile));
    historyTableView->setHidden(historyByCodeArray.empty());
}

void SearchFlightViewController::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    if (isFromSubscribe) return;
    if (auto tabs = tabBarController())
        tabs->navigationItem()->setRightBarButtonItem(nullptr);
    else
        navigationItem()->setRightBarButtonItem(nullptr);
}

void SearchFlightViewController::segmentAction(long index) {
    if (index == 0 || index == 1) {
        segmentTag = index;
        if (index == 1 && flightNoTextField) flightNoTextField->resignFirstResponder();
        searchByFlyNoTableView->setHidden(index == 1);
        searchByPlaceTableView->setHidden(index == 0);
        historyTableView->setHidden((index == 0 ? historyByCodeArray : historyByPlaceArray).empty());
    }
    historyTableView->reloadData();
}

void SearchFlightViewController::reloadHistory(bool byPlace) {
    if (byPlace)
        historyByPlaceArray = search_flight::reversed(
            searchHistory::asFullRouteRecords(searchHistory::read(searchHistory::kByPlaceFile)));
    else
        historyByCodeArray = search_flight::reversed(searchHistory::read(searchHistory::kByCodeFile));
    historyTableView->setHidden(false);
    historyTableView->reloadData();
}

void SearchFlightViewController::searchFlight() {
    if (!dataSource) return;
    std::weak_ptr<SearchFlightViewController> weak = self<SearchFlightViewController>();
    if (segmentTag == 1) {
        dataSource->searchFlight(deptCity, destCity, flightDate, [weak](const auto& reply, const auto& error) {
            if (auto s = weak.lock()) s->routeResult(reply, error);
        });
        reloadHistory(true);
        return;
    }
    std::optional<std::string> number = flightNo;
    if (numberRowShown_ && flightNoTextField) number = flightsearch::upper(flightNoTextField->text());
    dataSource->searchFlight(number, flightDateByNo, [weak](const auto& reply, const auto& error) {
        if (auto s = weak.lock()) s->numberResult(reply, error, true);
    });
}

namespace search_flight {
// Server and input errors are told here; a failed or cancelled call the
// request entry has already told.
bool toldHere(const std::optional<ns::Error>& error) { return error && error->domain() == BaseResponse::errorDomain(); }
}  // namespace search_flight

void SearchFlightViewController::numberResult(const std::shared_ptr<BaseResponse>& reply,
                                              const std::optional<ns::Error>& error, bool checkType) {
    if (error) {
        if (checkType && search_flight::toldHere(error))
            flightsearch::alert("查询失败", error->localizedDescription(), "确定");
        return;
    }
    reloadHistory(false);
    auto byNo = std::dynamic_pointer_cast<SearchFlightByNoResponse>(reply);
    if (!byNo) return;
    const auto date = flightDateByNo ? private_::stringWithDate(*flightDateByNo, "yyyy-MM-dd") : std::string();
    if (!checkType || byNo->type() == 1) {
        const auto& list = byNo->flightStatusList();
        if (list.size() == 1) {
            auto model = FlightStatusInfoModel::createWithData(list[0]);
            if (isFromSubscribe) {
                auto inputs =
                    ns::Value::dictionary({{"subscribeType", 2},
                                           {"flightModel", ns::Value(std::static_pointer_cast<ns::Object>(model))},
                                           {"flightNo", str(model->flightNo())},
                                           {"searchTimeStr", str(model->deptFlightDate())}});
                return openScreen(flightsearch::makeScreen("SubscribeFlightListViewController", inputs, "关注航班"));
            }
            return flightsearch::pushStatusPage(navigationController(), model);
        }
        if (list.empty()) {
            if (checkType && byNo->isSuccess() == 0) return;  // the reply model has told
            return flightsearch::alert("", "对不起，没有符合您所查询的航班!", "好");
        }
        MultistageFlightListViewController::Legs legs;
        for (const auto& r : list) legs.push_back(FlightStatusInfoModel::createWithData(r));
        if (isFromSubscribe) {
            ns::Array models;
            for (const auto& l : legs) models.push_back(ns::Value(std::static_pointer_cast<ns::Object>(l)));
            auto inputs = ns::Value::dictionary(
                {{"subscribeType", 1}, {"flightInfoArray", ns::Value(models)}, {"searchTimeStr", date}});
            return openScreen(flightsearch::makeScreen("SubscribeFlightListViewController", inputs, "关注航班"));
        }
        auto screen = MultistageFlightListViewController::create();
        screen->setFlightInfoArray(std::move(legs));
        screen->setSearchDate(date);
        return openScreen(screen);
    }
    const auto& numbers = byNo->flightNoList();
    if (numbers.empty()) return;
    AirLineHelper airlines;
    auto rows = chooseFlightRows(numbers, [&airlines](const std::string& code) {
        auto airline = airlines.queryByCode(code);
        return airline ? airline->name.value_or("") : std::string();
    });
    auto chooser = ChooseFlightViewController::create();
    chooser->setDataArray(std::move(rows));
    chooser->setDelegate(self<SearchFlightViewController>());
    openScreen(chooser);
}

void SearchFlightViewController::routeResult(const std::shared_ptr<BaseResponse>& reply,
                                             const std::optional<ns::Error>& error) {
    if (error) {
        if (search_flight::toldHere(error)) flightsearch::alert("查询失败", error->localizedDescription(), "确定");
        return;
    }
    auto route = std::dynamic_pointer_cast<SearchFlightResponse>(reply);
    const auto date = flightDate ? private_::stringWithDate(*flightDate, "yyyy-MM-dd") : std::string();
    if (!route || route->flightArray().empty())
        return flightsearch::alert("航班动态", FlightListViewController::kNoFlightText, "确定");
    if (isFromSubscribe) {
        auto inputs = ns::Value::dictionary({{"subscribeType", 0},
                                             {"flightArray", ns::Value(route->flightArray())},
                                             {"searchTimeStr", date},
                                             {"deptCity", ns::Value(std::static_pointer_cast<ns::Object>(deptCity))},
                                             {"destCity", ns::Value(std::static_pointer_cast<ns::Object>(destCity))},
                                             {"page", route->page()},
                                             {"pageSize", route->pageSize()}});
        return openScreen(flightsearch::makeScreen("SubscribeFlightListViewController", inputs, "关注航班"));
    }
    auto list = FlightListViewController::createWithResult(route->flightArray());
    list->setSearchTimeStr(date);
    list->setPage(route->page(), route->pageSize());
    openScreen(list);
}

void SearchFlightViewController::didSelectFlight(const std::string& text) {
    const std::string number = flightNoOfChosenRow(text);
    flightNo = number;
    historyTableView->reloadData();
    recommitHttpservice(number);
}

void SearchFlightViewController::recommitHttpservice(const std::string& number) {
    if (number.empty() || !flightDateByNo || !dataSource) return;
    std::weak_ptr<SearchFlightViewController> weak = self<SearchFlightViewController>();
    dataSource->searchFlight(number, flightDateByNo, [weak](const auto& reply, const auto& error) {
        if (auto s = weak.lock()) s->numberResult(reply, error, false);
    });
}

void SearchFlightViewController::cityClicked(long tag) {
    selectedCityButtonIndex = tag;
    openScreen(SelectCityViewController::createWithCityType(1, self<SearchFlightViewController>()));
}

void SearchFlightViewController::changeCityClicked() {
    std::swap(deptCity, destCity);
    searchByPlaceTableView->reloadData();
}

void SearchFlightViewController::getCity(const std::shared_ptr<City>& city) {
    if (selectedCityButtonIndex == 1)
        deptCity = city;
    else if (selectedCityButtonIndex == 2)
        destCity = city;
    searchByPlaceTableView->reloadData();
}

void SearchFlightViewController::calendarViewControllerDateDidChange(CalendarViewController&, ns::Date date) {
    if (segmentTag == 1) {
        flightDate = date;
        searchByPlaceTableView->reloadData();
    } else {
        flightDateByNo = date;
        searchByFlyNoTableView->reloadData();
    }
}

void SearchFlightViewController::onAttentionsClicked() {
    openScreen(flightsearch::makeScreen("SubscribeListViewController", ns::Value(), "订阅列表"));
}

void SearchFlightViewController::openScreen(const ui::ViewControllerPtr& screen) {
    if (auto nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
}

// ---- tables ----

long SearchFlightViewController::tableViewNumberOfRowsInSection(ui::TableView& t, long) {
    if (&t == historyTableView.get())
        return static_cast<long>((segmentTag == 0 ? historyByCodeArray : historyByPlaceArray).size());
    return 3;
}

std::optional<double> SearchFlightViewController::tableViewHeightForRowAtIndexPath(ui::TableView& t,
                                                                                   const ui::IndexPath& ip) {
    if (&t == historyTableView.get()) return 28 * ZelScreenMetrics::scaleY();
    const double heights[] = {93, 54, 154};
    return search_flight::s(heights[std::clamp<long>(ip.row, 0, 2)]);
}

ui::TableViewCellPtr SearchFlightViewController::tableViewCellForRowAtIndexPath(ui::TableView& t,
                                                                                const ui::IndexPath& ip) {
    using search_flight::s;
    const double W = ZelScreenMetrics::screenWidth();
    auto cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setBackgroundColor(ui::Color::clearColor());
    auto me = self<SearchFlightViewController>();
    if (&t == historyTableView.get()) {
        const auto& r = (segmentTag == 0 ? historyByCodeArray : historyByPlaceArray)[static_cast<std::size_t>(ip.row)];
        auto l = search_flight::label(
            {0, 0, W, 31 * ZelScreenMetrics::scaleY()},
            segmentTag == 0 ? str(r["flightNo"]) : str(r["statrtCnbabla"]) + "-" + str(r["endCnbabla"]), 15, "#9f9f9f");
        l->setTextAlignment(ui::TextAlignment::Center);
        cell->contentView()->addSubview(l);
        return cell;
    }
    const bool byNumber = &t == searchByFlyNoTableView.get();
    auto line = [&](double y, const char* colour) {
        auto v = ui::View::create();
        v->setFrame({s(20), y, W - s(40), s(0.5)});
        v->setBackgroundColor(qorinColor::hexColor(colour));
        cell->contentView()->addSubview(v);
    };
    if (ip.row == 0 && byNumber) {
        auto title = search_flight::label({s(20), s(25), s(60), s(18)}, "航班号", 15, "858585");
        cell->contentView()->addSubview(title);
        if (!flightNoTextField) {
            flightNoTextField = ui::TextField::create();
            flightNoTextField->setFont(search_flight::font(18));
            flightNoTextField->setTextColor(qorinColor::hexColor("5f5f5f"));
            flightNoTextField->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
            flightNoTextField->setAutocapitalizationType(ui::TextAutocapitalizationType::AllCharacters);
            flightNoTextField->setReturnKeyType(ui::ReturnKeyType::Done);
            flightNoTextField->setPlaceholder("可直接输入3-4位数字");
            flightNoTextField->setDelegate(me);
            if (flightNo) flightNoTextField->setText(*flightNo);
        }
        flightNoTextField->setFrame({s(20), s(25) + s(18) + s(12), W - s(20), s(27)});
        cell->contentView()->addSubview(flightNoTextField);
        numberRowShown_ = true;
        line(s(93) - s(0.5), "eeeeef");
    } else if (ip.row == 0) {
        cityCell = SelectCityTableViewCell::createWithStyle<SelectCityTableViewCell>(
            ui::TableViewCellStyle::Default, SelectCityTableViewCell::kReuseIdentifier);
        cityCell->setBackgroundColor(ui::Color::clearColor());
        cityCell->setDeptCity(deptCity);
        cityCell->setDestCity(destCity);
        cityCell->deptCityButton()->setTag(1);
        cityCell->destCityButton()->setTag(2);
        for (const auto& b : {cityCell->deptCityButton(), cityCell->destCityButton()})
            b->addTarget(
                [weak = std::weak_ptr(me)](ui::Control& sender) {
                    if (auto sc = weak.lock()) sc->cityClicked(sender.tag());
                },
                ui::ControlEventTouchUpInside);
        cityCell->changeCityButton()->addTarget(me, &SearchFlightViewController::changeCityClicked,
                                                ui::ControlEventTouchUpInside);
        return cityCell;
    } else if (ip.row == 1) {
        auto title = search_flight::label({s(20), 0, s(80), s(54)}, "出发日期", 15, "#858585");
        cell->contentView()->addSubview(title);
        auto content = search_flight::label(
            {s(107), 0, s(200), s(54)}, search_flight::dayText(byNumber ? flightDateByNo : flightDate), 18, "#5f5f5f");
        if (!byNumber) {
            content->sizeToFit();
            content->setFrame({(W - content->frame().size.width) / 2, 0, content->frame().size.width, s(54)});
        }
        cell->contentView()->addSubview(content);
        auto arrow = ui::ImageView::create();
        arrow->setFrame({W - s(20) - s(10), 0, s(10), s(54)});
        arrow->setContentMode(ui::ViewContentMode::Center);
        arrow->setImage(ui::Image::imageNamed("right_gray_arrow"));
        cell->contentView()->addSubview(arrow);
        line(s(54) - s(0.5), byNumber ? "eeeeef" : "e6e6e6");
    } else {
        auto button = RoundRectTitleButton::createWithFrame({s(20), s(77), W - s(40), s(41)});
        button->setTitle("航班查询", ui::ControlStateNormal);
        button->addTarget(me, &SearchFlightViewController::searchFlight, ui::ControlEventTouchUpInside);
        cell->contentView()->addSubview(button);
        auto heading = search_flight::label({s(158), 0, 0, 0}, "查询历史", 15, "#9f9f9f");
        heading->sizeToFit();
        heading->setFrame({s(158), s(156) - heading->frame().size.height / 2, heading->frame().size.width,
                           heading->frame().size.height});
        cell->contentView()->addSubview(heading);
        for (double x : {s(20), s(233)}) {
            auto v = ui::View::create();
            v->setFrame({x, s(156), s(123), s(0.5)});
            v->setBackgroundColor(qorinColor::hexColor("#e6e6e6"));
            cell->contentView()->addSubview(v);
        }
    }
    return cell;
}

void SearchFlightViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    flightsearch::addPushTransition(navigationController());
    if (&t == historyTableView.get()) {
        const auto& list = segmentTag == 0 ? historyByCodeArray : historyByPlaceArray;
        if (ip.row < 0 || ip.row >= static_cast<long>(list.size())) return;
        const auto& r = list[static_cast<std::size_t>(ip.row)];
        if (segmentTag == 0) {
            if (flightNoTextField) flightNoTextField->setText(str(r["flightNo"]));
            flightNo = str(r["flightNo"]);
            return;
        }
        auto city = [&](const char* name, const char* code, const char* shortName) {
            auto c = City::create();
            c->cityName = str(r[name]);
            c->cityCode = str(r[code]);
            c->cNbabla = str(r[shortName]);
            return c;
        };
        deptCity = city("startCity", "startCode", "statrtCnbabla");
        destCity = city("endCity", "endCode", "endCnbabla");
        searchByPlaceTableView->reloadData();
        return;
    }
    if (ip.row != 1) return;
    const auto date = &t == searchByFlyNoTableView.get() ? flightDateByNo : flightDate;
    openScreen(flightsearch::makeCalendar(self<SearchFlightViewController>(), date));
}

std::optional<bool> SearchFlightViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}
