// The address search: what it asks for around which airport, the addresses
// it shows, the one handed to its delegate, and its answers to errors.

#include <gtest/gtest.h>

#include "app/airport/AirportCalls.h"
#include "app/airport/SelectAddressViewController.h"
#include "app/airport/tests/AirportPagesSupport.h"
#include "app/uifoundation/CustomAlertView.h"
#include "ns/UserDefaults.h"
#include "ui/TableViewCell.h"

namespace airport_select_address_test {

using airport_testing::AirportPagesTest;
using Screen = SelectAddressViewController;

class Receiver : public SelectAddressDelegate {
public:
    std::vector<ns::Value> chosen;
    std::optional<bool> selectedAddress(const ns::Value& address) override {
        chosen.push_back(address);
        return true;
    }
};

ns::Value addresses(std::vector<ns::Value> entries) {
    ns::Value list = ns::Value::emptyArray();
    for (auto& e : entries) list.append(std::move(e));
    return ns::Value::dictionary({{"locationInfos", list}});
}

class SelectAddressTest : public AirportPagesTest {
protected:
    std::shared_ptr<Screen> openScreen(const ns::Value& input = ns::Value::emptyDictionary()) {
        auto screen = Screen::create();
        screen->setInputData(input);
        push(ui::ViewController::create());
        show(screen);
        return screen;
    }
};

// The search goes out with the typed text around the kept airport (PEK when
// none is kept or it is unknown; an opener's code wins); no text, no call.
TEST_F(SelectAddressTest, SearchesAroundTheAirport) {
    struct Case {
        std::optional<std::string> stored;
        ns::Value input;
        const char* airport;
    };
    const Case cases[] = {
        {std::string("SHA"), ns::Value::emptyDictionary(), "SHA"},
        {std::nullopt, ns::Value::emptyDictionary(), "PEK"},
        {std::string("XXX"), ns::Value::emptyDictionary(), "PEK"},
        {std::string("SHA"), ns::Value::dictionary({{"airportCode", "CAN"}}), "CAN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.airport);
        calls.clear();
        if (c.stored)
            store(*c.stored);
        else
            ns::UserDefaults::standardUserDefaults()->removeObjectForKey("historyAirport");
        auto screen = openScreen(c.input);
        EXPECT_EQ(screen->title(), "选择地址");
        EXPECT_EQ(screen->searchBar()->placeholder(), Screen::kPlaceholder);
        screen->searchAddress("   ");
        EXPECT_EQ(count(Screen::kService), 0);
        screen->searchBar()->setText("  国门商务区 ");
        screen->searchBarSearchButtonClicked(*screen->searchBar());
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].api, Screen::kService);
        EXPECT_EQ(calls[0].params["queryKey"].stringValue(), "国门商务区");
        EXPECT_EQ(calls[0].params["airportCode"].stringValue(), c.airport);
        nav->setViewControllers({}, false);
        ui::testing::advance(0.1);
    }
}

// Entries without an address text are left out; a tap hands the entry to
// the delegate, with its position, and goes back.
TEST_F(SelectAddressTest, ATappedAddressGoesToTheDelegate) {
    auto screen = openScreen();
    auto receiver = std::make_shared<Receiver>();
    screen->setDelegate(receiver);
    screen->searchAddress("T3");
    answer(envelope(addresses({ns::Value::dictionary({{"address", "北京首都国际机场T3航站楼"}, {"latitude", 40.052},
                                                      {"longitude", 116.61}}),
                               ns::Value::dictionary({{"address", 12345}}), ns::Value("顺义"),
                               ns::Value::dictionary({{"address", "  "}}),
                               ns::Value::dictionary({{"address", "顺义国门商务区"}})})));
    auto& table = *screen->tableView();
    ASSERT_EQ(table.numberOfRowsInSection(0), 2);
    EXPECT_TRUE(screen->noAddressLabel()->isHidden());
    EXPECT_EQ(screen->tableViewCellForRowAtIndexPath(table, {0, 1})->textLabel()->text(), "顺义国门商务区");
    screen->tableViewDidSelectRowAtIndexPath(table, {0, 0});
    ui::testing::advance(0.6);
    ASSERT_EQ(receiver->chosen.size(), 1u);
    EXPECT_EQ(receiver->chosen[0]["address"].stringValue(), "北京首都国际机场T3航站楼");
    EXPECT_DOUBLE_EQ(receiver->chosen[0]["latitude"].doubleValue(), 40.052);
    EXPECT_DOUBLE_EQ(receiver->chosen[0]["longitude"].doubleValue(), 116.61);
    EXPECT_NE(nav->topViewController(), screen);
}

// No address found says so; a server error shows its message and keeps the
// rows; a failed or unreadable call says the data could not be fetched.
TEST_F(SelectAddressTest, EmptyAnswersAndErrors) {
    auto screen = openScreen();
    screen->searchAddress("无此地址");
    answer(envelope(addresses({})));
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(screen->noAddressLabel()->isHidden());
    EXPECT_EQ(screen->noAddressLabel()->text(), Screen::kNoAddressText);

    screen->searchAddress("航站楼");
    answer(envelope(addresses({ns::Value::dictionary({{"address", "首都机场T2航站楼停车楼"}})})));
    EXPECT_TRUE(screen->noAddressLabel()->isHidden());
    screen->searchAddress("航站楼");
    answer(envelope(ns::Value(), 3002, "请输入要查询的地址"));
    EXPECT_EQ(takeAlerts(), std::vector<std::string>{"|请输入要查询的地址"});
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1);
    for (bool failed : {true, false}) {
        CustomAlertView::getInstance()->messageLabel()->setText("");
        screen->searchAddress("航站楼");
        if (failed)
            fail();
        else
            answer(ns::Value::emptyDictionary());
        EXPECT_EQ(CustomAlertView::getInstance()->messageLabel()->text(), airport::kFetchFailedNotice);
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1);
        ui::testing::advance(3.5);
    }
}

}  // namespace airport_select_address_test
