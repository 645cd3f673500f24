// The fare screens against the sample back end: the form and its search, the
// result list (sort, stop switch, paging, day switch), and the fare detail
// (stop-over, cabins, leg switch, telephones, airline, aircraft, share).
#include <regex>

#include "TicketTestSupport.h"

#include "ZelCore/Categories/NSString+private.h"
#include "app/sharing/ShareManager.h"
#include "app/storage/AirLine.h"
#include "app/storage/LocalDataManager.h"
#include "app/testing/OddReplies.h"
#include "app/ticket/SearchTicketDataSource.h"
#include "app/ticket/SearchTicketListCell.h"
#include "app/ticket/SearchTicketResultListViewController.h"
#include "app/ticket/SearchTicketTimeCell.h"
#include "app/ticket/SearchTicketViewController.h"
#include "app/ticket/TicketCabinInfoCell.h"
#include "app/ticket/TicketDetailInfoViewController.h"
#include "app/ticket/TicketInfoDetailCell.h"
#include "app/uifoundation/CustomAlertView.h"
#include "app/uifoundation/ZelToolBar.h"
#include "app/widgets/CustomSegmentView.h"
#include "ns/UserDefaults.h"
#include "ui/Application.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace ticket_screens_test {

using namespace ticket_testing;
using List = SearchTicketResultListViewController;

// The fixture drives the screens by calling their handler methods directly, with no touches. A
// request is answered only after settle() has run, so a helper that sends one settles before it
// returns, and a test that calls a handler itself settles before it reads the outcome.
class TicketScreensTest : public TicketTest {
protected:
    void SetUp() override {
        TicketTest::SetUp();
        useScreen(320, 568);
    }
    // Worked out from the clock at each call. Starting a list on this day leaves room for one step
    // back, since the previous-day button is off when the list shows today.
    static ns::Date tomorrow() { return ns::Date::now().dateByAddingTimeInterval(86400); }

    // The form opened by its function code's plain creation, searched for a route on a day.
    std::shared_ptr<List> searchFromForm(const std::shared_ptr<City>& dept, const std::shared_ptr<City>& dest,
                                         ns::Date day) {
        // The cities and the day are set after the push, so they replace the defaults that the
        // form fills in. The cast gives null when the search was refused or another screen is on
        // top, which is why callers assert the result before they use it.
        auto form = SearchTicketViewController::create();
        push(form);
        form->deptCity = dept;
        form->destCity = dest;
        form->flightDate = day;
        form->searchTicket();
        settle();
        return std::dynamic_pointer_cast<List>(top());
    }
    std::shared_ptr<List> domesticList() { return searchFromForm(city("PEK", 1, "北京"), city("SHA", 1, "上海"), tomorrow()); }
    // The international list behaves differently from the domestic one: it has no sort button and
    // no footer for further pages, and its count follows the stop switch.
    std::shared_ptr<List> internationalList() {
        return searchFromForm(city("PVG", 1, "上海"), city("LAX", 0, "洛杉矶"), tomorrow());
    }
    // Gives one entry per fare in the order shown, so a fare of several legs appears under its
    // leading leg alone. A fare without a leg gives "?" and still holds its place, which keeps the
    // positions comparable with the expected list.
    static std::vector<std::string> shownNumbers(const List& list) {
        std::vector<std::string> out;
        for (const auto& f : list.ticketArray) {
            auto leg = SearchTicketResultListDataSource::leadingLeg(f);
            out.push_back(leg ? leg->flightStatusModel()->flightNo().stringValue() : "?");
        }
        return out;
    }
    // The count is text inside a cell, so the table is reloaded first to bring it up to date. Row
    // 0 is the legend and row 1 holds the count, in the label tagged 100. Some tests call this
    // before they use switchView and drop the result.
    static std::string countText(List& list) {
        list.contentTable()->reloadData();
        ui::testing::advance(0.1);
        auto cell = list.tableViewCellForRowAtIndexPath(*list.contentTable(), ui::IndexPath{0, 1});
        auto label = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(100));
        return label ? label->text() : "";
    }
    // The next page, as the footer asks for it when pulled.
    static void pullForMore(List& list) {
        list.customPullRefreshDidTriggerRefresh(*list.refreshFooterView());
        settle();
    }
    // The index counts fares as now shown, from 0. The legend and count rows come first, so fare 3
    // is table row 5. Sorting, hiding stops or loading a page can change which fare an index
    // means.
    std::shared_ptr<TicketDetailInfoViewController> openFare(List& list, long index) {
        list.tableViewDidSelectRowAtIndexPath(*list.contentTable(), ui::IndexPath{0, index + 2});
        ui::testing::advance(0.5);
        settle();
        return std::dynamic_pointer_cast<TicketDetailInfoViewController>(top());
    }
    static std::string sheetTitle() {
        auto sheets = ui::ActionSheet::visibleSheets();
        return sheets.empty() ? "" : sheets.back()->title();
    }
    // The titles come in button order and include the cancel button, so a sheet with two choices
    // gives three entries.
    static std::vector<std::string> sheetButtons() {
        std::vector<std::string> out;
        auto sheets = ui::ActionSheet::visibleSheets();
        if (sheets.empty()) return out;
        for (long i = 0; i < sheets.back()->numberOfButtons(); ++i) out.push_back(sheets.back()->buttonTitleAtIndex(i));
        return out;
    }
    // The title must match in full, spaces included. A fatal failure in here ends just this helper
    // and not the calling test, so the test's next checks still run and may fail as well.
    static void pressSheetButton(const std::string& title) {
        auto sheets = ui::ActionSheet::visibleSheets();
        ASSERT_FALSE(sheets.empty());
        auto sheet = sheets.back();
        for (long i = 0; i < sheet->numberOfButtons(); ++i)
            if (sheet->buttonTitleAtIndex(i) == title) {
                sheet->clickButtonAtIndex(i);
                ui::testing::advance(0.5);
                settle();
                return;
            }
        FAIL() << title;
    }
    // The record of opened addresses builds up during a test, so later checks look at the last
    // entry. The rfind from position 0 is a "starts with" check that leaves out addresses of other
    // kinds.
    static std::vector<std::string> dialled() {
        std::vector<std::string> out;
        for (const auto& u : ui::Application::sharedApplication()->openedSystemURLs())
            if (u.rfind("tel://", 0) == 0) out.push_back(u);
        return out;
    }
};

TEST_F(TicketScreensTest, TheFormShowsItsDefaultsAndRefusesBadInputInAnAlert) {
    auto form = SearchTicketViewController::create();
    push(form);
    EXPECT_EQ(form->title(), "机票搜索");
    EXPECT_EQ(*form->deptCity->cityCode, "PEK");
    EXPECT_EQ(*form->destCity->cityCode, "SHA");
    EXPECT_TRUE(ui::testing::findViewWithText("航班日期"));
    EXPECT_TRUE(ui::testing::findViewWithText("不限制"));
    EXPECT_TRUE(ui::testing::findViewWithText("00:00-24:00"));
    // Only the first ten characters, the yyyy-MM-dd part, are compared; whatever the form writes
    // after the day is left open.
    EXPECT_EQ(form->dateText().substr(0, 10), private_::stringWithDate(ns::Date::now(), "yyyy-MM-dd"));
    shot("ticket-form-320");

    // Swapping with one city missing moves the gap.
    form->destCity = nullptr;
    form->changeCityClicked();
    EXPECT_FALSE(form->deptCity);
    EXPECT_EQ(*form->destCity->cityCode, "PEK");

    // An airline without a Chinese name shows its English one.
    auto airline = AirLine::create();
    airline->code = "NH";
    airline->nameEn = "All Nippon Airways";
    form->getAirLine(airline);
    EXPECT_EQ(form->airlineText(), "All Nippon Airways");

    // The swap above left PEK as the destination, so setting PEK as the departure makes both ends
    // equal. The form must refuse this before it sends anything, hence the count of 0 and the form
    // still on top.
    form->deptCity = city("PEK", 1);
    form->searchTicket();
    settle();
    EXPECT_EQ(frontAlert() ? frontAlert()->title() : "", "查询失败");
    EXPECT_EQ(alertText(), "出发地和目的地不能相同");
    EXPECT_EQ(count(79), 0u);
    EXPECT_EQ(top(), std::static_pointer_cast<ui::ViewController>(form));

    // The slider's range is what the search sends.
    dismissAlerts();
    form->destCity = city("SHA", 1);
    // The handler is called by hand after the range is set, so that the label and the search both
    // take it up. The same hour is written in two ways: 8 is "8:00" on the label and "0800" in the
    // request.
    form->timeCell()->timeRangeControl()->setRange(8, 12);
    form->timeCell()->timeRangeControlChanged(*form->timeCell()->timeRangeControl());
    EXPECT_EQ(form->timeCell()->timeLabel()->text(), "8:00-12:00");
    form->searchTicket();
    settle();
    ASSERT_EQ(count(79), 1u);
    EXPECT_EQ(sent(79)[0]["rbegtime"].stringValue(), "0800");
    // The airline chosen earlier through getAirLine travels as an array of codes, here with one
    // entry, and is also handed to the list together with the hour range.
    EXPECT_EQ(sent(79)[0]["raircorparray"], ns::Value::array({"NH"}));
    auto list = std::dynamic_pointer_cast<List>(top());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->airlineCode.value_or(""), "NH");
    EXPECT_EQ(list->timeRange, (List::TimeRange{8, 12}));
}

TEST_F(TicketScreensTest, TheUrlEntrysAutomaticSearchRunsWhenTheViewLoads) {
    auto form = SearchTicketViewController::create();
    form->setInputData(ns::Value::dictionary({{"autoSearch", true},
                                              {"flightDate", private_::stringWithDate(tomorrow(), "yyyy-MM-dd")},
                                              {"deptCity", ns::Value(LocalDataManager::getCityByCode("CAN"))},
                                              {"destCity", ns::Value(LocalDataManager::getCityByCode("PEK"))}}));
    // Setting the input must not search yet: the count stays 0 until the push loads the view, then
    // becomes 1. The day is given as yyyy-MM-dd and sent as yyyyMMdd.
    EXPECT_EQ(count(79), 0u);
    push(form);
    ASSERT_EQ(count(79), 1u);
    EXPECT_EQ(sent(79)[0]["rbeg3code"].stringValue(), "CAN");
    EXPECT_EQ(sent(79)[0]["rbegdate"].stringValue(), private_::stringWithDate(tomorrow(), "yyyyMMdd"));
    auto list = std::dynamic_pointer_cast<List>(top());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "广州-北京");
    // Unknown cities give empty ones, which the check refuses.
    auto unknown = SearchTicketViewController::createWithAutoSearch(true, nullptr, nullptr, nullptr, "20991231");
    push(unknown);
    EXPECT_EQ(alertText(), "请输入出发地和目的地");
}

TEST_F(TicketScreensTest, TheDaySwitchKeepsTodayAsTheEarliestDay) {
    // This list starts on today and not on tomorrow, because the lower limit of the day switch
    // shows only there.
    auto today = searchFromForm(city("PEK", 1, "北京"), city("SHA", 1, "上海"), ns::Date::now());
    ASSERT_TRUE(today);
    EXPECT_FALSE(today->lastDayButton()->isEnabled());
    EXPECT_TRUE(today->nextDayButton()->isEnabled());
    today->requestNextDayTicket();
    settle();
    EXPECT_TRUE(today->lastDayButton()->isEnabled());
    EXPECT_EQ(today->dateLabel()->text(), private_::stringWithDate(tomorrow(), "yyyy-MM-dd"));
    // A new day starts again at page 1 and replaces the fares. The size is 5, one page; if the day
    // were appended to the old one it would be 10.
    EXPECT_EQ(sent(79).back()["page"], ns::Value(1));
    EXPECT_EQ(today->ticketArray.size(), 5u);
    today->requestLastDayTicket();
    settle();
    EXPECT_FALSE(today->lastDayButton()->isEnabled());
    // Three steps from today must ask for the day three times 86400 seconds ahead. This also shows
    // that the way back to today left the next-day switch working.
    for (int i = 0; i < 3; ++i) {
        today->requestNextDayTicket();
        settle();
    }
    EXPECT_EQ(sent(79).back()["rbegdate"].stringValue(),
              private_::stringWithDate(ns::Date::now().dateByAddingTimeInterval(3 * 86400), "yyyyMMdd"));
    EXPECT_FALSE(ui::testing::findViewWithText(List::kNoFaresText, today->contentTable().get()));

    // A day without fares shows only the legend and the count rows.
    nav->popToRootViewControllerAnimated(false);
    auto empty = searchFromForm(city("PEK", 1, "北京"), city("CTU", 1, "成都"), tomorrow());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->ticketArray.empty());
    EXPECT_EQ(empty->contentTable()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(countText(*empty), "共0个结果");
    // Under them a word that no flight was found, but not while a day is asked for.
    auto note = [&] { return ui::testing::findViewWithText(List::kNoFaresText, empty->contentTable().get()); };
    EXPECT_TRUE(note());
    // With the port closed the request fails, so the list stays empty and the note has to return
    // afterwards. The two checks before settle() catch the moment in which the request is still
    // open; after settle() that state is gone.
    useClosedPort();
    empty->requestNextDayTicket();
    EXPECT_TRUE(empty->isRequesting());
    EXPECT_FALSE(note());
    settle();
    dismissAlerts();
    EXPECT_TRUE(note());
}

TEST_F(TicketScreensTest, SortingIsOnTheDeviceAndKeptForTheNextList) {
    auto list = domesticList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "北京-上海");
    EXPECT_EQ(list->sortButton()->titleForState(ui::ControlStateNormal).value_or(""), "时间升序");
    EXPECT_EQ(countText(*list), "共8个结果");
    list->sort();
    EXPECT_EQ(sheetTitle(), "排序");
    // Cancelling must leave the order by time as it was. This check also fixes the starting order
    // against which the sort by price is compared.
    pressSheetButton("取消");
    EXPECT_EQ(shownNumbers(*list), (std::vector<std::string>{"MU5102", "CA1501", "HU7603", "CA1531", "MU5138"}));
    list->sort();
    pressSheetButton("价格升序");
    EXPECT_EQ(shownNumbers(*list), (std::vector<std::string>{"HU7603", "MU5102", "CA1531", "CA1501", "MU5138"}));
    EXPECT_EQ(list->sortButton()->titleForState(ui::ControlStateNormal).value_or(""), "价格升序");
    // Choosing an order stores its index in the user defaults, here 2 for rising price. The second
    // list further down has to pick its order up from there.
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->objectForKey("sortIndex"), ns::Value(2));
    shot("ticket-list-by-price-320");

    // A further page is sent the new order; its fares take their places by price, the unpriced ones last.
    pullForMore(*list);
    EXPECT_EQ(sent(79).back()["page"], ns::Value(2));
    EXPECT_EQ(sent(79).back()["order"].stringValue(), "price_up");
    EXPECT_EQ(shownNumbers(*list), (std::vector<std::string>{"HU7603", "MU5102", "CA1531", "CA1858", "CA1501",
                                                             "MU5138", "HO1252", "MU5160"}));
    // Every fare has come: no third page is asked for.
    EXPECT_FALSE(list->refreshFooterView()->hasMore());
    // Page 1 brought five fares and page 2 three, which makes the eight that the server counts.
    // Changing the footer's flag by itself must not send a request, so the number sent is compared
    // before and after.
    const auto sentBefore = count(79);
    list->refreshFooterView()->setHasMore(true);
    list->refreshFooterView()->setHasMore(false);
    EXPECT_EQ(count(79), sentBefore);

    // The next list starts in the stored order.
    nav->popToRootViewControllerAnimated(false);
    auto next = domesticList();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->sortButton()->titleForState(ui::ControlStateNormal).value_or(""), "价格升序");
    EXPECT_EQ(shownNumbers(*next).front(), "HU7603");
}

TEST_F(TicketScreensTest, TheStopSwitchHidesEveryFareThatStopsButTheCountStaysTheServers) {
    auto list = domesticList();
    ASSERT_TRUE(list);
    countText(*list);
    ASSERT_TRUE(list->switchView);
    EXPECT_TRUE(list->switchView->isOn());
    // The switch is set and its handler is then called by hand. CA1531 drops out, leaving four of
    // the five fares, yet the text still says 8 because a domestic list shows the total given by
    // the server.
    list->switchView->setOn(false);
    list->changeStop(*list->switchView);
    EXPECT_EQ(shownNumbers(*list), (std::vector<std::string>{"MU5102", "CA1501", "HU7603", "MU5138"}));
    EXPECT_EQ(countText(*list), "共8个结果");
    // Page 2's two-stop CA1858 stays out while the switch is off.
    pullForMore(*list);
    EXPECT_EQ(shownNumbers(*list), (std::vector<std::string>{"MU5102", "CA1501", "HU7603", "MU5138", "HO1252",
                                                             "MU5160"}));
    // The full array keeps all eight fares while six are shown. Switching back on restores the
    // hidden ones from it, so a page that arrives while the switch is off has to be added there
    // too.
    EXPECT_EQ(list->ticketInfoWithStopArray().size(), 8u);
    list->switchView->setOn(true);
    list->changeStop(*list->switchView);
    EXPECT_EQ(list->ticketArray.size(), 8u);

    // International: the count is what is shown, and the switch changes it.
    nav->popToRootViewControllerAnimated(false);
    auto routes = internationalList();
    ASSERT_TRUE(routes);
    EXPECT_FALSE(routes->sortButton());
    EXPECT_FALSE(routes->refreshFooterView());
    EXPECT_EQ(countText(*routes), "共4个结果");
    // One of the four routes has a stop and is hidden, so the count falls to 3, unlike the
    // domestic total above.
    routes->switchView->setOn(false);
    routes->changeStop(*routes->switchView);
    EXPECT_EQ(countText(*routes), "共3个结果");
}

TEST_F(TicketScreensTest, ADaySwitchAndItsFurtherPageKeepTheChosenOrder) {
    // The sample back end answers every order with its fares by time.
    auto list = domesticList();
    ASSERT_TRUE(list);
    list->sort();
    pressSheetButton("价格升序");
    list->requestNextDayTicket();
    settle();
    // The order goes out with the request, but the reply comes back by time. The price order seen
    // here is therefore made on the device, and has to be made again for a new day and for each
    // further page.
    EXPECT_EQ(sent(79).back()["order"].stringValue(), "price_up");
    EXPECT_EQ(shownNumbers(*list), (std::vector<std::string>{"HU7603", "MU5102", "CA1531", "CA1501", "MU5138"}));
    pullForMore(*list);
    EXPECT_EQ(sent(79).back()["page"], ns::Value(2));
    EXPECT_EQ(shownNumbers(*list), (std::vector<std::string>{"HU7603", "MU5102", "CA1531", "CA1858", "CA1501",
                                                             "MU5138", "HO1252", "MU5160"}));
    // Opening the first row must give the first fare of the sorted order. A row looked up in the
    // order of the reply would open MU5102.
    EXPECT_EQ(openFare(*list, 0)->ticketInfoModel()->flightStatusModel()->flightNo().stringValue(), "HU7603");
}

TEST_F(TicketScreensTest, TheStopSwitchKeepsTheChosenOrder) {
    auto list = domesticList();
    ASSERT_TRUE(list);
    countText(*list);
    list->sort();
    pressSheetButton("价格升序");
    const std::vector<std::string> byPrice{"HU7603", "MU5102", "CA1531", "CA1501", "MU5138"};
    ASSERT_EQ(shownNumbers(*list), byPrice);
    // Sets the switch and reports the change, as both steps are needed for the list to be filtered
    // again.
    auto flip = [&](bool on) {
        list->switchView->setOn(on);
        list->changeStop(*list->switchView);
    };
    flip(false);
    EXPECT_EQ(shownNumbers(*list), (std::vector<std::string>{"HU7603", "MU5102", "CA1501", "MU5138"}));
    // CA1531 has to return to third place, between MU5102 and CA1501. Taking the full array back
    // in its order by time would lose the price order while the button still named it.
    flip(true);
    EXPECT_EQ(shownNumbers(*list), byPrice);
    EXPECT_EQ(list->sortButton()->titleForState(ui::ControlStateNormal).value_or(""), "价格升序");
    // With page 2 in, the whole list comes back in price order; the fares
    // that show no price ("0", "0.50", none) keep the end.
    pullForMore(*list);
    flip(false);
    flip(true);
    EXPECT_EQ(shownNumbers(*list), (std::vector<std::string>{"HU7603", "MU5102", "CA1531", "CA1858", "CA1501",
                                                             "MU5138", "HO1252", "MU5160"}));
}

TEST_F(TicketScreensTest, AFailedPageIsAskedForAgainAtTheNextPull) {
    auto list = domesticList();
    ASSERT_TRUE(list);
    useClosedPort();
    pullForMore(*list);
    dismissAlerts();
    // A failed page must not move the page index or end the paging. If the index rose to 2 here,
    // the next pull would ask for page 3 and the three fares of page 2 would be missed.
    EXPECT_EQ(list->pageIndex, 1);
    EXPECT_EQ(list->ticketArray.size(), 5u);
    EXPECT_TRUE(list->refreshFooterView()->hasMore());
    useBackend();
    pullForMore(*list);
    EXPECT_EQ(sent(79).back()["page"], ns::Value(2));
    EXPECT_EQ(list->pageIndex, 2);
    EXPECT_EQ(list->ticketArray.size(), 8u);
    // A request in flight keeps a second one back.
    list->requestNextDayTicket();
    list->requestNextDayTicket();
    settle();
    EXPECT_EQ(list->dateLabel()->text(),
              private_::stringWithDate(tomorrow().dateByAddingTimeInterval(86400), "yyyy-MM-dd"));
}

TEST_F(TicketScreensTest, ADomesticFareWithStopsShowsItsFirstStopOverAndItsCabins) {
    auto list = domesticList();
    ASSERT_TRUE(list);
    auto detail = openFare(*list, 3);  // CA1531, one stop
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->title(), "机票信息");
    ASSERT_EQ(count(85), 1u);
    EXPECT_EQ(sent(85)[0]["flyno"].stringValue(), "CA1531");
    // The fare's own day, without the marks of its display form.
    std::string day = detail->ticketInfoModel()->flightStatusModel()->deptFlightDate().stringValue();
    // The marks are removed one at a time as whole strings. Each takes several bytes in UTF-8, and
    // a byte-based regex would treat a bracket set of them as single bytes. A day shown as
    // 2030年01月02日 becomes 20300102, eight digits.
    for (const char* mark : {"年", "月", "日"}) day = std::regex_replace(day, std::regex(mark), "");
    EXPECT_EQ(day.size(), 8u);
    EXPECT_EQ(sent(85)[0]["flydate"].stringValue(), day);
    ASSERT_TRUE(detail->stopOverView());
    EXPECT_TRUE(ui::testing::findViewWithText("经停详情:", detail->stopOverView().get()));
    EXPECT_TRUE(ui::testing::findViewWithText("11:20在济南遥墙T1降落", detail->stopOverView().get()));
    EXPECT_TRUE(ui::testing::findViewWithText("11:55在济南遥墙T1起飞", detail->stopOverView().get()));
    // The stop's pin lies inside the stop-over block, clear of its lines.
    const auto block = detail->stopOverView()->bounds();
    long pins = 0;
    for (const auto& v : detail->stopOverView()->subviews()) {
        if (!std::dynamic_pointer_cast<ui::ImageView>(v)) continue;
        ++pins;
        const auto pin = v->frame();
        EXPECT_TRUE(block.contains(pin)) << pin.origin.x << " " << pin.origin.y;
        for (const auto& l : detail->stopOverView()->subviews())
            EXPECT_FALSE(std::dynamic_pointer_cast<ui::Label>(l) && l->frame().intersects(pin));
    }
    // The checks in the loop run only for image views, so without this count they would pass even
    // if no pin had been drawn.
    EXPECT_EQ(pins, 1);
    // The height is 383 at a width of 375, scaled to this screen: 383 * 320 / 375 is about 326.8.
    // The same row without a stop-over block uses 302, about 257.7, so the block adds about 69.1.
    EXPECT_DOUBLE_EQ(*detail->tableViewHeightForRowAtIndexPath(*detail->contentTable(), ui::IndexPath{0, 0}),
                     383 * 320.0 / 375);
    // Row 0 is the fare itself, so the cabins start at row 1.
    EXPECT_EQ(detail->contentTable()->numberOfRowsInSection(0), 3);
    auto cabin = std::dynamic_pointer_cast<TicketCabinInfoCell>(
        detail->tableViewCellForRowAtIndexPath(*detail->contentTable(), ui::IndexPath{0, 1}));
    ASSERT_TRUE(cabin);
    EXPECT_EQ(cabin->cabinTypeLabel()->text(), "Y舱");
    EXPECT_EQ(cabin->priceLabel()->text(), "￥1240(10.0折)");
    EXPECT_EQ(cabin->countLabel()->text(), "A");
    // The price shows whole, its right edge on the count's.
    const auto price = cabin->priceLabel()->frame();
    const auto seats = cabin->countLabel()->frame();
    // The label has to be as wide as its text needs. This text needs more than 130 * 320 / 375,
    // about 110.9, so a label fixed at that width would cut it. As the label grows, its right edge
    // must stay in line with the count's.
    EXPECT_EQ(price.size.width, cabin->priceLabel()->sizeThatFits({0, 0}).width);
    EXPECT_GT(price.size.width, 130 * 320.0 / 375);
    EXPECT_DOUBLE_EQ(price.origin.x + price.size.width, seats.origin.x + seats.size.width);
    shot("fare-detail-stop-320");

    // A stop without its terminals shows "--" there; only the first stop shows.
    nav->popViewControllerAnimated(false);
    // Page 1 fills indexes 0 to 4, so index 6 exists only once page 2 is in.
    pullForMore(*list);
    auto twoStops = openFare(*list, 6);  // CA1858
    ASSERT_TRUE(twoStops && twoStops->stopOverView());
    EXPECT_TRUE(ui::testing::findViewWithText("17:05在合肥新桥--降落", twoStops->stopOverView().get()));
    EXPECT_FALSE(ui::testing::findViewWithText("18:10在南京禄口T2降落", twoStops->stopOverView().get()));
}

// A stop-over reply that is no success shows no stop: the server's refusal,
// or the screen's text, says why.
TEST_F(TicketScreensTest, AStopOverReplyThatFailsShowsNoStop) {
    auto list = domesticList();
    ASSERT_TRUE(list);
    auto detail = openFare(*list, 4);  // MU5138, non-stop: nothing asked yet
    ASSERT_TRUE(detail);
    ASSERT_FALSE(detail->stopOverView());
    // The same stop goes into every reply of this test, so the result can depend only on the code
    // that comes with it.
    const ns::Value stop = ns::Value::dictionary(
        {{"flyno", "MU5138"},
         {"stops",
          ns::Value::array({ns::Value::dictionary({{"stoparvport", "济南遥墙"}, {"stoparvtime", "11:20"}})})}});
    const app_testing::CallCatcher catcher;
    ns::Value withoutCode = catcher.envelope(stop);
    // A reply without any code must be treated as a failure and not as a success. As it brings no
    // text from the server, the screen's own notice is expected.
    withoutCode.mutableDictionary()["presp"].remove("perrcode");
    const struct {
        const char* what;
        ns::Value reply;
        const char* notice;
    } cases[] = {
        {"refused", catcher.envelope(stop, 9999, "拒绝"), "拒绝"},
        {"without its code", withoutCode, "经停信息获取失败，请稍后再试"},
    };
    for (const auto& c : cases) {
        // The message is cleared before each case, so that a text left by the case before cannot
        // satisfy the check.
        CustomAlertView::getInstance()->messageLabel()->setText("");
        app_testing::answer(*detail, 85, c.reply);
        EXPECT_FALSE(detail->stopOverView()) << c.what;
        EXPECT_EQ(CustomAlertView::getInstance()->messageLabel()->text(), c.notice) << c.what;
    }
    // The success comes last because it creates the view that the earlier cases expect to be
    // absent. It also proves that the stop data is usable, so the refusals above came from the
    // code.
    app_testing::answer(*detail, 85, catcher.envelope(stop));
    EXPECT_TRUE(detail->stopOverView());
}

TEST_F(TicketScreensTest, AFareWithoutCabinsOrPhoneSaysSoAndANonStopFareAsksNoStopOver) {
    auto list = domesticList();
    ASSERT_TRUE(list);
    auto detail = openFare(*list, 4);  // MU5138: no cabins, a blank phone
    ASSERT_TRUE(detail);
    EXPECT_EQ(count(85), 0u);
    EXPECT_FALSE(detail->stopOverView());
    EXPECT_DOUBLE_EQ(*detail->tableViewHeightForRowAtIndexPath(*detail->contentTable(), ui::IndexPath{0, 0}),
                     302 * 320.0 / 375);
    EXPECT_TRUE(ui::testing::findViewWithText("所有舱位无票"));
    // Tool bar item 0 is the telephone, 1 the airline and 2 the share sheet. With a blank number
    // the tap must do nothing: no alert with an empty text and no call.
    detail->toolBarClicked(ns::Value(0));
    EXPECT_FALSE(frontAlert());
    EXPECT_TRUE(dialled().empty());

    // The booking telephone: asked first, then dialled.
    nav->popViewControllerAnimated(false);
    auto ca = openFare(*list, 1);  // CA1501, 95583
    ca->toolBarClicked(ns::Value(0));
    ASSERT_TRUE(frontAlert());
    EXPECT_EQ(frontAlert()->title(), "中国国航");
    EXPECT_EQ(alertText(), "95583");
    // Cancelling must leave the record of calls empty. The second round then shows that the
    // question can be asked again and that confirming dials once.
    answerAlert("取消");
    EXPECT_TRUE(dialled().empty());
    ca->toolBarClicked(ns::Value(0));
    answerAlert("确定");
    EXPECT_EQ(dialled(), (std::vector<std::string>{"tel://95583"}));
}

TEST_F(TicketScreensTest, AirlineAndAircraftRowsOpenTheirPagesAndAnEmptyTypeSendsNothing) {
    auto list = domesticList();
    ASSERT_TRUE(list);
    auto detail = openFare(*list, 1);  // CA1501
    ASSERT_TRUE(detail);
    detail->toolBarClicked(ns::Value(1));
    settle();
    ui::testing::advance(0.5);
    ASSERT_EQ(count(125), 1u);
    EXPECT_EQ(sent(125)[0]["rcode"].stringValue(), "CA");
    EXPECT_EQ(top()->title(), "中国国际航空股份有限公司");
    nav->popViewControllerAnimated(false);
    ui::testing::advance(0.5);

    auto cell = std::dynamic_pointer_cast<TicketInfoDetailCell>(
        detail->contentTable()->cellForRowAtIndexPath(ui::IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->deptCityLabel()->text(), "北京首都T3");
    EXPECT_EQ(cell->flightNoLabel()->text(), "中国国航 CA1501");
    // The index names the part of the cell that was tapped: 0 is the departure and 2 the aircraft.
    // The aircraft page is asked for by airline code and type together.
    detail->ticketInfoDetailCellClickAtInex(*cell, 2);
    settle();
    ASSERT_EQ(count(128), 1u);
    EXPECT_EQ(sent(128)[0]["airline"].stringValue(), "CA");
    EXPECT_EQ(sent(128)[0]["type"].stringValue(), "波音737-800");
    EXPECT_EQ(topClass(), "ShowAirModelViewController");
    EXPECT_EQ(top()->title(), "波音737-800");
    nav->popViewControllerAnimated(false);
    ui::testing::advance(0.5);

    // The departure row keeps the airport for the airport page.
    detail->ticketInfoDetailCellClickAtInex(*cell, 0);
    EXPECT_EQ(ns::UserDefaults::standardUserDefaults()->objectForKey("historyAirport").stringValue(), "PEK");

    // A route leg without an aircraft type.
    auto bare = TicketDetailInfoViewController::create();
    bare->setIsInternational(true);
    bare->setTicketInfoForInternationalModel(route({ns::Value::dictionary({{"flightNo", "CA925"}, {"airline", "CA"}})}));
    push(bare);
    auto bareCell = std::dynamic_pointer_cast<TicketInfoDetailCell>(
        bare->contentTable()->cellForRowAtIndexPath(ui::IndexPath{0, 0}));
    ASSERT_TRUE(bareCell);
    bare->ticketInfoDetailCellClickAtInex(*bareCell, 2);
    settle();
    EXPECT_EQ(alertText(), "入参错误");
    EXPECT_EQ(count(128), 1u);
}

TEST_F(TicketScreensTest, RoutesSwitchLegsAndOfferOnePhoneAndAirlineEachInFirstOccurrenceOrder) {
    auto routes = internationalList();
    ASSERT_TRUE(routes);
    auto three = openFare(*routes, 3);  // CA1838 + CA925 + NH6
    ASSERT_TRUE(three);
    // No leg of this route stops, so opening it asks for no stop-over.
    EXPECT_EQ(count(85), 0u);
    // Three legs, the switch, then the first leg's cabins.
    EXPECT_EQ(three->contentTable()->numberOfRowsInSection(0), 3 + 1 + 2);
    EXPECT_EQ(three->numberOfOptionsInSegmentControl(), 3);
    auto option = std::dynamic_pointer_cast<ui::Label>(
        three->segmentControlAtIndex(*CustomSegmentView::create(), 2));
    EXPECT_EQ(option->text(), "第3程");
    ui::View dummy;
    // Choosing the third leg exchanges the cabin rows below the switch. Rows 0 to 2 are the legs
    // and row 3 is the switch, so row 4 is the first cabin, now that of NH6.
    three->segmentControlClickedAtIndex(*CustomSegmentView::create(), dummy, 2);
    auto cabin = std::dynamic_pointer_cast<TicketCabinInfoCell>(
        three->tableViewCellForRowAtIndexPath(*three->contentTable(), ui::IndexPath{0, 4}));
    ASSERT_TRUE(cabin);
    EXPECT_EQ(cabin->countLabel()->text(), "经济舱");
    EXPECT_EQ(cabin->priceLabel()->text(), "￥5200");

    three->toolBarClicked(ns::Value(0));
    EXPECT_EQ(sheetTitle(), "拨打电话");
    // Three legs give only two telephones, because CA flies two of them and is listed once. The
    // third button is the cancel button.
    EXPECT_EQ(sheetButtons().size(), 3u);
    pressSheetButton("中国国航    95583");
    EXPECT_EQ(dialled(), (std::vector<std::string>{"tel://95583"}));
    three->toolBarClicked(ns::Value(0));
    pressSheetButton("全日空    4008-82-8888");
    EXPECT_EQ(dialled().back(), "tel://4008-82-8888");

    three->toolBarClicked(ns::Value(1));
    EXPECT_EQ(sheetTitle(), "航空公司");
    pressSheetButton("取消");
    EXPECT_EQ(count(125), 0u);
    three->toolBarClicked(ns::Value(1));
    pressSheetButton("全日空");
    ASSERT_EQ(count(125), 1u);
    EXPECT_EQ(sent(125)[0]["rcode"].stringValue(), "NH");
    // The request for NH is sent, but the answer holds no such airline, so an alert appears and no
    // page opens. It is dismissed so that it cannot be mistaken for the telephone alert that
    // follows.
    EXPECT_EQ(alertText(), "未查询到该航空公司信息");
    dismissAlerts();

    // One airline with two phones: one entry, the later leg's, asked in an alert;
    // the stop leg's stop-over is asked for and kept, not shown.
    nav->popViewControllerAnimated(false);
    ui::testing::advance(0.5);
    auto two = openFare(*routes, 2);  // MU523 + MU577
    ASSERT_TRUE(two);
    ASSERT_EQ(count(85), 1u);
    EXPECT_EQ(sent(85)[0]["flyno"].stringValue(), "MU577");
    // The reply is kept under its flight number, so the stop-overs of different legs stay apart.
    EXPECT_FALSE(two->internationalStopData()["MU577"].isNil());
    EXPECT_FALSE(two->stopOverView());
    two->toolBarClicked(ns::Value(0));
    EXPECT_EQ(alertText(), "021-95530");
    answerAlert("确定");
    EXPECT_EQ(dialled().back(), "tel://021-95530");
    // With a single airline there is nothing to choose, so no sheet comes up and the request goes
    // out at once. The last request is read because the one for NH is still first in the record.
    two->toolBarClicked(ns::Value(1));
    EXPECT_TRUE(ui::ActionSheet::visibleSheets().empty());
    EXPECT_EQ(sent(125).back()["rcode"].stringValue(), "MU");
}

TEST_F(TicketScreensTest, ShareHandsTheFaresTextsToTheShareSheet) {
    auto list = domesticList();
    ASSERT_TRUE(list);
    auto detail = openFare(*list, 1);
    ASSERT_TRUE(detail);
    detail->toolBarClicked(ns::Value(2));
    auto share = ShareManager::sharedInstance();
    // The texts name the fare differently: the title has airline and flight, the content uses the
    // full airport names, and the longer share text uses short names with times and terminals.
    EXPECT_EQ(share->weixinTitle, "中国国航CA1501  云翼行记");
    EXPECT_EQ(share->weixinContent, "从首都国际机场到虹桥国际机场可乘坐中国国航CA1501航班。该航班A。");
    const std::string text = share->shareString.value_or("");
    // Only the part before the first space is compared; what follows it is left open. If there is
    // no space, find gives npos and substr returns the whole text, so the comparison still works.
    EXPECT_EQ(text.substr(0, text.find(' ')),
              "从北京首都到上海虹桥可乘坐中国国航CA1501航班。该航班计划起飞时间是08:30,起飞航站楼是北京首都T3,"
              "计划到达时间是10:40，到达航站楼是上海虹桥T2。该航班A。");
    EXPECT_EQ(sheetTitle(), "分享");
    EXPECT_EQ(sheetButtons(),
              (std::vector<std::string>{"新浪微博分享", "QQ空间", "微信分享", "微信朋友圈分享", "取消"}));
}

}  // namespace ticket_screens_test
