/*
 * Runs a flight-status screen with two forms, by number and by route, above a shared history
 * table. KVSegmentTag says which form and history are showing, while searchBtn says which kind of
 * search was sent last (1 number, 2 route). A search button checks the input, sets searchBtn and
 * calls commitHttpservice; serviceDidFinishLoad then routes the reply by service type to
 * searchByCodeSuccess or searchByAreaSuccess, which open the next screen or show an alert. Names
 * and codes of the two places are kept in parallel fields: the names are shown, the codes are
 * sent, so they have to change together.
 */
#include "app/flightsearch/SearchFlightNewsViewController.h"

#include <cstdio>

#include "ZelCore/Categories/NSDate+private.h"
#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/FlightListViewController.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/flightsearch/MultistageFlightListViewController.h"
#include "app/flightsearch/SearchControls.h"
#include "app/flightsearch/SearchHistory.h"
#include "app/profile/UserInfo.h"
#include "app/services/CommonUtil.h"
#include "app/storage/AirLine.h"
#include "app/storage/City.h"
#include "app/storage/LocalDataManager.h"
#include "app/storage/UserOperationRecorder.h"
#include "app/uifoundation/HideKeyboardGestureRecognizer.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/SelectCityViewController.h"
#include "app/widgets/SingleSelectBar.h"
#include "app/widgets/StartEndCitySelectView.h"
#include "app/widgets/UIImageView+Notice.h"
#include "ns/Log.h"
#include "ns/String.h"
#include "ns/UserDefaults.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Font.h"
#include "ui/Image.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarItem.h"
#include "ui/TableViewCell.h"

ZEL_DEFINE_CLASS(SearchFlightNewsViewController, [](auto& c) {
    using S = SearchFlightNewsViewController;
    c.property("autoSearch", &S::autoSearch, &S::setAutoSearch).input();
    c.property("flightNum", &S::flightNum, &S::setFlightNum).input();
    c.property("flightDate", &S::flightDate, &S::setFlightDate).input();
    c.property("needGotoAttenHistoryView", &S::needGotoAttenHistoryView, &S::setNeedGotoAttenHistoryView).input();
})

namespace search_news {
double W() { return ZelScreenMetrics::screenWidth(); }
double tall(double v) { return v * ZelScreenMetrics::scaleY(); }
ui::FontPtr font(double size) { return ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(size)); }
std::string today() { return private_::stringWithDate(ns::Date::now(), "yyyy-MM-dd"); }
// A date whose weekday cannot be found keeps only the trailing space, so the result is never
// empty.
std::string withWeekday(const std::string& date) {
    return date + " " + qorinUIViewController::weekFromDate(date).value_or("");
}
// A place as the route's two ends and its history name it: the city and its airport's short name
// ("广州白云" for 白云国际机场), so that neither end reads as a city beside an airport.
std::string placeName(const City& city) {
    std::string airport = city.cNbabla.value_or("");
    // The longer ending is tried first; with "机场" first, "白云国际机场" would be cut to "白云国际". At most
    // one ending is removed.
    for (const char* tail : {"国际机场", "机场"})
        if (ns::hasSuffix(airport, tail)) {
            airport.resize(airport.size() - std::string_view(tail).size());
            break;
        }
    const std::string name = city.cityMiniName.value_or(city.cityName.value_or(""));
    // An airport that already starts with the city stands alone: "北京" and "北京首都国际机场" give "北京首都",
    // not "北京北京首都". Without a city name the airport is returned, without an airport the city name,
    // and without both an empty text.
    return name.empty() || ns::hasPrefix(airport, name) ? (airport.empty() ? name : airport) : name + airport;
}
}  // namespace search_news

using flightsearch::str;
using search_news::tall;

void SearchFlightNewsViewController::init() {
    ZelUIViewController::init();
    setTabBarItem(flightsearch::flightStatusTabItem());
}

// Only stores the values. viewDidLoad puts the number into the field and viewDidAppear sends the
// search, so call this before the screen is shown.
void SearchFlightNewsViewController::initWithAutoSearch(bool autoSearch, std::optional<std::string> flightNum,
                                                        std::optional<std::string> flightDate) {
    autoSearch_ = autoSearch;
    flightNum_ = std::move(flightNum);
    flightDate_ = std::move(flightDate);
    needGotoAttenHistoryView_ = false;
}

void SearchFlightNewsViewController::viewDidLoad() {
    auto me = self<SearchFlightNewsViewController>();
    const double W = search_news::W();
    // Navigation bar, tab switch and the number field come first.
    setTitle("航班动态");
    auto subscribe = qorinBarButton::defaultBarButtonItem(
        "订阅列表", zelAction(me, &SearchFlightNewsViewController::onAttentionClicked));
    navigationItem()->setRightBarButtonItem(subscribe);
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneHomeBackButton(zelAction(me, &SearchFlightNewsViewController::onBackButtonClicked)));
    if (auto button = subscribe->customView()) {
        // The dot covers the last 8 points of the button: on a button 60 wide it starts at 52. It
        // can come back null, so every later use tests it.
        newFeatureDot = Notice::initWithFrame({button->frame().size.width - 8, 0, 8, 8}, "ordernewfunction");
        if (newFeatureDot) {
            newFeatureDot->setImage(ui::Image::imageNamed("home_message_notice.png"));
            button->addSubview(newFeatureDot);
        }
    }
    // The screen keeps the switch and the switch keeps this handler, so a strong capture would
    // hold the screen in memory.
    segment = flightsearch::searchKindSwitch(AdaptiveRectMake(51, 10, 218, 34), [weak = std::weak_ptr(me)](long index) {
        if (auto s = weak.lock()) s->segmentAction(index);
    });
    // date1Str and date2Str are the plain "yyyy-MM-dd" dates used for requests and parsing. date1
    // is the number form's date with its weekday, for the empty check and the search recorder, and
    // must follow date1Str.
    date1Str = date2Str = search_news::today();
    date1 = search_news::withWeekday(date1Str);
    flightNo = ui::TextField::create();
    flightNo->setFrame(AdaptiveRectMake(125, 10, 200, 31));
    flightNo->setFont(search_news::font(14));
    flightNo->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
    flightNo->setAutocapitalizationType(ui::TextAutocapitalizationType::AllCharacters);
    flightNo->setReturnKeyType(ui::ReturnKeyType::Done);
    flightNo->setPlaceholder("可直接输入3－4位数字");
    flightNo->setDelegate(me);
    if (flightNum_) flightNo->setText(*flightNum_);

    ZelUIViewController::viewDidLoad();
    // The layout starts below the bars when the view extends under them.
    top_ = ZelExtend::clientRect(*this).origin.y;
    segment->setFrame(segment->frame().offsetBy(0, top_));
    view()->addSubview(segment);

    historyByCodeArray = searchHistory::read(searchHistory::kByCodeFile);
    historyByPlaceArray = searchHistory::asPlaceRecords(searchHistory::read(searchHistory::kByPlaceFile));
    // Shrinking drops records from the end, so the first kFrontCap stay.
    if (historyByCodeArray.size() > searchHistory::kFrontCap) historyByCodeArray.resize(searchHistory::kFrontCap);
    KVSegmentTag = 0;
    // The route form starts from the history, else from the active user's city, else from a fixed
    // pair. The user's city fills the departure alone and leaves the arrival fields untouched. The
    // record is taken before the list is cut below, because back() would name a different record
    // afterwards.
    if (!historyByPlaceArray.empty()) {
        const auto& last = historyByPlaceArray.back();
        startPlace = str(last["startPlace"]);
        endPlace = str(last["endPlace"]);
        startCode = str(last["startCode"]);
        endCode = str(last["endCode"]);
    } else if (auto user = LocalDataManager::getActiveUser(); user && !user->city.empty()) {
        const auto city = LocalDataManager::getCityByCode(user->city);
        startPlace =
            city ? search_news::placeName(*city) : LocalDataManager::getCityNameByCode(user->city).value_or("");
        startCode = user->city;
    } else {
        startPlace = "北京首都";
        startCode = "PEK";
        endPlace = "上海虹桥";
        endCode = "SHA";
    }
    if (historyByPlaceArray.size() > searchHistory::kFrontCap) historyByPlaceArray.resize(searchHistory::kFrontCap);

    // Panels.
    const double top = segment->frame().origin.y + segment->frame().size.height;
    // Both panels get the same frame under the switch. The number panel is attached during
    // loading; the route panel stays detached until segmentAction swaps them.
    auto panel = [&] {
        auto v = ui::View::create();
        v->setFrame(
            {0, top, AdaptiveRectMake(0, 0, 320, 367).size.width, AdaptiveRectMake(0, 0, 320, 367).size.height});
        return v;
    };
    numberPanel = panel();
    routePanel = panel();
    auto icon = [](ui::View& p, const cg::Rect& r, const char* name) {
        auto v = ui::ImageView::create();
        v->setFrame(r);
        v->setImage(ui::Image::imageNamed(name));
        p.addSubview(v);
    };
    auto searchButton = [&](ui::View& p, double y, void (SearchFlightNewsViewController::*action)()) {
        auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
        b->setFrame(AdaptiveRectMake(10, y, 302, 42));
        auto bg = ui::Image::imageNamed("status_submit_button.png");
        if (bg) bg = bg->resizableImageWithCapInsets({8, 8, 8, 8});
        b->setBackgroundImage(bg, ui::ControlStateNormal);
        b->setBackgroundImage(bg, ui::ControlStateHighlighted);
        b->setTitle("航班查询", ui::ControlStateNormal);
        b->setTitleShadowColor(ui::Color::grayColor(), ui::ControlStateNormal);
        b->titleLabel()->setShadowOffset({0, -1});
        b->addTarget(me, action, ui::ControlEventTouchUpInside);
        p.addSubview(b);
    };
    // The tab is fixed per bar, 0 for the number form and 1 for the route form, and tells
    // dateSelect which date to open the calendar with.
    auto dateBar = [&](ui::View& p, double y, long tab) {
        const double x = AdaptiveRectMake(45, 0, 0, 0).origin.x;
        auto bar = SingleSelectBar::createWithFrame({x, tall(y), 260, 31}, 80);
        bar->setTitle("日  期");
        setDateBar(*bar, search_news::today());
        // The handler gets the screen as its target argument and captures only the tab, so it adds
        // no reference of its own.
        bar->setTarget(me, [tab](ns::Object& target, SingleSelectBar&) {
            static_cast<SearchFlightNewsViewController&>(target).dateSelect(tab);
        });
        p.addSubview(bar);
        return bar;
    };
    icon(*numberPanel, AdaptiveRectMake(15, 17, 18, 18), "statusSearch_List_Number.png");
    auto numberLabel = ui::Label::create();
    numberLabel->setFrame(AdaptiveRectMake(45, 10, 80, 31));
    numberLabel->setText("航班号");
    numberLabel->setFont(ui::Font::fontWithName("Impact", ZelScreenMetrics::fontSize320(14)));
    numberLabel->setTextColor(qorinColor::hexColor("#454545"));
    numberPanel->addSubview(numberLabel);
    numberPanel->addSubview(flightNo);
    icon(*numberPanel, AdaptiveRectMake(15, 67, 18, 18), "statusSearch_List_date.png");
    dateSelectBar = dateBar(*numberPanel, 60, 0);
    searchButton(*numberPanel, 110, &SearchFlightNewsViewController::searchByFlyNo);

    citySelectView = StartEndCitySelectView::createWithFrame({20, 10, W - 40, 60});
    citySelectView->setTarget(me, [](ns::Object& target, long which) {
        static_cast<SearchFlightNewsViewController&>(target).cityClicked(which);
    });
    routePanel->addSubview(citySelectView);
    icon(*routePanel, AdaptiveRectMake(15, 98, 18, 18), "statusSearch_List_date.png");
    placeDateSelectBar = dateBar(*routePanel, 92, 1);
    searchButton(*routePanel, 150, &SearchFlightNewsViewController::searchByFlyPlace);
    // Inserted at the back, because panel and table overlap: unscaled and measured from top_, the
    // panel runs from 44 to 411 and the table starts at 226. In front, the panel would cover the
    // history rows.
    view()->insertSubviewAtIndex(numberPanel, 0);

    historyTable = ui::TableView::create();
    historyTable->initWithFrame({0, top_ + tall(226), W, tall(193)}, ui::TableViewStyle::Plain);
    historyTable->setBackgroundColor(view()->backgroundColor());
    historyTable->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    historyTable->setDataSource(me);
    historyTable->setDelegate(me);
    view()->addSubview(historyTable);
    citySelectView->setStartCity(startPlace);
    citySelectView->setEndCity(endPlace);
    // The number form shows first, so its history alone decides whether the table is visible.
    historyTable->setHidden(historyByCodeArray.empty());

    // The recognizer starts disabled and textFieldShouldBeginEditing enables it; the first tap
    // closes the keyboard and disables it again. The screen owns it, hence the weak capture.
    hideKeyboard_ = HideKeyboardGestureRecognizer::createWithTarget([weak = std::weak_ptr(me)](auto&) {
        if (auto s = weak.lock()) {
            s->view()->endEditing(true);
            s->hideKeyboard_->setEnabled(false);
        }
    });
    hideKeyboard_->setEnabled(false);
    view()->addGestureRecognizer(hideKeyboard_);
}

// Splits the date over two texts: "2024-03-05" becomes "2024/03/" and "05". A text that does not
// parse leaves the bar as it was.
void SearchFlightNewsViewController::setDateBar(SingleSelectBar& bar, const std::string& date) {
    auto d = private_::dateWithString(date, "yyyy-MM-dd");
    if (!d) return;
    bar.setContent(private_::stringWithDate(*d, "yyyy/MM/"));
    bar.setSubContent(private_::stringWithDate(*d, "dd"));
}

// This runs again whenever the screen comes back, so both flags are cleared to make their actions
// happen once.
void SearchFlightNewsViewController::viewDidAppear(bool animated) {
    ZelUIViewController::viewDidAppear(animated);
    if (needGotoAttenHistoryView_) {
        onAttentionClicked();
        needGotoAttenHistoryView_ = false;
    }
    // The flag is used up even when there is no number to search for.
    if (autoSearch_) {
        autoSearch_ = false;
        if (flightNum_) {
            // Without this, searchByCodeSuccess would drop the reply as belonging to another
            // search.
            searchBtn = 1;
            autoCommitHttpservice();
        }
    }
}

// Exactly one panel is attached afterwards for index 0 or 1; another index leaves the layout
// alone. The route form's button sits at 150 instead of 110, so the table moves down by the same
// 40, from 226 to 266. KVSegmentTag has to be set before showHistory, which picks its list by it.
void SearchFlightNewsViewController::segmentAction(long index) {
    const double W = search_news::W();
    if (index == 0) {
        routePanel->removeFromSuperview();
        view()->insertSubviewAtIndex(numberPanel, 0);
        historyTable->setFrame({0, top_ + tall(226), W, tall(193)});
        KVSegmentTag = 0;
    } else if (index == 1) {
        numberPanel->removeFromSuperview();
        view()->insertSubviewAtIndex(routePanel, 0);
        historyTable->setFrame({0, top_ + tall(266), W, tall(193)});
        KVSegmentTag = 1;
    }
    showHistory();
}

// An empty history hides the whole table, since the header would otherwise remain on its own. The
// reload is needed on a tab change as well as after a save, because both lists share one table.
void SearchFlightNewsViewController::showHistory() {
    historyTable->setHidden((KVSegmentTag == 0 ? historyByCodeArray : historyByPlaceArray).empty());
    historyTable->reloadData();
}

// Blank input, including spaces alone, stops here with an alert, so searchBtn changes only when a
// call really goes out.
void SearchFlightNewsViewController::searchByFlyNo() {
    flightNo->resignFirstResponder();
    if (flightsearch::trimmed(flightNo->text()).empty()) return flightsearch::alert("", "请输入航班号", "确定");
    if (flightsearch::trimmed(date1).empty()) return flightsearch::alert("", "请选择时间", "确定");
    searchBtn = 1;
    commitHttpservice();
}

void SearchFlightNewsViewController::searchByFlyPlace() {
    if (flightsearch::trimmed(startPlace).empty() || flightsearch::trimmed(endPlace).empty() ||
        CommonUtil::isNullOrEmptyString(startPlace) || CommonUtil::isNullOrEmptyString(endPlace))
        return flightsearch::alert("", "请输入出发地和目的地", "确定");
    // Compares the shown names, not the codes, so "北京首都" and "北京大兴" count as different places.
    if (startPlace == endPlace) return flightsearch::alert("", "出发地和目的地不能相同", "确定");
    // commitHttpservice chooses the service by this value, so it is set first. The route is saved
    // whatever the reply brings, whereas a number is saved only after a reply has found it or a
    // row of the chooser was picked.
    searchBtn = 2;
    commitHttpservice();
    saveHistory();
}

void SearchFlightNewsViewController::commitHttpservice() {
    auto me = self<SearchFlightNewsViewController>();
    if (searchBtn == 1) {
        // Remembers the date that was sent: the traveller may pick another while the call is
        // running, and the list of legs must show the searched one.
        sentNumberDate_ = date1Str;
        flightsearch::invoke(
            flightsearch::byNumberApi(),
            ns::Value::dictionary({{"flightNo", flightsearch::upper(flightNo->text())}, {"deptFlightDate", date1Str}}),
            me, 2);
    } else if (searchBtn == 2) {
        // The route search takes its date without hyphens, "2024-03-05" as "20240305", while the
        // number search takes it with them.
        std::string compact;
        for (char c : date2Str)
            if (c != '-') compact += c;
        flightsearch::invoke(
            flightsearch::byAreaApi(),
            ns::Value::dictionary({{"rstartcity", startCode}, {"rendcity", endCode}, {"rdate", compact}}), me, 2);
    }
}

// Sends the number and date given to the screen, not what the form shows, and falls back to today
// without a date. sentNumberDate_ then holds the given text as it came; searchByCodeSuccess passes
// it through hyphenatedDate before use.
void SearchFlightNewsViewController::autoCommitHttpservice() {
    sentNumberDate_ = flightDate_.value_or(search_news::today());
    flightsearch::invoke(flightsearch::byNumberApi(),
                         ns::Value::dictionary({{"flightNo", flightsearch::upper(flightNum_.value_or(""))},
                                                {"deptFlightDate", sentNumberDate_}}),
                         self<SearchFlightNewsViewController>(), 2);
}

// Searches again for a number picked in the chooser, with the form's date. A missing number or
// date ends it silently.
void SearchFlightNewsViewController::recommitHttpservice(const std::optional<std::string>& number) {
    if (!number || number->empty() || date1Str.empty()) return;
    sentNumberDate_ = date1Str;
    flightsearch::invoke(
        flightsearch::byNumberApi(),
        ns::Value::dictionary({{"flightNo", flightsearch::upper(*number)}, {"deptFlightDate", date1Str}}),
        self<SearchFlightNewsViewController>(), 2);
}

// The list returned by the insert replaces the one in memory and is cut to kFrontCap. The table is
// refreshed only while the number form shows; otherwise segmentAction does it on the next switch.
void SearchFlightNewsViewController::saveHistoryByCode(const std::string& number) {
    historyByCodeArray = searchHistory::insertNewestFirst(
        searchHistory::kByCodeFile, ns::Value::dictionary({{"flightNo", flightsearch::trimmed(number)}}));
    if (historyByCodeArray.size() > searchHistory::kFrontCap) historyByCodeArray.resize(searchHistory::kFrontCap);
    if (KVSegmentTag == 0) showHistory();
}

void SearchFlightNewsViewController::saveHistory() {
    if (startPlace.empty() || endPlace.empty()) return;
    // SearchFlightDataSource writes to the same file with the keys startCity and endCity, while
    // this screen reads startPlace and endPlace, so the records go through asPlaceRecords before
    // use.
    historyByPlaceArray = searchHistory::asPlaceRecords(searchHistory::insertNewestFirst(
        searchHistory::kByPlaceFile,
        ns::Value::dictionary(
            {{"startPlace", startPlace}, {"endPlace", endPlace}, {"startCode", startCode}, {"endCode", endCode}})));
    // The file may hold the other writers' records after this screen's own five.
    if (historyByPlaceArray.size() > searchHistory::kFrontCap) historyByPlaceArray.resize(searchHistory::kFrontCap);
    if (KVSegmentTag == 1) showHistory();
}

// Opens the calendar on the form's current date, or on today if that text does not parse. The
// transition has to be added before openScreen pushes.
void SearchFlightNewsViewController::dateSelect(long tab) {
    auto date = private_::dateWithString(tab == 0 ? date1Str : date2Str, "yyyy-MM-dd").value_or(ns::Date::now());
    flightsearch::addPushTransition(navigationController());
    openScreen(flightsearch::makeCalendar(self<SearchFlightNewsViewController>(), date));
}

// The choice goes by the showing form, which matches the tapped bar because each bar sits in its
// own panel. For the number form, date1, date1Str and the bar are updated together; a missed one
// would show one date and send another.
void SearchFlightNewsViewController::calendarViewControllerDateDidChange(CalendarViewController&, ns::Date date) {
    const std::string text = private_::stringWithDate(date, "yyyy-MM-dd");
    if (KVSegmentTag == 0) {
        date1 = search_news::withWeekday(text);
        date1Str = text;
        setDateBar(*dateSelectBar, text);
    } else {
        date2Str = text;
        setDateBar(*placeDateSelectBar, text);
    }
}

// Code 2 swaps the places at once. Codes 0 and 1 become chooseCell 1 (departure) and 2 (arrival),
// which getCity reads when the city list answers, so it is set before that list opens.
void SearchFlightNewsViewController::cityClicked(long which) {
    if (which == 2) return changeCity();
    if (which != 0 && which != 1) return;
    chooseCell = which + 1;
    openScreen(SelectCityViewController::createWithCityType(1, self<SearchFlightNewsViewController>()));
}

// Swapping the names alone would show one direction and search the other.
void SearchFlightNewsViewController::changeCity() {
    std::swap(startPlace, endPlace);
    std::swap(startCode, endCode);
    citySelectView->setStartCity(startPlace);
    citySelectView->setEndCity(endPlace);
}

// A null city keeps the current choice. A city without a code still sets the name and leaves the
// code empty.
void SearchFlightNewsViewController::getCity(const std::shared_ptr<City>& city) {
    if (!city) return;
    if (chooseCell == 1) {
        startPlace = search_news::placeName(*city);
        startCode = city->cityCode.value_or("");
        citySelectView->setStartCity(startPlace);
    } else if (chooseCell == 2) {
        endPlace = search_news::placeName(*city);
        endCode = city->cityCode.value_or("");
        citySelectView->setEndCity(endPlace);
    }
}

void SearchFlightNewsViewController::onAttentionClicked() {
    openScreen(flightsearch::makeScreen("SubscribeListViewController", ns::Value(), "订阅列表"));
    // The tag has to equal the one the dot was created with in viewDidLoad.
    if (newFeatureDot) Notice::dissmissWithTag(*newFeatureDot, "ordernewfunction");
}

void SearchFlightNewsViewController::onBackButtonClicked() {
    if (auto nav = navigationController()) nav->popToRootViewControllerAnimated(true);
}

// Does nothing without a navigation stack or a screen, so callers pass on what the builders return
// without testing it.
void SearchFlightNewsViewController::openScreen(const ui::ViewControllerPtr& screen) {
    if (auto nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
}

// ---- replies ----

void SearchFlightNewsViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

// The loading view is taken down before the reply is handled, since the handlers may raise an
// alert or push a screen. Types 59 and 64 are the number and route searches; other types are
// ignored.
void SearchFlightNewsViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->hiddenLoading();
    if (service->serviceType() == 59)
        searchByCodeSuccess(service->data());
    else if (service->serviceType() == 64)
        searchByAreaSuccess(service->data());
}

// A failed call only removes the loading view and writes a log entry; the form keeps its input for
// another try.
void SearchFlightNewsViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                                 const ns::ErrorPtr&) {
    LoadingView::getInstance()->hiddenLoading();
    if (service->serviceType() == 59) ns::logDebug("searchByCode failture\n");
    if (service->serviceType() == 64) ns::logDebug("searchByArea failture\n");
}

void SearchFlightNewsViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>&) {
    LoadingView::getInstance()->hiddenLoading();
}

// A refusal is shown whichever search was sent last, because it is tested before searchBtn. Past
// that, type 1 brings flights in flightStatusList, and any other type brings candidate numbers in
// flightNoList. One flight opens its status page, several open the list of legs, and none gives an
// alert.
void SearchFlightNewsViewController::searchByCodeSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (r.refused()) return flightsearch::alert("航班动态", r.message("未查询到该航班"), "确定");
    if (searchBtn != 1) return;
    const auto& pdata = r.success();
    if (!r.succeeded() || !pdata["isSuccess"].boolValue())
        return flightsearch::alert("航班动态", "未查询到该航班", "确定");
    if (pdata["type"].integerValue() == 1) {
        const auto& list = pdata["flightStatusList"];
        const std::size_t n = list.isArray() ? list.asArray().size() : 0;
        if (n == 0) return flightsearch::alert("", kNoFlightMessage, "好");
        if (n == 1) {
            const auto& record = list[0];
            auto model = FlightStatusInfoModel::createWithData(record);
            UserOperationRecorder::sharedInstance()->updateLastSearchFlight(
                model, date1, str(record["deptAirportName"]), str(record["destAirportName"]));
            // Saves the number from the record, not the typed text: a search for 1234 that finds
            // CA1234 is kept as CA1234.
            if (record["flightNo"].exists() && !str(record["flightNo"]).empty())
                saveHistoryByCode(str(record["flightNo"]));
            return flightsearch::pushStatusPage(navigationController(), model);
        }
        MultistageFlightListViewController::Legs legs;
        for (const auto& record : list.asArray()) legs.push_back(FlightStatusInfoModel::createWithData(record));
        // With several legs the number comes from the field, which didSelectFlight and the prefill
        // in viewDidLoad also keep filled. An empty field saves nothing.
        if (const auto number = flightsearch::upper(flightNo->text()); !number.empty()) saveHistoryByCode(number);
        auto screen = MultistageFlightListViewController::create();
        screen->setFlightInfoArray(std::move(legs));
        screen->setSearchDate(flightsearch::hyphenatedDate(sentNumberDate_));
        return openScreen(screen);
    }
    // Several numbers fit the input, so the traveller picks one and didSelectFlight searches again
    // with it. An airline code that is not found gives an empty name, not a missing row.
    const auto& numbers = pdata["flightNoList"];
    if (!numbers.isArray() || numbers.asArray().empty()) return flightsearch::alert("", kNoFlightMessage, "好");
    auto rows = chooseFlightRows(numbers.asArray(), [](const std::string& code) {
        auto airline = LocalDataManager::getAirlineByCodeOrName(code);
        return airline ? airline->name.value_or("") : std::string();
    });
    auto chooser = ChooseFlightViewController::create();
    chooser->setDataArray(std::move(rows));
    chooser->setDelegate(self<SearchFlightNewsViewController>());
    openScreen(chooser);
}

// Follows the order of searchByCodeSuccess: refusal first, then a reply that no longer matches
// searchBtn is dropped, then an empty result gets an alert.
void SearchFlightNewsViewController::searchByAreaSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (r.refused()) return flightsearch::alert("航班动态", r.message(kNoRouteFlightMessage), "确定");
    if (searchBtn != 2) return;
    const auto& pdata = r.success();
    if (!r.succeeded() || !pdata["pcont"].isArray() || pdata["pcont"].asArray().empty())
        return flightsearch::alert("航班动态", kNoRouteFlightMessage, "确定");
    // Reached only with at least one flight, unlike saveHistory, which has already run when the
    // search was sent.
    flightsearch::rememberSearchedRoute(startCode, endCode);
    auto list = FlightListViewController::createWithResult(pdata["pcont"].asArray());
    list->setSearchTimeStr(date2Str);
    list->setPage(pdata["page"].integerValue(), pdata["pageSize"].integerValue());
    openScreen(list);
}

// The field is filled before the search because searchByCodeSuccess reads it when the number has
// several legs. searchBtn is set again in case a route search came in between, which would make
// the reply be dropped.
void SearchFlightNewsViewController::didSelectFlight(const std::string& text) {
    const std::string number = flightNoOfChosenRow(text);
    flightNo->setText(number);
    saveHistoryByCode(number);
    searchBtn = 1;
    recommitHttpservice(number);
}

// ---- history list ----

long SearchFlightNewsViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>((KVSegmentTag == 0 ? historyByCodeArray : historyByPlaceArray).size());
}

ui::TableViewCellPtr SearchFlightNewsViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                    const ui::IndexPath& ip) {
    // A new cell gets its label once, under tag 1, and a reused cell finds it by that tag. Adding
    // a label on each call would stack texts on top of one another.
    auto cell = table.dequeueReusableCellWithIdentifier("HistoryCell");
    ui::LabelPtr label;
    if (!cell) {
        cell = ui::TableViewCell::createWithStyle(ui::TableViewCellStyle::Default, "HistoryCell");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(view()->backgroundColor());
        label = ui::Label::create();
        label->setTag(1);
        label->setFrame({0, 0, search_news::W(), tall(31)});
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setFont(search_news::font(15));
        label->setTextColor(qorinColor::hexColor("#484848"));
        label->setBackgroundColor(view()->backgroundColor());
        cell->contentView()->addSubview(label);
    } else {
        label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(1));
    }
    // The index is not tested here; it holds because the row count comes from the same list and
    // showHistory reloads after a change. A route row reads like "北京首都-上海虹桥".
    const auto& list = KVSegmentTag == 0 ? historyByCodeArray : historyByPlaceArray;
    const auto& record = list[static_cast<std::size_t>(ip.row)];
    if (label)
        label->setText(KVSegmentTag == 0 ? str(record["flightNo"])
                                         : str(record["startPlace"]) + "-" + str(record["endPlace"]));
    return cell;
}

std::optional<double> SearchFlightNewsViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                       const ui::IndexPath&) {
    return tall(31);
}

std::optional<double> SearchFlightNewsViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return tall(31);
}

ui::ViewPtr SearchFlightNewsViewController::tableViewViewForHeaderInSection(ui::TableView&, long) {
    const double W = search_news::W();
    const double k = ZelScreenMetrics::scaleX();
    auto header = ui::View::create();
    header->setFrame({0, 0, W, tall(31)});
    header->setBackgroundColor(view()->backgroundColor());
    auto title = ui::Label::create();
    title->setFrame({0, 0, W, tall(15)});
    title->setText("历史记录");
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setFont(search_news::font(15));
    title->setTextColor(qorinColor::hexColor("858585"));
    title->setBackgroundColor(view()->backgroundColor());
    header->addSubview(title);
    // The two lines flank the centred title. At a width of 320 and scale 1 they run from 16 to 125
    // and from 194 to 303, leaving 69 points for the text.
    for (double x : {16 * k, W - 126 * k}) {
        auto line = ui::View::create();
        line->setFrame({x, tall(8), 109 * k, 1});
        line->setBackgroundColor(qorinColor::hexColor("cccccc"));
        header->addSubview(line);
    }
    return header;
}

// A tap only fills the form; the traveller still starts the search. For a route, names and codes
// are copied together so that the request matches the labels.
void SearchFlightNewsViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPath(ip, true);
    const auto& list = KVSegmentTag == 0 ? historyByCodeArray : historyByPlaceArray;
    if (ip.row < 0 || ip.row >= static_cast<long>(list.size())) return;
    const auto& record = list[static_cast<std::size_t>(ip.row)];
    if (KVSegmentTag == 1) {
        startPlace = str(record["startPlace"]);
        endPlace = str(record["endPlace"]);
        startCode = str(record["startCode"]);
        endCode = str(record["endCode"]);
        citySelectView->setStartCity(startPlace);
        citySelectView->setEndCity(endPlace);
    } else {
        flightNo->setText(str(record["flightNo"]));
        flightNum_ = str(record["flightNo"]);
    }
}

// Turns on the tap recognizer that closes the keyboard, which viewDidLoad left disabled.
std::optional<bool> SearchFlightNewsViewController::textFieldShouldBeginEditing(ui::TextField&) {
    hideKeyboard_->setEnabled(true);
    return true;
}

// Closes the keyboard without starting a search. The recognizer stays enabled until its next tap.
std::optional<bool> SearchFlightNewsViewController::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}
