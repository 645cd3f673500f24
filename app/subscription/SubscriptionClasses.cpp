#include "app/subscription/SubscriptionClasses.h"

#include "app/subscription/SubscribeFlightListCell.h"
#include "app/subscription/SubscribeFlightListViewController.h"
#include "app/subscription/SubscribeListCell.h"
#include "app/subscription/SubscribeListViewController.h"

void appSubscriptionRegisterClasses() {
    SubscribeListCell::classObject();
    SubscribeForOtherListCell::classObject();
    SubscribeListViewController::classObject();
    SubscribeFlightListCell::classObject();
    SubscribeFlightListViewController::classObject();
}
