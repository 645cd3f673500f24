/*
 * Runs the map screen: viewDidLoad builds the map, the animator and the status panel, and from
 * then on timers and map callbacks lead to requests and redraws. dictAnnotations holds the known
 * planes, while the map carries those that updatePlans lets through, according to the panel's
 * status, showOnePlanAndLine and the filter. Tapping a plane requests its data;
 * selectedAnnotation, the two route lines and the two airport pins describe the selection until
 * deselectPlan takes them down. The drawing and filtering methods work on mapView, so setupMapView
 * has to come first.
 */
#include "app/flightmap/FlightPathViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <unordered_set>

#include "app/storage/City.h"
#include "app/storage/CityHelper.h"
#include "app/storage/LocalDataManager.h"
#include "app/uifoundation/UIBarButtonItem+qorinBarButton.h"
#include "app/uifoundation/UIViewController+ZelExtend.h"
#include "ns/StringFormat.h"
#include "ns/UserDefaults.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

ZEL_DEFINE_CLASS(ZelFlightLine)
ZEL_DEFINE_CLASS(FlightPathViewController)

std::shared_ptr<ZelFlightLine> ZelFlightLine::polylineWithCoordinates(const cl::LocationCoordinate2D* coords,
                                                                      std::size_t count) {
    // The points keep the order of coords, and a count of 0 gives a line without points and never
    // reads coords.
    auto line = create();
    std::vector<mk::MapPoint> points;
    for (std::size_t i = 0; i < count; ++i) points.push_back(mk::MapPointForCoordinate(coords[i]));
    line->setPoints(std::move(points));
    return line;
}

// The pointers are checked because a screen that was never loaded has no animator or timers, and
// viewDidDisappear resets requesttimer.
FlightPathViewController::~FlightPathViewController() {
    if (animator) animator->stopAnimating();
    for (auto* t : {requesttimer.get(), firstRefresh_.get(), regionRefresh_.get()})
        if (t) t->invalidate();
}

cl::LocationCoordinate2D FlightPathViewController::cityCoordinate(const std::shared_ptr<City>& city) {
    if (!city) return {};
    auto degrees = [](const std::optional<std::string>& t) {
        return static_cast<double>(ns::Value(t.value_or("")).floatValue());
    };
    // Latitude comes first in the coordinate, so y is read before x; swapping them would put the
    // city elsewhere. A null city has already returned the zero coordinate.
    return {degrees(city->y), degrees(city->x)};
}

// Falls back to the code PEK when no airport has been stored. The setting is read again on each
// call, so centerMap follows a changed home airport.
cl::LocationCoordinate2D FlightPathViewController::homeAirportCoordinate() const {
    auto stored = ns::UserDefaults::standardUserDefaults()->stringForKey("historyAirport");
    return cityCoordinate(LocalDataManager::getCityByCode(stored.value_or("PEK")));
}

void FlightPathViewController::viewDidLoad() {
    ZelUIViewController::viewDidLoad();
    auto self = std::static_pointer_cast<FlightPathViewController>(shared_from_this());
    // The map must exist before the animator is given it below; the status panel is created later
    // still, so code that callbacks can reach early checks radarMapStatusMgr for null.
    setupMapView();
    if (!animator) {
        animator = FlightPosMovingAnnotationsAnimator::create();
        animator->started = false;
        animator->mapView = mapView;
        if (!animator->started) {
            animator->startAnimating();
            animator->started = true;
        }
    }
    requestPathData();
    // The timer gets a weak pointer, so a pending refresh does not keep a closed screen alive; if
    // the screen is gone, the tick does nothing.
    std::weak_ptr<FlightPathViewController> weak = self;
    firstRefresh_ = ns::Timer::scheduledTimerWithTimeInterval(kFirstRefreshDelay, false, [weak](ns::Timer&) {
        if (auto s = weak.lock()) s->updateRequest();
    });
    radarMapStatusMgr = RadarMapStatusMgr::createWithParentView(view(), ZelExtend::clientRect(*this));
    radarMapStatusMgr->setDelegate(self);
    radarMapStatusMgr->switchRadarStatus(1);
    navigationItem()->setRightBarButtonItem(
        qorinBarButton::getZelvaneFilterButton(zelAction(self, &FlightPathViewController::filterButtonClicked)));
    // The field only looks like one here: a tap opens the search.
    auto titleView = ui::View::createWithFrame({{0, 0}, {160, 30}});
    titleView->addSubview(TitleSearchBar::createWithFrame<TitleSearchBar>({{0, 0}, {160, 30}}));
    // The button covers the whole bar and is added after it, so it lies on top and takes the taps
    // that would otherwise reach the field.
    auto cover = ui::Button::buttonWithType(ui::ButtonType::Custom);
    cover->setFrame({{0, 0}, {160, 30}});
    cover->addTarget(self, &FlightPathViewController::titleClick, ui::ControlEventTouchUpInside);
    titleView->addSubview(cover);
    navigationItem()->setTitleView(titleView);
    navigationItem()->setLeftBarButtonItem(
        qorinBarButton::getZelvaneShortDefaultBackButton(zelAction(self, &FlightPathViewController::navBackClicked)));
}

void FlightPathViewController::setupMapView() {
    mapView = mk::MapView::createWithFrame(ZelExtend::clientRect(*this));
    // With the delegate set before centerMap, a region callback may arrive before the status panel
    // exists. updatePlans then takes status 0 and leaves the map alone.
    mapView->setDelegate(std::static_pointer_cast<FlightPathViewController>(shared_from_this()));
    mapView->setMapType(mk::MapType::Standard);
    view()->addSubview(mapView);
    centerMap();
    region = mapView->region();
    auto home = AirportAnnotation::create();
    home->setCoordinate(homeAirportCoordinate());
    mapView->addAnnotation(home);
}

void FlightPathViewController::centerMap() {
    mapView->setRegion({homeAirportCoordinate(), {1.5, 0.75}}, true);
    mapView->setUserInteractionEnabled(true);
    mapView->setScrollEnabled(true);
    mapView->setZoomEnabled(true);
}

// Frames two places with a margin around them. For (40, 116) and (30, 121) the centre is (35,
// 118.5), the latitude span 1.6 * 10 = 16 and the longitude span 1.1 * 5 = 5.5.
void FlightPathViewController::centerMapWithStartCoor(cl::LocationCoordinate2D a, cl::LocationCoordinate2D b) {
    const double latSpan = 1.6 * (std::max(a.latitude, b.latitude) - std::min(a.latitude, b.latitude));
    const double lonSpan = 1.1 * (std::max(a.longitude, b.longitude) - std::min(a.longitude, b.longitude));
    // The factors can push a span past what a map region can hold: a latitude difference of 120
    // gives 192, over 180, and the map then stays where it is.
    if (lonSpan > 360 || lonSpan < 0 || latSpan < 0 || latSpan > 180) return;
    mapView->setRegion({{(a.latitude + b.latitude) / 2, (a.longitude + b.longitude) / 2}, {latSpan, lonSpan}}, true);
}

void FlightPathViewController::viewWillAppear(bool animated) {
    ZelUIViewController::viewWillAppear(animated);
    // Any earlier repeating timer is stopped first; otherwise a second appearance without a
    // disappearance between would leave two of them sending requests.
    if (requesttimer) requesttimer->invalidate();
    std::weak_ptr<FlightPathViewController> weak = std::static_pointer_cast<FlightPathViewController>(shared_from_this());
    requesttimer = ns::Timer::scheduledTimerWithTimeInterval(kRefreshInterval, true, [weak](ns::Timer&) {
        if (auto s = weak.lock()) s->updateRequest();
    });
}

void FlightPathViewController::viewDidDisappear(bool animated) {
    ZelUIViewController::viewDidDisappear(animated);
    if (requesttimer) requesttimer->invalidate();
    requesttimer.reset();
}

// Picks the planes out of the map's mixed annotations and returns them in a vector of its own, so
// callers can remove planes from the map while looping over the result.
std::vector<FlightPosMovingAnnotationPtr> FlightPathViewController::planesOnMap() const {
    std::vector<FlightPosMovingAnnotationPtr> out;
    for (const auto& a : mapView->annotations())
        if (auto p = std::dynamic_pointer_cast<FlightPosMovingAnnotation>(a)) out.push_back(p);
    return out;
}

void FlightPathViewController::navBackClicked() {
    for (const auto& p : planesOnMap()) mapView->removeAnnotation(p);
    // Emptied along with the map, so that a later updatePlansInRegion has no known planes to put
    // back.
    dictAnnotations.clear();
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

void FlightPathViewController::titleClick() {
    auto search = RadarFlightSearchController::create();
    search->setDelegate(std::static_pointer_cast<FlightPathViewController>(shared_from_this()));
    if (auto nav = navigationController()) nav->pushViewController(search, true);
}

void FlightPathViewController::filterButtonClicked() {
    auto select = RadarAirportSelectController::create();
    select->setDelegate(std::static_pointer_cast<FlightPathViewController>(shared_from_this()));
    if (auto nav = navigationController()) nav->pushViewController(select, true);
}

// Decides which planes the map carries, from the panel's status. Any status other than 1 or 2
// changes nothing, and a missing panel counts as 0, which is why the panel can be used unchecked
// further down.
void FlightPathViewController::updatePlans() {
    const int status = radarMapStatusMgr ? radarMapStatusMgr->status() : 0;
    // While a single plane and its line are shown, the others are taken off again on each pass,
    // and the return keeps the region and filter paths from adding them back.
    if (status == 2 && showOnePlanAndLine) {
        for (const auto& p : planesOnMap())
            if (p != selectedAnnotation) mapView->removeAnnotation(p);
        return;
    }
    if (status != 1 && status != 2) return;
    if (radarMapStatusMgr->isFilter())
        updatePlansInFilter();
    else
        updatePlansInRegion();
}

// Planes outside the visible area go first, then known planes inside it are added. Those removed
// stay in dictAnnotations and come back when the map moves over them.
void FlightPathViewController::updatePlansInRegion() {
    cleanPlanUnVisiblePlans();
    std::vector<FlightPosMovingAnnotationPtr> all;
    for (const auto& [_, p] : dictAnnotations) all.push_back(p);
    setPlansCount(addPlansVisible(all));
}

void FlightPathViewController::cleanPlanUnVisiblePlans() {
    const mk::MapRect visible = mapView->visibleMapRect();
    // The selected plane stays on the map even when it is out of view, so its selection survives
    // scrolling.
    for (const auto& p : planesOnMap())
        if (p != selectedAnnotation && !mk::MapRectContainsPoint(visible, mk::MapPointForCoordinate(p->coordinate())))
            mapView->removeAnnotation(p);
}

// Returns how many of the given planes lie in the visible area, not how many were added: with 5 in
// view and 3 already on the map, it adds 2 and returns 5.
int FlightPathViewController::addPlansVisible(const std::vector<FlightPosMovingAnnotationPtr>& planes) {
    const mk::MapRect visible = mapView->visibleMapRect();
    int count = 0;
    for (const auto& p : planes) {
        if (!mk::MapRectContainsPoint(visible, mk::MapPointForCoordinate(p->coordinate()))) continue;
        ++count;
        if (!mapView->viewForAnnotation(p)) mapView->addAnnotation(p);
    }
    return count;
}

void FlightPathViewController::updatePlansInFilter() {
    // An unset filter leaves the map as it is, whereas a set but empty one removes the annotations
    // and reports 0 planes.
    if (!aryFilter) return;
    std::unordered_set<const mk::Annotation*> keep;
    for (const auto& p : *aryFilter) keep.insert(p.get());
    auto all = mapView->annotations();
    for (const auto& a : all)
        if (!keep.count(a.get())) mapView->removeAnnotation(a);
    addAnnotationsToMap(*aryFilter);
    // The count covers the whole filter list, in view or not, unlike the count for a region.
    setFilterPlansCount(static_cast<int>(aryFilter->size()));
}

void FlightPathViewController::setPlansCount(int count) {
    if (radarMapStatusMgr) radarMapStatusMgr->setAirportPlansText(ns::stringWithFormat("当前屏幕内有%d架飞机", count));
}

void FlightPathViewController::setFilterPlansCount(int count) {
    if (!radarMapStatusMgr) return;
    // A city that is null or has no name becomes an empty string, so the text can still be
    // formatted.
    auto name = [](const std::shared_ptr<City>& c) { return c ? c->cityName.value_or("") : std::string(); };
    radarMapStatusMgr->setAirlineFilter(ns::stringWithFormat("%@-%@有%d架飞机", name(startCity), name(endCity), count));
}

void FlightPathViewController::addAnnotationsToMap(const std::vector<FlightPosMovingAnnotationPtr>& planes) {
    for (const auto& p : planes) addAnnotationToMap(p);
}

void FlightPathViewController::addAnnotationToMap(const FlightPosMovingAnnotationPtr& plane) {
    mapView->addAnnotation(plane);
}

std::optional<mk::AnnotationViewPtr> FlightPathViewController::mapViewViewForAnnotation(mk::MapView& map,
                                                                                         const mk::AnnotationPtr& a) {
    if (std::dynamic_pointer_cast<AirportAnnotation>(a)) {
        static const std::string kId = "airportPosnnotation";
        auto v = map.dequeueReusableAnnotationViewWithIdentifier(kId);
        if (!v) v = mk::AnnotationView::createWithAnnotation(a, kId);
        v->setAnnotation(a);
        v->setImage(ui::Image::imageNamed("airport_annotation.png"));
        return v;
    }
    if (auto plane = std::dynamic_pointer_cast<FlightPosMovingAnnotation>(a)) {
        // The flight number serves as the reuse identifier, so a view is reused only for a plane
        // with the same number, not for just any plane.
        const std::string id = plane->flightInfo ? plane->flightInfo->flightNo : "";
        auto v = map.dequeueReusableAnnotationViewWithIdentifier(id);
        if (!v) v = mk::AnnotationView::createWithAnnotation(a, id);
        v->setAlpha(1.0);
        v->setCanShowCallout(false);
        v->setAnnotation(a);
        // The plane is given its view before updatePlanIcon runs, so the icon is refreshed with
        // the new view in place.
        plane->setAnnotationview(v);
        plane->updatePlanIcon();
        return v;
    }
    return std::nullopt;
}

// A tap centres the map on any annotation, airports included. Only a plane that has a flight
// number and is not already selected leads to a request, so tapping the selected one again just
// recentres.
void FlightPathViewController::mapViewDidSelectAnnotationView(mk::MapView& map, const mk::AnnotationViewPtr& view) {
    auto a = view ? view->annotation() : nullptr;
    if (!a) return;
    map.setCenterCoordinate(a->coordinate(), true);
    auto plane = std::dynamic_pointer_cast<FlightPosMovingAnnotation>(a);
    if (!plane || plane == selectedAnnotation) return;
    if (plane->flightInfo && !plane->flightInfo->flightNo.empty()) requestPathDataByFlightNo(plane->flightInfo->flightNo);
}

void FlightPathViewController::mapViewDidDeselectAnnotationView(mk::MapView&, const mk::AnnotationViewPtr&) {
    // A deselection caused by the screen's own selecting must not clear the lines and pins or send
    // another request.
    if (selectingItself_) return;
    if (radarMapStatusMgr && radarMapStatusMgr->isShowOnlyLine()) {
        showAllPlanClick();
        deselectPlan();
    } else {
        deselectPlan();
        requestPathData();
    }
    if (radarMapStatusMgr) radarMapStatusMgr->switchRadarStatus(1);
}

// Undoes the selection's marks on the plane and the map. The pins leave the map but their objects
// are kept, and updatDeptDestAnnotation uses them again for the next selection. selectedAnnotation
// is reset last because the steps before it still need the plane.
void FlightPathViewController::deselectPlan() {
    if (selectedAnnotation) {
        selectedAnnotation->selected = false;
        selectedAnnotation->historyCoordinate.clear();
        selectedAnnotation->updatePlanIcon();
    }
    clearLine();
    if (destAnnotation) mapView->removeAnnotation(destAnnotation);
    if (deptAnnotation) mapView->removeAnnotation(deptAnnotation);
    selectedAnnotation.reset();
}

void FlightPathViewController::clearLine() {
    if (routeDottedLine) mapView->removeOverlay(routeDottedLine);
    if (routeLine) mapView->removeOverlay(routeLine);
    routeDottedLine.reset();
    routeLine.reset();
}

void FlightPathViewController::updatDeptDestAnnotation() {
    if (!selectedAnnotation || !selectedAnnotation->flightInfo) return;
    CityHelper helper;
    // The pin is passed by reference, so one created here is stored in deptAnnotation or
    // destAnnotation and reused later.
    auto place = [&](std::shared_ptr<AirportAnnotation>& pin, const std::string& code) {
        if (!pin) pin = AirportAnnotation::create();
        CityLocation l = helper.findLocationByCode(code);
        pin->setCoordinate({l.latitude, l.longitude});
        mapView->removeAnnotation(pin);  // a pin moved elsewhere gets its view placed again
        mapView->addAnnotation(pin);
    };
    place(deptAnnotation, selectedAnnotation->flightInfo->deptCityCode);
    place(destAnnotation, selectedAnnotation->flightInfo->destCityCode);
}

void FlightPathViewController::mapViewRegionDidChangeAnimated(mk::MapView&, bool) {
    updatePlans();
    // Each change cancels the pending request and starts the wait again. Changes at 0, 0.2 and 0.4
    // s therefore give one request, at about 0.9 s, while the planes themselves are updated every
    // time.
    if (regionRefresh_) regionRefresh_->invalidate();
    std::weak_ptr<FlightPathViewController> weak = std::static_pointer_cast<FlightPathViewController>(shared_from_this());
    regionRefresh_ = ns::Timer::scheduledTimerWithTimeInterval(kRegionRequestDelay, false, [weak](ns::Timer&) {
        if (auto s = weak.lock()) s->updateRequest();
    });
}

std::optional<std::shared_ptr<mk::PolylineView>> FlightPathViewController::mapViewViewForOverlay(
    mk::MapView&, const mk::PolylinePtr& overlay) {
    // Polylines are stroked only; a fill colour does not fill an open line.
    auto v = mk::PolylineView::createWithPolyline(overlay);
    // The route lines are recognised by pointer, so each must be stored in its member before it is
    // added to the map; otherwise it would get the wide green style of the last branch.
    if (overlay == routeDottedLine) {
        v->setStrokeColor(ui::Color::blueColor());
        v->setLineWidth(3.0);
        // Dashes of 5 points with gaps of 10 between them.
        v->setLineDashPattern({5, 10});
    } else if (overlay == routeLine || std::dynamic_pointer_cast<ZelFlightLine>(overlay)) {
        v->setStrokeColor(ui::Color::redColor());
        v->setLineWidth(3.0);
    } else {
        v->setStrokeColor(ui::Color::greenColor());
        v->setLineWidth(10.0);
    }
    return v;
}

cg::Point FlightPathViewController::convertCoordinateToPoint(cl::LocationCoordinate2D coordinate) {
    return mapView->convertCoordinateToPoint(coordinate, mapView.get());
}

namespace flight_path_detail {
ns::Array boxed(const std::vector<cl::LocationCoordinate2D>& coordinates) {
    ns::Array out;
    for (const auto& c : coordinates) out.push_back(NSValueFlightPosMovePathSegment::valueWithCLLocationCoordinate2D(c));
    return out;
}
mk::PolylinePtr polyline(const ns::Array& boxedCoordinates) {
    std::vector<mk::MapPoint> points;
    for (const auto& v : boxedCoordinates)
        points.push_back(mk::MapPointForCoordinate(NSValueFlightPosMovePathSegment::CLLocationCoordinate2DValue(v)));
    return mk::Polyline::polylineWithPoints(points.data(), points.size());
}
}  // namespace flight_path_detail

// Extends the selected plane's flown track by one point and redraws the whole line from its
// history. When only the line is shown, the dotted rest of the way to the destination is redrawn
// from the same point, so the two lines meet.
void FlightPathViewController::drawLineToCoordinate(cl::LocationCoordinate2D coordinate) {
    if (!selectedAnnotation) return;
    selectedAnnotation->historyCoordinate.push_back(coordinate);
    drawLineWithCoordinatesArray(flight_path_detail::boxed(selectedAnnotation->historyCoordinate));
    if (radarMapStatusMgr && radarMapStatusMgr->isShowOnlyLine() && destAnnotation)
        drawDottedLineWithCoordinatesArray(flight_path_detail::boxed({coordinate, destAnnotation->coordinate()}));
}

void FlightPathViewController::drawLineWithCoordinatesArray(const ns::Array& boxedCoordinates) {
    // A line is replaced, not extended: the old overlay must leave the map before the member is
    // overwritten, or nothing would point to it any more and it would stay drawn.
    if (routeLine) mapView->removeOverlay(routeLine);
    routeLine = flight_path_detail::polyline(boxedCoordinates);
    mapView->addOverlay(routeLine);
}

void FlightPathViewController::drawDottedLineWithCoordinatesArray(const ns::Array& boxedCoordinates) {
    if (routeDottedLine) mapView->removeOverlay(routeDottedLine);
    routeDottedLine = flight_path_detail::polyline(boxedCoordinates);
    mapView->addOverlay(routeDottedLine);
}

void FlightPathViewController::drawDottedLine() {
    if (!selectedAnnotation || !destAnnotation) return;
    drawDottedLineWithCoordinatesArray(
        flight_path_detail::boxed({selectedAnnotation->coordinate(), destAnnotation->coordinate()}));
}

mk::CoordinateRegion FlightPathViewController::regionFromCoordinate(cl::LocationCoordinate2D a,
                                                                     cl::LocationCoordinate2D b) const {
    // Absolute differences make the order of the two places irrelevant. For (40, 116) and (30,
    // 121) the spans are 1.4 * 10 = 14 and 1.2 * 5 = 6.
    return {{(a.latitude + b.latitude) / 2, (a.longitude + b.longitude) / 2},
            {1.4 * std::fabs(a.latitude - b.latitude), 1.2 * std::fabs(a.longitude - b.longitude)}};
}

void FlightPathViewController::showOnlyLineClick() {
    showOnePlanAndLine = true;
    // Saved before the map is moved to the route, because showAllPlanClick returns to this region.
    regionBeforShowLine = mapView->region();
    for (const auto& p : planesOnMap())
        if (p != selectedAnnotation) mapView->removeAnnotation(p);
    if (destAnnotation && deptAnnotation)
        mapView->setRegion(regionFromCoordinate(destAnnotation->coordinate(), deptAnnotation->coordinate()), true);
    drawDottedLine();
}

void FlightPathViewController::showAllPlanClick() {
    // Cleared before the region is restored, so that an updatePlans caused by the move adds the
    // other planes again.
    showOnePlanAndLine = false;
    if (routeDottedLine) mapView->removeOverlay(routeDottedLine);
    routeDottedLine.reset();
    mapView->setRegion(regionBeforShowLine, true);
}

void FlightPathViewController::mapTypeButtonClick() {
    // Switches between the standard and hybrid maps; the member is changed first, and both the
    // panel and the map are then set from it.
    mapType = mapType == mk::MapType::Standard ? mk::MapType::Hybrid : mk::MapType::Standard;
    radarMapStatusMgr->setSatelliteMap(mapType == mk::MapType::Hybrid);
    mapView->setMapType(mapType);
}

void FlightPathViewController::RadarAirportSelectedStartCity(const std::shared_ptr<City>& start,
                                                             const std::shared_ptr<City>& end) {
    // The pair is kept because setFilterPlansCount later names both cities in the panel's text.
    startCity = start;
    endCity = end;
    getFlightPathBySegRulerStartCity(startCity, endCity);
    centerMapWithStartCoor(cityCoordinate(startCity), cityCoordinate(endCity));
}

void FlightPathViewController::filterCloseClick() {
    // The filter status is switched off first, since updatePlans asks the panel whether to show
    // the filter or the region.
    radarMapStatusMgr->setFilterStatus(false);
    updatePlans();
    updateRequest();
}

void FlightPathViewController::RadarFlightSearchWithFlightNo(const std::string& flightNo) {
    // The old selection is dropped on the map, without animation, before the searched flight is
    // requested.
    if (selectedAnnotation) mapView->deselectAnnotation(selectedAnnotation, false);
    requestPathDataByFlightNo(flightNo);
}
