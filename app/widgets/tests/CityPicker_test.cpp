/*
 * Drives the city selection screen on a simulated clock and checks its sections, its search, its
 * row titles, its index and what a pick reports and stores. Each test names a location source
 * before it opens the screen, then lets time pass wherever a result arrives later, such as the
 * current city. The expected airport codes rest on the database that SetUp copies in, so a change
 * to that data changes the expected lists. Picks come back through a recording delegate held by
 * the fixture.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "PickersTestSupport.h"
#include "app/storage/City.h"
#include "app/storage/CitySelectDataSource.h"
#include "app/storage/DbHelper.h"
#include "app/widgets/SelectCityViewController.h"
#include "ns/UserDefaults.h"
#include "ui/SearchBar.h"
#include "ui/TableViewCell.h"

namespace city_picker_test {

using ui::testing::advance;

// Keeps picks in the order they arrive, so a test can check both how many were reported and which
// city each was.
class CityRecorder : public SelectCityDelegate {
public:
    void getCity(const std::shared_ptr<City>& city) override { cities.push_back(city); }
    std::vector<std::shared_ptr<City>> cities;
};

class CityPickerTest : public pickers_testing::PickerScreenTest {
protected:
    void SetUp() override {
        PickerScreenTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no list is compared
        // against a database that was not copied.
        ASSERT_TRUE(DbHelper().CopyPrimaryDB());
    }
    void locationSource(const char* s) { ns::Settings::shared()->setOverride("location.source", ns::Value(s)); }
    // City type 1 opens the domestic tab, where isCivil() is 1; the recorder receives the picks.
    SelectCityViewControllerPtr open() {
        auto s = SelectCityViewController::createWithCityType(1, recorder);
        push(s);
        return s;
    }
    // A row without a code becomes "?", so it keeps its place in the list and shows up as a
    // mismatch.
    static std::vector<std::string> codes(const std::vector<std::shared_ptr<City>>& rows) {
        std::vector<std::string> out;
        for (const auto& c : rows) out.push_back(c->cityCode.value_or("?"));
        return out;
    }
    // The count is clamped to the array size: asking for 3 of 2 sections gives 2, and the
    // comparison fails instead of reading past the end.
    static std::vector<std::string> firstSections(const SelectCityViewController& s, std::size_t n) {
        const auto& all = s.sectionArray();
        return {all.begin(), all.begin() + static_cast<long>(std::min(n, all.size()))};
    }
    // Calls the search handler itself after setting the text, so results can be read on the next
    // line without advancing the clock.
    void type(SelectCityViewController& s, const std::string& text) {
        s.searchBar()->setText(text);
        s.searchBarTextDidChange(*s.searchBar(), text);
    }
    std::shared_ptr<CityRecorder> recorder = std::make_shared<CityRecorder>();
};

TEST_F(CityPickerTest, SectionsWithoutAFix) {
    locationSource("none");
    auto s = open();
    // Gives a position time to arrive, so the empty current city below means that none came, not
    // that it is still awaited.
    advance(2);
    EXPECT_EQ(s->isCivil(), 1);
    EXPECT_FALSE(s->currentCity());
    EXPECT_EQ(firstSections(*s, 3), (std::vector<std::string>{"热门", "旅游", "B"}));
    EXPECT_EQ(codes(s->cityGroupList().at("热门")),
              (std::vector<std::string>{"PEK", "CAN", "PVG", "SHA", "SZX", "CTU", "KMG", "XIY", "HGH", "CKG"}));
    // The travel list, every city of it in the table.
    EXPECT_EQ(codes(s->cityGroupList().at("旅游")),
              (std::vector<std::string>{"URC", "SYX", "HAK", "LJG", "DYG", "DNH", "WUS", "TXN", "JHG", "KWL", "DIG",
                                        "JZH", "LXA"}));
    // Letters of in-use cities only, each by city name in character-code order.
    const auto& sections = s->sectionArray();
    // A letter without cities gets no section at all, rather than an empty one.
    EXPECT_EQ(std::count(sections.begin(), sections.end(), "A"), 0);
    EXPECT_EQ(std::count(sections.begin(), sections.end(), "I"), 0);
    const auto& b = s->cityGroupList().at("B");
    // 包 (U+5305) sorts before 北 (U+5317), and 北京 before 北海 because 京 (U+4EAC) is below 海 (U+6D77).
    // Pinyin order would put BHY ahead of PEK and PKX.
    EXPECT_EQ(codes(b), (std::vector<std::string>{"BAV", "PEK", "PKX", "BHY"}));
    // The index has one title per section, fixed lists included, so a title's position is also its
    // section number.
    EXPECT_EQ(*s->sectionIndexTitlesForTableView(*s->cityTableView()), sections);

    // The international tab has no fixed lists.
    s->segment()->setSelectedSegmentIndex(1);
    // The event is sent by hand so that the screen's own handler switches the tab.
    s->segment()->sendActionsForControlEvents(ui::ControlEventValueChanged);
    EXPECT_EQ(s->isCivil(), 0);
    EXPECT_EQ(firstSections(*s, 2), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(codes(s->cityGroupList().at("D")), (std::vector<std::string>{"NRT", "HND", "KIX"}));
}

TEST_F(CityPickerTest, TheNearestCityForAFixedPosition) {
    locationSource("fixed");
    ns::Settings::shared()->setOverride("location.latitude", ns::Value(31.2304));  // central Shanghai
    ns::Settings::shared()->setOverride("location.longitude", ns::Value(121.4737));
    auto s = open();
    // The position arrives only as the clock moves, so the screen must cope with having no current
    // city at first.
    EXPECT_FALSE(s->currentCity());
    advance(1);
    ASSERT_TRUE(s->currentCity());
    // Shanghai has two airports, and SHA lies closer to this point than PVG.
    EXPECT_EQ(s->currentCity()->cityCode, "SHA");
    EXPECT_EQ(firstSections(*s, 2), (std::vector<std::string>{"当前城市", "热门"}));
    EXPECT_FALSE(s->locationManager()->isUpdatingLocation());
    // The open screen is the one listener of the shared data source. The check at the end of this
    // test proves it is taken off again once the screen has gone.
    EXPECT_EQ(CitySelectDataSource::getSharedInstance()->listenerArray().size(), 1u);
    s->internalCity();
    // The current city section stays on the international tab, although SHA is a domestic airport.
    EXPECT_EQ(firstSections(*s, 2), (std::vector<std::string>{"当前城市", "A"}));
    EXPECT_EQ(codes(s->cityGroupList().at("当前城市")), std::vector<std::string>{"SHA"});

    // Picking the current city leaves the last pick alone.
    auto defaults = ns::UserDefaults::standardUserDefaults();
    // Section 0 is the current city section here, so row 0 is SHA.
    s->tableViewDidSelectRowAtIndexPath(*s->cityTableView(), {0, 0});
    EXPECT_TRUE(defaults->objectForKey(SelectCityViewController::kSaveAirportKey).isAbsent());
    ASSERT_EQ(recorder->cities.size(), 1u);
    EXPECT_EQ(recorder->cities[0]->cityCode, "SHA");
    // Lets the screen finish closing before its absence is checked.
    advance(0.5);
    EXPECT_FALSE(isShown(s));
    EXPECT_TRUE(CitySelectDataSource::getSharedInstance()->listenerArray().empty());
}

TEST_F(CityPickerTest, RefusedLocationGivesNoCurrentCity) {
    locationSource("denied");
    auto s = open();
    advance(2);
    EXPECT_FALSE(s->currentCity());
    EXPECT_EQ(s->sectionArray().front(), "热门");
}

TEST_F(CityPickerTest, SearchKeepsToTheTab) {
    locationSource("none");
    auto s = open();
    type(*s, "bei");
    EXPECT_TRUE(s->isSearchStutas());
    EXPECT_EQ(codes(s->searchResultArray()), (std::vector<std::string>{"PEK", "PKX", "BHY"}));
    // Results form a single flat section without an index, however many letters the cities span.
    EXPECT_EQ(*s->numberOfSectionsInTableView(*s->cityTableView()), 1);
    EXPECT_FALSE(s->sectionIndexTitlesForTableView(*s->cityTableView()));
    type(*s, "PEK");
    EXPECT_EQ(codes(s->searchResultArray()), std::vector<std::string>{"PEK"});
    // Codes match whatever the case of the typed letters.
    type(*s, "pek");
    EXPECT_EQ(codes(s->searchResultArray()), std::vector<std::string>{"PEK"});
    type(*s, "上海");
    EXPECT_EQ(codes(s->searchResultArray()), (std::vector<std::string>{"PVG", "SHA"}));
    // Quotes count as ordinary characters of the text: this finds no row rather than all of them,
    // while the apostrophe in xi'an still leads to XIY.
    type(*s, "x' OR '1'='1");
    EXPECT_TRUE(s->searchResultArray().empty());
    type(*s, "xi'an");
    EXPECT_EQ(codes(s->searchResultArray()), std::vector<std::string>{"XIY"});

    s->internalCity();
    type(*s, "PEK");
    // The same text found PEK on the domestic tab, so the search covers the shown tab alone.
    EXPECT_TRUE(s->searchResultArray().empty());
    type(*s, "bei");
    EXPECT_TRUE(s->searchResultArray().empty());
    type(*s, "tai");
    EXPECT_EQ(codes(s->searchResultArray()), std::vector<std::string>{"TPE"});
    type(*s, "tokyo");
    EXPECT_EQ(codes(s->searchResultArray()), (std::vector<std::string>{"NRT", "HND"}));

    // Emptying the text goes back to the sections.
    type(*s, "");
    EXPECT_FALSE(s->isSearchStutas());
    EXPECT_EQ(*s->numberOfSectionsInTableView(*s->cityTableView()), static_cast<long>(s->sectionArray().size()));

    // A pick from the results is stored as the last pick.
    s->civilCity();
    type(*s, "xiamen");
    // During a search the index path addresses the result rows, so {0, 0} is the first match and
    // not the first city of the first section.
    s->tableViewDidSelectRowAtIndexPath(*s->cityTableView(), {0, 0});
    const ns::Value saved =
        ns::UserDefaults::standardUserDefaults()->objectForKey(SelectCityViewController::kSaveAirportKey);
    EXPECT_EQ(saved["savetype"].stringValue(), "1");
    EXPECT_EQ(saved["selectedairport"].stringValue(), "XMN");
    ASSERT_EQ(recorder->cities.size(), 1u);
    EXPECT_EQ(recorder->cities[0]->cityCode, "XMN");
}

TEST_F(CityPickerTest, RowsHeadersAndTheIndex) {
    // A null code leaves cityCode unset, while "" sets it to an empty string; titles must drop the
    // brackets in both cases.
    auto city = [](const char* name, const char* airport, const char* code) {
        auto c = City::create();
        c->cityName = name;
        c->cNbabla = airport;
        if (code) c->cityCode = code;
        return c;
    };
    EXPECT_EQ(SelectCityViewController::titleForCity(*city("北京", "首都国际机场", "PEK")), "北京 首都国际机场(PEK)");
    EXPECT_EQ(SelectCityViewController::titleForCity(*city("北京", "首都国际机场", "")), "北京 首都国际机场");
    // The city name is left out when the airport name already starts with it: 大理机场 stands alone,
    // but 首都国际机场 needs 北京 in front.
    EXPECT_EQ(SelectCityViewController::titleForCity(*city("大理", "大理机场", "DLU")), "大理机场(DLU)");
    EXPECT_EQ(SelectCityViewController::titleForCity(*city("大理", "大理机场", nullptr)), "大理机场");

    locationSource("none");
    auto s = open();
    auto cell = s->tableViewCellForRowAtIndexPath(*s->cityTableView(), {0, 0});
    EXPECT_EQ(cell->textLabel()->text(), "北京 首都国际机场(PEK)");
    EXPECT_EQ(cell->detailTextLabel()->text(), "Beijing");
    EXPECT_EQ(s->tableViewHeightForHeaderInSection(*s->cityTableView(), 0), 20);
    auto header = s->tableViewViewForHeaderInSection(*s->cityTableView(), 1);
    EXPECT_TRUE(ui::testing::findViewWithText("旅游", header.get()));

    // Rows coming into view show no floating letter, at the first display or by a drag.
    advance(0.1);
    EXPECT_TRUE(s->floatLabel()->isHidden());
    EXPECT_TRUE(s->floatImage()->isHidden());
    ui::testing::drag({160, 400}, {160, 200}, 0.3, 10);
    advance(0.1);
    EXPECT_TRUE(s->floatLabel()->isHidden());
    advance(3);  // the glide ends

    // Touching "S" on the index shows its section, and the letter S until 1.5 s after.
    const auto& sections = s->sectionArray();
    const long sIndex = std::find(sections.begin(), sections.end(), "S") - sections.begin();
    // If "S" were missing, sIndex would equal the section count and the jump below would be out of
    // range.
    ASSERT_TRUE(s->cityTableView()->sectionIndexPointForTitle("S"));
    s->cityTableView()->scrollToSectionIndex(sIndex);
    advance(0.3);
    const auto visible = s->cityTableView()->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.front().section, sIndex);
    EXPECT_FALSE(s->floatLabel()->isHidden());
    EXPECT_EQ(s->floatLabel()->text(), "S");
    // With the 0.3 s above, 1.9 s have passed since the touch, beyond the 1.5 s for which the
    // letter stays.
    advance(1.6);
    EXPECT_TRUE(s->floatLabel()->isHidden());

    // A refreshed city table rebuilds the shown tab.
    s->internalCity();
    // The refresh reaches the screen as a listener, and the rebuild must keep the international
    // tab instead of falling back to the domestic one.
    CitySelectDataSource::getSharedInstance()->refresh();
    EXPECT_EQ(s->isCivil(), 0);
    EXPECT_EQ(s->sectionArray().front(), "A");
}

TEST_F(CityPickerTest, Screenshot) {
    locationSource("fixed");
    auto s = open();
    advance(1);
    EXPECT_TRUE(ui::testing::renderToPNG(*window, app_testing::ScreenHelpers::shotPath("citypicker")));
    // Goes through the real field and typed keys, unlike type(), so the clock must advance before
    // the results are read.
    ASSERT_TRUE(ui::testing::tap(*s->searchBar()->searchField()));
    ui::testing::typeText("bei");
    advance(1.6);
    EXPECT_EQ(codes(s->searchResultArray()), (std::vector<std::string>{"PEK", "PKX", "BHY"}));
    EXPECT_TRUE(ui::testing::renderToPNG(*window, app_testing::ScreenHelpers::shotPath("citypicker-search")));
}

}  // namespace city_picker_test
