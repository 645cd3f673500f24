#pragma once
// The radar map: the planes of the visible area around the home airport,
// each gliding between the positions the server reports (API 336 for the
// area, 337 for an airport pair, 338 for one flight). A tapped or searched
// plane is selected with its flown track, its airports' pins and its
// information panel. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/flightmap/FlightPosMovingAnnotation.h"
#include "app/flightmap/FlightPosMovingAnnotationsAnimator.h"
#include "app/flightmap/RadarAirportSelectController.h"
#include "app/flightmap/RadarFlightSearchController.h"
#include "app/flightmap/RadarMapStatusMgr.h"
#include "app/uifoundation/ZelUIViewController.h"
#include "mk/MapView.h"
#include "ns/Timer.h"

class City;

// A polyline kind of the radar map that nothing makes.
class ZelFlightLine : public mk::Polyline {
    ZEL_OBJECT(ZelFlightLine, mk::Polyline)
public:
    static std::shared_ptr<ZelFlightLine> polylineWithCoordinates(const cl::LocationCoordinate2D* coords,
                                                                  std::size_t count);
};

class FlightPathViewController : public ZelUIViewController,
                                 public RadarMapStatusDelegate,
                                 public RadarAirportSelectDelegate,
                                 public RadarFlightSearchDelegate,
                                 public mk::MapViewDelegate,
                                 public FlightPosMovingAnnotationsAnimatorDelegate {
    ZEL_OBJECT(FlightPathViewController, ZelUIViewController)
public:
    static constexpr double kRefreshInterval = 30.0;
    static constexpr double kFirstRefreshDelay = 3.0;
    // Region changes come in bursts while a person drags or zooms.
    static constexpr double kRegionRequestDelay = 0.5;
    // A plane no reply has mentioned for this long leaves the radar map.
    static constexpr double kStalePlaneSeconds = 600;

    ~FlightPathViewController() override;

    // ---- life cycle and navigation ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void navBackClicked();
    void titleClick();
    void filterButtonClicked();

    // ---- map ----
    void setupMapView();
    void centerMap();
    void centerMapWithStartCoor(cl::LocationCoordinate2D start, cl::LocationCoordinate2D end);
    cl::LocationCoordinate2D homeAirportCoordinate() const;
    void updatePlans();
    void updatePlansInRegion();
    void updatePlansInFilter();
    void cleanPlanUnVisiblePlans();
    int addPlansVisible(const std::vector<FlightPosMovingAnnotationPtr>& planes);
    void setPlansCount(int count);
    void setFilterPlansCount(int count);
    void addAnnotationsToMap(const std::vector<FlightPosMovingAnnotationPtr>& planes);
    void addAnnotationToMap(const FlightPosMovingAnnotationPtr& plane);
    void deselectPlan();
    void clearLine();
    void updatDeptDestAnnotation();
    void drawDottedLine();
    mk::CoordinateRegion regionFromCoordinate(cl::LocationCoordinate2D a, cl::LocationCoordinate2D b) const;

    std::optional<mk::AnnotationViewPtr> mapViewViewForAnnotation(mk::MapView& map, const mk::AnnotationPtr& a) override;
    void mapViewDidSelectAnnotationView(mk::MapView& map, const mk::AnnotationViewPtr& view) override;
    void mapViewDidDeselectAnnotationView(mk::MapView& map, const mk::AnnotationViewPtr& view) override;
    void mapViewRegionDidChangeAnimated(mk::MapView& map, bool animated) override;
    std::optional<std::shared_ptr<mk::PolylineView>> mapViewViewForOverlay(mk::MapView& map,
                                                                           const mk::PolylinePtr& overlay) override;

    // ---- panels, search, pair ----
    void locateAirportClick() override { centerMap(); }
    void showOnlyLineClick() override;
    void showAllPlanClick() override;
    void mapTypeButtonClick() override;
    void filterCloseClick() override;
    void RadarAirportSelectedStartCity(const std::shared_ptr<City>& startCity,
                                       const std::shared_ptr<City>& endCity) override;
    void RadarFlightSearchWithFlightNo(const std::string& flightNo) override;

    // ---- the selected plane ----
    cg::Point convertCoordinateToPoint(cl::LocationCoordinate2D coordinate) override;
    void drawLineToCoordinate(cl::LocationCoordinate2D coordinate) override;
    void drawLineWithCoordinatesArray(const ns::Array& boxedCoordinates) override;
    void drawDottedLineWithCoordinatesArray(const ns::Array& boxedCoordinates) override;

    // ---- requests and the merge of replies ----
    void updateRequest();
    void requestPathData();
    void getFlightPathBySegRulerStartCity(const std::shared_ptr<City>& startCity, const std::shared_ptr<City>& endCity);
    void requestPathDataByFlightNo(const std::string& flightNo);
    void serviceDidStartLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFinishLoad(const std::shared_ptr<ZelService>& service) override;
    void serviceDidFailLoadWithError(const std::shared_ptr<ZelService>& service, const ns::ErrorPtr& error) override;
    void serviceDidCancelLoad(const std::shared_ptr<ZelService>& service) override;
    void getFlightPathSuccess(const ns::Value& data);
    void getFlightPathBySegRulerSuccess(const ns::Value& data);
    void getFlightPathByFlightNoSuccess(const ns::Value& data);
    std::vector<FlightInfoPtr> getFlightToUpdate(const ns::Array& flights);
    std::vector<FlightPosMovingAnnotationPtr> updateFlightAnnotationDataOnly(const std::vector<FlightInfoPtr>& records);
    void airportFilter(const ns::Array& flights);
    void makeFlightPosPath(std::vector<FlightPosInfoPtr>& toFly, std::vector<cl::LocationCoordinate2D>& history,
                           const ns::Value& pdata);
    static void addCoordinateToHistory(std::vector<cl::LocationCoordinate2D>& history, const ns::Value& point);
    void setAirlinePathAndAnnotationNew(const ns::Value& pdata);
    // Planes no reply has mentioned for kStalePlaneSeconds leave the screen.
    void dropStalePlanes();

    // ---- state ----
    mk::MapType mapType = mk::MapType::Standard;
    bool showOnePlanAndLine = false;
    std::shared_ptr<ns::Timer> requesttimer;
    std::shared_ptr<mk::MapView> mapView;
    mk::CoordinateRegion region{};
    mk::PolylinePtr routeLine, routeDottedLine;
    std::shared_ptr<AirportAnnotation> deptAnnotation, destAnnotation;
    FlightPosMovingAnnotationPtr selectedAnnotation;
    FlightPosMovingAnnotationsAnimatorPtr animator;
    std::set<mk::AnnotationPtr> annotationsets;
    std::map<std::string, PlanPosInfoPtr> dictLastUpdateTime;
    std::optional<std::string> apiRequestingFlightNo;
    std::optional<std::vector<FlightPosMovingAnnotationPtr>> aryFilter;
    std::map<std::string, FlightPosMovingAnnotationPtr> dictAnnotations;
    mk::CoordinateRegion regionBeforShowLine{};
    std::shared_ptr<City> startCity, endCity;
    RadarMapStatusMgrPtr radarMapStatusMgr;

private:
    void invoke(long api, const char* name, const ns::Value& params, long loadingType);
    void forgetPlane(const std::string& flightNo);
    std::vector<FlightPosMovingAnnotationPtr> planesOnMap() const;
    static cl::LocationCoordinate2D cityCoordinate(const std::shared_ptr<City>& city);

    std::shared_ptr<ns::Timer> firstRefresh_, regionRefresh_;
    // Media time a reply last mentioned each flight.
    std::map<std::string, double> lastSeen_;
    // The screen selecting a plane itself: the map's deselection of another is not the user's.
    bool selectingItself_ = false;
};
