/*
 * Shows the indoor map of one airport terminal, with marks for boarding gates or for one kind of
 * facility. viewDidLoad unpacks the map data and reads the inputs; if airport or terminal is still
 * unknown, viewWillAppear settles them through airportCitycodeChanged. Every choice of terminal or
 * floor then changes the state fields and ends in drawMapView, which loads the data if
 * needUpateMapData_ is set, picks the floor, places the marks and fills the buttons. The map view
 * is one shared object, so a screen has to take it back when it reappears and let go of it when it
 * leaves.
 */
#include "app/airport/ZELTerminalMapViewController.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "ZelCore/Utils/FileUtil.h"
#include "app/airport/HotPointKindSelectedViewController.h"
#include "app/airport/MapdataArchive.h"
#include "app/airport/TerminalMapExpandButton.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/ZelScreenMetrics.h"
#include "app/uifoundation/uiutil/UIAlertViewUtil.h"
#include "app/widgets/MapView.h"
#include "mapindoorsdk/api/SWBuilding.h"
#include "mapindoorsdk/api/SWFloor.h"
#include "mapindoorsdk/api/SWGeometry.h"
#include "mapindoorsdk/api/sMapProjection.h"
#include "ns/Bundle.h"
#include "ns/Log.h"
#include "ns/PropertyList.h"
#include "ns/String.h"
#include "ns/UserDefaults.h"
#include "ui/NavigationController.h"

ZEL_DEFINE_CLASS(ZELTerminalMapViewController, [](auto& c) {
    using S = ZELTerminalMapViewController;
    // These inputs have to be set before the view loads, because viewDidLoad is where mapCode and
    // featureCode are taken apart.
    c.property("mapCode", &S::mapCode, &S::setMapCode).input();
    c.property("featureCode", &S::featureCode, &S::setFeatureCode).input();
    c.property("theAirportCode", &S::theAirportCode, &S::setTheAirportCode).input();
    c.property("theTerminal", &S::theTerminal, &S::setTheTerminal).input();
})

namespace terminal_map_detail {

constexpr const char* kGateType = "100110";

// Every point of a search result, with the floor it lies on.
template <class F>
void eachPoint(const std::shared_ptr<SWPoiSearchResult>& result, F&& f) {
    // The list is an array of dictionaries, each mapping a floor name to an array of points. Parts
    // of another shape are skipped, and a null result counts as no points.
    if (!result || !result->PoiList.isArray()) return;
    for (const auto& entry : result->PoiList.asArray()) {
        if (!entry.isDictionary()) continue;
        for (const auto& [floor, points] : entry.asDictionary()) {
            if (!points.isArray()) continue;
            // A false from the callback ends this floor's points only; the other floors and
            // entries are still visited.
            for (const auto& p : points.asArray())
                if (!f(floor, p)) break;
        }
    }
}

// All the points of a search (rows 0 to count - 1).
template <class Target>
std::shared_ptr<SWPoiSearchResult> searchAll(Target& target, const std::string& key, const std::string& code) {
    // The last row is inclusive, so a count of 5 asks for rows 0 to 4. A count of 0 gives null,
    // which eachPoint accepts. The target may be a building or a single floor.
    const long count = target.PoiSearchCount(key, code);
    return count > 0 ? target.PoiSearch(key, code, 0, count - 1) : nullptr;
}

}  // namespace terminal_map_detail

using namespace terminal_map_detail;

ZELTerminalMapViewController::~ZELTerminalMapViewController() {
    // The shared map view outlives this screen, and another screen may have taken it by now, so it
    // is removed only if it still sits in this view. isViewLoaded is asked before view() is
    // touched.
    if (mapView_ && isViewLoaded() && mapView_->superview() == view().get()) mapView_->removeFromSuperview();
}

bool ZELTerminalMapViewController::MapdataHandle() {
    const std::string folder = FileUtil::documentPath("mapdatalomar");
    auto archive = ns::Bundle::mainBundle()->pathForResource("mapdatalomar", "zip");
    // Without a bundled archive unpack still runs, with an empty path, so the result comes from
    // the same function in both cases.
    if (!archive) return MapdataArchive::unpack("", folder);
    return MapdataArchive::unpack(*archive, folder);
}

// No value means that the airport has no terminal list, which leads to the alert in
// airportCitycodeChanged; an empty list is a different answer and ends there quietly. The code is
// put in capitals first, so "pek" finds "PEK". Entries that are not strings are left out, so a
// position in the result can differ from the one in the file.
std::optional<std::vector<std::string>> ZELTerminalMapViewController::getTerminalArray(
    const std::string& airportCode) {
    auto path = ns::Bundle::mainBundle()->pathForResource("TerminalsofAirport", "plist");
    if (!path) return std::nullopt;
    auto list = ns::readPropertyListFromFile(*path);
    if (!list || !list->isDictionary()) return std::nullopt;
    const ns::Value& terminals = (*list)[ns::uppercaseString(airportCode)];
    if (!terminals.isArray()) return std::nullopt;
    std::vector<std::string> out;
    for (const auto& t : terminals.asArray())
        if (t.isString()) out.push_back(t.stringValue());
    return out;
}

void ZELTerminalMapViewController::viewDidLoad() {
    // Makes the first drawMapView point the engine at the terminal's folder.
    needUpateMapData_ = true;
    ZelUIViewController::viewDidLoad();
    MapdataHandle();
    view()->setBackgroundColor(ui::Color::whiteColor());
    setTitle("机场地图");
    auto me = self<ZELTerminalMapViewController>();
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneDefaultBackButton(zelAction(me, &ZELTerminalMapViewController::back)));
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::defaultBarButtonItem("全部设施", zelAction(me, &ZELTerminalMapViewController::buttonClick)));
    // "PEK T3" gives airport PEK and terminal T3. Any other number of parts leaves both as they
    // were, and an airport that was given directly is not overridden.
    if (!theAirportCode_ && mapCode_) {
        const auto parts = ns::componentsSeparatedByString(*mapCode_, " ");
        if (parts.size() == 2) {
            theAirportCode_ = parts[0];
            theTerminal_ = parts[1];
        }
    }
    if (featureCode_) {
        const auto parts = ns::componentsSeparatedByString(*featureCode_, "_C%");
        // The gates follow "_C%", parted by spaces: "x_C%A1 B2" gives A1 and B2. Without exactly
        // one such separator there are no gates to look for.
        if (parts.size() == 2) broadingGatesArray_ = ns::componentsSeparatedByString(parts[1], " ");
        gateToShow_ = true;
    }
    if (theAirportCode_ && theTerminal_) {
        setTitleFromAirport();
        drawMapView();
    }
}

void ZELTerminalMapViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // Runs at each appearance, so the question for a terminal comes up again as long as none is
    // chosen.
    if (!theAirportCode_ || !theTerminal_)
        airportCitycodeChanged();
    else if (mapView_)
        reclaimMapView();
}

void ZELTerminalMapViewController::reclaimMapView() {
    auto me = self<ZELTerminalMapViewController>();
    // Both tests are needed: the view must sit here and must also report to this screen.
    if (mapView_->superview() == view().get() && mapView_->mapDelegate() == me) return;
    // Another terminal map screen borrowed the one view and may have loaded
    // another terminal into it.
    mapView_->setMapDelegate(std::weak_ptr<SWMapViewDelegate>(me));
    // Index 0 keeps the map beneath the floor and terminal buttons.
    view()->insertSubviewAtIndex(mapView_, 0);
    // The loaded path tells whether another terminal is in the engine; if it is still this one,
    // the costly reload is left out.
    if (mapView_->sMapGetDataFullPath() != terminalFolder()) needUpateMapData_ = true;
    drawMapView();
    // The facilities it showed, in place of the gates as before.
    if (const auto kind = facilityKind_) addMarkWithKey(kind->first, kind->second);
}

std::string ZELTerminalMapViewController::terminalFolder() const {
    // PEK and T3 give the folder "PEK_T3". The same path serves to load the data and to compare it
    // in reclaimMapView.
    return FileUtil::documentPath("mapdatalomar/bj/indoor/" + theAirportCode_.value_or("") + "_" +
                                  theTerminal_.value_or(""));
}

double ZELTerminalMapViewController::coveredFoot() const {
    // As a tab the view runs under the tab bar.
    return mapView_ && zelTabBarController() ? kTabBarHeight * mapView_->m_currScale : 0;
}

void ZELTerminalMapViewController::placeCompass() {
    if (!mapView_) return;
    const double margin = 5;
    mapView_->SetCoveredEdges({0, 0, coveredFoot(), 0});
    mapView_->SetCompassMargin({margin, margin});
}

void ZELTerminalMapViewController::setTitleFromAirport() {
    // An airport without a known name leaves just the terminal in the title.
    const std::string name = theAirportCode_ ? LocalDataManager::getAirportNameByCode(*theAirportCode_).value_or("")
                                             : std::string();
    setTitle(name + " " + theTerminal_.value_or(""));
}

// Settles the airport first and the terminal second. Without an airport the stored one is taken,
// or PEK. An airport that differs from the stored one gives way to it: with SHA here and a known
// CAN stored, CAN is used. If the stored code is missing or has no name, PEK is used and stored.
// An airport equal to the stored one is kept.
void ZELTerminalMapViewController::airportCitycodeChanged() {
    auto defaults = ns::UserDefaults::standardUserDefaults();
    const auto history = defaults->stringForKey("historyAirport");
    auto storePek = [&] {
        theAirportCode_ = "PEK";
        defaults->setObject(ns::Value("PEK"), "historyAirport");
        defaults->synchronize();
    };
    if (!theAirportCode_) {
        if (history)
            theAirportCode_ = *history;
        else
            storePek();
        // A stored code without a name is replaced for this screen only; the stored value stays as
        // it is.
        if (!LocalDataManager::getAirportNameByCode(*theAirportCode_)) theAirportCode_ = "PEK";
    } else if (!history || *theAirportCode_ != *history) {
        if (history && LocalDataManager::getAirportNameByCode(*history))
            theAirportCode_ = *history;
        else
            storePek();
    }
    const auto terminals = getTerminalArray(*theAirportCode_);
    if (!terminals) {
        showNoMapAlert();
        return;
    }
    if (terminals->empty()) return;
    // A single terminal needs no question and is drawn at once.
    if (terminals->size() == 1) {
        theTerminal_ = terminals->front();
        if (terminalButton_) terminalButton_->setTitle(*theTerminal_);
        setTitleFromAirport();
        drawMapView();
        return;
    }
    // Kept in a field because the sheet answers later with just an index into this list.
    sheetTerminals_ = *terminals;
    sheet_ = ui::ActionSheet::createWithTitle("航站楼", std::weak_ptr<ui::ActionSheetDelegate>(self<ZELTerminalMapViewController>()),
                                              std::string("取消"), std::nullopt, sheetTerminals_);
    sheet_->showInView(view().get());
}

void ZELTerminalMapViewController::actionSheetClickedButtonAtIndex(ui::ActionSheet&, long index) {
    // An index outside the list names no terminal and changes nothing.
    if (index < 0 || std::size_t(index) >= sheetTerminals_.size()) return;
    const std::string terminal = sheetTerminals_[std::size_t(index)];
    theTerminal_ = terminal;
    setTitleFromAirport();
    selectTerminalNamed(terminal);
}

void ZELTerminalMapViewController::showNoMapAlert() {
    // drawMapView and viewWillAppear can both get here repeatedly, and the flag keeps the alert
    // from showing again. Dismissing it leaves the screen.
    if (noMapShown_) return;
    noMapShown_ = true;
    UIAlertViewUtil::showAlertViewWithTitle(std::nullopt, std::string(kNoMapMessage),
                                            std::weak_ptr<ui::AlertViewDelegate>(self<ZELTerminalMapViewController>()),
                                            std::string("确定"));
}

void ZELTerminalMapViewController::alertViewClickedButtonAtIndex(ui::AlertView&, long) { back(); }

// The order of steps matters: load the data, check that there is a building, let the gates choose
// a floor, switch to that floor, move the camera, and only then make the marks. It may be called
// again at any time; without needUpateMapData_ the loaded map is kept.
void ZELTerminalMapViewController::drawMapView() {
    if (!theAirportCode_ || !theTerminal_) return;
    if (!mapView_) {
        mapView_ = MapView::sharedSWMapView();
        mapView_->setMapDelegate(std::weak_ptr<SWMapViewDelegate>(self<ZELTerminalMapViewController>()));
        view()->insertSubviewAtIndex(mapView_, 0);
    }
    if (needUpateMapData_) {
        // For CKG the terminal is set to T2 whatever was chosen, and this has to happen before
        // terminalFolder() builds the path.
        if (*theAirportCode_ == "CKG") theTerminal_ = "T2";
        mapView_->sMapSetDataFullPath(terminalFolder());
        mapView_->sMapSetForward(true);
        // On failure needUpateMapData_ stays set, so the next call tries to load again.
        if (!mapView_->InitMapEngine()) return;
        needUpateMapData_ = false;
    }
    // A folder without a map loads nothing: no building to ask floors of.
    // Damaged data is unpacked again from the bundle, once a screen.
    if (mapView_->sMapGetBuildingCount() == 0) {
        if (!unpackedAgain_ && std::filesystem::exists(terminalFolder())) {
            // Set before the call below to drawMapView, which limits that recursion to one round;
            // a second failure ends in the alert.
            unpackedAgain_ = true;
            MapdataArchive::setAside(FileUtil::documentPath("mapdatalomar"));
            MapdataHandle();
            needUpateMapData_ = true;
            drawMapView();
            return;
        }
        showNoMapAlert();
        return;
    }
    const long building = mapView_->sMapGetCurBuildingNum();
    const long count = mapView_->sMapGetFloorCount(building);
    // Comes before the default floor, so that a gate's floor wins over the one the engine
    // currently shows.
    if (broadingGatesArray_ && !broadingGatesArray_->empty()) setTheBroadingGateFloor();
    if (!theFloor_) theFloor_ = mapView_->sMapGetFloorName(building, mapView_->sMapGetCurFloorNum(building));
    std::vector<std::string> names;
    // Counts down, so the names run from the highest floor index to the lowest: with three floors,
    // option 0 is floor 2. selectFloor looks up its tag in this same order.
    for (long f = count - 1; f >= 0; --f) {
        names.push_back(mapView_->sMapGetFloorName(building, f));
        if (names.back() == *theFloor_) mapView_->sMapChangeFloor(building, f);
    }
    // Marks stand where the camera of now puts their points: made after the
    // floor change has framed its floor.
    if (gateToShow_ && !gatePoints_.empty()) bringIntoView(gatePoints_.front());
    // The camera is moved for the gate once; later redraws leave it where the user put it.
    gateToShow_ = false;
    gateMarks_.clear();
    for (const auto& p : gatePoints_) gateMarks_.push_back(markAt(p, p["name"].stringValue()));
    for (const auto& mark : gateMarks_) mapView_->sMapAddMark(*mark);
    // The list is empty on the first draw and after a change of terminal. A change of floor keeps
    // the list and its button row.
    if (!floors_) {
        floors_ = names;
        buildFloorButton();
    }
    fillTerminalButton();
    placeCompass();
}

std::shared_ptr<SWMark> ZELTerminalMapViewController::markAt(const ns::Value& point, const std::string& text) const {
    // The point's x is its longitude and its y its latitude. The screen position is worked out
    // once, here.
    const cg::Point at = sMapProjection::TransformLonlatToScreen(point["x"].doubleValue(), point["y"].doubleValue());
    auto mark = SWMark::create();
    mark->ImageName = "mark.png";
    mark->xPos = at.x;
    mark->yPos = at.y;
    mark->Text = text;
    return mark;
}

// Looks up each requested gate in the whole building and collects its points in gatePoints_. As a
// side effect each match sets theFloor_, so with several matches the last one decides the floor
// that drawMapView shows.
void ZELTerminalMapViewController::setTheBroadingGateFloor() {
    gatePoints_.clear();
    auto building = mapView_ ? mapView_->sMapGetCurBuilding() : nullptr;
    if (!building || !broadingGatesArray_) return;
    for (const auto& gate : *broadingGatesArray_) {
        const std::string key = "登机口" + gate;
        if (building->PoiSearchCount(key, kGateType) > 0) {
            eachPoint(searchAll(*building, key, kGateType), [&](const std::string& floor, const ns::Value& p) {
                const std::string name = p["name"].stringValue();
                // Cuts the three characters of "登机口" off the name, so "登机口a12" is compared as
                // "A12". The requested gate is not put in capitals, so it has to arrive that way.
                // The comparison also turns away longer names, such as A12 when A1 is wanted.
                // Returning true goes on to the next point.
                if (ns::uppercaseString(ns::substringFromIndex(name, 3)) != gate) return true;
                theFloor_ = floor;
                gatePoints_.push_back(p);
                return false;
            });
        } else {
            // When the search finds nothing for the gate, all points found for "远机位" are marked
            // instead.
            eachPoint(searchAll(*building, "远机位", kGateType), [&](const std::string& floor, const ns::Value& p) {
                theFloor_ = floor;
                gatePoints_.push_back(p);
                return true;
            });
        }
    }
}

void ZELTerminalMapViewController::bringIntoView(const ns::Value& point) {
    const cg::Point at = sMapProjection::TransformLonlatToScreen(point["x"].doubleValue(), point["y"].doubleValue());
    // Where a mark's pin (above its point) and its name (to the right) fit
    // inside the view, clear of the corner buttons, the compass and the logo.
    const double w = mapView_->frame().size.width * mapView_->m_currScale,
                 h = mapView_->frame().size.height * mapView_->m_currScale - coveredFoot();
    // With w = 640 and h = 1000 a point at (600, 100) is brought to (320, 200). A point already
    // inside the range is left alone, and the map does not move.
    const cg::Point to{std::clamp(at.x, 0.15 * w, 0.5 * w), std::clamp(at.y, 0.2 * h, 0.85 * h)};
    if (to.x != at.x || to.y != at.y) mapView_->sMapMove(at.x, at.y, to.x, to.y);
}

void ZELTerminalMapViewController::addMarkWithKey(const std::string& name, const std::string& code) {
    auto building = mapView_ ? mapView_->sMapGetCurBuilding() : nullptr;
    auto floor = building ? building->GetCurFloor() : nullptr;
    // Without a loaded floor nothing is cleared or remembered, so the present marks stay.
    if (!floor) return;
    // Remembered so that reclaimMapView can put the same marks back after another screen has used
    // the map.
    facilityKind_ = std::pair{name, code};
    auto result = searchAll(*floor, name, code);
    // Takes away the gate marks as well as those of the former kind. If the search found nothing,
    // the floor is left without marks.
    mapView_->sMapClearOverlayer();
    eachPoint(result, [&](const std::string&, const ns::Value& p) {
        mapView_->sMapAddMark(*markAt(p, p["name"].stringValue()));
        return true;
    });
}

void ZELTerminalMapViewController::buttonClick() {
    auto building = mapView_ ? mapView_->sMapGetCurBuilding() : nullptr;
    auto floor = building ? building->GetCurFloor() : nullptr;
    ns::Value points = ns::Value::array({});
    if (floor)
        eachPoint(searchAll(*floor, "", ""), [&](const std::string&, const ns::Value& p) {
            points.append(p);
            return true;
        });
    auto picker = HotPointKindSelectedViewController::create();
    picker->setTitle("分类");
    picker->setHotPointArray(points);
    picker->setDelegate(std::weak_ptr<HotPointKindSelectedDelegate>(self<ZELTerminalMapViewController>()));
    if (auto* nav = navigationController()) nav->pushViewController(picker, true);
}

// The picker's answer comes in here and goes straight on to the marks of the current floor.
std::optional<bool> ZELTerminalMapViewController::selectedHotPoints(const std::string& name, const std::string& code) {
    addMarkWithKey(name, code);
    return true;
}

void ZELTerminalMapViewController::buildFloorButton() {
    if (!floorButton_) {
        floorButton_ = TerminalMapExpandButton::createWithFrame(AdaptiveRectMake(275, 10, 39, 39));
        floorButton_->setUnfoldsRight(false);
        floorButton_->setOptionAction([weak = weakSelf<ZELTerminalMapViewController>()](ui::Button& b) {
            if (auto me = weak.lock()) me->selectFloor(b);
        });
        // The terminal row unfolds to the right, towards this button, so the terminal button has
        // to stay on top.
        if (terminalButton_)
            view()->insertSubviewBelowSubview(floorButton_, terminalButton_.get());
        else
            view()->addSubview(floorButton_);
    }
    floorButton_->setTitle(theFloor_.value_or(""));
    floorButton_->setOptions(floors_.value_or(std::vector<std::string>{}));
}

void ZELTerminalMapViewController::fillTerminalButton() {
    if (!terminalButton_) {
        terminalButton_ = TerminalMapExpandButton::createWithFrame(AdaptiveRectMake(10, 10, 39, 39));
        terminalButton_->setUnfoldsRight(true);
        terminalButton_->setOptionAction([weak = weakSelf<ZELTerminalMapViewController>()](ui::Button& b) {
            if (auto me = weak.lock()) me->selectTerminal(b);
        });
        view()->addSubview(terminalButton_);
    }
    // Filled again on every draw, which also folds the row and picks up a terminal that
    // drawMapView itself has set.
    terminalButton_->setTitle(theTerminal_.value_or(""));
    terminalButton_->setOptions(
        theAirportCode_ ? getTerminalArray(*theAirportCode_).value_or(std::vector<std::string>{}) : std::vector<std::string>{});
}

void ZELTerminalMapViewController::selectTerminal(ui::Button& sender) {
    // The tag is a position in the list that filled the button, so the list is read again in the
    // same way and the bounds are checked against it.
    const auto terminals = theAirportCode_ ? getTerminalArray(*theAirportCode_) : std::nullopt;
    if (!terminals || sender.tag() < 0 || std::size_t(sender.tag()) >= terminals->size()) return;
    selectTerminalNamed((*terminals)[std::size_t(sender.tag())]);
}

// Drops everything that belongs to the former terminal before drawing: floor names, gates,
// facility kind and current floor. With theFloor_ empty, drawMapView takes the floor the engine
// shows after loading. A sheet choice and a button choice both end here.
void ZELTerminalMapViewController::selectTerminalNamed(const std::string& terminal) {
    if (floorButton_) floorButton_->fold();
    theTerminal_ = terminal;
    if (terminalButton_) {
        terminalButton_->setTitle(terminal);
        terminalButton_->fold();
    }
    setTitleFromAirport();
    floors_.reset();
    broadingGatesArray_.reset();
    gatePoints_.clear();
    facilityKind_.reset();
    theFloor_.reset();
    needUpateMapData_ = true;
    drawMapView();
}

void ZELTerminalMapViewController::selectFloor(ui::Button& sender) {
    if (terminalButton_) terminalButton_->fold();
    // The tag is a position in floors_, which is empty until a map has been drawn.
    if (!floors_ || sender.tag() < 0 || std::size_t(sender.tag()) >= floors_->size()) return;
    theFloor_ = (*floors_)[std::size_t(sender.tag())];
    if (floorButton_) {
        floorButton_->setTitle(*theFloor_);
        floorButton_->fold();
    }
    // The gates have to go first; otherwise drawMapView would look them up again and set theFloor_
    // back to the gate's floor. needUpateMapData_ is not set, since the building stays the same.
    broadingGatesArray_.reset();
    gatePoints_.clear();
    facilityKind_.reset();
    drawMapView();
}

// The floor button names the floor shown, however it came to be shown.
void ZELTerminalMapViewController::SWMapViewDidChangeFloor(SWMapView& view, long building, long floor) {
    // Ignores reports from a map view this screen does not hold, including after back has let go
    // of it.
    if (&view != mapView_.get()) return;
    const std::string name = view.sMapGetFloorName(building, floor);
    // Compared before theFloor_ is overwritten. A different floor makes the remembered facility
    // kind void, while a switch to the floor already named in theFloor_, as drawMapView makes it,
    // keeps it.
    if (name != theFloor_) facilityKind_.reset();
    theFloor_ = name;
    if (floorButton_) floorButton_->setTitle(*theFloor_);
}

void ZELTerminalMapViewController::SWMapViewDidClickAtPoint(SWMapView& view, cg::Point point,
                                                           const std::shared_ptr<ns::Object>&,
                                                           const std::shared_ptr<SWGeometry>&) {
    const long building = view.sMapGetCurBuildingNum();
    auto found = view.sMapGetFloorLayerObject(building, view.sMapGetCurFloorNum(building), 0, point);
    // A tap has no effect on the screen's state; it just writes the object's style value to the
    // debug log.
    if (found && found->nType == 1) ns::logDebug("%s\n", found->StyleValue.c_str());
}

void ZELTerminalMapViewController::back() {
    // Lets go of the shared map view before leaving, so it no longer reports here or sits in this
    // view. With the pointer cleared, the destructor has nothing left to remove. The alert's
    // button takes this way too, possibly before there is a map view.
    if (mapView_) {
        mapView_->setMapDelegate({});
        mapView_->removeFromSuperview();
        mapView_.reset();
    }
    navBackButtonClicked();
}
