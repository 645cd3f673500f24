/*
 * Touches the class objects of the subsystem's records, annotations, map views and controllers in
 * one pass, so that a single call covers them all.
 */
#include "app/flightmap/FlightMapClasses.h"

#include "app/flightmap/AirlineInfoView.h"
#include "app/flightmap/FlightInfo.h"
#include "app/flightmap/FlightPathViewController.h"
#include "app/flightmap/FlightPosMovingAnnotation.h"
#include "app/flightmap/FlightPosMovingAnnotationsAnimator.h"
#include "app/flightmap/MapOverView.h"
#include "app/flightmap/NewFlightLinesController.h"
#include "app/flightmap/RadarAirportSelectController.h"
#include "app/flightmap/RadarFlightSearchController.h"
#include "app/flightmap/RadarMapStatusMgr.h"

// The list is kept by hand: a class of the subsystem is covered by this call only if it has its
// own line here, whatever its own source file defines. The returned class objects are dropped,
// since the calls are made for their effect alone.
void appFlightMapRegisterClasses() {
    FlightPosInfo::classObject();
    PlanPosInfo::classObject();
    FlightPosition::classObject();
    FlightInfo::classObject();
    FlightPosMoveSegment::classObject();
    FlightPosMovePath::classObject();
    AirportAnnotation::classObject();
    FlightPosMovingAnnotation::classObject();
    FlightPosMovingAnnotationsAnimator::classObject();
    MapOverView::classObject();
    PlanScanView::classObject();
    AirportPlansView::classObject();
    RadarMapStatusMgr::classObject();
    CityInfoView::classObject();
    AirlineProgressView::classObject();
    AirlineInfoView::classObject();
    TitleSearchBar::classObject();
    RadarFlightSearchController::classObject();
    RadarAirportSelectController::classObject();
    ZelFlightLine::classObject();
    FlightPathViewController::classObject();
    MKAnnotationTest::classObject();
    FlightPathInfo::classObject();
    NewFlightLinesController::classObject();
}
