/*
 * Calls classObject on one class after another: the route map, the forms for adding a trip, the
 * statistics screens and their models, and the calendar export. The results are dropped, since the
 * calls are made for their effect of making each class known. No state is kept in this function,
 * and it takes no decisions, so the list itself is the whole content.
 */
#include "app/journeyentry/JourneyentryClasses.h"

#include "app/journeyentry/AddFlightViewController.h"
#include "app/journeyentry/AddFourthViewController.h"
#include "app/journeyentry/AddJourneyViewController.h"
#include "app/journeyentry/AddPNRViewController.h"
#include "app/journeyentry/AddSecondViewController.h"
#include "app/journeyentry/AddThirdViewController.h"
#include "app/journeyentry/JourneyAddingTableViewCell.h"
#include "app/journeyentry/JourneyAddingViewController.h"
#include "app/journeyentry/JourneyInputViewController.h"
#include "app/journeyentry/AnnualSummaryViewController.h"
#include "app/journeyentry/FlightStaticsModel.h"
#include "app/journeyentry/FlightStaticsViewController.h"
#include "app/journeyentry/ItemView.h"
#include "app/journeyentry/JourneyCircleView.h"
#include "app/journeyentry/MyScheduledStatisticViewController.h"
#include "app/journeyentry/MyStatisticCell.h"
#include "app/journeyentry/FlightStatusModel.h"
#include "app/journeyentry/FlightYearStatics.h"
#include "app/journeyentry/MapRouteLayerView.h"
#include "app/journeyentry/MyJourneyHeadStatics.h"
#include "app/journeyentry/MyScheduledFlightLines.h"
#include "app/journeyentry/MyScheduledFlightViewController.h"
#include "app/journeyentry/ScheduleToCalendarController.h"
#include "app/journeyentry/ScheduledBaseViewController.h"
#include "app/journeyentry/flightCell.h"

// A class added to this folder needs its header included above and a line here before a lookup by
// name can count on it.
void appJourneyentryRegisterClasses() {
    MyJourneyHeadStatics::classObject();
    flightCell::classObject();
    MyScheduledFlightLines::classObject();
    MapRouteLayerView::classObject();
    AddJourneyViewController::classObject();
    AddFlightViewController::classObject();
    AddPNRViewController::classObject();
    AddFourthViewController::classObject();
    JourneyInputViewController::classObject();
    AddSecondViewController::classObject();
    AddThirdViewController::classObject();
    JourneyAddingViewController::classObject();
    JourneyAddingTableViewCell::classObject();
    // The base controller comes just ahead of the scheduled-flight controller that derives from
    // it.
    ScheduledBaseViewController::classObject();
    MyScheduledFlightViewController::classObject();
    FlightStatusModel::classObject();
    FlightYearStatics::classObject();
    FlightStaticsModel::classObject();
    // This class and CityStatics have no header of their own name in the include list; their
    // declarations arrive through one of the headers above.
    AirCompanyStatics::classObject();
    CityStatics::classObject();
    MyStatisticCell::classObject();
    ItemView::classObject();
    JourneyCircleView::classObject();
    MyScheduledStatisticViewController::classObject();
    FlightStaticsViewController::classObject();
    ScheduleToCalendarController::classObject();
    AnnualSummaryViewController::classObject();
}
