#include "app/journeyentry/JourneyentryClasses.h"

#include "app/journeyentry/MapRouteLayerView.h"
#include "app/journeyentry/MyJourneyHeadStatics.h"
#include "app/journeyentry/MyScheduledFlightLines.h"
#include "app/journeyentry/flightCell.h"

void appJourneyentryRegisterClasses() {
    MyJourneyHeadStatics::classObject();
    flightCell::classObject();
    MyScheduledFlightLines::classObject();
    MapRouteLayerView::classObject();
}
