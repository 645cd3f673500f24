#include "app/journey/JourneyClasses.h"

#include "app/journey/Activity.h"
#include "app/journey/TripMessage.h"

void appJourneyRegisterClasses() {
    Activity::classObject();
    TripMessage::classObject();
}
