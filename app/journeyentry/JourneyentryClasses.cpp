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
#include "app/journeyentry/MapRouteLayerView.h"
#include "app/journeyentry/MyJourneyHeadStatics.h"
#include "app/journeyentry/MyScheduledFlightLines.h"
#include "app/journeyentry/flightCell.h"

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
}
