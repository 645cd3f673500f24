#include "app/journeyentry/JourneyentryClasses.h"

#include "app/journeyentry/MyJourneyHeadStatics.h"

void appJourneyentryRegisterClasses() { MyJourneyHeadStatics::classObject(); }
