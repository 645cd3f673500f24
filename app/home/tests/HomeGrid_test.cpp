// The home grid: sections, items and sizes at the three screen widths, the
// cells' design heights, and where taps go (page ids as text, input data, no
// stale input after reuse).
#include <cmath>

#include "HomeTestSupport.h"
#include "ZelCore/Models/TemplateLayoutModel.h"
#include "app/home/HomepageView.h"
#include "app/home/TemplateID11Cell.h"
#include "app/home/TemplateID22Cell.h"
#include "app/home/TemplateID7Cell.h"
#include "app/home/TripInfoCollectionViewCell.h"
#include "app/shell/NewFunctionManeger.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "ui/Testing.h"

namespace home_grid_test {

using home_testing::HomeTest;

// A page the tests open; it takes a flight number.
class GridPage : public ZelUIViewController {
    ZEL_OBJECT(GridPage, ZelUIViewController)
public:
    const std::string& flightNo() const { return flightNo_; }
    void setFlightNo(std::string v) { flightNo_ = std::move(v); }

private:
    std::string flightNo_;
};

// What the delegate was asked to open. The class name stands for the screen, and the input is kept
// apart because the page does not get it from this test.
struct Opened {
    std::string className;
    ns::Value input;
};

// Takes the place of the home page as the grid's delegate and records each request instead of
// showing the screen. A tap runs from the cell to HomepageView, which turns the page id into a
// screen, and ends here.
class Screen : public ns::Object, public HomepageViewDelegate {
    ZEL_OBJECT(Screen, ns::Object)
public:
    void goToNextViewController(const ui::ViewControllerPtr& screen, const ns::Value& input) override {
        opened.push_back({screen->getClass().name(), input});
    }
    std::vector<Opened> opened;
};

}  // namespace home_grid_test

// The name given here is the one the page tables of the tests refer to. The property is registered
// with its getter and setter and marked as input, since this page takes a flight number.
ZEL_DEFINE_CLASS_NAMED(home_grid_test::GridPage, "HomeGridPage", [](auto& c) {
    c.property("flightNo", &home_grid_test::GridPage::flightNo, &home_grid_test::GridPage::setFlightNo).input();
})
ZEL_DEFINE_CLASS_NAMED(home_grid_test::Screen, "HomeGridScreen")

namespace home_grid_test {

class HomeGrid : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        GridPage::classObject();
    }
    // Returns a grid that can be read at once. The model and the window come first, then the
    // reload, then two layouts: the first places the collection view within its parent, the second
    // its cells. A new step that changes the model has to come before the reload.
    HomepageViewPtr grid(std::shared_ptr<HomepageConfigureInfoModel> model, double height = 500) {
        auto v = HomepageView::createWithFrame(cg::Rect(0, 0, ZelScreenWidth(), height));
        v->setHomepageConfigureInfoModel(std::move(model));
        window->addSubview(v);
        v->homepageCollectionView()->reloadData();
        v->layoutIfNeeded();
        v->homepageCollectionView()->layoutIfNeeded();
        return v;
    }
    // Reads the current setting at each call, so useScreen has to run before grid() for the new
    // width to count.
    static double ZelScreenWidth() { return ns::Settings::shared()->value("screen.width").doubleValue(); }
    // An index path without attributes gives an empty rectangle, so a height of 0 does not tell a
    // blank item from a missing one.
    static cg::Rect frameOf(HomepageView& v, long section, long item) {
        auto a = v.homepageCollectionView()->layoutAttributesForItemAtIndexPath(ui::IndexPath(section, item));
        return a ? a->frame : cg::Rect();
    }
};

TEST_F(HomeGrid, SectionsFollowTheTripAndTheArrivalCard) {
    // A trip adds a section with one item: the blocks {6}, {3, 3}, {2} become 1, 1, 2, 1. An
    // arrival card (template 22) at the head of the first block stays at the top even then: {22,
    // 3}, {6} gives 1, 1 without a trip and 1, 2, 1 with one.
    struct Case {
        const char* name;
        std::vector<std::vector<long>> blocks;
        bool trip;
        std::vector<long> items;  // per section
        // Left empty where section 0 has no item, and then not checked.
        std::string firstCell;    // class of item (0, 0)
    };
    const Case cases[] = {
        {"trip and three blocks", {{6}, {3, 3}, {2}}, true, {1, 1, 2, 1}, "TripInfoCollectionViewCell"},
        {"no trip, arrival card first", {{22, 3}, {6}}, false, {1, 1}, "TemplateID22Cell"},
        {"trip, arrival card first", {{22, 3}, {6}}, true, {1, 2, 1}, "TemplateID22Cell"},
        {"no trip", {{3, 3}, {2}}, false, {2, 1}, "TemplateID3Cell"},
        {"empty first block", {{}, {2}}, false, {0, 1}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto v = grid(configuration(c.blocks, c.trip));
        auto& cv = *v->homepageCollectionView();
        // The number of sections must be right before the loop asks for each one by index.
        ASSERT_EQ(cv.numberOfSections(), static_cast<long>(c.items.size()));
        for (std::size_t s = 0; s < c.items.size(); ++s)
            EXPECT_EQ(cv.numberOfItemsInSection(static_cast<long>(s)), c.items[s]);
        if (!c.firstCell.empty()) {
            auto cell = cv.cellForItemAtIndexPath(ui::IndexPath(0, 0));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->getClass().name(), c.firstCell);
        }
        // Each case builds its own grid in the same window, so the old one is taken out first.
        v->removeFromSuperview();
    }
    // No model: an empty grid.
    auto empty = grid(nullptr);
    EXPECT_EQ(empty->homepageCollectionView()->numberOfSections(), 0);
}

TEST_F(HomeGrid, ItemSizesAndSpacingsAtThreeWidths) {
    // The expected values follow from the screen width w. The margin of 5 points belongs to width
    // 320 and grows as 5 * w / 320, while the tile height belongs to width 375 and is rounded
    // down. For w = 320: half is 160 - 5 = 155, a third is about 101.67, and the tile is 65, from
    // 65.7.
    struct Case {
        double width, height;
        double half;     // item width in a block of two
        double third;    // in a block of three
        double tile;     // template 3 height
        double lineGap;  // between rows
    };
    const Case cases[] = {
        {320, 568, 155, 320.0 / 3 - 5, std::floor(77 * 320.0 / 375), 5},
        {375, 667, 375.0 / 2 - 5 * 375.0 / 320, 125 - 5 * 375.0 / 320, 77, 5 * 375.0 / 320},
        {414, 736, 207 - 5 * 414.0 / 320, 138 - 5 * 414.0 / 320, std::floor(77 * 414.0 / 375), 5 * 414.0 / 320},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        useScreen(c.width, c.height);
        // Section 0 checks a full row, section 1 the wrap of a block of three, and section 2 a
        // template without a class.
        auto v = grid(configuration({{3, 3}, {3, 3, 3}, {13}}, false), c.height);
        EXPECT_DOUBLE_EQ(HomepageView::itemWidth(2), c.half);
        EXPECT_DOUBLE_EQ(HomepageView::itemWidth(3), c.third);
        // At width 320 the two items take 2 * 155 = 310 points, so a gap of 10 between them makes
        // the row exactly 320 wide.
        const cg::Rect a = frameOf(*v, 0, 0), b = frameOf(*v, 0, 1);
        EXPECT_DOUBLE_EQ(a.size.width, c.half);
        EXPECT_DOUBLE_EQ(a.size.height, c.tile);
        // Two services fill a row exactly.
        EXPECT_NEAR(b.maxX() - a.origin.x, c.width, 1e-9);
        // A block of three does not fit one row and wraps.
        EXPECT_GT(frameOf(*v, 1, 2).origin.y, frameOf(*v, 1, 0).origin.y);
        EXPECT_NEAR(frameOf(*v, 1, 2).origin.y - frameOf(*v, 1, 0).maxY(), c.lineGap, 1e-9);
        // Template 13 has no class: a blank item of height 0.
        EXPECT_EQ(frameOf(*v, 2, 0).size.height, 0);
        v->removeFromSuperview();
    }
}

TEST_F(HomeGrid, DesignHeightsOfTheCells) {
    // Heights are designed for width 375 and scaled by w / 375. Some cells round down and others
    // keep the fraction: at 320 both TemplateID3Cell and TemplateID17Cell start from 77 * 320 /
    // 375 = 65.7, but the first gives 65 and the second the full value. A cell that changes its
    // rounding changes its row here.
    struct Case {
        const char* cls;
        double at320, at375, at414;
    };
    const Case cases[] = {
        {"TemplateID1Cell", 65, 77, 85},
        {"TemplateID2Cell", 135, 159, 175},
        {"TemplateID3Cell", 65, 77, 85},
        {"TemplateID4Cell", 138.24, 162, 178.848},
        {"TemplateID5Cell", 290, 340, 375},
        {"TemplateID6Cell", 162, 190, 209},
        {"TemplateID7Cell", 103, 121, 133},
        {"TemplateID12Cell", 103, 121, 133},
        {"TemplateID17Cell", 77 * 320.0 / 375, 77, 85.008},
        {"TemplateID18Cell", 162, 190, 209},
        {"TemplateID20Cell", 190 * 320.0 / 375, 190, 190 * 414.0 / 375},
        {"TemplateID0Cell", 0, 0, 0},
        {"TemplateID13Cell", 0, 0, 0},
        {"LongToolBlockCell", 80 * 320.0 / 375, 80, 80 * 414.0 / 375},
        {"ShortToolBlockCell", 93, 110, 121},
    };
    for (double w : {320.0, 375.0, 414.0}) {
        // The screen height stays at 700 for all three widths, so the width alone accounts for the
        // differences.
        useScreen(w, 700);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.cls) + " at " + std::to_string(w));
            // Comparing doubles with == works here because w takes its values straight from the
            // list in the loop.
            const double expected = w == 320 ? c.at320 : w == 375 ? c.at375 : c.at414;
            EXPECT_NEAR(TemplateBaseCollectionViewCell::heightOfClassNamed(c.cls), expected, 1e-9);
        }
    }
}

TEST_F(HomeGrid, TapsOpenPagesByTheirIdAsText) {
    // The ids stay text all the way: read as a number, "012345" would lose its leading zero and no
    // longer match the table.
    usePageTable({{"012345", "HomeGridPage"}, {"110203", "HomeGridPage"}});
    auto screen = Screen::create();
    // "pm" is itself JSON text, with one member for each key that leads to a page. It has a member
    // for "ju" as well, yet the header tap below is expected to hand over no input.
    auto s11 = service(11, ns::Value::dictionary({{"ju", "012345"},
                                                  {"ja", "110203"},
                                                  {"pm", "{\"ja\": {\"flightNo\": \"CA1501\"}, \"ju\": {\"x\": 1}}"}}));
    auto cell = TemplateID11Cell::createWithFrame(cg::Rect(0, 0, 320, 135));
    auto v = HomepageView::createWithFrame(cg::Rect(0, 0, 320, 500));
    // The view is never put into the window. It only stands between the cell and the screen: the
    // cell reports to it, and it reports to the recorder.
    v->setDelegate(screen);
    cell->setServiceModel(s11);
    cell->setDelegate(v);
    window->addSubview(cell);
    // The buttons need their frames before they can be tapped.
    cell->layoutIfNeeded();

    // The first picture: its page "110203" with the "ja" member of "pm".
    ui::testing::tap(*cell->contentFirstButton());
    // The header: "012345" as written, with no data.
    ui::testing::tap(*cell->headerButton());
    // The third picture has no page: nothing opens.
    ui::testing::tap(*cell->contentThirdButton());
    // Three taps but two pages, because the third picture has no page. The count is asserted
    // before the entries are indexed.
    ASSERT_EQ(screen->opened.size(), 2u);
    EXPECT_EQ(screen->opened[0].className, "HomeGridPage");
    EXPECT_EQ(screen->opened[0].input["flightNo"], ns::Value("CA1501"));
    EXPECT_EQ(screen->opened[1].className, "HomeGridPage");
    EXPECT_FALSE(screen->opened[1].input.exists());

    // A page id of no screen opens nothing.
    v->openPage("999999", ns::Value());
    v->openPage("", ns::Value());
    EXPECT_EQ(screen->opened.size(), 2u);
}

TEST_F(HomeGrid, AReusedCellKeepsNothingOfTheServiceBefore) {
    auto cell = TemplateID7Cell::createWithFrame(cg::Rect(0, 0, 320, 103));
    cell->setServiceModel(service(7, ns::Value::dictionary({{"ju", "110202"},
                                                            {"tb", "旧的通知"},
                                                            {"title", "出行提示"},
                                                            {"pm", "{\"ju\": {\"flightNo\": \"CA1501\"}}"}})));
    // These checks show that the cell did hold a page and an input, so that the empty values after
    // the second service mean they were cleared.
    EXPECT_EQ(cell->nextViewControllerID(), "110202");
    EXPECT_EQ(cell->nextViewControllerInputData()["flightNo"], ns::Value("CA1501"));
    // The next service has no "pm", no page and a "(null)" text.
    cell->setServiceModel(service(7, ns::Value::dictionary({{"tb", "(null)"}})));
    EXPECT_EQ(cell->nextViewControllerID(), "");
    EXPECT_FALSE(cell->nextViewControllerInputData().exists());
    // The text "(null)" counts as no text. The title is missing from the second service altogether
    // and has to end up empty in the same way.
    EXPECT_EQ(cell->contentLabel()->text(), "");
    EXPECT_EQ(cell->headerView()->titleLabel()->text(), "");

    // "pm" that is no JSON object gives no input.
    for (const char* pm : {"pm", "", "[1,2]", "{\"ju\":}"}) {
        // The page id stays in place, so only "pm" varies. "[1,2]" is valid JSON but no object,
        // and the last text is broken JSON; both must leave the input empty and not keep one from
        // before.
        cell->setServiceModel(service(7, ns::Value::dictionary({{"ju", "1"}, {"pm", pm}})));
        EXPECT_FALSE(cell->nextViewControllerInputData().exists()) << pm;
    }
}

TEST_F(HomeGrid, SelectingMarksTheServiceSeenButTheTripCardDoesNot) {
    usePageTable({{"100101", "HomeGridPage"}, {"101101", "HomeGridPage"}});
    auto screen = Screen::create();
    // With a trip the card is section 0, so the block of two services is section 1.
    auto v = grid(configuration({{3, 3}}, true));
    v->setDelegate(screen);
    auto& cv = *v->homepageCollectionView();
    // The trip card opens the trip page with its seven entries.
    v->collectionViewDidSelectItemAtIndexPath(cv, ui::IndexPath(0, 0));
    ASSERT_EQ(screen->opened.size(), 1u);
    EXPECT_EQ(screen->opened[0].input["tktNo"], ns::Value("999-2153456789"));
    EXPECT_EQ(screen->opened[0].input.count(), 7u);
    // The list must not even exist at this point, since opening the trip card records nothing.
    EXPECT_FALSE(ns::UserDefaults::standardUserDefaults()->objectForKey(NewFunctionManeger::kListKey).exists());

    v->collectionViewDidSelectItemAtIndexPath(cv, ui::IndexPath(1, 0));
    ASSERT_EQ(screen->opened.size(), 2u);
    // The service counted as new until it was selected, and the selection itself made the record.
    EXPECT_FALSE(NewFunctionManeger::isNewFunction("101", "1111"));
}

TEST_F(HomeGrid, TheTripCardShowsTheTripAsSent) {
    auto v = grid(configuration({{3}}, true));
    auto card = std::dynamic_pointer_cast<TripInfoCollectionViewCell>(
        v->homepageCollectionView()->cellForItemAtIndexPath(ui::IndexPath(0, 0)));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->daysLabel()->text(), "离行程还有2天");
    EXPECT_EQ(card->flightNoLabel()->text(), "CA1501");
    // The notice strip opens 106002 with the four flight entries.
    auto screen = Screen::create();
    usePageTable({{"106002", "HomeGridPage"}});
    v->setDelegate(screen);
    ui::testing::tap(*card->messageButton());
    ASSERT_EQ(screen->opened.size(), 1u);
    EXPECT_EQ(screen->opened[0].input["deptAirportCode"], ns::Value("PEK"));
    EXPECT_EQ(screen->opened[0].input.count(), 4u);

    // Three items: a third of the width each; none: the row is empty.
    auto items = ns::Value::emptyArray();
    for (const char* p : {"值机柜台", "登机口", "准点率"})
        items.append(ns::Value::dictionary({{"property", p}, {"value", "C19"}}));
    card->setButtonItemArray(items);
    ASSERT_EQ(card->functionButtonArray().size(), 3u);
    // The row divides the width of 320 by the number of items, so three items get about 106.67
    // points each.
    EXPECT_DOUBLE_EQ(card->functionButtonArray()[1]->frame().size.width, 320.0 / 3);
    // Setting the array again replaces the buttons of the call before; an empty array leaves none.
    card->setButtonItemArray(ns::Value::emptyArray());
    EXPECT_TRUE(card->functionButtonArray().empty());
}

TEST_F(HomeGrid, TheArrivalCardReportsItsTwoTargets) {
    usePageTable({{"103000", "HomeGridPage"}, {"200201", "HomeGridPage"}});
    auto screen = Screen::create();
    auto v = HomepageView::createWithFrame(cg::Rect(0, 0, 320, 500));
    v->setDelegate(screen);
    auto card = TemplateID22Cell::createWithFrame(cg::Rect(0, 0, 320, 228));
    card->setDelegate(v);
    window->addSubview(card);
    // This card takes "pm" as a whole: "airportCode" sits at its top level and not under the key
    // of a page, as it does for template 11.
    card->setServiceModel(
        service(22, ns::Value::dictionary(
                        {{"ta", "CA1501"}, {"tc", "26"}, {"ju", "103000"}, {"pm", "{\"airportCode\": \"SHA\"}"}})));
    EXPECT_EQ(card->tempLabel()->text(), "26");
    EXPECT_EQ(card->airlineLabel()->text(), "CA1501已到达");
    // Without "ja" the strip opens nothing; the card hands the whole "pm" object.
    ui::testing::tap(*card->nextButton());
    EXPECT_TRUE(screen->opened.empty());
    // The handler is called directly with its own button, so this step does not depend on the
    // card's layout.
    card->arriveButtonClick(*card->arriveButton());
    ASSERT_EQ(screen->opened.size(), 1u);
    EXPECT_EQ(screen->opened[0].input["airportCode"], ns::Value("SHA"));
    // A service without any data must still give a readable card: the temperature falls back to
    // "0" and does not keep the 26 from before.
    card->setServiceModel(service(22, ns::Value()));
    EXPECT_EQ(card->tempLabel()->text(), "0");
}

}  // namespace home_grid_test
