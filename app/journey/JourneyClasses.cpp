/*
 * Calls classObject() on the folder's models, cells, views and controllers, one after another. The
 * returned objects are dropped, because the calls are made only for the registration they bring
 * about. JourneyExport and the flight reply functions do not appear, since they are plain static
 * or free functions without a class object.
 */
#include "app/journey/JourneyClasses.h"

#include "app/journey/Activity.h"
#include "app/journey/FutureJourneyFooterView.h"
#include "app/journey/ActivityDetailModel.h"
#include "app/journey/ActivityInforModel.h"
#include "app/journey/MyFlightCell.h"
#include "app/journey/JourneyEditViewController.h"
#include "app/journey/JourneyInfoView.h"
#include "app/journey/MyFlightDetailController.h"
#include "app/journey/MyFlightJourneyTicketViewController.h"
#include "app/journey/MyJourneyDetailController.h"
#include "app/journey/MyJourneyDetailView.h"
#include "app/journey/TicketInfoView.h"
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

// Each class named here needs its full definition, hence the long list of includes. A new class of
// this folder that is to be found by its name needs both its include above and a line below.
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
    ActivityInforModel::classObject();
    ActivityDetailModel::classObject();
    MyFlightCell::classObject();
    MyFlightDetailController::classObject();
    JourneyInfoView::classObject();
    TicketInfoView::classObject();
    MyJourneyDetailView::classObject();
    MyJourneyDetailController::classObject();
    MyFlightJourneyTicketViewController::classObject();
    JourneyEditViewController::classObject();
}
