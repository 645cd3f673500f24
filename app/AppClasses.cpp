/*
 * Fills the class registry in one call by running the registration functions of the separate
 * libraries one after another. The order runs from the base outward: the ns and ui libraries, the
 * core library, then storage, services and shared interface parts, and after them the feature
 * folders. Nothing is returned, so a caller gets no sign of what was registered.
 */
#include "app/AppClasses.h"

#include "ZelCore/ZelCoreClasses.h"
#include "app/airport/AirportClasses.h"
#include "app/car/CarClasses.h"
#include "app/checkin/CheckinClasses.h"
#include "app/community/CommunityClasses.h"
#include "app/ffp/FfpClasses.h"
#include "app/flightsearch/FlightSearchClasses.h"
#include "app/games/GamesClasses.h"
#include "app/flightmap/FlightMapClasses.h"
#include "app/flightstatus/FlightStatusClasses.h"
#include "app/subscription/SubscriptionClasses.h"
#include "app/home/HomeClasses.h"
#include "app/journey/JourneyClasses.h"
#include "app/login/LoginClasses.h"
// The traveller's beans.
#include "app/points/PointsClasses.h"
#include "app/journeyentry/JourneyentryClasses.h"
#include "app/profile/ProfileClasses.h"
#include "app/services/ServicesClasses.h"
#include "app/sharing/SharingClasses.h"
#include "app/shell/ShellClasses.h"
#include "app/storage/StorageClasses.h"
#include "app/subscription/SubscriptionFollowedClasses.h"
#include "app/ticket/TicketClasses.h"
#include "app/ticket_monitor/TicketMonitorClasses.h"
#include "app/tools/ToolsClasses.h"
#include "app/uifoundation/UIFoundationClasses.h"
#include "app/widgets/WidgetsClasses.h"
#include "ns/Registration.h"
#include "ui/UIKitClasses.h"

// A new folder needs its header above and its call here; with the header alone its classes stay
// out of the registry.
void appRegisterClasses() {
    ns::registerClasses();
    ui::registerClasses();
    zelCoreRegisterClasses();
    appStorageRegisterClasses();
    appServicesRegisterClasses();
    appUIFoundationRegisterClasses();
    appWidgetsRegisterClasses();
    appShellRegisterClasses();
    appHomeRegisterClasses();
    appJourneyRegisterClasses();
    appJourneyentryRegisterClasses();
    appCommunityRegisterClasses();
    appProfileRegisterClasses();
    appToolsRegisterClasses();
    appLoginRegisterClasses();
    appFlightSearchRegisterClasses();
    appFlightStatusRegisterClasses();
    // The subscription folder has two registration functions, each with its own header, and both
    // have to be called.
    appSubscriptionRegisterClasses();
    appSubscriptionFollowedRegisterClasses();
    appFlightMapRegisterClasses();
    appCarRegisterClasses();
    appFfpRegisterClasses();
    appTicketRegisterClasses();
    appTicketMonitorRegisterClasses();
    appCheckinRegisterClasses();
    appGamesRegisterClasses();
    appAirportRegisterClasses();
    appSharingRegisterClasses();
    // The traveller's beans.
    appPointsRegisterClasses();
}
