/*
 * Calls classObject() on every car-screen and head-unit class named in the function, so one call
 * at startup puts them in the class registry.
 */
#include "app/car/CarClasses.h"

#include "app/car/DOUSDLManager.h"
#include "app/car/FordSDLManager.h"
#include "app/car/HSDLProxyManager.h"
#include "app/car/LockViewController.h"
#include "app/car/MySpinBaseViewController.h"
#include "app/car/MySpinDisconnectedViewController.h"
#include "app/car/MySpinMyTripDetailViewController.h"
#include "app/car/MySpinMyTripsListViewController.h"
#include "app/car/MySpinTripsListTableViewCell.h"

// The classObject() results are dropped because only the registration matters. The ZF classes have
// no header of their own above and come in through one of the included ones.
void appCarRegisterClasses() {
    MySpinBaseViewController::classObject();
    MySpinMyTripsListViewController::classObject();
    MySpinTripsListTableViewCell::classObject();
    MySpinDisconnectedViewController::classObject();
    MySpinMyTripDetailViewController::classObject();
    LockViewController::classObject();
    HSDLProxyManager::classObject();
    ZFAppearance::classObject();
    ZFPutFile::classObject();
    ZFProxyManager::classObject();
    FordSDLManager::classObject();
    DOUSDLManager::classObject();
}
