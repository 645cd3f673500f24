/*
 * Connects a list of followed flights and a pull-down search drawer to the flight lookup services.
 * City and date pickers write their results into the drawer's fields, commitHttpservice turns
 * those fields into a request, and the reply comes back through serviceDidFinishLoad, which
 * chooses a handler by service type. The handlers show an alert or push the next screen. A choice
 * made on the flight chooser goes through the by-number lookup again, with flightDate carrying the
 * day from one request to the next. viewDidLoad has to run first, because the other methods use
 * the list and drawer without checking for null.
 */
#include "app/subscription/AttentionHisViewController.h"

#include <cstdio>
#include <sstream>

#include "ZelCore/Categories/NSDate+private.h"
#include "ZelCore/Categories/NSString+private.h"
#include "ZelCore/Models/FlightStatusInfoModel.h"
#include "ZelCore/Models/ServerReply.h"
#include "app/flightsearch/FlightListViewController.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/flightsearch/MultistageFlightListViewController.h"
#include "app/storage/AirLine.h"
#include "app/storage/City.h"
#include "app/storage/LocalDataManager.h"
#include "app/subscription/SubscriptionCalls.h"
#include "app/uifoundation/BaseViewDataSource.h"
#include "app/uifoundation/LoadingView.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/SingleSelectBarPlain.h"
#include "app/widgets/StartEndCitySelectView.h"
#include "ns/Log.h"
#include "ns/NotificationCenter.h"
#include "ns/UserDefaults.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

ZEL_DEFINE_CLASS(AttentionHisViewController)

namespace attention_screen {
constexpr const char* kHintFlag = "attentionListFlag";
constexpr const char* kNoFlight = "对不起，没有符合您所查询的航班!";
// A function rather than a constant, so byNumberApi() runs at each request and not during static
// initialization.
ns::Value api59() { return flightsearch::byNumberApi(); }
}  // namespace attention_screen

using flightsearch::str;

std::shared_ptr<AttentionHisViewController> AttentionHisViewController::createWith(bool attention) {
    auto s = create();
    s->isAttention = attention;
    return s;
}

void AttentionHisViewController::init() { ZelUIViewController::init(); }

void AttentionHisViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    setTitle("关注的航班");
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(self<AttentionHisViewController>(), &AttentionHisViewController::back)));
    // A second load of the view would otherwise stack a new list on top of the old one.
    if (attentionHisView) attentionHisView->removeFromSuperview();
    attentionHisView = AttentionHisView::createWithFrame(ZelExtend::clientRect(*this));
    attentionHisView->setAutoresizingMask(ui::ViewAutoresizingFlexibleHeight);
    attentionHisView->setDelegate(self<AttentionHisViewController>());
    view()->addSubview(attentionHisView);

    const double w = ZelScreenMetrics::screenWidth();
    // From a screen height of 667 points up, the drawer keeps the 240:320 proportion: a width of
    // 375 gives 240 * 375 / 320 = 281.25. Shorter screens get a fixed 240.
    const double h = ZelScreenMetrics::screenHeight() >= 667 ? 240 * w / 320 : 240;
    addFlightDrawerView = AddFlightDrawerView::createWithFrame({0, 0, w, h}, self<AttentionHisViewController>());
    addFlightDrawerView->zoom(false);
    // Added after the list, so that the drawer lies over the cards when it expands.
    view()->addSubview(addFlightDrawerView);

    // Kept as a member because collapseDrawer has to put this same button back into the navigation
    // bar.
    rightItem = qorinBarButton::defaultBarButtonItem(
        "添加", zelAction(self<AttentionHisViewController>(), &AttentionHisViewController::addFlight));
    navigationItem()->setRightBarButtonItem(rightItem);

    // The hint image shows until "1" is stored under the flag. A missing value counts as "", so a
    // first visit shows it.
    if (ns::UserDefaults::standardUserDefaults()->stringForKey(attention_screen::kHintFlag).value_or("") != "1") {
        auto window = ui::Application::sharedApplication()->keyWindow();
        // Without a key window the hint is skipped and the flag stays unset, so a later load of
        // this screen tries again.
        if (window) {
            fullScreenImageView = ui::ImageView::create();
            fullScreenImageView->setFrame({0, 0, w, ZelScreenMetrics::screenHeight()});
            fullScreenImageView->setImage(ui::Image::imageNamed("attentionlist_fullscreen.png"));
            // UIKit image views start with interaction switched off, which also keeps touches from
            // their subviews; the button below needs it on.
            fullScreenImageView->setUserInteractionEnabled(true);
            auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
            button->setFrame({0, 0, w, ZelScreenMetrics::screenHeight()});
            button->addTarget(zelAction(self<AttentionHisViewController>(),
                                        &AttentionHisViewController::removeFullScreenView),
                              ui::ControlEventTouchDown);
            fullScreenImageView->addSubview(button);
            // The image hangs on the window, not on this controller's view, so it covers the
            // navigation bar as well. Leaving the screen does not take it down by itself;
            // removeFullScreenView does.
            window->addSubview(fullScreenImageView);
            window->bringSubviewToFront(fullScreenImageView.get());
        }
    }
}

// Also works when no hint is showing: the pointer is tested first, and the flag is stored either
// way. The reset drops this controller's reference, so the image can be freed once it is off the
// window.
void AttentionHisViewController::removeFullScreenView() {
    if (fullScreenImageView && fullScreenImageView->superview()) fullScreenImageView->removeFromSuperview();
    fullScreenImageView.reset();
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("1"), attention_screen::kHintFlag);
    ns::UserDefaults::standardUserDefaults()->synchronize();
}

// Runs on each appearance, so coming back from a pushed status page reloads the cards too. The
// observer added here is paired with the removal in viewWillDisappear, which limits the foreground
// reload to the time the screen is showing.
void AttentionHisViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    qorinUIViewController::hiddenTabbar(*this);
    attentionHisView->loadData();
    // The callback holds a weak pointer, so the notification centre does not keep a popped
    // controller alive.
    std::weak_ptr<AttentionHisViewController> weak = self<AttentionHisViewController>();
    ns::NotificationCenter::defaultCenter()->addObserver(
        std::weak_ptr<ns::Object>(weak), ui::kApplicationWillEnterForegroundNotification,
        [weak](const ns::Notification&) {
            if (auto s = weak.lock()) s->enterForegroudNotification();
        });
}

void AttentionHisViewController::viewWillDisappear(bool animated) {
    ZelUIViewController::viewWillDisappear(animated);
    qorinUIViewController::showTabbar(*this);
    // Without this, each return to the screen would add one more registration, and a single return
    // to the foreground would load the list several times.
    ns::NotificationCenter::defaultCenter()->removeObserver(this);
}

void AttentionHisViewController::viewDidDisappear(bool animated) {
    ZelUIViewController::viewDidDisappear(animated);
    attentionHisView->cancelRequest();
}

void AttentionHisViewController::enterForegroudNotification() { attentionHisView->loadData(); }

void AttentionHisViewController::back() {
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

// Hands itself to toggleDrawer as the button action, together with rightItem and coverGrayView.
// collapseDrawer depends on those two to restore the bar and remove the cover.
void AttentionHisViewController::addFlight() {
    subscription::toggleDrawer(*this, *addFlightDrawerView, rightItem,
                               zelAction(self<AttentionHisViewController>(), &AttentionHisViewController::addFlight),
                               coverGrayView);
}

// Undoes the open state in one go: drawer, bar button and grey cover. The early return matters
// because searchByCodeSuccess also calls this for a tapped card, when the drawer may be closed
// already.
void AttentionHisViewController::collapseDrawer() {
    if (!addFlightDrawerView->isExpand()) return;
    addFlightDrawerView->zoom(false);
    navigationItem()->setRightBarButtonItem(rightItem);
    if (coverGrayView) coverGrayView->removeFromSuperview();
    coverGrayView.reset();
}

void AttentionHisViewController::push(const ui::ViewControllerPtr& screen) {
    if (auto nav = navigationController(); nav && screen) nav->pushViewController(screen, true);
}

// Cells 0 and 1 are the start and end city, 22 and 33 the dates of the number search and the route
// search; other values are ignored. The argument decides only which picker opens. The field that
// receives the result is found through the drawer's chooseCell, which must therefore hold the
// matching value.
void AttentionHisViewController::cellDidSelected(long which) {
    if (which == 0 || which == 1) selectCity();
    else if (which == 22 || which == 33) openCalendar();
}

void AttentionHisViewController::selectCity() {
    push(SelectCityViewController::createWithCityType(2, self<AttentionHisViewController>()));
}

void AttentionHisViewController::openCalendar() {
    auto calendar = CalendarViewController::create();
    calendar->setCalendarViewControllerDelegate(self<AttentionHisViewController>());
    const long which = addFlightDrawerView->chooseCell;
    // The calendar opens on the day already held for that cell. With another chooseCell no day is
    // preselected.
    if (which == 22 || which == 33)
        calendar->setSelectedDate(private_::dateWithString(
            which == 22 ? addFlightDrawerView->date1Str : addFlightDrawerView->date2Str, "yyyyMMdd"));
    calendar->setIsFromTicket(false);
    push(calendar);
}

// Updates the label, the code and the city bar together, so that they stay in step. The name is
// only displayed; the code is what the route search sends. A null city leaves the drawer as it
// was, while a city lacking a name or code stores an empty string.
void AttentionHisViewController::getCity(const std::shared_ptr<City>& city) {
    if (!city) return;
    auto& d = *addFlightDrawerView;
    const std::string name = city->cNbabla.value_or("");
    if (d.chooseCell == 0) {
        d.startPlace->setText(name);
        d.startCode = city->cityCode.value_or("");
        d.citySelectView->setStartCity(name);
    } else if (d.chooseCell == 1) {
        d.endPlace->setText(name);
        d.endCode = city->cityCode.value_or("");
        d.citySelectView->setEndCity(name);
    }
}

// Keeps the day in two forms. The dashed one with the weekday is shown, and the compact one is
// stored. The stored form must stay "yyyyMMdd", because openCalendar parses it with that pattern
// and the route search sends it unchanged.
void AttentionHisViewController::calendarViewControllerDateDidChange(CalendarViewController&, ns::Date date) {
    const std::string dashed = private_::stringWithDate(date, "yyyy-MM-dd");
    const std::string compact = private_::stringWithDate(date, "yyyyMMdd");
    const std::string shown = dashed + " " + AddFlightDrawerView::weekFromDate(dashed);
    auto& d = *addFlightDrawerView;
    if (d.chooseCell == 22) {
        d.date1->setText(shown);
        d.date1Str = compact;
        d.dateSlecetBar->contentLabel()->setText(shown);
    } else if (d.chooseCell == 33) {
        d.date2->setText(shown);
        d.date2Str = compact;
        d.dateSlecetBar2->contentLabel()->setText(shown);
    }
}

// Shared by the drawer, the chooser and the cards, which differ only in their parameters. The
// controller passes itself along as the receiver of the service callbacks.
void AttentionHisViewController::searchByNumber(const ns::Value& params) {
    flightsearch::invoke(attention_screen::api59(), params, self<AttentionHisViewController>(), 2);
}

void AttentionHisViewController::commitHttpservice(long kind) {
    auto& d = *addFlightDrawerView;
    if (kind == 1) {
        // Stored before the request goes out, because recommitHttpservice reuses it and
        // searchByCodeSuccess passes it to the list of legs.
        flightDate = flightsearch::hyphenatedDate(d.date1Str);
        searchByNumber(ns::Value::dictionary(
            {{"flightNo", flightsearch::upper(d.flightNo->text())}, {"deptFlightDate", flightDate}}));
    } else if (kind == 2) {
        // This query takes the compact date, unlike the number search with its hyphenated one, and
        // leaves flightDate untouched.
        flightsearch::invoke(flightsearch::byAreaApi(),
                             ns::Value::dictionary(
                                 {{"rstartcity", d.startCode}, {"rendcity", d.endCode}, {"rdate", d.date2Str}}),
                             self<AttentionHisViewController>(), 2);
    }
}

// The row text holds more than the number, so the number is extracted before searching again.
void AttentionHisViewController::didSelectFlight(const std::string& text) {
    recommitHttpservice(flightNoOfChosenRow(text));
}

// Sends only number and day. The day is the one left by the lookup that led to the chooser.
void AttentionHisViewController::recommitHttpservice(const std::string& number) {
    searchByNumber(ns::Value::dictionary({{"flightNo", flightsearch::upper(number)}, {"deptFlightDate", flightDate}}));
}

// A card knows its airports, so they go out along with number and day. Overwriting flightDate
// makes a chooser opened from this reply search on the card's day rather than on the drawer's last
// one.
void AttentionHisViewController::itemSelected(const std::shared_ptr<SubFlightStatus>& flight) {
    if (!flight) return;
    flightDate = flight->flightDate.value_or("");
    searchByNumber(ns::Value::dictionary({{"flightNo", flight->flightNo.value_or("")},
                                          {"deptFlightDate", flightDate},
                                          {"deptAirportCode", flight->depCity.value_or("")},
                                          {"destAirportCode", flight->arrCity.value_or("")}}));
}

// A reply of type 1 carries flight statuses: none gives an alert, one opens the status page,
// several open the list of legs. Any other type is read as a list of flight numbers for the
// chooser, whose selection returns here through didSelectFlight.
void AttentionHisViewController::searchByCodeSuccess(const ns::Value& reply) {
    const ServerReply r(reply);
    if (!r.succeeded())
        return r.refused() ? flightsearch::alert("航班动态", r.message(attention_screen::kNoFlight), "确定")
                           : flightsearch::alert("", attention_screen::kNoFlight, "好");
    const ns::Value pdata = r.success();
    // A second check: the request itself can succeed while the payload still reports that no
    // flight was found. Up to this point the drawer stays open with its input, so the user can
    // correct it.
    if (!pdata["isSuccess"].boolValue()) return flightsearch::alert("", "未查询到该航班", "确定");
    attentionHisView->hideTeachView();
    collapseDrawer();
    if (pdata["type"].integerValue() == 1) {
        const ns::Value list = pdata["flightStatusList"];
        // A missing or malformed list counts as empty, which keeps asArray() from being called on
        // something else.
        const std::size_t n = list.isArray() ? list.asArray().size() : 0;
        if (n == 0) return flightsearch::alert("", attention_screen::kNoFlight, "好");
        if (n == 1)
            return flightsearch::pushStatusPage(navigationController(),
                                                FlightStatusInfoModel::createWithData(list.asArray()[0]));
        MultistageFlightListViewController::Legs legs;
        // Inside this loop r is one list element and hides the ServerReply of the same name.
        for (const auto& r : list.asArray()) legs.push_back(FlightStatusInfoModel::createWithData(r));
        auto screen = MultistageFlightListViewController::create();
        screen->setFlightInfoArray(std::move(legs));
        // The day may come straight from a card, so it is normalized here; without one, today is
        // used.
        screen->setSearchDate(flightDate.empty() ? followed::today() : flightsearch::hyphenatedDate(flightDate));
        return push(screen);
    }
    const ns::Value numbers = pdata["flightNoList"];
    if (!numbers.isArray() || numbers.asArray().empty()) return flightsearch::alert("", attention_screen::kNoFlight, "好");
    auto rows = chooseFlightRows(numbers.asArray(), [](const std::string& code) {
        // An airline not found in the local data gives an empty name, and the row is still built.
        auto airline = LocalDataManager::getAirlineByCodeOrName(code);
        return airline ? airline->name.value_or("") : std::string();
    });
    auto chooser = ChooseFlightViewController::create();
    chooser->setDataArray(std::move(rows));
    chooser->setDelegate(self<AttentionHisViewController>());
    push(chooser);
}

void AttentionHisViewController::searchByAreaSuccess(const ns::Value& reply) {
    constexpr const char* kNoRouteFlight = "很抱歉，没有为您找到符合条件的航班动态！";
    const ServerReply r(reply);
    if (!r.succeeded()) return flightsearch::alert("航班动态", r.message(kNoRouteFlight), "确定");
    const ns::Value pdata = r.success();
    const ns::Value pcont = pdata["pcont"];
    if (!pcont.isArray() || pcont.asArray().empty())
        return flightsearch::alert("航班动态", kNoRouteFlight, "确定");
    // Reached only with at least one flight in the reply. Earlier exits leave the drawer open and
    // do not remember the route.
    collapseDrawer();
    flightsearch::rememberSearchedRoute(addFlightDrawerView->startCode, addFlightDrawerView->endCode);
    auto list = FlightListViewController::createWithResult(pcont.asArray());
    list->setSearchTimeStr(addFlightDrawerView->date2Str);
    list->setPage(pdata["page"].integerValue(), pdata["pageSize"].integerValue());
    push(list);
}

void AttentionHisViewController::serviceDidStartLoad(const std::shared_ptr<ZelService>& service) {
    LoadingView::getInstance()->showLoadingWithService(service);
}

void AttentionHisViewController::serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) {
    // Early returns inside the two handlers end only the handler, so the loading indicator below
    // is hidden after an alert as well.
    if (service->serviceType() == 59) searchByCodeSuccess(service->data());
    else if (service->serviceType() == 64) searchByAreaSuccess(service->data());
    BaseViewDataSource::hideLoadingForService(service);
}

void AttentionHisViewController::serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service,
                                                             const ns::ErrorPtr&) {
    BaseViewDataSource::hideLoadingForService(service);
    // The error itself is dropped and no alert appears. Any type other than 64 is logged as a
    // search by code.
    ns::logDebug("%s", service->serviceType() == 64 ? "searchByArea failture\n" : "searchByCode failture\n");
}

// Cancelling ends a load just as success and failure do, so the indicator raised in
// serviceDidStartLoad has to go here too.
void AttentionHisViewController::serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) {
    BaseViewDataSource::hideLoadingForService(service);
}
