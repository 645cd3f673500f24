// The radar map's flight search with its history, and the airport-pair selection.

#include "app/flightmap/RadarAirportSelectController.h"
#include "app/flightmap/RadarFlightSearchController.h"
#include "app/flightmap/tests/FlightMapTestSupport.h"
#include "app/storage/LocalDataManager.h"
#include "ZelCore/Utils/FileUtil.h"
#include "ns/PropertyList.h"

namespace flightmap_screens_test {

using namespace flightmap_testing;

// Stands in for both screens' delegates and stores what each call delivers, so a test can compare
// the whole sequence. Airports are kept as city codes, which makes a pair comparable as plain
// strings.
class Heard : public RadarFlightSearchDelegate, public RadarAirportSelectDelegate {
public:
    std::vector<std::string> numbers;
    std::vector<std::pair<std::string, std::string>> pairs;
    void RadarFlightSearchWithFlightNo(const std::string& no) override { numbers.push_back(no); }
    void RadarAirportSelectedStartCity(const std::shared_ptr<City>& a, const std::shared_ptr<City>& b) override {
        pairs.push_back({*a->cityCode, *b->cityCode});
    }
};

class ScreensTest : public FlightMapTest {
protected:
    void SetUp() override {
        FlightMapTest::SetUp();
        heard = std::make_shared<Heard>();
        show(ui::ViewController::create());
    }
    // Each call pushes a fresh controller onto the same stack, so the loops below also show that
    // the history carries over from one screen to the next.
    std::shared_ptr<RadarFlightSearchController> search() {
        auto s = RadarFlightSearchController::create();
        s->setDelegate(heard);
        nav->pushViewController(s, false);
        ui::testing::advance(0.1);
        return s;
    }
    // Reads the saved file instead of asking a controller, so the checks cover what was really
    // written. A file that can't be read, or one that holds no array, gives an empty list.
    static std::vector<std::string> history() {
        std::vector<std::string> out;
        auto v = ns::readPropertyListFromFile(FileUtil::documentPath("radarSearchFlight.txt"));
        if (v && v->isArray())
            for (const auto& e : v->asArray()) out.push_back(e.asString());
        return out;
    }
    std::shared_ptr<Heard> heard;
};

TEST_F(ScreensTest, FlightSearchAndItsHistory) {
    auto s = search();
    // Empty: the alert, the screen stays.
    s->rightButton();
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"请输入航班号"}));
    EXPECT_EQ(top(), s);
    // Typing hides the placeholder; the number goes back in upper case.
    ui::testing::tap(*s->titleTextField());
    ui::testing::typeText("mu5101");
    auto bar = std::dynamic_pointer_cast<TitleSearchBar>(s->navigationItem()->titleView());
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->placeholder()->isHidden());
    s->rightButton();
    EXPECT_EQ(heard->numbers, (std::vector<std::string>{"MU5101"}));
    // Time for the screen to leave the stack before the top is checked.
    ui::testing::advance(0.5);
    EXPECT_NE(top(), s);
    EXPECT_EQ(history(), (std::vector<std::string>{"MU5101"}));

    // A number already there moves to the front; a spaced one is another entry.
    for (const char* no : {"CA1501", "MU5101", " CA1501"}) search()->deSearchWithFlightNo(no);
    // Newest first: after CA1501 and MU5101 comes MU5101, CA1501, and the spaced number then goes
    // in front as a third entry because its text differs.
    EXPECT_EQ(history(), (std::vector<std::string>{" CA1501", "MU5101", "CA1501"}));
    // At most 20: the 21st drops the oldest.
    for (int i = 0; i < 20; ++i) search()->deSearchWithFlightNo("HU76" + std::to_string(10 + i));
    // With the three entries from before, twenty more would make 23, so those three are gone and
    // HU7610 is the oldest left.
    auto h = history();
    ASSERT_EQ(h.size(), 20u);
    EXPECT_EQ(h.front(), "HU7629");
    EXPECT_EQ(h.back(), "HU7610");
    // A history row is a search of that number.
    auto s2 = search();
    ASSERT_EQ(s2->aryFilght().size(), 20u);
    // Forget the earlier searches, so that the next comparison sees just the number sent by the
    // row.
    heard->numbers.clear();
    // Row 0 is HU7629, the newest, so row 5 is HU7624.
    s2->tableViewDidSelectRowAtIndexPath(*s2->tableView(), ui::IndexPath::indexPathForRowInSection(5, 0));
    EXPECT_EQ(heard->numbers, (std::vector<std::string>{"HU7624"}));
    EXPECT_EQ(history().front(), "HU7624");
}

TEST_F(ScreensTest, TheAirportPair) {
    auto s = RadarAirportSelectController::create();
    s->setDelegate(heard);
    nav->pushViewController(s, false);
    ui::testing::advance(0.1);
    s->rightButton();
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"请选择出发机场"}));
    // Only the arrival chosen: still the departure's message.
    s->endClick();
    ui::testing::advance(0.5);
    // The test calls getCity itself in place of a tap in the city list, then returns to the screen
    // by hand.
    s->getCity(LocalDataManager::getCityByCode("SHA"));
    nav->popToViewController(s, false);
    s->rightButton();
    EXPECT_EQ(takeAlerts(), (std::vector<std::string>{"请选择出发机场"}));
    EXPECT_TRUE(s->endLimit()->isHidden());
    EXPECT_EQ(s->endLabel()->text(), "虹桥国际机场");
    // Taken while no departure is chosen, so the later check measures the shift of 11 and not an
    // absolute position.
    const double captionY = s->startLabel()->frame().origin.y;
    s->startClick();
    ui::testing::advance(0.5);
    s->getCity(LocalDataManager::getCityByCode("PEK"));
    s->getCity(LocalDataManager::getCityByCode("SHA"));  // picked twice: the second wins
    nav->popToViewController(s, false);
    EXPECT_DOUBLE_EQ(s->startLabel()->frame().origin.y, captionY + 11);
    EXPECT_TRUE(s->startLimit()->isHidden());
    s->rightButton();
    // The departure is the second pick and the arrival is the one made earlier. The same airport
    // at both ends is accepted here.
    EXPECT_EQ(heard->pairs, (std::vector<std::pair<std::string, std::string>>{{"SHA", "SHA"}}));
}

}  // namespace flightmap_screens_test
