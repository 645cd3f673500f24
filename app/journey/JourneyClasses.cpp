#include "app/journey/JourneyClasses.h"

#include "app/journey/Activity.h"
#include "app/journey/FutureJourneyFooterView.h"
#include "app/journey/MyJourneyCell.h"
#include "app/journey/MyJourneyDataSource.h"
#include "app/journey/MyJourneyDepartArriveInfo.h"
#include "app/journey/MyJourneyDifferentSection.h"
#include "app/journey/MyJourneySectionView.h"
#include "app/journey/MyJourneyPrivateViewController.h"
#include "app/journey/MyJourneyViewController.h"
#include "app/journey/TravelDataManager.h"
#include "app/journey/TravelListSelectController.h"
#include "app/journey/TripMessage.h"

void appJourneyRegisterClasses() {
    Activity::classObject();
    TripMessage::classObject();
    TravelDataManager::classObject();
    TravelListSelectController::classObject();
    MyJourneyDataSource::classObject();
    MyJourneyViewController::classObject();
    MyJourneyPrivateViewController::classObject();
    MyJourneyCell::classObject();
    MyJourneySectionView::classObject();
    MyJourneyDepartArriveInfo::classObject();
    MyJourneyDifferentSection::classObject();
    FutureJourneyFooterView::classObject();
}
