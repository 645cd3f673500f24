// The terminal map screen: inputs of the openers, gate marks on their
// floor, remote stands, floor and terminal choices, facility marks, the
// airport kept in "historyAirport", and airports without a map.
#include "AirportTestSupport.h"

#include <filesystem>

#include "ZelCore/Utils/FileUtil.h"
#include "app/airport/AirPortTabController.h"
#include "app/airport/TerminalMapExpandButton.h"
#include "app/airport/ZELTerminalMapViewController.h"
#include "app/storage/LocalDataManager.h"
#include "mapindoorsdk/api/SWBuilding.h"
#include "mapindoorsdk/api/SWFloor.h"
#include "mapindoorsdk/api/SWGeometry.h"
#include "mapindoorsdk/engine/Commands.h"
#include "mapindoorsdk/engine/CompassOverlay.h"
#include "mapindoorsdk/engine/LayerOverObject.h"
#include "mapindoorsdk/engine/Map.h"
#include "mapindoorsdk/engine/Objects.h"
#include "mapindoorsdk/engine/PointCollection.h"
#include "ns/Settings.h"
#include "ns/UserDefaults.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"

namespace airport_testing {

// Drives the terminal map screen through its calls and buttons, then reads the outcome from the
// screen and from the map engine. The helper open() pushes a screen with an input dictionary,
// while openTab() reaches the same screen through the airport tabs after writing the kept airport
// to the user defaults. marks() and texts() reduce the overlay and the gate marks to values that
// can be compared. The engine has one current map for whichever screen is showing, so the tests
// that loop over screens take each one down before opening the next.
class TerminalMapTest : public AirportTest {
protected:
    // The input is set before the push, so it is in place by the time the screen is shown.
    std::shared_ptr<ZELTerminalMapViewController> open(ns::Value input) {
        auto screen = ZELTerminalMapViewController::create();
        screen->setInputData(input);
        push(screen);
        return screen;
    }
    // Returns -1 when there is no map or overlay, so a test expecting 0 marks fails if the map
    // itself is missing.
    static int marks() {
        auto* m = indoor::appCurrentMap();
        return m && m->overlay ? m->overlay->objectCount() : -1;
    }
    // Keeps the order of the marks, so comparing the result with a list checks the order as well
    // as the names.
    static std::vector<std::string> texts(const std::vector<std::shared_ptr<SWMark>>& marks) {
        std::vector<std::string> out;
        for (const auto& m : marks) out.push_back(m->Text);
        return out;
    }
    // The expected titles take the name from the airport table instead of repeating it. A missing
    // entry gives "?" where reading the empty optional would throw.
    std::string pekName() const { return LocalDataManager::getAirportNameByCode("PEK").value_or("?"); }
    // The airport tabs on the kept airport, showing their 机场地图 tab.
    std::shared_ptr<ZELTerminalMapViewController> openTab(const char* airport) {
        // Written before the tabs are created, so this airport is the one found whenever they or
        // their screens read it.
        ns::UserDefaults::standardUserDefaults()->setObject(ns::Value(airport), "historyAirport");
        tabs = AirPortTabController::create();
        tabs->setSelectedIndex(1);
        tabs->presentModalViewByController(*nav);
        ui::testing::advance(0.6);
        // The cast gives null when something other than a map screen is on top, so callers assert
        // on the result before using it.
        return std::dynamic_pointer_cast<ZELTerminalMapViewController>(nav->topViewController());
    }
    // Held by the fixture because a test may switch tabs again long after openTab() has returned.
    std::shared_ptr<AirPortTabController> tabs;
};

// As the flight status page opens it for CA1501.
TEST_F(TerminalMapTest, TheGateOfTheFlightOnItsFloor) {
    // The map code is the airport and the terminal with a space between; the feature code repeats
    // it and adds "_C%" and the gate. No floor is given, so F2 has to come from the screen.
    auto map = open(ns::Value::dictionary({{"mapCode", "PEK T3"}, {"featureCode", "PEK T3_C%C19"}}));
    EXPECT_EQ(map->title(), pekName() + " T3");
    EXPECT_EQ(map->theAirportCode(), "PEK");
    EXPECT_EQ(map->theFloor(), "F2");
    EXPECT_EQ(texts(map->gateMarks()), std::vector<std::string>{"登机口C19"});
    EXPECT_EQ(marks(), 1);
    // The mark stands on the gate's point.
    auto gate = map->mapView()->sMapGetCurBuilding()->PoiSearch("登机口C19", "100110", 0, 0);
    // The last two search arguments are the first and last index wanted, both inclusive: 0, 0 asks
    // for a single point, as 0, count - 1 asks for all of them in the tilt test.
    ASSERT_TRUE(gate);
    // The search result groups its points by floor name, so the gate is the first point in the
    // "F2" list.
    const ns::Value& g = gate->PoiList[0]["F2"][0];
    double gx = 0, gy = 0;
    // Points are stored as longitude and latitude, while marks stand in the map's local units; the
    // two can be compared only after this conversion.
    indoor::appLonLatToLocal(g["x"].doubleValue(), g["y"].doubleValue(), &gx, &gy);
    const auto* mark = indoor::appCurrentMap()->overlay->collection->items[0];
    EXPECT_NEAR(mark->position.x, gx, 2);
    EXPECT_NEAR(mark->position.y, gy, 2);
    // The floors run from the top down. The floor button's options follow this order, which is why
    // index 2 below is F1.
    EXPECT_EQ(map->floors(), (std::vector<std::string>{"F3", "F2", "F1"}));
    ASSERT_TRUE(map->floorButton() && map->terminalButton());
    EXPECT_EQ(map->floorButton()->title(), "F2");
    EXPECT_EQ(map->terminalButton()->title(), "T3");
    EXPECT_EQ(map->terminalButton()->optionButtons().size(), 3u);
    EXPECT_EQ(map->mapView()->superview(), map->view().get());

    // Another floor from the floor button: the gate mark goes and does not come back.
    map->floorButton()->expand();
    ui::testing::tap(*map->floorButton()->optionButtons()[2]);  // F1
    ui::testing::advance(0.1);
    EXPECT_EQ(map->theFloor(), "F1");
    EXPECT_EQ(map->floorButton()->title(), "F1");
    EXPECT_FALSE(map->floorButton()->isExpanded());
    // Zero, not -1: the overlay must still be there, only empty.
    EXPECT_EQ(marks(), 0);
    // Drawing again by hand rules out a mark that was wiped from the overlay but is still held for
    // the next draw.
    map->drawMapView();
    EXPECT_EQ(marks(), 0);
    // Asks the engine for its floor, since the screen and its button could name F1 while the map
    // still showed F2.
    EXPECT_EQ(map->mapView()->sMapGetFloorName(0, map->mapView()->sMapGetCurFloorNum(0)), "F1");
}

// A floor shown by other means than the floor button (the building object
// keeps a route and shows it on the new floor) still names the button.
TEST_F(TerminalMapTest, TheFloorButtonFollowsEveryFloorChange) {
    auto map = open(ns::Value::dictionary({{"mapCode", "PEK T3"}, {"featureCode", "PEK T3_C%C19"}}));
    ASSERT_TRUE(map->floorButton());
    ASSERT_EQ(map->floorButton()->title(), "F2");
    auto building = map->mapView()->sMapGetCurBuilding();
    ASSERT_TRUE(building);
    // Starting on F2, both steps are real changes, so a title left over from the step before
    // cannot pass.
    for (const char* name : {"F3", "F1"}) {
        // The engine's floor numbers need not follow the order of the button's options, so the
        // number is looked up by name; -1 means that no floor has it.
        long index = -1;
        for (long f = 0; f < building->GetTotalFloorCount(); ++f)
            if (building->GetFloorByNum(f)->GetFloorName() == name) index = f;
        ASSERT_GE(index, 0) << name;
        // Goes straight to the building and past the button. The checks follow without any time
        // passing, so the screen has to be told of the change within this call.
        building->SetCurFloorNum(index);
        EXPECT_EQ(map->theFloor(), name);
        EXPECT_EQ(map->floorButton()->title(), name);
    }
    // The map view's own floor call is a second way round the button. The expected name is read
    // from the engine because floor number 1 is not tied to a name here.
    map->mapView()->sMapChangeFloor(building->BuildingNum(), 1);
    EXPECT_EQ(map->floorButton()->title(), map->mapView()->sMapGetFloorName(building->BuildingNum(), 1));
}

// The text after "_C%" is a list split at spaces: "C19 C20" gives two marks in that order. A gate
// that is not found falls back to the two remote stands, but a code without "_C%", such as "PEK T3
// C19", marks nothing. In the cases without a mark the screen still opens on F2.
TEST_F(TerminalMapTest, GatesByName) {
    struct Case {
        const char* what;
        const char* featureCode;
        std::vector<std::string> marked;
    };
    const Case cases[] = {
        {"two gates", "PEK T3_C%C19 C20", {"登机口C19", "登机口C20"}},
        {"a lower-case gate finds points but marks none", "PEK T3_C%c19", {}},
        {"no such gate: the remote stands", "PEK T3_C%Z99", {"远机位301", "远机位302"}},
        {"another shape: no gates", "PEK T3 C19", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto map = open(ns::Value::dictionary({{"mapCode", "PEK T3"}, {"featureCode", c.featureCode}}));
        EXPECT_EQ(texts(map->gateMarks()), c.marked);
        // The engine's count is held against the screen's own list, so a mark listed but not
        // drawn, or one left from the case before, shows up.
        EXPECT_EQ(marks(), int(c.marked.size()));
        EXPECT_EQ(map->theFloor(), "F2");
        nav->popViewControllerAnimated(false);
        ui::testing::advance(0.1);
    }
}

// A kind from the picker marks its points on the shown floor only, the gate mark gone.
TEST_F(TerminalMapTest, FacilitiesOfAKindOnTheShownFloor) {
    auto map = open(ns::Value::dictionary({{"mapCode", "PEK T3"}, {"featureCode", "PEK T3_C%C19"}}));
    auto floor = map->mapView()->sMapGetCurBuilding()->GetCurFloor();
    ASSERT_TRUE(floor);
    const long toilets = floor->PoiSearchCount("卫生间", "100310");
    // With more than one toilet, a lone gate mark left on the map cannot pass for the result.
    ASSERT_GT(toilets, 1);
    // The building must hold more toilets than this floor, otherwise the count below could not
    // tell a search of the floor from a search of the whole building.
    EXPECT_LT(toilets, map->mapView()->sMapGetCurBuilding()->PoiSearchCount("卫生间", "100310"));
    ASSERT_EQ(map->selectedHotPoints("卫生间", "100310"), true);
    // An exact match also shows that the gate mark is gone; with it the count would be one higher.
    EXPECT_EQ(marks(), toilets);

    map->buttonClick();
    ui::testing::advance(0.6);
    auto picker = nav->topViewController();
    // The picker is recognised by its registered class name, so this test needs no header for it.
    ASSERT_TRUE(picker && picker->isKindOfClass(*ns::Class::named("HotPointKindSelectedViewController")));
    EXPECT_EQ(picker->title(), "分类");
    EXPECT_TRUE(ui::testing::findViewWithText("生活服务", picker->view().get()));
}

// However the map is tilted and turned, each facility mark stands on its point.
TEST_F(TerminalMapTest, MarksLandOnTheirFacilitiesAtEveryTilt) {
    // No gate is named, so the marks counted below are those of the facilities alone.
    auto map = open(ns::Value::dictionary({{"mapCode", "PEK T3"}}));
    auto floor = map->mapView()->sMapGetCurBuilding()->GetCurFloor();
    ASSERT_TRUE(floor);
    const long count = floor->PoiSearchCount("卫生间", "100310");
    ASSERT_GT(count, 1);
    auto found = floor->PoiSearch("卫生间", "100310", 0, count - 1);
    ASSERT_TRUE(found);
    std::vector<std::pair<double, double>> toilets;
    // The points are kept in search order because the marks are compared with them index by index
    // further down.
    for (const auto& p : found->PoiList[0][*map->theFloor()].asArray()) {
        double x = 0, y = 0;
        indoor::appLonLatToLocal(p["x"].doubleValue(), p["y"].doubleValue(), &x, &y);
        toilets.emplace_back(x, y);
    }
    ASSERT_EQ(long(toilets.size()), count);
    for (double pitch : {0.0, 0.35, 0.7, 1.0}) {
        SCOPED_TRACE(pitch);
        // Tilt and turn are set before the kind is chosen, so in each round the marks are placed
        // through the tilted view and not carried over from a flat one.
        map->mapView()->sMapSetPitchAngle(pitch);
        map->mapView()->sMapSetRotateAngle(0.4);
        ASSERT_EQ(map->selectedHotPoints("卫生间", "100310"), true);
        // Fetched again in each round, after the marks have been placed, so that it does not refer
        // to a list from before.
        const auto& items = indoor::appCurrentMap()->overlay->collection->items;
        // Each choice has to replace the marks of the last one. If they piled up, the second round
        // would find twice the count.
        ASSERT_EQ(long(items.size()), count);
        // Within what a pixel covers at the far edge of the tilted view.
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_NEAR(items[i]->position.x, toilets[i].first, 3) << i;
            EXPECT_NEAR(items[i]->position.y, toilets[i].second, 3) << i;
        }
    }
}

// A gate map shows its gate's mark whole, wherever the gate lies in its
// terminal: pin and name inside the view.
TEST_F(TerminalMapTest, TheGateShowsWhole) {
    const std::pair<const char*, const char*> cases[] = {
        {"CAN T1", "A108"}, {"PEK T3", "C19"}, {"SHA T2", "B12"}, {"HGH T3", "305"},
        {"XIY T3", "110"},  {"CSX T2", "B20"}, {"KMG T1", "16"},  {"PEK T1", "B12"},
    };
    for (const auto& [terminal, gate] : cases) {
        SCOPED_TRACE(gate);
        // The feature code is put together from the pair: "CAN T1" and "A108" give "CAN
        // T1_C%A108".
        auto map =
            open(ns::Value::dictionary({{"mapCode", terminal}, {"featureCode", std::string(terminal) + "_C%" + gate}}));
        // The box below is taken over the whole collection, so it is the box of the gate's mark
        // only while there is exactly one.
        ASSERT_EQ(marks(), 1);
        // The vertex positions belong to the concrete collection type. The cast is unchecked and
        // relies on the overlay holding a PointCollection.
        auto* collection = static_cast<indoor::PointCollection*>(indoor::appCurrentMap()->overlay->collection.get());
        const auto& cam = *indoor::appCurrentMap()->camera;
        indoor::Envelope drawn;
        // Runs the vertices of the mark through the camera and gives the box they cover on the
        // screen, in the same units as the camera's width and height.
        ASSERT_TRUE(cam.screenBox(&(*collection->positions)[0], collection->positions->size(), drawn));
        EXPECT_GE(drawn.minX, 0);
        EXPECT_GE(drawn.minY, 0);
        EXPECT_LE(drawn.maxX, cam.width);
        EXPECT_LE(drawn.maxY, cam.height);
        nav->popViewControllerAnimated(false);
        ui::testing::advance(0.1);
    }
}

// The 机场地图 tab lends the one map view to a second map screen and gets it
// back, with its terminal, floor and facility marks, when that screen
// closes; in the tab the compass and logo stand above the tab bar,
// elsewhere in the corner.
TEST_F(TerminalMapTest, TheTabGetsTheSharedViewBack) {
    auto tab = openTab("SHA");
    ASSERT_TRUE(tab);
    // This airport has a single terminal with a map, so the tab draws it at once and no sheet has
    // to be answered first.
    ASSERT_EQ(tab->theTerminal(), "T2");
    // Folder and floors are noted before the view is lent out, as the state it has to come back
    // to.
    const std::string shaFolder = tab->mapView()->sMapGetDataFullPath();
    const auto shaFloors = tab->floors();
    auto coveredFoot = [] { return double(indoor::appCurrentMap()->covered.bottom); };
    const double scale = tab->mapView()->m_currScale;
    // The covered strip is in the engine's pixels and the tab bar's height in points, hence the
    // scale.
    EXPECT_EQ(coveredFoot(), ZelUIViewController::kTabBarHeight * scale);
    // Copies the coordinates instead of keeping the items, which may be gone once another screen
    // has used the map.
    auto markedAt = [] {
        std::vector<std::pair<double, double>> out;
        for (const auto* item : indoor::appCurrentMap()->overlay->collection->items)
            out.emplace_back(item->position.x, item->position.y);
        return out;
    };
    ASSERT_EQ(tab->selectedHotPoints("卫生间", "100310"), true);
    const auto toilets = markedAt();
    ASSERT_GT(toilets.size(), 1u);

    struct Case {
        const char* what;
        const char* mapCode;
        bool changeFloor;
    };
    // The first case loads other map data, so the tab has to load its own again. The second keeps
    // the data and moves only the floor, which a check of the folder alone would miss.
    const Case cases[] = {{"another airport", "PEK T3", false}, {"the same terminal on another floor", "SHA T2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tabs->setSelectedIndex(0);
        ui::testing::advance(0.6);
        auto second = open(ns::Value::dictionary({{"mapCode", c.mapCode}}));
        // Both screens must hold the very same view object; with two views there would be nothing
        // to give back.
        ASSERT_EQ(second->mapView(), tab->mapView());
        EXPECT_EQ(second->mapView()->superview(), second->view().get());
        // The second screen has no tab bar, so nothing of the map's foot may stay marked as
        // covered.
        EXPECT_EQ(coveredFoot(), 0);
        if (c.changeFloor) second->mapView()->sMapChangeFloor(0, 0);
        second->back();
        ui::testing::advance(0.6);
        tabs->setSelectedIndex(1);
        ui::testing::advance(0.6);
        ASSERT_EQ(nav->topViewController(), tab);
        auto view = tab->mapView();
        EXPECT_EQ(view->superview(), tab->view().get());
        // The delegate has to return along with the view, or later floor changes would be reported
        // to the closed screen.
        EXPECT_EQ(view->mapDelegate(), tab);
        EXPECT_EQ(view->sMapGetDataFullPath(), shaFolder);
        // The building's name comes from the loaded data, so it shows that the map itself is back
        // and not just its path.
        EXPECT_NE(view->sMapGetBuildingName(0).find("虹桥"), std::string::npos);
        EXPECT_EQ(tab->floors(), shaFloors);
        EXPECT_EQ(view->sMapGetFloorName(0, view->sMapGetCurFloorNum(0)), tab->theFloor());
        EXPECT_EQ(tab->floorButton()->title(), tab->theFloor());
        EXPECT_EQ(coveredFoot(), ZelUIViewController::kTabBarHeight * scale);
        const auto back = markedAt();
        // Stops here when the counts differ, because the loop indexes both lists with the same
        // number.
        ASSERT_EQ(back.size(), toilets.size());
        for (std::size_t i = 0; i < back.size(); ++i) {
            EXPECT_NEAR(back[i].first, toilets[i].first, 2) << i;
            EXPECT_NEAR(back[i].second, toilets[i].second, 2) << i;
        }
    }
}

// The 机场地图 tab on PEK T3 zoomed in: the map's open area ends where the
// tab bar starts, and every name shown keeps to it, clear of the compass and
// the logo.
class ZoomedTabTest : public TerminalMapTest, public ::testing::WithParamInterface<cg::Size> {
protected:
    void SetUp() override {
        // The size is set before the base set-up runs, so everything built there already has the
        // screen of this parameter.
        ns::Settings::shared()->setOverride("screen.width", ns::Value(GetParam().width));
        ns::Settings::shared()->setOverride("screen.height", ns::Value(GetParam().height));
        TerminalMapTest::SetUp();
    }
};

TEST_P(ZoomedTabTest, NamesKeepClearOfTheTabBarTheCompassAndTheLogo) {
    auto tab = openTab("PEK");
    ASSERT_TRUE(tab);
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    // Confirms what index 2 means before it is used: the terminals take 0 to 2 and the cancel
    // button 3.
    ASSERT_EQ(sheets[0]->buttonTitleAtIndex(2), "T3");
    tab->actionSheetClickedButtonAtIndex(*sheets[0], 2);
    // The choice was handed to the delegate method directly, which leaves the sheet standing. It
    // is closed with the cancel index so that no terminal is named a second time.
    sheets[0]->dismissWithClickedButtonIndex(3, false);
    ui::testing::advance(1);
    ui::testing::pinch(*window, 100, 250);
    ui::testing::advance(1);

    // Read only after the zoom; boxes taken earlier would belong to the view before the pinch.
    const auto* map = indoor::appCurrentMap();
    const double scale = tab->mapView()->m_currScale;
    const indoor::Envelope open = map->openArea();
    auto bars = ui::testing::findViewsOfClass("ZelTabBar", tab->view().get());
    ASSERT_EQ(bars.size(), 1u);
    // Brought into the map view's coordinates, so that the bar's top and the end of the open area
    // are measured from the same origin.
    const cg::Rect bar = bars[0]->convertRectToView(bars[0]->bounds(), tab->mapView().get());
    EXPECT_NEAR(open.maxY / scale, bar.origin.y, 0.5);
    indoor::Envelope compass, logo;
    ASSERT_TRUE(map->compass->compassBox(compass));
    ASSERT_TRUE(map->compass->logoBox(logo));
    EXPECT_LE(compass.maxY, open.maxY);
    EXPECT_LE(logo.maxY, open.maxY);
    // The comparisons are strict, so boxes that merely touch do not meet: one ending at x = 10 is
    // clear of one starting at 10.
    auto meets = [](const indoor::Envelope& a, const indoor::Envelope& b) {
        return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
    };
    int names = 0;
    for (const auto& [key, entry] : indoor::PointCollection::currentRegistry()) {
        // A mark's pin always stands; its name, like every label, shows only where it has room.
        const bool shown = entry.priority ? entry.textShown : entry.shown;
        if (!shown) continue;
        const indoor::Envelope& name = entry.priority ? entry.textBox : entry.box;
        ++names;
        EXPECT_TRUE(name.minX >= open.minX && name.maxX <= open.maxX && name.minY >= open.minY &&
                    name.maxY <= open.maxY)
            << name.minX << "," << name.minY << " - " << name.maxX << "," << name.maxY;
        EXPECT_FALSE(meets(name, compass)) << name.minX << "," << name.minY;
        EXPECT_FALSE(meets(name, logo)) << name.minX << "," << name.minY;
    }
    // Keeps the loop from passing with nothing to check, since hidden entries are skipped.
    EXPECT_GT(names, 5);
}

INSTANTIATE_TEST_SUITE_P(Screens, ZoomedTabTest, ::testing::Values(cg::Size{375, 667}, cg::Size{414, 736}),
                         [](const auto& info) {
                             // Gives names such as "375x667". The casts matter: a double would
                             // print as "375.000000", and a dot is not allowed in a test name.
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

TEST_F(TerminalMapTest, ChongqingAlwaysShowsT2) {
    // Airport and terminal come under keys of their own here instead of in one map code. The T3
    // asked for is overridden.
    auto map = open(ns::Value::dictionary({{"theAirportCode", "CKG"}, {"theTerminal", "T3"}}));
    EXPECT_EQ(map->theTerminal(), "T2");
    EXPECT_NE(map->mapView()->sMapGetBuildingName(0).find("重庆"), std::string::npos);
}

// Without input the airport is the one kept; one terminal draws at once,
// several ask with the sheet "航站楼", none says so and goes back.
TEST_F(TerminalMapTest, TheKeptAirport) {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    defaults->setObject(ns::Value("SHA"), "historyAirport");
    auto sha = open(ns::Value::emptyDictionary());
    EXPECT_EQ(sha->theAirportCode(), "SHA");
    EXPECT_EQ(sha->theTerminal(), "T2");
    EXPECT_EQ(sha->theFloor(), "F2");
    nav->popViewControllerAnimated(false);

    defaults->setObject(ns::Value("PEK"), "historyAirport");
    auto pek = open(ns::Value::emptyDictionary());
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0]->title(), "航站楼");
    // Three terminals and the cancel button.
    EXPECT_EQ(sheets[0]->numberOfButtons(), 4);
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(3), "取消");
    // No terminal is set until a button is chosen, so the screen must cope with having none.
    EXPECT_FALSE(pek->theTerminal());
    pek->actionSheetClickedButtonAtIndex(*sheets[0], 1);
    EXPECT_EQ(pek->theTerminal(), "T2");
    EXPECT_EQ(pek->title(), pekName() + " T2");
    EXPECT_NE(pek->mapView()->sMapGetBuildingName(0).find("T2"), std::string::npos);
    // Calling the delegate method does not close the sheet, so it is taken down before the next
    // screen opens.
    sheets[0]->dismissWithClickedButtonIndex(3, false);
    nav->popViewControllerAnimated(false);
    ui::testing::advance(0.1);

    // Missing: PEK, stored.
    defaults->removeObjectForKey("historyAirport");
    auto fallback = open(ns::Value::emptyDictionary());
    EXPECT_EQ(fallback->theAirportCode(), "PEK");
    // The fallback is written back, so a screen opened later reads the same airport.
    EXPECT_EQ(defaults->stringForKey("historyAirport"), "PEK");
}

// A map file damaged in the home (here emptied) is unpacked again from the
// bundle's archive instead of showing an empty map.
TEST_F(TerminalMapTest, ADamagedMapIsUnpackedAgain) {
    auto first = open(ns::Value::dictionary({{"mapCode", "PEK T3"}}));
    ASSERT_GT(first->mapView()->sMapGetBuildingCount(), 0);
    // The first screen is taken down before the file is touched, so that the second opening starts
    // afresh.
    nav->popToRootViewControllerAnimated(false);
    ui::testing::advance(0.1);
    const std::string db = FileUtil::documentPath("mapdatalomar/bj/indoor/PEK_T3/PEK_T3.db");
    ASSERT_TRUE(std::filesystem::exists(db));
    // Emptying leaves the file in its place, so a check that it merely exists would not notice the
    // damage.
    std::filesystem::resize_file(db, 0);
    auto again = open(ns::Value::dictionary({{"mapCode", "PEK T3"}}));
    // The alert belongs to airports without a map; a damaged file must not be taken for that case.
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_GT(again->mapView()->sMapGetBuildingCount(), 0);
    EXPECT_GT(std::filesystem::file_size(db), 0u);
    EXPECT_EQ(again->floors(), (std::vector<std::string>{"F3", "F2", "F1"}));
}

TEST_F(TerminalMapTest, AnAirportWithoutAMap) {
    ns::UserDefaults::standardUserDefaults()->setObject(ns::Value("CTU"), "historyAirport");
    auto map = open(ns::Value::emptyDictionary());
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->message(), ZELTerminalMapViewController::kNoMapMessage);
    auto ok = ui::testing::findViewWithText("确定", alerts[0].get());
    ASSERT_TRUE(ok);
    ui::testing::tap(*ok);
    ui::testing::advance(0.6);
    EXPECT_NE(nav->topViewController(), map);
    // The screen never took a map view, so the shared one is left alone.
    EXPECT_FALSE(map->mapView());
}

}  // namespace airport_testing
