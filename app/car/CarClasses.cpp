#include "app/car/CarClasses.h"

#include "app/car/MySpinBaseViewController.h"
#include "app/car/MySpinDisconnectedViewController.h"
#include "app/car/MySpinMyTripDetailViewController.h"
#include "app/car/MySpinMyTripsListViewController.h"
#include "app/car/MySpinTripsListTableViewCell.h"

void appCarRegisterClasses() {
    MySpinBaseViewController::classObject();
    MySpinMyTripsListViewController::classObject();
    MySpinTripsListTableViewCell::classObject();
    MySpinDisconnectedViewController::classObject();
    MySpinMyTripDetailViewController::classObject();
}
