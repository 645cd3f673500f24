/*
 * Builds the two-tab form and turns taps into calls on a weakly held delegate. Text fields that
 * are never put on screen hold the chosen dates and cities, while the visible rows show copies, so
 * a change has to reach both. A tap on a date or city stores its number in chooseCell before the
 * delegate is told. The search buttons check those fields first and then ask the delegate to send
 * the search, and a route search is also added to the history that fills in the cities when the
 * next drawer is built.
 */
#include "app/flightsearch/AddFlightDrawerView.h"

#include <cstdio>

#include "ZelCore/Categories/NSDate+private.h"
#include "ZelCore/Categories/NSString+private.h"
#include "app/flightsearch/FlightSearchCalls.h"
#include "app/flightsearch/SearchControls.h"
#include "app/flightsearch/SearchHistory.h"
#include "app/profile/UserInfo.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIColor+qorinColor.h"
#include "app/uifoundation/UIViewController+qorinUIViewController.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/widgets/RoundRectTitleButton.h"
#include "app/widgets/SingleSelectBarPlain.h"
#include "app/widgets/StartEndCitySelectView.h"
#include "ns/Log.h"
#include "ui/Font.h"
#include "ui/Image.h"

ZEL_DEFINE_CLASS(AddFlightDrawerView)

std::shared_ptr<AddFlightDrawerView> AddFlightDrawerView::createWithFrame(
    const cg::Rect& frame, std::weak_ptr<IAddFlightDrawerDelegate> delegate) {
    // Two steps, because initWithFrame asks for a shared pointer to the drawer itself, which
    // exists only once make_shared has returned.
    auto d = std::make_shared<AddFlightDrawerView>();
    d->initWithFrame(frame, std::move(delegate));
    return d;
}

std::string AddFlightDrawerView::weekFromDate(const std::string& date) {
    // A date that gives no weekday yields an empty string.
    return qorinUIViewController::weekFromDate(date).value_or("");
}

void AddFlightDrawerView::initWithFrame(const cg::Rect& frame, std::weak_ptr<IAddFlightDrawerDelegate> delegate) {
    PullDownDrawerView::initWithFrame(frame);
    delegate_ = std::move(delegate);
    auto me = self<AddFlightDrawerView>();
    const double W = ZelScreenMetrics::screenWidth();
    const double sy = ZelScreenMetrics::scaleY();
    setBackgroundColor(qorinColor::hexColor("#eeeeef"));

    // The drawer owns the switch, so the callback holds it weakly. A strong pointer here would
    // make a cycle and keep both alive.
    segment = flightsearch::searchKindSwitch(AdaptiveRectMake(51, 10, 218, 34), [weak = std::weak_ptr(me)](long index) {
        if (auto s = weak.lock()) s->switchTab(index);
    });
    addSubview(segment);

    // The same day in two forms: the dashed one is shown and goes to weekFromDate, the compact one
    // fills date1Str and date2Str.
    const std::string today = private_::stringWithDate(ns::Date::now(), "yyyy-MM-dd");
    const std::string todayCompact = private_::stringWithDate(ns::Date::now(), "yyyyMMdd");
    // These fields are used as text holders only: disabled, and not added to a view here.
    auto hiddenField = [] {
        auto f = ui::TextField::create();
        f->setEnabled(false);
        return f;
    };
    flightNo = ui::TextField::create();
    flightNo->setFrame(AdaptiveRectMake(110, 20, 180, 20));
    flightNo->setFont(ui::Font::systemFontOfSize(ZelScreenMetrics::fontSize320(15)));
    flightNo->setPlaceholder("可直接输入3－4位数字");
    flightNo->setKeyboardType(ui::KeyboardType::ASCIICapable);
    flightNo->setAutocapitalizationType(ui::TextAutocapitalizationType::AllCharacters);
    flightNo->setReturnKeyType(ui::ReturnKeyType::Done);
    flightNo->setDelegate(me);
    date1 = hiddenField();
    date2 = hiddenField();
    date1->setText(today + " " + weekFromDate(today));
    date2->setText(date1->text());
    date1Str = date2Str = todayCompact;
    startPlace = hiddenField();
    endPlace = hiddenField();

    historyByPlaceArray = searchHistory::asPlaceRecords(searchHistory::read(searchHistory::kByPlaceFile));
    if (!historyByPlaceArray.empty()) {
        // The list is kept oldest first, so the last record is the latest route searched.
        const auto& last = historyByPlaceArray.back();
        startPlace->setText(flightsearch::str(last["startPlace"]));
        endPlace->setText(flightsearch::str(last["endPlace"]));
        startCode = flightsearch::str(last["startCode"]);
        endCode = flightsearch::str(last["endCode"]);
    } else if (auto user = LocalDataManager::getActiveUser(); user && !user->city.empty()) {
        // With no history, a known user's city becomes the departure. The arrival stays empty, so
        // a route search stops at the alert until one is chosen.
        startPlace->setText(LocalDataManager::getCityNameByCode(user->city).value_or(""));
        startCode = user->city;
    } else {
        startPlace->setText("北京首都");
        startCode = "PEK";
        endPlace->setText("上海虹桥");
        endCode = "SHA";
    }

    // Both tabs start at the lower edge of the switch, so it must have its frame by now.
    const double top = (segment->frame().origin.y + segment->frame().size.height);
    auto container = [&] {
        auto v = ui::View::create();
        v->setFrame({0, top, W, 200 * sy});
        return v;
    };
    tabView1 = container();
    tabView2 = container();
    auto row = [&](ui::View& tab, double y, const char* iconName, const char* title) {
        auto bar = SingleSelectBarPlain::createWithFrame({0, y, W, 60 * sy});
        bar->icon()->setImage(ui::Image::imageNamed(iconName));
        bar->titleLabel()->setText(title);
        bar->setIconX(20);
        bar->setTitleX(50);
        bar->setContentX(110);
        tab.addSubview(bar);
        return bar;
    };
    auto numberRow = row(*tabView1, 0, "statusSearch_List_Number.png", "航班号");
    // The editable field takes the place of the row's own label, which would otherwise lie under
    // it.
    numberRow->contentLabel()->setHidden(true);
    numberRow->addSubview(flightNo);
    dateSlecetBar = row(*tabView1, 60, "statusSearch_List_date.png", "日期");
    dateSlecetBar->contentLabel()->setText(date1->text());
    // Both date rows share this handler, which tells them apart by address.
    dateSlecetBar->setTarget(me, &AddFlightDrawerView::dateSelect);
    auto search1 = RoundRectTitleButton::createWithFrame(RoundRectTitleButton::defaultRectAtTop(140));
    search1->setTitle("航班查询", ui::ControlStateNormal);
    search1->addTarget(me, &AddFlightDrawerView::searchByFlyNo, ui::ControlEventTouchUpInside);
    tabView1->addSubview(search1);

    citySelectView = StartEndCitySelectView::createWithFrame({20, 10, W - 40, 60});
    citySelectView->setStartCity(startPlace->text());
    citySelectView->setEndCity(endPlace->text());
    // The callback receives a plain object. The cast is valid because the target registered here
    // is this drawer.
    citySelectView->setTarget(me, [](ns::Object& target, long which) {
        static_cast<AddFlightDrawerView&>(target).cityClicked(which);
    });
    tabView2->addSubview(citySelectView);
    dateSlecetBar2 = row(*tabView2, 60, "statusSearch_List_date.png", "日期");
    dateSlecetBar2->contentLabel()->setText(date2->text());
    dateSlecetBar2->setTarget(me, &AddFlightDrawerView::dateSelect);
    auto search2 = RoundRectTitleButton::createWithFrame(AdaptiveRectMake(38.5, 140, 244.5, 38.5));
    search2->setTitle("航班查询", ui::ControlStateNormal);
    search2->addTarget(me, &AddFlightDrawerView::searchByFlyPlace, ui::ControlEventTouchUpInside);
    tabView2->addSubview(search2);
    // Only the number tab is attached at first. The route tab lives on through its member pointer
    // until switchTab shows it.
    addSubview(tabView1);
}

// Index 0 shows the number tab and any other index the route tab. The tab taken off is still owned
// by its member, so its rows and their state survive the switch.
void AddFlightDrawerView::switchTab(long index) {
    if (index == 0) {
        tabView2->removeFromSuperview();
        addSubview(tabView1);
    } else {
        tabView1->removeFromSuperview();
        addSubview(tabView2);
    }
    // Position and width are kept, while the height is set to the same scaled 240 for either tab.
    auto f = frame();
    setFrame({f.origin.x, f.origin.y, f.size.width, 240 * ZelScreenMetrics::scaleY()});
    ns::logDebug("Index %li\n", index);
}

// Finds the row by comparing addresses. A bar that is neither of the two leaves chooseCell and the
// keyboard alone.
void AddFlightDrawerView::dateSelect(SingleSelectBarPlain& bar) {
    long which = 0;
    if (&bar == dateSlecetBar.get())
        which = 22;
    else if (&bar == dateSlecetBar2.get())
        which = 33;
    else
        return;
    flightNo->resignFirstResponder();
    // Stored before the delegate is called, so it is already current if the host reads it during
    // the call.
    chooseCell = which;
    if (auto d = delegate_.lock()) d->cellDidSelected(which);
}

// A value of 2 is the swap, handled here without the host. 0 and 1 go to the delegate, and other
// values are ignored.
void AddFlightDrawerView::cityClicked(long which) {
    if (which == 2) return changeCity();
    if (which != 0 && which != 1) return;
    chooseCell = which;
    if (auto d = delegate_.lock()) d->cellDidSelected(which);
}

// Names, codes and the visible row have to change together, or the search would use one route and
// show another. For example, 北京首都/PEK to 上海虹桥/SHA becomes 上海虹桥/SHA to 北京首都/PEK. The departure name
// is saved first because the next line overwrites it.
void AddFlightDrawerView::changeCity() {
    const std::string start = startPlace->text();
    startPlace->setText(endPlace->text());
    endPlace->setText(start);
    citySelectView->setStartCity(startPlace->text());
    citySelectView->setEndCity(endPlace->text());
    std::swap(startCode, endCode);
}

// Only blank input is refused, the number before the date, and each failure ends with one alert.
// The format of the number isn't checked here. If the delegate is gone, nothing is sent.
void AddFlightDrawerView::searchByFlyNo() {
    flightNo->resignFirstResponder();
    if (flightsearch::trimmed(flightNo->text()).empty()) return flightsearch::alert("", "请输入航班号", "确定");
    if (flightsearch::trimmed(date1->text()).empty()) return flightsearch::alert("", "请选择时间", "确定");
    if (auto d = delegate_.lock()) d->commitHttpservice(1);
}

// Both names must be filled in and must differ. The comparison uses the names shown, not the
// codes.
void AddFlightDrawerView::searchByFlyPlace() {
    if (flightsearch::trimmed(startPlace->text()).empty() || flightsearch::trimmed(endPlace->text()).empty())
        return flightsearch::alert("", "请输入出发地和目的地", "确定");
    if (startPlace->text() == endPlace->text()) return flightsearch::alert("", "出发地和目的地不能相同", "确定");
    if (auto d = delegate_.lock()) d->commitHttpservice(2);
    // Runs as soon as the request is handed over. commitHttpservice returns nothing, so the route
    // is stored whatever the search later finds.
    saveHistory();
}

// The four keys are the ones initWithFrame reads back, so a renamed key must change in both
// places. The list returned by the append replaces the one in memory, which keeps it in step with
// the file.
void AddFlightDrawerView::saveHistory() {
    historyByPlaceArray = searchHistory::asPlaceRecords(
        searchHistory::appendNewest(searchHistory::kByPlaceFile, ns::Value::dictionary({{"startPlace", startPlace->text()},
                                                                                        {"endPlace", endPlace->text()},
                                                                                        {"startCode", startCode},
                                                                                        {"endCode", endCode}})));
}

std::optional<bool> AddFlightDrawerView::textFieldShouldReturn(ui::TextField& field) {
    field.resignFirstResponder();
    return true;
}
